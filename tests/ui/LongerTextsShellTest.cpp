// The main window and its own dialogs in English and with every text 40 % longer: no text is
// cut, no control hides another, no window is larger than the screen.
#include "LayoutFaults.h"
#include "support/Controls.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include "core/common/Text.h"
#include "core/shell/Settings.h"
#include "ui/shell/AboutDialog.h"
#include "ui/shell/AppWindows.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/OpenConfigurationDialog.h"
#include "ui/shell/OptionsDialog.h"
#include "ui/widgets/Style.h"

#include <QApplication>
#include <QLabel>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <string>

namespace lintara::test {
namespace {

namespace fs = std::filesystem;

// The parameter: whether the texts are lengthened.
class LongerTextsShell : public TempDirTest, public ::testing::WithParamInterface<bool> {
protected:
    // Starts the program with `active` remembered as the open configuration ("" for none).
    void start(const std::string& active) {
        // These folders exist in each start, so a run with no remembered name differs from the
        // others just in the missing settings file.
        for (const char* name : {"Plant", "Boiler house", "Cooling tower north"})
            fs::create_directories(dir() / "PROJECTS" / name);
        if (!active.empty()) {
            // For "Plant" this changes nothing, as the folder already exists; a name outside the
            // three above gets its folder here.
            fs::create_directories(dir() / "PROJECTS" / pathFromUtf8(active));
            Settings s;
            s.activeConfigurationName = active;
            ASSERT_TRUE(writeSettings(dir() / "Lintara.xml", s).ok);
        }
        // The folders and settings must be on disk by now, because the program is given just the
        // directory to start from.
        windows_ = createAppWindows(dir(), prompter_, urls_);
        // The windows already exist with their English texts, so changing the catalogue is not
        // enough: applyLanguage() brings the longer texts to them.
        if (GetParam()) {
            lengthenTexts(main().state().catalogue);
            main().applyLanguage();
        }
    }
    MainWindow& main() { return *windows_.mainWindow; }

    void expectFits(QWidget& window, const std::string& picture) {
        // The window has to be shown and its pending events handled before it is measured, or the
        // sizes would be those from before the layout ran.
        window.show();
        QApplication::processEvents();
        // The suffix keeps the two runs apart: "about" is saved as about-english and about-longer.
        const std::string name = picture + (GetParam() ? "-longer" : "-english");
        savePicture(&window, QString::fromStdString(name));
        const std::vector<std::string> faults = layoutFaults(&window);
        EXPECT_TRUE(faults.empty()) << name << ":" << describe(faults);
        window.hide();
    }

private:
    ScriptedPrompter prompter_;
    RecordingUrlOpener urls_;
    // Declared last and so destroyed first, while the prompter and the URL opener handed to
    // createAppWindows() still exist.
    AppWindows windows_;
};

TEST_P(LongerTextsShell, MainWindowWithoutAConfiguration) {
    start("");
    expectFits(main(), "main-window-none");
}

TEST_P(LongerTextsShell, MainWindowWithAConfiguration) {
    start("Plant");
    expectFits(main(), "main-window-plant");
}

TEST_P(LongerTextsShell, MainWindowWithALongConfigurationNameElidesItAndTellsItWhole) {
    // 120 wide letters, so that the label has to shorten the name.
    const std::string name(120, 'W');
    start(name);
    const QString whole = QString::fromStdString(name);
    const auto* shown = child<QLabel>(main(), "configurationName");
    expectFits(main(), "main-window-long-name");
    // expectFits() has hidden the window, so it is shown again before the label's text and
    // position are read.
    main().show();
    QApplication::processEvents();
    EXPECT_EQ(shown->toolTip(), whole);
    // U+2026 is the single ellipsis character, not three dots.
    EXPECT_TRUE(shown->text().endsWith(QChar(0x2026))) << shown->text().toStdString();
    EXPECT_LE(shown->geometry().right(), main().width());
}

TEST_P(LongerTextsShell, About) {
    start("Plant");
    AboutDialog& about = main().aboutDialog();
    about.load();
    expectFits(about, "about");
}

TEST_P(LongerTextsShell, OpenConfigurationWithSeveralConfigurations) {
    start("Plant");
    OpenConfigurationDialog& open = main().openConfigurationDialog();
    open.load();
    expectFits(open, "open-configuration");
}

TEST_P(LongerTextsShell, OptionsOnEachTab) {
    start("Plant");
    OptionsDialog& options = main().optionsDialog();
    options.load();
    auto* tabs = child<QTabWidget>(options, "tabs");
    for (int i = 0; i < tabs->count(); ++i) {
        SCOPED_TRACE(i);
        // Each round ends with the window hidden by expectFits(), so it is shown again before the
        // tab changes.
        options.show();
        tabs->setCurrentIndex(i);
        expectFits(options, "options-" + tabs->widget(i)->objectName().toStdString());
    }
}

// With the empty prefix a test is named like LongerTextsShell.About/English.
INSTANTIATE_TEST_SUITE_P(, LongerTextsShell, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Longer" : "English");
                         });

} // namespace
} // namespace lintara::test
