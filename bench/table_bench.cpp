// Opening the point-table dialogs with full and with empty tables, from the file to the first
// paint, and checking and saving the largest BACnet table the check allows. Runs offscreen.
#include "SilentPrompter.h"

#include "core/common/AtomicFile.h"
#include "core/common/Text.h"
#include "platform/UrlOpener.h"
#include "core/shell/AppState.h"
#include "core/tables/BacnetTable.h"
#include "core/tables/SnmpTable.h"
#include "ui/shell/AppWindows.h"
#include "ui/tables/BacnetTableDialog.h"
#include "ui/tables/SnmpTableDialog.h"
#include "ui/shell/MainWindow.h"
#include "ui/parameters/CommunicationDialog.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace lintara;
namespace fs = std::filesystem;

using bench::SilentPrompter;

// Ignores each request, so a benchmark run launches no browser.
class NoBrowser final : public IUrlOpener {
public:
    void open(const std::string&) override {}
};

// A program folder with one configuration, and every window created as at start.
struct Program {
    // The folders come first, then the windows over them; the configuration is activated last
    // because the state it changes is reached through the main window.
    Program() {
        appDir = fs::temp_directory_path() / ("lintara-table-bench-" + std::to_string(::getpid()));
        fs::create_directories(appDir / "PROJECTS" / "Plant" / "bin");
        windows = createAppWindows(appDir, prompter, browser);
        activateConfiguration(state(), "Plant");
    }
    ~Program() {
        // Assigning an empty set destroys the windows while the folder, the prompter and the
        // browser they were given still exist. Only then is the folder deleted.
        windows = AppWindows();
        fs::remove_all(appDir);
    }
    AppState& state() { return windows.mainWindow->state(); }

    fs::path appDir;
    SilentPrompter prompter;
    NoBrowser browser;
    AppWindows windows;
};

// Made on first use and ended before the application object, which its windows need.
std::unique_ptr<Program> gProgram;

// The same program serves successive benchmarks until gProgram is reset. A reset leaves earlier
// references dangling, so callers fetch it again afterwards.
Program& program() {
    if (!gProgram) gProgram = std::make_unique<Program>();
    return *gProgram;
}

// Loads the dialog's file and paints it once, as showing it does, then hides it again.
template <class Dialog>
void openRepeatedly(benchmark::State& st, Dialog& dialog) {
    // Hiding and its events are inside the timed loop too, so each figure covers a full cycle of
    // load, show, paint and hide. The same dialog object is reused, so its construction is not in
    // the loop.
    for (auto _ : st) {
        dialog.load();
        dialog.show();
        // Paints at once instead of waiting for the event loop to schedule it.
        dialog.repaint();
        QCoreApplication::processEvents();
        dialog.hide();
        QCoreApplication::processEvents();
    }
}

// Names within the 16 characters the image holds, so that the table passes its check.
void fillBACnet(RowStore& read, RowStore& write, int readRows, int writeRows) {
    // Both grids are emptied first, so rows past the requested counts hold nothing from an earlier
    // fill. Rows are numbered from 1.
    read.clearData();
    write.clearData();
    for (int r = 1; r <= readRows; ++r) {
        read.setCell(r, bacnet::DataType, "Analog Input");
        read.setCell(r, bacnet::EngUnit, "62");
        // Steps by the four-byte length and wraps after 256 rows: row 1 gets 0, row 256 gets 1020
        // and row 257 gets 0 again.
        read.setCell(r, bacnet::Position, std::to_string((r - 1) % 256 * 4));
        read.setCell(r, bacnet::Length, "4");
        read.setCell(r, bacnet::Swap, "N");
        read.setCell(r, bacnet::Mnemonic, "Room temp. " + std::to_string(r));
    }
    for (int r = 1; r <= writeRows; ++r) {
        write.setCell(r, bacnet::DataType, "Binary Out");
        write.setCell(r, bacnet::EngUnit, "95");
        // Positions run from 0 to 1023 and start bits from 0 to 7, each wrapping on its own: row 9
        // gets position 8 and bit 0, row 1025 gets position 0 and bit 0.
        write.setCell(r, bacnet::Position, std::to_string((r - 1) % 1024));
        write.setCell(r, bacnet::StartBit, std::to_string((r - 1) % 8));
        write.setCell(r, bacnet::Length, "1");
        write.setCell(r, bacnet::Swap, "N");
        write.setCell(r, bacnet::Mnemonic, "Pump cmd " + std::to_string(r));
    }
}

void BACnetDialogOpen(benchmark::State& st, int rowsPerGrid) {
    Program& p = program();
    // The program and its folder are shared, so a file left by an earlier benchmark must go. With
    // zero rows none is written, and the dialog loads with its file absent.
    fs::remove(p.state().activeConfiguration.bacnetTableFile());
    if (rowsPerGrid > 0) {
        RowStore read = makeBacnetGrid(false, 2000);
        RowStore write = makeBacnetGrid(true, 2000);
        fillBACnet(read, write, rowsPerGrid, rowsPerGrid);
        // The grids are only a means to make the file; the dialog reads its own copy from disk. An
        // error reported here, before the loop, makes the timed loop run no passes.
        if (!writeBacnetTable(p.state().activeConfiguration.bacnetTableFile(), read, write).ok)
            st.SkipWithError("write");
    }
    openRepeatedly(st, p.windows.mainWindow->bacnetTableDialog());
}
BENCHMARK_CAPTURE(BACnetDialogOpen, empty_tables, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BACnetDialogOpen, full_tables_2000_2000, 2000)->Unit(benchmark::kMillisecond);

