#pragma once

#include "support/TempDir.h"
#include "support/ScriptedPrompter.h"

#include "core/shell/AppState.h"
#include "ui/shell/AppWindows.h"
#include "ui/shell/MainWindow.h"

#include <filesystem>

namespace lintara::test {

// Every window of the program over a temporary program folder, with the configuration "Plant"
// active and its message boxes answered by a script.
class ActiveConfigurationTest : public TempDirTest {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir() / "PROJECTS" / "Plant" / "bin");
        windows_ = createAppWindows(dir(), prompter, urls, updateDialogOpener());
        activateConfiguration(state(), "Plant");
    }
    // What "Update Device" opens; empty: the program's own dialog.
    virtual UpdateDialogOpener updateDialogOpener() { return {}; }
    AppWindows& windows() { return windows_; }
    MainWindow& main() { return *windows_.mainWindow; }
    AppState& state() { return main().state(); }

    ScriptedPrompter prompter;
    RecordingUrlOpener urls;

private:
    AppWindows windows_;
};

} // namespace lintara::test
