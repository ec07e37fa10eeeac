/*
 * Drives the application's main window and its dialogs with simulated mouse and keyboard events
 * and checks what the user sees, what the shared state holds and what ends up on disk. A test puts
 * its settings, language and project files into a temporary folder, builds the windows on that
 * folder, then acts and reads the results back. Questions and errors go to a scripted prompter and
 * opened addresses to a recorder, so the tests can count and compare them. Reactions to a modal
 * dialog are registered with onNextModal before the click that opens it, because the click comes
 * back after the dialog has closed. Three fixtures share this pattern: one without a preset
 * configuration, one with an active configuration, and one that counts the dialogs built so far.
 */
#include "support/TempDir.h"
#include "support/Controls.h"
#include "support/AppFixture.h"
#include "support/Modal.h"
#include "support/ScriptedPrompter.h"

#include "core/shell/Settings.h"
#include "ui/shell/AppWindows.h"
#include "ui/widgets/PictureButton.h"
#include "ui/shell/AboutDialog.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/NewConfigurationDialog.h"
#include "ui/shell/OpenConfigurationDialog.h"
#include "ui/shell/OptionsDialog.h"
#include "ui/shell/UpdateCheck.h"
#include "ui/parameters/CommunicationDialog.h"
#include "ui/tables/SnmpTableDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <stdlib.h>

namespace lintara::test {
namespace {

namespace fs = std::filesystem;
using Kind = ScriptedPrompter::Kind;

// Goes through UTF-8, so a widget text compares equal to a narrow literal, including one with
// umlauts such as "Konfiguration öffnen".
std::string str(const QString& text) { return text.toUtf8().toStdString(); }

// Leaves building the windows to the test: windows_ is empty until start() runs, so main(),
// text(), click() and box() may be used only after it.
class ShellWindows : public TempDirTest {
protected:
    // Must come after the test has written the settings, language files and project folders it
    // wants seen at start. Files changed later show up only where the windows read the folder
    // again.
    void start() {
        windows_ = createAppWindows(dir(), prompter, urls);
        main().show();
    }
    MainWindow& main() { return *windows_.mainWindow; }
    AppWindows& windows() { return windows_; }
    // Looks the text up in the live state, so an expectation built with it follows the current
    // language. Tests that check the wording itself compare with a literal instead.
    std::string text(TextId entry) { return main().state().text(entry); }
    void click(Step step) { QTest::mouseClick(main().button(step), Qt::LeftButton); }
    // Joins the caption and the name of the configuration display with a bar, so one comparison
    // covers both. With the configuration "Plant" active the result ends in "|Plant".
    std::string box() {
        return str(child<QLabel>(main(), "configurationCaption")->text()) + "|" +
               str(child<QLabel>(main(), "configurationName")->text());
    }
    // Leaves the other settings at their defaults. The ASSERT ends only this helper, not the test
    // that called it, so a failed write is reported while the test goes on.
    void writeSettingsWith(const std::string& projectName) {
        Settings s;
        s.activeConfigurationName = projectName;
        ASSERT_TRUE(writeSettings(dir() / "Lintara.xml", s).ok);
    }

