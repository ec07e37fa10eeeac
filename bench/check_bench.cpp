// The configuration check of the largest configuration with a fault in every row, against
// loading its tables alone: collecting every fault must cost about as much as reading the files.
#include "core/area/ConfigurationCheck.h"
#include "core/area/ExchangeArea.h"
#include "core/common/AtomicFile.h"
#include "core/language/TextCatalogue.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace lintara;
namespace fs = std::filesystem;

// 1000 + 1000 BACnet objects and 256 + 256 SNMP points, every row with a fault the check
// reports (a unit beyond the field, a description that is no MIB name).
struct FaultyConfiguration {
    FaultyConfiguration() {
        dir = fs::temp_directory_path() / ("lintara-check-bench-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        // Only the type and the number vary between rows. The position starts over after 255 rows:
        // row 254 gets 1016 and row 255 gets 0 again.
        const auto row = [](const char* type, int i) {
            return std::string("<row Data_Type=\"") + type + "\" Eng_Unit=\"99999\" Position=\"" +
                   std::to_string(i * 4 % 1020) +
                   "\" Bit=\"\" Length=\"4\" Swap=\"\" Mnemonic=\"P" + std::to_string(i) + "\"/>";
        };
        std::string b = "<BACnet_to_Modbus><BACnet_in_Read>";
        for (int i = 0; i < 1000; ++i) b += row("Analog Input", i);
        b += "</BACnet_in_Read><BACnet_in_Write>";
        for (int i = 0; i < 1000; ++i) b += row("Analog Out", i);
        b += "</BACnet_in_Write></BACnet_to_Modbus>";
        std::string s = "<SNMP_Trap><SNMP_Trap_Read>";
        // The descriptions R0 to R255 begin with a capital letter, while object names in a MIB
        // begin with a small one. That is the fault in these rows; the write rows do the same with
        // W.
        for (int i = 0; i < 256; ++i)
            s += "<row Enable=\"Y\" Community_Name=\"public\" Type=\"Int\" On_Change=\"Y\" "
                 "On_Command=\"N\" On_Timer=\"N\" Time=\"\" Position=\"" +
                 std::to_string(i * 4) + "\" Bit=\"0\" NumBits=\"32\" Description=\"R" +
                 std::to_string(i) + "\" IP_Address=\"10.0.0.1\" Conversion=\"None\" " +
                 "Mnemonic=\"\"/>";
        s += "</SNMP_Trap_Read><SNMP_Trap_Write>";
        for (int i = 0; i < 256; ++i)
            s += "<row Enable=\"Y\" Community_Name=\"public\" Type=\"Int\" Position=\"" +
                 std::to_string(i * 4) + "\" Bit=\"0\" NumBits=\"32\" Description=\"W" +
                 std::to_string(i) + "\" Conversion=\"None\" Mnemonic=\"\"/>";
        s += "</SNMP_Trap_Write></SNMP_Trap>";
        // The check works on a whole configuration, so the parameter file is written beside the
        // two tables. If one of the three writes fails, the run ends here.
        if (!writeFileAtomically(dir / "ParGen.xml", "<Par_Gen><BACnet_Type>0</BACnet_Type>"
                                                     "</Par_Gen>")
                 .ok ||
            !writeFileAtomically(dir / "SNMP_BACnet_SetAccess.xml", b).ok ||
            !writeFileAtomically(dir / "SNMP_Trap.xml", s).ok)
            std::abort();
    }
    ~FaultyConfiguration() { fs::remove_all(dir); }
    fs::path dir;
};

// Both benchmarks read the same files, written on the first call and removed when the static
// object is destroyed at exit.
FaultyConfiguration& configuration() {
    static FaultyConfiguration c;
    return c;
}

// The yardstick: loads the tables into new stores in each iteration and does not check them.
void LoadTables(benchmark::State& state) {
    for (auto _ : state) {
        const area::LoadedTables tables = loadTables(ConfigurationFolder(configuration().dir));
        benchmark::DoNotOptimize(tables.bacnetRead.cell(1, 1).data());
    }
}
BENCHMARK(LoadTables)->Unit(benchmark::kMillisecond);

// The texts are loaded before the loop and not timed. Reading the files is timed together with the
// check, so the cost of collecting the faults is the difference from LoadTables, apart from what
// loadConfiguration reads beyond the tables.
void CheckWithAFaultInEveryRow(benchmark::State& state) {
    TextCatalogue texts;
    texts.loadEnglishDefaults();
    std::size_t faults = 0;
    for (auto _ : state) {
        const area::ConfigurationCheck check = area::checkConfiguration(
            loadConfiguration(ConfigurationFolder(configuration().dir)), texts);
        // Kept outside the loop for the counter below. The tables hold 1000 + 1000 + 256 + 256 =
        // 2512 rows, the number to hold the reported count against when the check or the rows
        // change.
        faults = check.faults.size();
        benchmark::DoNotOptimize(faults);
    }
    state.counters["faults"] = static_cast<double>(faults);
}
BENCHMARK(CheckWithAFaultInEveryRow)->Unit(benchmark::kMillisecond);

} // namespace

// The library's own main is enough, as nothing here makes a widget.
BENCHMARK_MAIN();
