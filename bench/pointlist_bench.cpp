// Importing a 2000-row CSV point list into the BACnet read table, with everything the preview
// shows (the rows placed in a copy of the table and every fault of the check), against loading
// the same rows from SNMP_BACnet_SetAccess.xml. The core alone.
#include "core/common/AtomicFile.h"
#include "core/exports/CsvPointList.h"
#include "core/exports/PointListCheck.h"
#include "core/tables/BacnetTable.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

using namespace lintara;
using namespace lintara::pointlist;
namespace fs = std::filesystem;

constexpr int kRows = 2000;

// 2000 valid read rows of mixed types, each with a distinct name.
struct Fixture {
    Fixture() {
        read = makeBacnetGrid(false, kRows);
        write = makeBacnetGrid(true, kRows);
        for (int r = 1; r <= kRows; ++r) {
            // Every third row is binary: row 3 gets start bit 3 and length 1, while row 4 is
            // analog with a blank start bit and length 4.
            const bool binary = r % 3 == 0;
            read.setCell(r, bacnet::DataType, binary ? "Binary Input" : "Analog Input");
            read.setCell(r, bacnet::EngUnit, std::to_string(r % 200));
            // Positions wrap, so they are not distinct: row 1019 gets 1019, row 1020 gets 0 and
            // row 2000 gets 980.
            read.setCell(r, bacnet::Position, std::to_string(r % 1020));
            read.setCell(r, bacnet::StartBit, binary ? std::to_string(r % 8) : "");
            read.setCell(r, bacnet::Length, binary ? "1" : "4");
            read.setCell(r, bacnet::Mnemonic,
                         "Room " + std::to_string(r) + " temperature, floor 2");
        }
        catalogue.loadEnglishDefaults();
        // Needs the filled read table and the loaded catalogue, so it comes after both.
        csv = exportCsv(read, PointTable::BacnetRead, HeaderNames::Titles, catalogue);
        // The process id keeps runs in progress at the same time from sharing one file.
        file = fs::temp_directory_path() /
               ("lintara-pointlist-bench-" + std::to_string(::getpid()) + ".xml");
        // A failed write is only recorded here; BM_LoadXml checks the flag before its loop.
        written = writeBacnetTable(file, read, write).ok;
    }
    ~Fixture() { fs::remove(file); }

    RowStore read, write;
    TextCatalogue catalogue;
    std::string csv;
    fs::path file;
    bool written = false;
};

// Built on the first call and then shared by both benchmarks. Both call it before their loops, so
// the set-up is not timed; the file goes when the static is destroyed at exit.
Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_ImportCsvWithPreview(benchmark::State& state) {
    Fixture& f = fixture();
    RowStore table = makeBacnetGrid(false, kRows);
    const RowStore writeTable = makeBacnetGrid(true, kRows);
    for (auto _ : state) {
        const CsvRead parsed = readCsv(f.csv, PointTable::BacnetRead, f.catalogue);
        // A fresh copy for each pass keeps `table` without the imported rows; the copying is part
        // of the measured time.
        RowStore preview = table;
        const Placement p = placeRows(preview, PointTable::BacnetRead, parsed.rows, false);
        const std::vector<RowFault> faults = bacnetFaults(preview, writeTable, kRows, f.catalogue);
        if (p.placed != kRows || !faults.empty()) state.SkipWithError("unexpected import");
        benchmark::DoNotOptimize(preview);
    }
}
BENCHMARK(BM_ImportCsvWithPreview)->Unit(benchmark::kMillisecond);

void BM_LoadXml(benchmark::State& state) {
    Fixture& f = fixture();
    RowStore read = makeBacnetGrid(false, kRows);
    RowStore write = makeBacnetGrid(true, kRows);
    // An error set before the loop means its body never runs.
    if (!f.written) state.SkipWithError("file not written");
    for (auto _ : state) {
        // Both grids are reused, so later passes load into tables that an earlier pass has already
        // loaded.
        const TableLoadReport load = loadBacnetTable(f.file, read, write);
        if (load.load.status != XmlLoadStatus::Loaded) state.SkipWithError("file not loaded");
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(BM_LoadXml)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
