// The exchange-area model and its findings for the largest configuration, against loading the
// two table files alone; and the map's first paint for that configuration against an empty map.
// Runs offscreen.
#include "core/area/ConfigurationCheck.h"
#include "core/area/ExchangeArea.h"
#include "core/common/AtomicFile.h"
#include "core/language/TextCatalogue.h"
#include "core/tables/BacnetTable.h"
#include "core/tables/SnmpTable.h"
#include "ui/tables/AreaMapPicture.h"
#include "ui/tables/AreaMapWindow.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace lintara;
namespace fs = std::filesystem;

// 1000 + 1000 BACnet objects (the most both grids hold together) and 256 + 256 SNMP points,
// wired densely so that every kind of finding occurs many times.
struct LargestConfiguration {
    LargestConfiguration() {
        // The process id keeps two runs at the same time from sharing, and deleting, one folder.
        dir = fs::temp_directory_path() / ("lintara-area-bench-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        std::string b = "<BACnet_to_Modbus><BACnet_in_Read>";
        // Makes one BACnet row element. The type goes into the attribute as it is, so it must not
        // hold characters that XML would need escaped.
        const auto row = [](const char* type, int position, int bit, int length, int i) {
            return std::string("<row Data_Type=\"") + type + "\" Eng_Unit=\"62\" Position=\"" +
                   std::to_string(position) + "\" Bit=\"" + std::to_string(bit) + "\" Length=\"" +
                   std::to_string(length) + "\" Swap=\"\" Mnemonic=\"P" + std::to_string(i) +
                   "\"/>";
        };
        // Every third row is a single bit, the others take 4 from a multiple of 4. i * 4 % 1020 is
        // (i * 4) % 1020, so rows 1 and 256 both start at 4, and the bit of row 6 at position 6
        // falls inside their range: overlaps arise within one table.
        for (int i = 0; i < 1000; ++i)
            b += i % 3 == 0 ? row("Binary Input", i % 1024, i % 8, 1, i)
                            : row("Analog Input", i * 4 % 1020, 0, 4, i);
        b += "</BACnet_in_Read><BACnet_in_Write>";
        // Here the two kinds alternate. Analog rows have odd numbers, so a position comes back
        // after 510 rows: rows 1 and 511 both start at 4.
        for (int i = 0; i < 1000; ++i)
            b += i % 2 == 0 ? row("Binary Out", i % 1024, i % 8, 1, i)
                            : row("Analog Out", i * 4 % 1020, 0, 4, i);
        b += "</BACnet_in_Write></BACnet_to_Modbus>";
        std::string s = "<SNMP_Trap><SNMP_Trap_Read>";
        // The points lie 4 apart, from 0 to 1020, with 16 bits in even rows and 32 in odd ones.
        // The write points below use the same positions and sizes.
        for (int i = 0; i < 256; ++i)
            s += "<row Enable=\"Y\" Community_Name=\"public\" Type=\"Int\" On_Change=\"Y\" "
                 "On_Command=\"N\" On_Timer=\"N\" Time=\"\" Position=\"" +
                 std::to_string(i * 4) + "\" Bit=\"0\" NumBits=\"" +
                 std::to_string(i % 2 ? 32 : 16) + "\" Description=\"r" + std::to_string(i) +
                 "\" IP_Address=\"10.0.0.1\" Conversion=\"None\" Mnemonic=\"\"/>";
        s += "</SNMP_Trap_Read><SNMP_Trap_Write>";
        for (int i = 0; i < 256; ++i)
            s += "<row Enable=\"Y\" Community_Name=\"public\" Type=\"Int\" Position=\"" +
                 std::to_string(i * 4) + "\" Bit=\"0\" NumBits=\"" +
                 std::to_string(i % 2 ? 32 : 16) + "\" Description=\"w" + std::to_string(i) +
                 "\" Conversion=\"None\" Mnemonic=\"\"/>";
        s += "</SNMP_Trap_Write></SNMP_Trap>";
        // Without both files the benchmarks would time the loading of an incomplete configuration,
        // so a failed write ends the run.
        if (!writeFileAtomically(dir / "SNMP_BACnet_SetAccess.xml", b).ok ||
            !writeFileAtomically(dir / "SNMP_Trap.xml", s).ok)
            std::abort();
    }
    ~LargestConfiguration() { fs::remove_all(dir); }
    fs::path dir;
};

// One folder serves the benchmarks that load: the first call writes its files, and the destructor
// of the static object removes them at program exit.
LargestConfiguration& configuration() {
    static LargestConfiguration c;
    return c;
}

// The grids the editors keep, loaded from the two files.
struct Grids {
    // The stores are made once and loaded again on each call of load, so a benchmark that keeps
    // one Grids object does not time their creation.
    RowStore br = makeBacnetGrid(false, 2000), bw = makeBacnetGrid(true, 2000);
    RowStore sr = makeSnmpGrid(false), sw = makeSnmpGrid(true);
    void load(const fs::path& dir) {
        loadBacnetTable(dir / "SNMP_BACnet_SetAccess.xml", br, bw);
        loadSnmpTable(dir / "SNMP_Trap.xml", sr, sw);
    }
};

void LoadTwoTableFiles(benchmark::State& state) {
    Grids g;
    for (auto _ : state) {
        g.load(configuration().dir);
        benchmark::DoNotOptimize(g.br.cell(1, 1).data());
    }
}
BENCHMARK(LoadTwoTableFiles)->Unit(benchmark::kMillisecond);

// Does the same loading as LoadTwoTableFiles and then builds the model, so the difference between
// the two times is the cost of the model and its findings.
void LoadTwoTableFilesAndBuildAreaModel(benchmark::State& state) {
    Grids g;
    TextCatalogue texts;
    texts.loadEnglishDefaults();
    // Declared outside the loop so that the counter can report the number from the last iteration.
    std::size_t findings = 0;
    for (auto _ : state) {
        g.load(configuration().dir);
        const area::AreaModel model = area::AreaModel::build({g.br, g.bw, g.sr, g.sw});
        findings = model.findings().size();
        benchmark::DoNotOptimize(findings);
    }
    state.counters["findings"] = static_cast<double>(findings);
}
BENCHMARK(LoadTwoTableFilesAndBuildAreaModel)->Unit(benchmark::kMillisecond);

void AreaModelAlone(benchmark::State& state) {
    Grids g;
    // Loads before the loop, so the timed part is the building of the model from grids already in
    // memory.
    g.load(configuration().dir);
    for (auto _ : state) {
        const area::AreaModel model = area::AreaModel::build({g.br, g.bw, g.sr, g.sw});
        benchmark::DoNotOptimize(model.findings().data());
    }
}
BENCHMARK(AreaModelAlone)->Unit(benchmark::kMillisecond);

// The map view's first paint into an image of its size, as showing the window does.
void MapFirstPaint(benchmark::State& state, bool full) {
    Grids g;
    // For the empty case the grids stay as they were made, and the model is built from tables
    // without loaded rows.
    if (full) g.load(configuration().dir);
    // The view is handed the address of this model, so the model is made before the loop and
    // outlives each view.
    const area::AreaModel model = area::AreaModel::build({g.br, g.bw, g.sr, g.sw});
    TextCatalogue texts;
    texts.loadEnglishDefaults();
    for (auto _ : state) {
        // A new view in each iteration keeps every paint a first paint; its construction and
        // setModel are part of the time.
        AreaMapView view;
        view.setModel(&model, AreaMapLabels::fromCatalogue(texts));
        QImage image(view.size(), QImage::Format_RGB32);
        view.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK_CAPTURE(MapFirstPaint, empty, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MapFirstPaint, largest_configuration, true)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Must come before QApplication, whose constructor picks the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Widgets need a living QApplication, which is why the benchmarks run from this main. It also
    // takes Qt's own options out of argc and argv before the benchmark library reads the rest.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