// Fills both grids in one loop bounded by the read table's capacity, so the write grid gets the
// same number of rows. Positions step by 4 from 0, so row 3 gets 8.
void fillSnmp(RowStore& read, RowStore& write) {
    for (int r = 1; r <= rowCapacity(PointTable::SnmpRead); ++r) {
        const std::string n = std::to_string(r);
        for (auto [column, text] : std::initializer_list<std::pair<int, std::string>>{
                 {snmp::R_CommunityName, "Public"},
                 {snmp::R_Type, "Int"},
                 {snmp::R_OnChange, "Y"},
                 {snmp::R_OnCommand, "N"},
                 {snmp::R_OnTimer, "Y"},
                 {snmp::R_Time, "60000"},
                 {snmp::R_Position, std::to_string((r - 1) * 4)},
                 {snmp::R_Bit, "0"},
                 {snmp::R_NumBits, "32"},
                 {snmp::R_Description, "temp" + n},
                 {snmp::R_IPAddress, "127.0.0.1"},
                 {snmp::R_Conversion, "None"},
                 {snmp::R_Mnemonic, "Room temperature " + n}})
            read.setCell(r, column, text);
        for (auto [column, text] : std::initializer_list<std::pair<int, std::string>>{
                 {snmp::W_CommunityName, "Private"},
                 {snmp::W_Type, "Int"},
                 {snmp::W_Position, std::to_string((r - 1) * 4)},
                 {snmp::W_Bit, "0"},
                 {snmp::W_NumBits, "16"},
                 {snmp::W_Description, "set" + n},
                 {snmp::W_Conversion, "Float * 10"},
                 {snmp::W_Mnemonic, "Set point " + n}})
            write.setCell(r, column, text);
    }
}

void SnmpDialogOpen(benchmark::State& st, bool full) {
    Program& p = program();
    // As with the BACnet table, the empty case depends on no file remaining from an earlier run.
    fs::remove(p.state().activeConfiguration.snmpTableFile());
    if (full) {
        RowStore read = makeSnmpGrid(false);
        RowStore write = makeSnmpGrid(true);
        fillSnmp(read, write);
        if (!writeSnmpTable(p.state().activeConfiguration.snmpTableFile(), read, write).ok)
            st.SkipWithError("write");
    }
    openRepeatedly(st, p.windows.mainWindow->snmpTableDialog());
}
BENCHMARK_CAPTURE(SnmpDialogOpen, empty_tables, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SnmpDialogOpen, full_tables_256_256, true)->Unit(benchmark::kMillisecond);

// The Communication dialog in either mode: its first opening (built, loaded, painted once) on a
// fresh main window, and a later opening of the kept dialog.
void CommunicationDialogOpen(benchmark::State& st, int mode, bool first) {
    const std::string content =
        "<Par_Gen><BACnet_Type>" + std::to_string(mode) + "</BACnet_Type></Par_Gen>";
    for (auto _ : st) {
        st.PauseTiming();
        // Destroys the windows and their folder, so the next call builds everything anew, untimed.
        // The configuration file has to be written after this, or it would vanish with the folder.
        if (first) gProgram.reset();
        Program& p = program();
        if (!writeFileAtomically(p.state().activeConfiguration.communicationFile(), content).ok) {
            st.SkipWithError("ParGen.xml could not be written");
            // Reporting an error does not leave a range-based loop by itself, so the function
            // returns here.
            return;
        }
        // Makes sure the dialog exists before the clock runs, so the timed call below only fetches
        // it.
        if (!first) p.windows.mainWindow->communicationDialog();
        // Works off events left by the setup, which would otherwise be handled within the timed
        // part.
        QCoreApplication::processEvents();
        st.ResumeTiming();
        CommunicationDialog& dialog = p.windows.mainWindow->communicationDialog();
        dialog.load();
        dialog.show();
        dialog.repaint();
        QCoreApplication::processEvents();
        st.PauseTiming();
        dialog.hide();
        QCoreApplication::processEvents();
        // The library stops the timer itself when the loop ends and expects it to be running then.
        st.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(CommunicationDialogOpen, ip_first, 0, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CommunicationDialogOpen, ip_second, 0, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CommunicationDialogOpen, mstp_first, 1, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CommunicationDialogOpen, mstp_second, 1, false)->Unit(benchmark::kMillisecond);

void BACnetCheckAndSave(benchmark::State& st) {
    Program& p = program();
    RowStore read = makeBacnetGrid(false, 2000);
    RowStore write = makeBacnetGrid(true, 2000);
    // 1000 read rows and 1000 write rows add up to 2000, the limit handed to the check below.
    fillBACnet(read, write, 1000, 1000);
    for (auto _ : st) {
        // The check returns a value only when it finds a fault, so an empty result means success.
        if (checkBacnetTables(read, write, 2000)) st.SkipWithError("check failed");
        if (!writeBacnetTable(p.state().activeConfiguration.bacnetTableFile(), read, write).ok)
            st.SkipWithError("write");
    }
}
BENCHMARK(BACnetCheckAndSave)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Qt chooses its platform plugin while the application object is constructed, so this has to
    // come before it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Left to static destruction, the windows would outlive app, which is local to main.
    gProgram.reset();
    return 0;
}