    // Collects messages over the whole test and supplies the queued answers. Tests that count
    // messages more than once either clear the list or expect the running total.
    ScriptedPrompter prompter;
    RecordingUrlOpener urls;

private:
    // Declared after prompter and urls so that it is destroyed before them. The windows report to
    // both objects and must not outlive them.
    AppWindows windows_;
};

// The steps that need an active configuration. New, Open, Info, Options and Close are left out
// because they work without one. The order matters too: the step action test clicks in this order
// and compares the recorded run with it.
constexpr Step kConfigurationSteps[] = {
    Step::Communication, Step::BacnetTable,    Step::SnmpTable,    Step::EdeFile,
    Step::MibFile,       Step::ExportWorkbook, Step::UpdateDevice, Step::Simulate};

TEST_F(ShellWindows, FirstStartCreatesFoldersShowsNoConfigurationAndWritesDefaultsAtClose) {
    start();
    // The test creates none of these folders, so finding them shows that the start did.
    for (const char* folder : {"MASTER", "PROJECTS", "LANGUAGE"})
        EXPECT_TRUE(fs::is_directory(dir() / folder)) << folder;
    EXPECT_EQ(box(), text(TextId::NoConfigurationOpened) + "|" + text(TextId::UseStep1ToOpen));
    EXPECT_EQ(text(TextId::NoConfigurationOpened), "None Configuration Opened ");
    EXPECT_FALSE(main().updateCheck().timer()->isActive());
    EXPECT_EQ(str(main().windowTitle()), "Marvolt - Lintara LT30276 - BACnet / SNMP ");
    EXPECT_FALSE(fs::exists(dir() / "Lintara.xml")) << "nothing is written at start";

    // Closing is what writes the settings file, so the values read back below are the defaults of
    // a first run.
    main().close();
    const Settings written = readSettings(dir() / "Lintara.xml");
    EXPECT_EQ(written.activeConfigurationName, "");
    EXPECT_EQ(written.lastIpAddress, "192.168.2.205");
    EXPECT_EQ(written.languageName, "English");
    // One check for four switches: a single one that is on makes it fail, and the failure does not
    // say which.
    EXPECT_FALSE(written.internetEnabled || written.updateCheckEnabled ||
                 written.enterMovesToNextField || written.doubleClickSizesColumn);
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(ShellWindows, MainWindowLayoutOfThisProduct) {
    start();
    EXPECT_EQ(main().size(), QSize(694, 528));
    // The rule leaves 10 pixels free on both sides: 10 + 674 + 10 gives the window width of 694.
    EXPECT_EQ(child<QFrame>(main(), "bottomRule")->geometry(), QRect(10, 427, 674, 1));
    // Rows are 44 pixels apart, starting at 112, so the seventh row is at 112 + 6 * 44 = 376. A
    // button moved to another row must keep this step, because the label check below computes its
    // positions from it.
    const std::pair<Step, QRect> buttons[] = {
        {Step::New, {80, 112, 170, 36}},
        {Step::Open, {258, 112, 170, 36}},
        {Step::Communication, {80, 156, 170, 36}},
        {Step::BacnetTable, {80, 200, 170, 36}},
        {Step::SnmpTable, {80, 244, 170, 36}},
        {Step::EdeFile, {80, 288, 170, 36}},
        {Step::MibFile, {80, 332, 170, 36}},
        {Step::UpdateDevice, {80, 376, 170, 36}},
        {Step::Simulate, {258, 376, 170, 36}}, // beside Update Device
        {Step::Info, {516, 8, 50, 50}},
        {Step::Options, {574, 8, 50, 50}},
        {Step::Close, {632, 8, 50, 50}},
    };
    for (const auto& [step, rect] : buttons) {
        EXPECT_EQ(main().button(step)->geometry(), rect) << static_cast<int>(step);
        EXPECT_TRUE(main().button(step)->isVisible());
    }
    // Nine step labels exist in the window but just the first seven are shown. They are numbered
    // from 1, hence i + 1.
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(child<QLabel>(main(), "stepLabel", i + 1)->isVisible(), i < 7)
            << "step label " << i + 1;
        if (i >= 7) continue;
        // Beside its row's buttons, in the middle of their height.
        const QRect label = child<QLabel>(main(), "stepLabel", i + 1)->geometry();
        EXPECT_EQ(label.left(), 16);
        // A row starts at 112 and is 36 high, so its middle is 130, plus 44 for each further row;
        // the seventh gives 130 + 264 = 394. One pixel of tolerance covers the rounding of a
        // centre in integer coordinates.
        EXPECT_NEAR(label.center().y(), 130 + 44 * i, 1) << "step label " << i + 1;
    }
    const QRect web = child<QLabel>(main(), "webAddress")->geometry();
    EXPECT_NEAR(web.center().y(), 376 + 18, 1) << "in Update Device's row";
    EXPECT_GE(web.left(), 565);
    EXPECT_EQ(str(main().button(Step::MibFile)->text()), "SNMP MIB");
    EXPECT_EQ(str(main().button(Step::BacnetTable)->text()), "Set BACnet Access");
    EXPECT_LE(child<QLabel>(main(), "webAddress")->geometry().right(), 694)
        << "web address fits the window";
}

// Tab moves through the step rows from top to bottom, each from left to right ("Export
// workbook…" beside the BACnet table), then through the header buttons.
TEST_F(ShellWindows, TabFollowsTheStepsThenTheHeaderButtons) {
    start();
    const Step order[] = {Step::New,         Step::Open,           Step::Communication,
                          Step::BacnetTable, Step::ExportWorkbook, Step::SnmpTable,
                          Step::EdeFile,     Step::MibFile,        Step::UpdateDevice,
                          Step::Simulate,    Step::Info,           Step::Options,
                          Step::Close};
    // Receives the step buttons in the order in which the focus chain reaches them.
    std::vector<QWidget*> chain;
    QWidget* w = main().button(Step::New);
    // The focus chain is a ring that also holds labels and other widgets. The walk starts at New,
    // keeps the widgets that are step buttons and stops when it is back at New; testing at the end
    // lets the first pass run although start and stop are the same widget.
    do {
        for (const Step step : order)
            if (w == main().button(step)) chain.push_back(w);
        w = w->nextInFocusChain();
    } while (w != main().button(Step::New));
    // Has to stop the test on a mismatch, since the loop below indexes order with positions from
    // chain.
    ASSERT_EQ(chain.size(), std::size(order));
    for (std::size_t i = 0; i < chain.size(); ++i)
        EXPECT_EQ(chain[i], main().button(order[i])) << "place " << i;
}

TEST_F(ShellWindows, EveryConfigurationStepIsRefusedWithoutAConfiguration) {
    // The settings name a configuration that has no folder under PROJECTS, so the name is
    // remembered but nothing becomes active.
    writeSettingsWith("Deleted");
    start();
    EXPECT_EQ(box(), text(TextId::NoConfigurationOpened) + "|" + text(TextId::UseStep1ToOpen));
    int opened = 0;
    // Replaces the real actions with a counter. A refusal has to happen before the action is
    // called, so the counter must still be 0 at the end.
    for (Step step : kConfigurationSteps) main().setStepAction(step, [&opened] { ++opened; });

    for (Step step : kConfigurationSteps) {
        // Cleared for each step, so that exactly one message belongs to the click that follows.
        prompter.messages.clear();
        click(step);
        // Stops the test when no message came, because the next lines read element 0.
        ASSERT_EQ(prompter.messages.size(), 1u) << static_cast<int>(step);
        EXPECT_EQ(prompter.messages[0].kind, Kind::Error);
        EXPECT_EQ(prompter.messages[0].text, "Error! Project not Valid");
    }
    EXPECT_EQ(opened, 0);

    main().close();
    EXPECT_EQ(readSettings(dir() / "Lintara.xml").activeConfigurationName, "Deleted")
        << "the remembered name survives";
}

TEST_F(ShellWindows, ActiveConfigurationRunsTheStepAction) {
    // With the folder present, the name in the settings is enough to make the configuration active
    // at start.
    fs::create_directories(dir() / "PROJECTS" / "Plant");
    writeSettingsWith("Plant");
    start();
    EXPECT_EQ(box(), text(TextId::OpenedConfiguration) + "|Plant");
    std::vector<Step> ran;
    // The step is captured by value because the loop variable is gone when the action runs, while
    // ran is captured by reference to gather the results of the eight actions in one list.
    for (Step step : kConfigurationSteps)
        main().setStepAction(step, [&ran, step] { ran.push_back(step); });
    for (Step step : kConfigurationSteps) click(step);
    EXPECT_EQ(ran,
              std::vector<Step>(std::begin(kConfigurationSteps), std::end(kConfigurationSteps)));
    EXPECT_TRUE(prompter.messages.empty());
    // The file paths of a configuration follow from the data folder and its name, here
    // PROJECTS/Plant/ParGen.xml.
    EXPECT_EQ(main().state().activeConfiguration.communicationFile(),
              dir() / "PROJECTS" / "Plant" / "ParGen.xml");
}

TEST_F(ShellWindows, NewConfigurationErrorsKeepTheDialogOpenAndCreateNothing) {
    fs::create_directories(dir() / "PROJECTS" / "Existing");
    start();
    // Shown directly instead of through the New button, so the test keeps control while the dialog
    // stays open from one case to the next.
    NewConfigurationDialog& dialog = main().newConfigurationDialog();
    dialog.load();
    dialog.show();
    struct Case {
        const char* name;
        TextId entry;
    };
    using enum TextId;
    // "EXISTING" is refused although the folder is spelled "Existing", so the comparison ignores
    // case even on a file system that would allow both. "NUL" and "a:b" are names that Windows
    // reserves or forbids, and they are refused on this platform too.
    const Case cases[] = {{"", ProjectNameEmpty},
                          {"Existing", ProjectNameFolderExists},
                          {"EXISTING", ProjectNameFolderExists},
                          {"a:b", ProjectNameNotValid},
                          {"x/y", ProjectNameNotValid},
                          {"..", ProjectNameNotValid},
                          {"NUL", ProjectNameNotValid}};
    for (const Case& c : cases) {
        prompter.messages.clear();
        child<QLineEdit>(dialog, "nameEdit")->setText(QString::fromUtf8(c.name));
        QTest::mouseClick(child<QAbstractButton>(dialog, "okButton"), Qt::LeftButton);
        // Exactly one error per click: a name that breaks a rule must not be reported a second
        // time by a later check.
        ASSERT_EQ(prompter.errors().size(), 1u) << c.name;
        EXPECT_EQ(prompter.errors()[0], text(c.entry)) << c.name;
        EXPECT_TRUE(dialog.isVisible()) << c.name;
        EXPECT_EQ(str(child<QLineEdit>(dialog, "nameEdit")->text()), c.name)
            << "typed text is kept";
    }
    // Compares the whole tree, so a folder left behind by any refused name would show up here as
    // well.
    EXPECT_EQ(treeOf(dir() / "PROJECTS"), (std::set<std::string>{"Existing/"}));
    EXPECT_FALSE(main().state().configurationActive());
    dialog.reject();
}

TEST_F(ShellWindows, NewConfigurationByEnterBecomesActiveAndIsPreselectedInOpen) {
    start();
    onNextModal<NewConfigurationDialog>([](NewConfigurationDialog* d) {
        EXPECT_TRUE(child<QLineEdit>(d, "nameEdit")->text().isEmpty());
        child<QLineEdit>(d, "nameEdit")->setText(QStringLiteral("Plant B"));
        // Return in the name field has to do the work of the OK button; the handler never clicks
        // OK.
        QTest::keyClick(child<QLineEdit>(d, "nameEdit"), Qt::Key_Return);
    });
    click(Step::New);
    EXPECT_TRUE(fs::is_directory(dir() / "PROJECTS" / "Plant B" / "bin"));
    EXPECT_EQ(box(), text(TextId::OpenedConfiguration) + "|Plant B");
    EXPECT_EQ(main().state().activeConfiguration.snmpTableFile(),
              dir() / "PROJECTS" / "Plant B" / "SNMP_Trap.xml");
    EXPECT_TRUE(prompter.messages.empty());

    // Created behind the application's back, and it sorts before "Plant B". A dialog that merely
    // selected its first row would therefore report "Another" instead of the active name.
    fs::create_directories(dir() / "PROJECTS" / "Another");
    std::string preselected;
    onNextModal<OpenConfigurationDialog>([&preselected](OpenConfigurationDialog* d) {
        preselected = str(child<QListWidget>(d, "configurationList")->currentItem()->text());
        child<QAbstractButton>(d, "okButton")->click();
    });
    click(Step::Open);
    EXPECT_EQ(preselected, "Plant B");
    EXPECT_EQ(box(), text(TextId::OpenedConfiguration) + "|Plant B");
}

TEST_F(ShellWindows, OpenPreselectsTheActiveNameWithoutRegardToCase) {
    for (const char* name : {"alpha", "Beta", "gamma"})
        fs::create_directories(dir() / "PROJECTS" / name);
    start();
    activateConfiguration(main().state(), "BETA"); // as if the folder had been renamed in case
    OpenConfigurationDialog& dialog = main().openConfigurationDialog();
    dialog.load();
    dialog.show();
    // The count must be right before currentItem() is dereferenced; an empty list would have no
    // current item.
    ASSERT_EQ(child<QListWidget>(dialog, "configurationList")->count(), 3);
    EXPECT_EQ(str(child<QListWidget>(dialog, "configurationList")->currentItem()->text()), "Beta");
    // The chosen name takes the spelling of the folder, "Beta", not that of the active name,
    // "BETA".
    EXPECT_EQ(dialog.chosenName, "Beta");
    // Rows count from 0, so row 2 is the third name. The choice follows the selection at once,
    // without a click on OK.
    child<QListWidget>(dialog, "configurationList")->setCurrentRow(2);
    EXPECT_EQ(dialog.chosenName, "gamma");
    dialog.reject();
}

// Cancel and the title bar's × both leave Open and Options without a change.
TEST_F(ShellWindows, OpenOrOptionsLeftWithCancelOrTheCloseBoxChangeNothing) {
    for (const char* name : {"one", "two"}) fs::create_directories(dir() / "PROJECTS" / name);
    writeSettingsWith("one");
    start();
    const std::function<void(QDialog*)> leave[] = {
        [](QDialog* d) { child<QAbstractButton>(d, "cancelButton")->click(); },
        [](QDialog* d) { d->close(); },
    };
    // Both ways of leaving run in the same window, so a change leaked by the first would also be
    // seen in the second pass.
    for (const auto& leaveBy : leave) {
        onNextModal<OpenConfigurationDialog>([&leaveBy](OpenConfigurationDialog* d) {
            // Row 1 is "two", which differs from the active "one"; without this change of
            // selection the check after the dialog could not fail.
            child<QListWidget>(d, "configurationList")->setCurrentRow(1);
            leaveBy(d);
        });
        click(Step::Open);
        EXPECT_EQ(main().state().settings.activeConfigurationName, "one");
        EXPECT_EQ(box(), text(TextId::OpenedConfiguration) + "|one");

        onNextModal<OptionsDialog>([&leaveBy](OptionsDialog* d) {
            child<QCheckBox>(d, "autoSizeSwitch")->setChecked(true);
            leaveBy(d);
        });
        click(Step::Options);
        EXPECT_FALSE(main().state().settings.doubleClickSizesColumn);
        // The file exists already, written before the start, so its content is compared rather
        // than its absence.
        EXPECT_EQ(readSettings(dir() / "Lintara.xml").doubleClickSizesColumn, false);
    }
}

TEST_F(ShellWindows, EnterPressesTheFocusedButton) {
    for (const char* name : {"one", "two"}) fs::create_directories(dir() / "PROJECTS" / name);
    writeSettingsWith("one");
    start();
    onNextModal<OpenConfigurationDialog>([](OpenConfigurationDialog* d) {
        child<QListWidget>(d, "configurationList")->setCurrentRow(1);
        // The focus is put on Cancel while another row is selected. If Return triggered OK instead
        // of the focused button, "two" would become active.
        child<QAbstractButton>(d, "cancelButton")->setFocus();
        QTest::keyClick(child<QAbstractButton>(d, "cancelButton"), Qt::Key_Return);
    });
    click(Step::Open);
    EXPECT_EQ(main().state().settings.activeConfigurationName, "one");

    onNextModal<OptionsDialog>([](OptionsDialog* d) {
        child<QCheckBox>(d, "autoSizeSwitch")->setChecked(true);
        child<QAbstractButton>(d, "okButton")->setFocus();
        // Enter on the number pad has its own key code and modifier in Qt, distinct from Return,
        // and must press the focused button as well.
        QTest::keyClick(child<QAbstractButton>(d, "okButton"), Qt::Key_Enter, Qt::KeypadModifier);
    });
    click(Step::Options);
    EXPECT_TRUE(main().state().settings.doubleClickSizesColumn);

    onNextModal<NewConfigurationDialog>([](NewConfigurationDialog* d) {
        // A valid name is typed first, so a Return wrongly taken as OK would create the folder
        // that is checked for below.
        child<QLineEdit>(d, "nameEdit")->setText(QStringLiteral("three"));
        child<QAbstractButton>(d, "cancelButton")->setFocus();
        QTest::keyClick(child<QAbstractButton>(d, "cancelButton"), Qt::Key_Return);
    });
    click(Step::New);
    EXPECT_FALSE(fs::exists(dir() / "PROJECTS" / "three"));
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(ShellWindows, OpenOnAnEmptyProjectsFolderLeavesNoConfigurationActive) {
    fs::create_directories(dir() / "PROJECTS" / "Only");
    writeSettingsWith("Only");
    start();
    // Removed after the start, so the state still holds "Only" as active when the dialog opens and
    // finds no folders.
    fs::remove_all(dir() / "PROJECTS" / "Only");
    onNextModal<OpenConfigurationDialog>([](OpenConfigurationDialog* d) {
        EXPECT_EQ(child<QListWidget>(d, "configurationList")->count(), 0);
        // OK on an empty list has nothing to choose and must end the active configuration instead
        // of keeping the vanished one.
        child<QAbstractButton>(d, "okButton")->click();
    });
    click(Step::Open);
    EXPECT_FALSE(main().state().configurationActive());
    EXPECT_EQ(box(), text(TextId::NoConfigurationOpened) + "|" + text(TextId::UseStep1ToOpen));
    // Confirms that the steps are refused again and not just that the display has changed.
    click(Step::Communication);
    EXPECT_EQ(prompter.errors(), std::vector<std::string>{text(TextId::ProjectNotValid)});
}

TEST_F(ShellWindows, LanguagePagesFollowTheNumberOfFiles) {
    // One row gives the number of language files, the page to turn to and what that page must
    // show; slotCount is the number of visible names on it.
    struct Case {
        int files;
        int page;
        const char* label;
        bool previous, next;
        int slotCount;
        const char* first;
    };
    // The built-in English is always offered, before the files named "Lang...".
    const Case cases[] = {
        {0, 1, "Page 1 / 1", false, false, 1, "English"},
        {5, 1, "Page 1 / 1", false, false, 6, "English"},
        {6, 1, "Page 1 / 2", false, true, 6, "English"},
        {13, 1, "Page 1 / 3", false, true, 6, "English"},
        {13, 2, "Page 2 / 3", true, true, 6, "LangF"},
        {13, 3, "Page 3 / 3", true, false, 2, "LangL"},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so the language files of one do not count in the next. It is
        // declared before the windows and so is removed after they are gone.
        TempDir app;
        fs::create_directories(app.path() / "LANGUAGE");
        for (int i = 0; i < c.files; ++i)
            writeBytes(app.path() / "LANGUAGE" / ("Lang" + std::string(1, char('A' + i)) + ".lng"),
                       "STR0 = x\n");
        AppWindows w = createAppWindows(app.path(), prompter, urls);
        OptionsDialog& options = w.mainWindow->optionsDialog();
        options.load();
        // Loading a second time must replace the list; if it appended, the page count and the
        // visible slots would be wrong.
        options.load();
        options.show();
        // The dialog opens on page 1, so reaching page 3 takes two clicks.
        for (int p = 1; p < c.page; ++p) child<QPushButton>(options, "nextPage")->click();
        SCOPED_TRACE(c.label);
        EXPECT_EQ(str(child<QLabel>(options, "pageLabel")->text()), c.label);
        EXPECT_EQ(child<QPushButton>(options, "previousPage")->isVisible(), c.previous);
        EXPECT_EQ(child<QPushButton>(options, "nextPage")->isVisible(), c.next);
        // Slots beyond the last name have to be hidden: on page 3 of 13 files slots 0 and 1 are
        // visible and 2 to 5 are not.
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(child<QLabel>(options, "languageName", k)->isVisible(), k < c.slotCount) << k;
        EXPECT_EQ(str(child<QLabel>(options, "languageName", 0)->text()), c.first);
        options.reject();
    }
}

TEST_F(ShellWindows, TheBuiltInEnglishCanBeChosenBackAndIsStored) {
    writeBytes(dir() / "LANGUAGE" / "Deutsch.lng", "STR0 = Anfang\n");
    Settings s;
    s.languageName = "Deutsch";
    ASSERT_TRUE(writeSettings(dir() / "Lintara.xml", s).ok);
    start();
    ASSERT_EQ(text(TextId::Begin), "Anfang");
    onNextModal<OptionsDialog>([this](OptionsDialog* d) {
        // Names are listed in alphabetical order, so Deutsch takes slot 0 and English slot 1,
        // although English has no file here.
        EXPECT_EQ(str(child<QLabel>(d, "languageName", 1)->text()), "English");
        // Queued before the click, because the click on a language asks for confirmation at once.
        prompter.answers = {Answer::Yes};
        QTest::mouseClick(child<QLabel>(d, "languageName", 1), Qt::LeftButton);
        // Checked while the dialog is still open: the change takes effect on the confirmation, not
        // on OK.
        EXPECT_EQ(text(TextId::Begin), "Begin");
        child<QAbstractButton>(d, "okButton")->click();
    });
    click(Step::Options);
    EXPECT_EQ(text(TextId::Begin), "Begin");
    EXPECT_EQ(readSettings(dir() / "Lintara.xml").languageName, "English");
}

TEST_F(ShellWindows, TranslatedTextsAreShownAsPlainTextNotMarkup) {
    writeBytes(dir() / "LANGUAGE" / "Markup.lng", "STR10 = <b>None</b>\n");
    Settings s;
    s.languageName = "Markup";
    ASSERT_TRUE(writeSettings(dir() / "Lintara.xml", s).ok);
    start();
    QLabel* name = child<QLabel>(main(), "configurationName");
    ASSERT_EQ(str(name->text()), "<b>None</b>");
    EXPECT_EQ(name->textFormat(), Qt::PlainText);
    // The label must be at least as wide as the text with its tags; the width of a bare "None"
    // would show that the tags had been interpreted.
    EXPECT_GE(name->width(), name->fontMetrics().horizontalAdvance(name->text()))
        << "the tags are shown, not taken as markup";
}

TEST_F(ShellWindows, ConfirmedLanguageChangeRelabelsEveryWindowAndIsStoredAtOnce) {
    // The first three bytes are the UTF-8 byte order mark. STR0 follows directly, so the check for
    // "Anfang" also proves that the mark is not read as part of the first key.
    writeBytes(
        dir() / "LANGUAGE" / "Deutsch.lng",
        "\xEF\xBB\xBFSTR0 = Anfang\nSTR25 = Neue Konfiguration\nSTR33 = Konfiguration öffnen\n"
        "STR38 = Optionen\nSTR54 = Sprache wechseln von \n");
    start();
    OptionsDialog& options = main().optionsDialog();

    // No: nothing changes.
    options.load();
    options.show();
    prompter.answers = {Answer::No};
    QTest::mouseClick(child<QLabel>(options, "languageName", 0), Qt::LeftButton);
    // Index 0 is read next, so a missing question has to end the test here.
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].kind, Kind::YesNo);
    EXPECT_EQ(prompter.messages[0].text,
              "Do you want to change the Language from English to Deutsch?");
    EXPECT_EQ(text(TextId::Begin), "Begin");
    EXPECT_FALSE(fs::exists(dir() / "Lintara.xml")) << "No stores nothing";

