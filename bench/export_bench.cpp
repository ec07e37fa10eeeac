// The EDE and MIB exports of the largest configuration (1000 + 1000 BACnet objects, 256 + 256
// enabled SNMP points), from the loaded configuration and with its loading, each against its
// floor: parsing the same table file with pugixml alone and writing a file of the exported size
// atomically.
#include "core/common/AtomicFile.h"
#include "core/configuration/Configuration.h"
#include "core/exports/EdeFile.h"
#include "core/exports/MibFile.h"
#include "core/tables/BacnetTable.h"
#include "core/tables/SnmpTable.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <unistd.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

namespace {

using namespace lintara;
namespace fs = std::filesystem;

// Writes the three files with the project's own table writers and then loads them back. Failures
// are collected in ok instead of ending the program, so a benchmark can report them through
// SkipWithError.
struct LargestExport {
    LargestExport() {
        dir = fs::temp_directory_path() / ("lintara-export-bench-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        ok = writeFileAtomically(parGen(),
                                 "<Par_Gen><BACnet_Type>0</BACnet_Type><BACnet_DEV_IDE>47808"
                                 "</BACnet_DEV_IDE></Par_Gen>")
                 .ok;

        RowStore read = makeBacnetGrid(false, 2000);
        RowStore write = makeBacnetGrid(true, 2000);
        const char* readTypes[] = {"Analog Input", "Binary Input", "Multi State Value",
                                   "Analog Value"};
        const char* writeTypes[] = {"Analog Out", "Binary Out", "Multi State Output",
                                    "Integer Value"};
        // r % 4 picks the types in turn, starting with the second: row 1 gets Binary Input and row
        // 4 Analog Input.
        for (int r = 1; r <= 1000; ++r) {
            read.setCell(r, bacnet::DataType, readTypes[r % 4]);
            read.setCell(r, bacnet::EngUnit, "62");
            // Starts over after 256 rows, so rows 1 and 257 both get 0 and the highest position is
            // 1020.
            read.setCell(r, bacnet::Position, std::to_string((r - 1) % 256 * 4));
            read.setCell(r, bacnet::Length, "4");
            read.setCell(r, bacnet::Swap, "N");
            read.setCell(r, bacnet::Mnemonic, "Room temperature " + std::to_string(r));
            write.setCell(r, bacnet::DataType, writeTypes[r % 4]);
            write.setCell(r, bacnet::EngUnit, "95");
            // One position for each row, from 0 to 999; with 1000 rows the remainder does not yet
            // change the value.
            write.setCell(r, bacnet::Position, std::to_string((r - 1) % 1024));
            write.setCell(r, bacnet::StartBit, "0");
            write.setCell(r, bacnet::Length, "1");
            write.setCell(r, bacnet::Swap, "N");
            write.setCell(r, bacnet::Mnemonic, "Pump command " + std::to_string(r));
        }
        // The && keeps an earlier failure: once ok is false, this write is skipped and ok stays
        // false.
        ok = ok && writeBacnetTable(bacnetFile(), read, write).ok;

        RowStore snmpRead = makeSnmpGrid(false);
        RowStore snmpWrite = makeSnmpGrid(true);
        // One loop fills both SNMP grids, bounded by the capacity of the read table.
        for (int r = 1; r <= rowCapacity(PointTable::SnmpRead); ++r) {
            const std::string n = std::to_string(r);
            // Pairs of column and text for one read row. Columns left out of the list keep what
            // makeSnmpGrid put there. Odd rows are Int and even rows String, so the MIB export
            // meets both types.
            for (auto [column, text] : std::initializer_list<std::pair<int, std::string>>{
                     {snmp::R_CommunityName, "Public"},
                     {snmp::R_Type, r % 2 ? "Int" : "String"},
                     {snmp::R_OnChange, "Y"},
                     {snmp::R_OnCommand, "N"},
                     {snmp::R_OnTimer, "Y"},
                     {snmp::R_Time, "60000"},
                     {snmp::R_Position, std::to_string((r - 1) * 4)},
                     {snmp::R_Bit, "0"},
                     {snmp::R_NumBits, "16"},
                     {snmp::R_Description, "temp" + n},
                     {snmp::R_IPAddress, "127.0.0.1"},
                     {snmp::R_Conversion, "None"},
                     {snmp::R_Mnemonic, "Room temperature " + n}})
                snmpRead.setCell(r, column, text);
            for (auto [column, text] : std::initializer_list<std::pair<int, std::string>>{
                     {snmp::W_CommunityName, "Private"},
                     {snmp::W_Type, "Int"},
                     {snmp::W_Position, std::to_string((r - 1) * 4)},
                     {snmp::W_Bit, "0"},
                     {snmp::W_NumBits, "16"},
                     {snmp::W_Description, "set" + n},
                     {snmp::W_Conversion, "None"},
                     {snmp::W_Mnemonic, "Set point " + n}})
                snmpWrite.setCell(r, column, text);
        }
        ok = ok && writeSnmpTable(snmpFile(), snmpRead, snmpWrite).ok;
        // Comes last because it reads back the files written above.
        loaded = loadConfiguration(ConfigurationFolder(dir));
    }
    ~LargestExport() { fs::remove_all(dir); }

    // loadConfiguration is given the folder alone, so these three names must be the ones it looks
    // for there.
    fs::path parGen() const { return dir / "ParGen.xml"; }
    fs::path bacnetFile() const { return dir / "SNMP_BACnet_SetAccess.xml"; }
    fs::path snmpFile() const { return dir / "SNMP_Trap.xml"; }

