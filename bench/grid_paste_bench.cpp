// A paste of 2000 × 7 cells into the BACnet read grid and its undo, against opening the BACnet
// dialog with 2000 read rows (from the file to the first paint), in one run. Runs offscreen.
#include "SilentPrompter.h"

#include "core/common/Text.h"
#include "platform/UrlOpener.h"
#include "core/shell/AppState.h"
#include "core/tables/BacnetTable.h"
#include "ui/shell/AppWindows.h"
#include "ui/tables/TableGrid.h"
#include "ui/tables/BacnetTableDialog.h"
#include "ui/shell/MainWindow.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace lintara;
namespace fs = std::filesystem;

// Sizes both the grids and the clipboard text, so the paste has as many lines as the read grid has
// rows.
constexpr int kRows = 2000;

using bench::SilentPrompter;

class NoBrowser final : public IUrlOpener {
public:
    // Opens nothing, so a run cannot start a browser.
    void open(const std::string&) override {}
};

// A whole program in a temporary folder, with one configuration whose read table is full. The
// prompter and the browser are declared before the windows that are given them, so they are
// destroyed after them.
struct Program {
    Program() {
        appDir = fs::temp_directory_path() / ("lintara-paste-bench-" + std::to_string(::getpid()));
        fs::create_directories(appDir / "PROJECTS" / "Plant" / "bin");
        windows = createAppWindows(appDir, prompter, browser);
        activateConfiguration(windows.mainWindow->state(), "Plant");
        RowStore read = makeBacnetGrid(false, kRows);
        const RowStore write = makeBacnetGrid(true, kRows);
        for (int r = 1; r <= kRows; ++r) {
            const std::string row = std::to_string(r);
            const std::string cells[] = {
                "Analog Input",           "62", std::to_string((r - 1) % 256 * 4), "", "4",
                "Room temperature " + row};
            // The first five texts go to columns 1 to 5 and the sixth to column 7; column 6 is
            // left as it was made.
            for (int c = 0; c < 6; ++c) read.setCell(r, c + 1 + (c == 5 ? 1 : 0), cells[c]);
            // One line per row with tabs between seven cells, the fourth of them empty. The type
            // is in small letters, unlike the one in the table file.
            clipboard += "analog input\t62\t" + std::to_string((r - 1) % 256 * 4) + "\t\t4\tRoom " +
                         row + "\textra\n"; // the seventh cell lies beyond the last column
        }
        // Set by activateConfiguration above, so the table can only be written after that call.
        const ConfigurationFolder& folder = windows.mainWindow->state().activeConfiguration;
        if (!writeBacnetTable(folder.bacnetTableFile(), read, write).ok) std::abort();
    }
    ~Program() {
        // Closes the windows before their folder is removed.
        windows = AppWindows();
        fs::remove_all(appDir);
    }
    BacnetTableDialog& dialog() { return windows.mainWindow->bacnetTableDialog(); }

    fs::path appDir;
    SilentPrompter prompter;
    NoBrowser browser;
    AppWindows windows;
    std::string clipboard;
};

// Not a static object inside program(), because the widgets must be gone before QApplication is;
// main resets it for that reason.
std::unique_ptr<Program> gProgram;

Program& program() {
    if (!gProgram) gProgram = std::make_unique<Program>();
    return *gProgram;
}

// One round loads the file, shows the dialog and paints it at once through repaint; processEvents
// then handles what is still queued. Hiding is timed too and makes the next show a new opening.
void BM_OpenDialogWith2000ReadRows(benchmark::State& st) {
    BacnetTableDialog& dialog = program().dialog();
    for (auto _ : st) {
        dialog.load();
        dialog.show();
        dialog.repaint();
        QCoreApplication::processEvents();
        dialog.hide();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_OpenDialogWith2000ReadRows)->Unit(benchmark::kMillisecond);

// Each paste lands on an emptied grid, so every cell changes.
void BM_Paste2000x7(benchmark::State& st) {
    Program& p = program();
    BacnetTableDialog& dialog = p.dialog();
    dialog.load();
    dialog.show();
    // The lookup goes by object name, so a grid renamed in the dialog must be renamed here and in
    // the undo benchmark.
    TableGrid& grid = *dialog.findChild<TableGrid*>(QStringLiteral("readGrid"));
    const QString text = toQ(p.clipboard);
    for (auto _ : st) {
        // Emptying the grid is not timed. Clearing the undo stack as well keeps earlier pastes
        // from piling up in it, and the current cell gives each paste the same starting point.
        st.PauseTiming();
        dialog.readStore.clearData();
        grid.undoStack().clear();
        grid.setCurrentCell(1, bacnet::DataType);
        grid.clearSelection();
        st.ResumeTiming();
        grid.pasteText(text);
        grid.repaint();
        QCoreApplication::processEvents();
    }
    dialog.hide();
}
BENCHMARK(BM_Paste2000x7)->Unit(benchmark::kMillisecond);

void BM_UndoPaste2000x7(benchmark::State& st) {
    Program& p = program();
    BacnetTableDialog& dialog = p.dialog();
    dialog.load();
    dialog.show();
    TableGrid& grid = *dialog.findChild<TableGrid*>(QStringLiteral("readGrid"));
    const QString text = toQ(p.clipboard);
    for (auto _ : st) {
        st.PauseTiming();
        dialog.readStore.clearData();
        grid.undoStack().clear();
        grid.setCurrentCell(1, bacnet::DataType);
        grid.clearSelection();
        // The paste is only preparation here, and its queued events are handled before the clock
        // resumes, so the time covers the undo and its repaint.
        grid.pasteText(text);
        QCoreApplication::processEvents();
        st.ResumeTiming();
        grid.undoStack().undo();
        grid.repaint();
        QCoreApplication::processEvents();
    }
    dialog.hide();
}
BENCHMARK(BM_UndoPaste2000x7)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Destroys the windows while app is still alive; at static destruction it would already be
    // gone.
    gProgram.reset();
    return 0;
}