    // Yes, then Cancel: the texts change at once in every window, and the choice is stored at
    // once, so Cancel does not lose it.
    prompter.answers = {Answer::Yes};
    QTest::mouseClick(child<QLabel>(options, "languageName", 0), Qt::LeftButton);
    EXPECT_EQ(text(TextId::Begin), "Anfang");
    EXPECT_EQ(str(main().newConfigurationDialog().windowTitle()), "Neue Konfiguration");
    EXPECT_EQ(str(main().openConfigurationDialog().windowTitle()), "Konfiguration öffnen");
    EXPECT_EQ(str(options.windowTitle()), "Optionen");
    // The language file has no entry for this label nor for the title of the About box, so both
    // keep their built-in English text.
    EXPECT_EQ(str(child<QLabel>(options, "selectedLanguage")->text()),
              "Selected Language : Deutsch");
    EXPECT_EQ(str(main().aboutDialog().windowTitle()), "About...");
    EXPECT_EQ(readSettings(dir() / "Lintara.xml").languageName, "Deutsch");
    child<QAbstractButton>(options, "cancelButton")->click();
    EXPECT_EQ(main().state().settings.languageName, "Deutsch");
    EXPECT_EQ(readSettings(dir() / "Lintara.xml").languageName, "Deutsch");

    // The next start, even one after a crash that wrote nothing at the end, speaks German.
    AppWindows next = createAppWindows(dir(), prompter, urls);
    EXPECT_EQ(next.mainWindow->state().text(TextId::Begin), "Anfang");
}

TEST_F(ShellWindows, OptionsOkStoresTheChoicesWritesTheSettingsAndArmsTheTimer) {
    writeBytes(dir() / "LANGUAGE" / "Deutsch.lng", "STR0 = Anfang\n");
    start();
    onNextModal<OptionsDialog>([this](OptionsDialog* d) {
        prompter.answers = {Answer::Yes};
        QTest::mouseClick(child<QLabel>(d, "languageName", 0), Qt::LeftButton);
        // The page is brought to the front first because simulated mouse clicks need visible
        // switches.
        child<QTabWidget>(d, "tabs")->setCurrentWidget(child<QWidget>(d, "connectionTab"));
        QTest::mouseClick(child<QCheckBox>(d, "internetSwitch"), Qt::LeftButton);
        // Internet access alone unlocks the update switch but not the immediate check, which needs
        // both switches on. The second click below completes the pair.
        EXPECT_TRUE(child<QCheckBox>(d, "updateCheckSwitch")->isEnabled());
        EXPECT_FALSE(child<QPushButton>(d, "checkUpdateNow")->isEnabled());
        QTest::mouseClick(child<QCheckBox>(d, "updateCheckSwitch"), Qt::LeftButton);
        EXPECT_TRUE(child<QPushButton>(d, "checkUpdateNow")->isEnabled());
        child<QCheckBox>(d, "enterJumpSwitch")->setChecked(true);
        child<QAbstractButton>(d, "okButton")->click();
    });
    click(Step::Options);
    const Settings written = readSettings(dir() / "Lintara.xml");
    EXPECT_EQ(written.languageName, "Deutsch");
    EXPECT_TRUE(written.internetEnabled);
    EXPECT_TRUE(written.updateCheckEnabled);
    EXPECT_TRUE(written.enterMovesToNextField);
    EXPECT_FALSE(written.doubleClickSizesColumn);
    // The timer runs as soon as OK has stored both switches; no restart is needed.
    EXPECT_TRUE(main().updateCheck().timer()->isActive());
}

TEST_F(ShellWindows, UncheckingInternetGreysTheUpdateSwitchWhichKeepsItsMark) {
    start();
    // Set in the state directly, since the dialog takes its switches from there when it opens.
    main().state().settings.internetEnabled = true;
    main().state().settings.updateCheckEnabled = true;
    onNextModal<OptionsDialog>([](OptionsDialog* d) {
        child<QTabWidget>(d, "tabs")->setCurrentWidget(child<QWidget>(d, "connectionTab"));
        EXPECT_TRUE(child<QPushButton>(d, "checkUpdateNow")->isEnabled());
        QTest::mouseClick(child<QCheckBox>(d, "internetSwitch"), Qt::LeftButton);
        EXPECT_FALSE(child<QCheckBox>(d, "updateCheckSwitch")->isEnabled());
        // Greyed but still ticked, so switching internet access on again brings back the earlier
        // choice. The stored setting stays true for the same reason, and the timer stops because
        // it needs both.
        EXPECT_TRUE(child<QCheckBox>(d, "updateCheckSwitch")->isChecked());
        EXPECT_FALSE(child<QPushButton>(d, "checkUpdateNow")->isEnabled());
        child<QAbstractButton>(d, "okButton")->click();
    });
    click(Step::Options);
    EXPECT_FALSE(main().state().settings.internetEnabled);
    EXPECT_TRUE(main().state().settings.updateCheckEnabled);
    EXPECT_FALSE(main().updateCheck().timer()->isActive());
}

TEST_F(ShellWindows, OptionsCancelForgetsTheSwitches) {
    start();
    onNextModal<OptionsDialog>([](OptionsDialog* d) {
        child<QCheckBox>(d, "autoSizeSwitch")->setChecked(true);
        child<QAbstractButton>(d, "cancelButton")->click();
    });
    click(Step::Options);
    EXPECT_FALSE(main().state().settings.doubleClickSizesColumn);
    // No file existed before, so its absence shows that Cancel does not write the settings at all.
    EXPECT_FALSE(fs::exists(dir() / "Lintara.xml"));
}

TEST_F(ShellWindows, UnwritableSettingsAreReportedAndTheWindowStillCloses) {
    start();
    // Made after the start, which therefore finds no settings file; only the write at closing runs
    // into the folder, and a folder cannot be opened as a file for writing.
    fs::create_directories(dir() / "Lintara.xml"); // a folder where the file belongs
    EXPECT_TRUE(main().close());
    EXPECT_FALSE(main().isVisible());
    ASSERT_EQ(prompter.errors().size(), 1u);
    EXPECT_NE(prompter.errors()[0].find("Lintara.xml"), std::string::npos);
}

TEST_F(ShellWindows, UnreadableLanguageFileDoesNotStopTheStart) {
    // A folder with the name of a language file gives a read error regardless of the rights of the
    // user running the test, which removed read permission would not do for root.
    fs::create_directories(dir() / "LANGUAGE" / "English.lng"); // exists, cannot be read
    start();
    EXPECT_TRUE(main().isVisible());
    // The built-in texts step in when the file cannot be read, so the error is reported once and
    // the window is usable.
    EXPECT_EQ(text(TextId::Begin), "Begin");
    ASSERT_EQ(prompter.errors().size(), 1u);
    EXPECT_NE(prompter.errors()[0].find("English.lng"), std::string::npos);
}

TEST_F(ShellWindows, WebAddressAndAboutOpenTheHomePage) {
    start();
    QTest::mouseClick(child<QLabel>(main(), "webAddress"), Qt::LeftButton);
    main().aboutDialog().show();
    EXPECT_EQ(str(child<QLabel>(main().aboutDialog(), "versionLabel")->text()), "1.303");
    EXPECT_EQ(str(child<QLabel>(main().aboutDialog(), "documentCodeLabel")->text()), "DC30276");
    QTest::mouseClick(child<QLabel>(main().aboutDialog(), "webAddressLabel"), Qt::LeftButton);
    main().aboutDialog().reject();
    const std::string home = "http://www.marvolt.example/HOME/default.asp?frompg=LT30276";
    // Two entries, one for the label in the main window and one for the label in the About box, in
    // the order of the clicks.
    EXPECT_EQ(urls.opened, (std::vector<std::string>{home, home}));
}

TEST_F(ShellWindows, AboutShowsTheDataFolderWholeOrWithoutItsMiddle) {
    // The test's own folder has a long name; a short one is needed to see a path whole.
    std::string shortName = (fs::temp_directory_path() / "lt-XXXXXX").string();
    // mkdtemp replaces the six X in place, so it needs the string's own writable buffer, and
    // afterwards shortName holds the real path. It returns null on failure.
    ASSERT_NE(::mkdtemp(shortName.data()), nullptr);
    const fs::path german = shortName;
    // A guard that removes the folder when the test ends, also on an early return from an ASSERT.
    // The pointer is merely a non-null value, without which unique_ptr would not call the deleter;
    // the path to remove is the copy in the lambda.
    const std::unique_ptr<void, std::function<void(void*)>> removeShort(
        &shortName, [german](void*) { fs::remove_all(german); });
    const fs::path english =
        dir() / "a folder whose name is long enough" / "to run out of the About box" / "Data";
    writeBytes(german / "LANGUAGE" / "Deutsch.lng", "STR1608 = Datenordner :\n");
    Settings settings;
    settings.languageName = "Deutsch";
    ASSERT_TRUE(writeSettings(german / "Lintara.xml", settings).ok);
    fs::create_directories(english);

    struct Case {
        fs::path folder;
        const char* caption;
        bool whole;
    };
    // The two folders also differ in language, so the position of the path is checked beside two
    // different captions.
    for (const Case& c :
         {Case{german, "Datenordner :", true}, Case{english, "Data folder :", false}}) {
        SCOPED_TRACE(c.folder.string());
        AppWindows w = createAppWindows(c.folder, prompter, urls);
        w.mainWindow->show();
        // Set inside the handler. Without it a click that opened no box would skip the checks in
        // there and the test would still pass.
        bool opened = false;
        // Read while the box is up, as the Info step opens it.
        onNextModal<AboutDialog>([&](AboutDialog* about) {
            opened = true;
            const QLabel& caption = *child<QLabel>(about, "dataFolderCaption");
            const QLabel& shown = *child<QLabel>(about, "dataFolder");
            const QString full = QString::fromStdString(c.folder.string());
            EXPECT_EQ(str(caption.text()), c.caption);
            EXPECT_EQ(shown.y(), caption.y());
            EXPECT_GT(shown.x(), caption.geometry().right()) << "beside the caption";
            EXPECT_LE(shown.geometry().right(), about->width() - 8) << "inside the box";
            // The tooltip holds the full path in both cases, so a shortened path can still be
            // read.
            EXPECT_EQ(shown.toolTip(), full);
            if (c.whole) {
                EXPECT_EQ(shown.text(), full);
            } else {
                // U+2026 is the ellipsis character. A shortened path keeps its beginning, here the
                // first eight characters, and its last folder, and loses the middle.
                EXPECT_TRUE(shown.text().contains(QChar(0x2026))) << str(shown.text());
                EXPECT_TRUE(shown.text().startsWith(full.left(8))) << str(shown.text());
                EXPECT_TRUE(shown.text().endsWith(QStringLiteral("Data"))) << str(shown.text());
            }
            about->reject();
        });
        QTest::mouseClick(w.mainWindow->button(Step::Info), Qt::LeftButton);
        EXPECT_TRUE(opened);
    }
}

// Replaces the step that follows writing the image with a recorder, so the tests see whether an
// update would begin and with which type, without opening that dialog.
class ConfigurationSteps : public ActiveConfigurationTest {
protected:
    // "Update Device" hands over the BACnet type of the image it wrote.
    UpdateDialogOpener updateDialogOpener() override {
        return [this](QWidget& parent, AppState&, BacnetMode mode) {
            EXPECT_EQ(&parent, &main());
            handedOver.push_back(static_cast<int>(mode));
        };
    }
    // Grows by one with each handover, so its size tells whether a failed build stopped before the
    // update.
    std::vector<int> handedOver;
};

TEST_F(ConfigurationSteps, EachStepOpensItsDialog) {
    const std::pair<Step, const char*> steps[] = {
        {Step::Communication, "CommunicationDialog"},
        {Step::BacnetTable, "BacnetTableDialog"},
        {Step::SnmpTable, "SnmpTableDialog"},
    };
    for (const auto& [step, dialogName] : steps) {
        std::string opened;
        // Registered for the base class, so it catches whichever dialog comes up, and the object
        // name tells which one it was. Rejecting it lets the click return.
        onNextModal<QDialog>([&opened](QDialog* d) {
            opened = d->objectName().toStdString();
            d->reject();
        });
        QTest::mouseClick(main().button(step), Qt::LeftButton);
        EXPECT_EQ(opened, dialogName);
    }
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(ConfigurationSteps, UpdateDeviceWritesTheImageOrSaysWhyNot) {
    const fs::path image = dir() / "PROJECTS" / "Plant" / "bin" / "bank1.bin";

    // BACnet_Type is 1 here, and the same 1 must arrive in handedOver.
    writeBytes(state().activeConfiguration.communicationFile(),
               "<Par_Gen><BACnet_Type>1</BACnet_Type><BACnet_Ser_Baudrate>3</"
               "BACnet_Ser_Baudrate><BACnet_Ser_DEV_IDE>1234</BACnet_Ser_DEV_IDE></Par_Gen>");
    QTest::mouseClick(main().button(Step::UpdateDevice), Qt::LeftButton);
    EXPECT_EQ(fs::file_size(image), 94208u);
    EXPECT_EQ(handedOver, std::vector<int>{1});
    EXPECT_TRUE(prompter.messages.empty());

    // Kept to show that the two failing runs below leave the earlier image byte for byte as it
    // was.
    const std::string before = readBytes(image);
    // "ten" is not a number, so building stops, and the error has to name the attribute at fault.
    writeBytes(state().activeConfiguration.bacnetTableFile(),
               "<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Analog Input\" Eng_Unit=\"62\" "
               "Position=\"ten\" Bit=\"\" Length=\"4\" Swap=\"\" Mnemonic=\"T\"/></BACnet_in_Read>"
               "<BACnet_in_Write/></BACnet_to_Modbus>");
    QTest::mouseClick(main().button(Step::UpdateDevice), Qt::LeftButton);
    ASSERT_EQ(prompter.errors().size(), 1u);
    EXPECT_NE(prompter.errors()[0].find("Position"), std::string::npos) << prompter.errors()[0];
    EXPECT_EQ(handedOver.size(), 1u) << "no update with a stale image";
    EXPECT_EQ(readBytes(image), before);

    // A unit the image's field cannot hold: the builder would wrap it, the check refuses it
    // first and shows where.
    writeBytes(state().activeConfiguration.bacnetTableFile(),
               "<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Analog Input\" "
               "Eng_Unit=\"99999\" Position=\"0\" Bit=\"\" Length=\"4\" Swap=\"\" "
               "Mnemonic=\"T\"/></BACnet_in_Read><BACnet_in_Write/></BACnet_to_Modbus>");
    QTest::mouseClick(main().button(Step::UpdateDevice), Qt::LeftButton);
    // The messages are not cleared between the runs, so the second failure makes two errors and is
    // found at index 1.
    ASSERT_EQ(prompter.errors().size(), 2u);
    // The location names the file, the list inside it and the row. Rows count from 1, so the
    // single row of this table is number 1.
    EXPECT_NE(prompter.errors()[1].find("SNMP_BACnet_SetAccess.xml:BACnet_in_Read:1: error: "),
              std::string::npos)
        << prompter.errors()[1];
    EXPECT_EQ(handedOver.size(), 1u);
    EXPECT_EQ(readBytes(image), before);
}

} // namespace
} // namespace lintara::test