    fs::path dir;
    bool ok = false;
    Configuration loaded; // as the check loads it before an export
};

// Built on the first call and shared by the benchmarks, which write their output into the same
// folder; the files go with the folder at exit.
LargestExport& configuration() {
    static LargestExport c;
    return c;
}

// A fixed time in place of the clock, so the exported text does not change between runs. tm_mon
// counts from 0, so the zeroed fields stand for midnight in January; tm_year counts from 1900.
std::tm someTime() {
    std::tm t{};
    t.tm_mday = 1;
    t.tm_year = 126;
    return t;
}

// Times the export from the configuration already in memory: making the text and writing it.
// Compare it with ede_floor for the least such work costs, and with EdeWithoutWriting for the
// share of the disk.
void EdeExport(benchmark::State& st) {
    LargestExport& c = configuration();
    // An error set before the loop makes the library run no iterations.
    if (!c.ok) st.SkipWithError("configuration");
    const fs::path out = c.dir / "objects.csv";
    for (auto _ : st)
        if (!exports::writeEdeFile(out, "Plant", c.loaded, someTime()).ok)
            st.SkipWithError("export");
    // Each iteration writes the same file again, so this is the size of one export, not a sum.
    st.counters["bytes"] = static_cast<double>(fs::file_size(out));
}
BENCHMARK(EdeExport)->Unit(benchmark::kMillisecond);

// The counterpart of EdeExport for the SNMP points; its floor is mib_floor.
void MibExport(benchmark::State& st) {
    LargestExport& c = configuration();
    if (!c.ok) st.SkipWithError("configuration");
    const fs::path out = c.dir / "gateway.mib";
    for (auto _ : st)
        if (!exports::writeMibFile(out, c.loaded).ok) st.SkipWithError("export");
    st.counters["bytes"] = static_cast<double>(fs::file_size(out));
}
BENCHMARK(MibExport)->Unit(benchmark::kMillisecond);

// The floor: the table file parsed by pugixml, and the exported number of bytes written
// atomically.
void ParseAndWriteSameSize(benchmark::State& st, bool ede) {
    LargestExport& c = configuration();
    if (!c.ok) st.SkipWithError("configuration");
    // The EDE export draws on the BACnet objects and the MIB export on the SNMP points, so each
    // floor parses the table its export depends on.
    const fs::path table = ede ? c.bacnetFile() : c.snmpFile();
    // The size of what the export writes.
    const fs::path sample = c.dir / "sample";
    // A real export, made once before the loop for its size alone; it is not timed.
    const bool made = ede ? exports::writeEdeFile(sample, "Plant", c.loaded, someTime()).ok
                          : exports::writeMibFile(sample, c.loaded).ok;
    if (!made) st.SkipWithError("export");
    // The content does not matter to the write, only the length, so a run of one letter takes the
    // place of the exported text.
    const std::string bytes(fs::file_size(sample), 'x');
    const fs::path out = c.dir / "floor";
    for (auto _ : st) {
        // A new document in each iteration, so its allocation and release count as part of
        // parsing.
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_file(table.c_str()));
        if (!writeFileAtomically(out, bytes).ok) st.SkipWithError("write");
    }
    st.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK_CAPTURE(ParseAndWriteSameSize, ede_floor, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ParseAndWriteSameSize, mib_floor, false)->Unit(benchmark::kMillisecond);

// Where the time goes without the disk: reading the objects, making the text, parsing alone.
void EdeWithoutWriting(benchmark::State& st) {
    // Runs the steps of the export in memory: the objects are read from the configuration, turned
    // into lines and joined into one Windows-1252 text, which is then dropped.
    LargestExport& c = configuration();
    for (auto _ : st) {
        const exports::EdeObjects list = exports::readEdeObjects(c.loaded);
        benchmark::DoNotOptimize(
            exports::joinLinesWindows1252(exports::edeLines("Plant", list.objects, someTime())));
    }
}
BENCHMARK(EdeWithoutWriting)->Unit(benchmark::kMillisecond);

void MibWithoutWriting(benchmark::State& st) {
    // The same chain for the MIB, whose lines are made from the read and the write points
    // together.
    LargestExport& c = configuration();
    for (auto _ : st) {
        const exports::MibPoints points = exports::readMibPoints(c.loaded);
        benchmark::DoNotOptimize(
            exports::joinLinesWindows1252(exports::mibLines(points.read, points.write)));
    }
}
BENCHMARK(MibWithoutWriting)->Unit(benchmark::kMillisecond);

// The exports as the command line makes them: the configuration loaded, then written.
void LoadAndExport(benchmark::State& st, bool ede) {
    // Loads in every iteration instead of using c.loaded, so the time beyond EdeExport or
    // MibExport is the cost of loading. The output has its own name and leaves the files of those
    // two alone.
    LargestExport& c = configuration();
    const fs::path out = c.dir / (ede ? "loaded.csv" : "loaded.mib");
    for (auto _ : st) {
        const Configuration loaded = loadConfiguration(ConfigurationFolder(c.dir));
        const Outcome r = ede ? exports::writeEdeFile(out, "Plant", loaded, someTime())
                              : exports::writeMibFile(out, loaded);
        if (!r.ok) st.SkipWithError("export");
    }
}
BENCHMARK_CAPTURE(LoadAndExport, ede, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadAndExport, mib, false)->Unit(benchmark::kMillisecond);

// The parsing half of ParseAndWriteSameSize; the difference between the two is the atomic write.
void ParseOnly(benchmark::State& st, bool ede) {
    LargestExport& c = configuration();
    const fs::path table = ede ? c.bacnetFile() : c.snmpFile();
    for (auto _ : st) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_file(table.c_str()));
    }
}
// The flag picks the table: true parses the BACnet file, false the SNMP file.
BENCHMARK_CAPTURE(ParseOnly, bacnet_table, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ParseOnly, snmp_table, false)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