namespace lintara::test {
namespace {

// Only the main window is built at start; each dialog is built on its first opening and kept.
class LazyDialogs : public TempDirTest {
protected:
    // Creates the folder "Plant" but no settings that name it, so nothing is active at first and a
    // test that needs it must activate it.
    void SetUp() override {
        std::filesystem::create_directories(dir() / "PROJECTS" / "Plant");
        windows_ = createAppWindows(dir(), prompter, urls);
        main().show();
    }
    MainWindow& main() { return *windows_.mainWindow; }
    // Searches the children of the main window at any depth. A dialog is counted only if it is
    // parented below that window, whether it is shown or not.
    int dialogsBuilt() { return static_cast<int>(main().findChildren<QDialog*>().size()); }

    ScriptedPrompter prompter;
    RecordingUrlOpener urls;
    AppWindows windows_;
};

TEST_F(LazyDialogs, NoDialogIsBuiltAtStartAndRefusedStepsBuildNone) {
    EXPECT_EQ(dialogsBuilt(), 0);
    for (Step step : {Step::Communication, Step::BacnetTable, Step::SnmpTable})
        QTest::mouseClick(main().button(step), Qt::LeftButton);
    // One refusal for each of the three steps, which shows that the clicks arrived and that the
    // count of 0 is not due to missed clicks.
    EXPECT_EQ(prompter.errors().size(), 3u);
    EXPECT_EQ(dialogsBuilt(), 0) << "a refused step opens no dialog";
}

TEST_F(LazyDialogs, EachDialogIsBuiltOnceAndKeptWithItsState) {
    // Activated in the running window; otherwise the step would be refused and the handler would
    // never run.
    activateConfiguration(main().state(), "Plant");
    CommunicationDialog* first = nullptr;
    onNextModal<CommunicationDialog>([&first](CommunicationDialog* d) {
        first = d;
        // Changes something that is held only in the widgets, so that a rebuilt dialog would come
        // up without it.
        QTest::mouseClick(child<PictureButton>(d, "ipGroupCollapse"), Qt::LeftButton);
        d->reject();
    });
    QTest::mouseClick(main().button(Step::Communication), Qt::LeftButton);
    // Still null if the handler did not run, in which case the comparison with second would prove
    // nothing.
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(dialogsBuilt(), 1);
    bool stillCollapsed = false;
    CommunicationDialog* second = nullptr;
    onNextModal<CommunicationDialog>([&](CommunicationDialog* d) {
        second = d;
        // The expand button takes the place of the collapse button while the group is closed. The
        // value is read before reject() and checked after the click has returned.
        stillCollapsed = !child<PictureButton>(d, "ipGroupExpand")->isHidden();
        d->reject();
    });
    QTest::mouseClick(main().button(Step::Communication), Qt::LeftButton);
    EXPECT_EQ(second, first);
    EXPECT_TRUE(stillCollapsed);
    EXPECT_EQ(dialogsBuilt(), 1);
}

TEST_F(LazyDialogs, LanguageChangeReachesDialogsBuiltBeforeAndAfterIt) {
    writeBytes(dir() / "LANGUAGE" / "Deutsch.lng",
               "STR123 = Kommunikation\nSTR2000 = SNMP Zugriff\nSTR38 = Optionen\n"
               "STR1608 = Ordner der Konfigurationen und Einstellungen :\n");
    // Asking for a dialog builds it without showing it. These two must exist before the language
    // changes, and the SNMP table dialog must not be asked for until afterwards.
    CommunicationDialog& before = main().communicationDialog();
    AboutDialog& about = main().aboutDialog();
    EXPECT_EQ(str(child<QLabel>(about, "dataFolderCaption")->text()), "Data folder :");
    EXPECT_EQ(str(before.windowTitle()), "Set Communication");
    OptionsDialog& options = main().optionsDialog();
    options.load();
    options.show();
    prompter.answers = {Answer::Yes};
    QTest::mouseClick(child<QLabel>(options, "languageName", 0), Qt::LeftButton);
    EXPECT_EQ(str(before.windowTitle()), "Kommunikation") << "built before the change";
    EXPECT_EQ(str(child<QLabel>(about, "dataFolderCaption")->text()),
              "Ordner der Konfigurationen und Einstellungen :");
    // The German caption is much longer than the English one, so a path left at its old position
    // would be covered by it.
    EXPECT_GT(child<QLabel>(about, "dataFolder")->x(),
              child<QLabel>(about, "dataFolderCaption")->geometry().right())
        << "the folder moves with its longer caption";
    EXPECT_EQ(str(options.windowTitle()), "Optionen");
    EXPECT_EQ(str(main().snmpTableDialog().windowTitle()), "SNMP Zugriff")
        << "built after the change";
    options.reject();
}

} // namespace
} // namespace lintara::test
