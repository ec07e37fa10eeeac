// Every dialog loads its content once, in load() before the modal loop; a minimise and restore
// by the window system (or any other show event) never reloads it, so nothing typed is lost.
#include "support/AppFixture.h"
#include "support/Controls.h"

#include "core/shell/AppState.h"
#include "core/tables/BacnetTable.h"
#include "core/tables/SnmpTable.h"
#include "ui/shell/AppWindows.h"
#include "ui/widgets/PictureButton.h"
#include "ui/tables/TableGrid.h"
#include "ui/shell/AboutDialog.h"
#include "ui/tables/BacnetTableDialog.h"
#include "ui/tables/EngineeringUnitPicker.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/NewConfigurationDialog.h"
#include "ui/shell/OpenConfigurationDialog.h"
#include "ui/parameters/CommunicationDialog.h"
#include "ui/tables/SnmpTableDialog.h"
#include "ui/shell/OptionsDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QShowEvent>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace lintara::test {
namespace {

namespace fs = std::filesystem;

// Brings Qt texts to std::string, so the checks below can compare them with plain literals and a
// failure prints readable text.
std::string str(const QString& text) { return text.toUtf8().toStdString(); }

// Minimised, hidden and shown again, restored, and one more show event for good measure: what
// a window system may send around a minimise and a restore.
void minimiseAndRestore(QWidget& window) {
    // The state change may only be queued, so events are run once before hide(); otherwise
    // minimising and hiding could collapse into a single step.
    window.setWindowState(Qt::WindowMinimized);
    QApplication::processEvents();
    // Hiding and showing makes Qt itself deliver a show event, the point where a dialog that
    // filled its controls on showing would overwrite what was entered.
    window.hide();
    window.show();
    window.setWindowState(Qt::WindowNoState);
    // Sent by hand, the event arrives even though the window is already visible, so the check does
    // not depend on the platform. sendEvent() delivers at once, which is why the event can live on
    // the stack.
    QShowEvent showAgain;
    QApplication::sendEvent(&window, &showAgain);
    QApplication::processEvents();
    EXPECT_TRUE(window.isVisible());
}

using DialogLifeCycle = ActiveConfigurationTest;

// Shown with show() instead of a modal loop, so control stays with the test. The dialog tests
// below work the same way.
TEST_F(DialogLifeCycle, NewConfigurationKeepsTheTypedName) {
    auto& d = main().newConfigurationDialog();
    d.load();
    d.show();
    child<QLineEdit>(d, "nameEdit")->setText(QStringLiteral("Plant B"));
    minimiseAndRestore(d);
    EXPECT_EQ(str(child<QLineEdit>(d, "nameEdit")->text()), "Plant B");
    d.reject();
}

TEST_F(DialogLifeCycle, OpenConfigurationKeepsTheChoice) {
    // Made before load(), because the list is read only there. An empty folder is enough to count
    // as a configuration.
    fs::create_directories(dir() / "PROJECTS" / "Other");
    auto& d = main().openConfigurationDialog();
    d.load();
    d.show();
    ASSERT_EQ(child<QListWidget>(d, "configurationList")->count(), 2);
    EXPECT_EQ(d.chosenName, "Plant");
    // Row 0 is deliberately not the preselected entry: a reload would go back to "Plant" and fail
    // both checks below.
    child<QListWidget>(d, "configurationList")->setCurrentRow(0);
    EXPECT_EQ(d.chosenName, "Other");
    minimiseAndRestore(d);
    EXPECT_EQ(child<QListWidget>(d, "configurationList")->currentRow(), 0);
    EXPECT_EQ(d.chosenName, "Other");
    d.reject();
}

TEST_F(DialogLifeCycle, OptionsKeepTheChangedSwitchesAndTab) {
    auto& d = main().optionsDialog();
    d.load();
    d.show();
    child<QTabWidget>(d, "tabs")->setCurrentWidget(child<QWidget>(d, "tablesTab"));
    child<QCheckBox>(d, "enterJumpSwitch")->setChecked(true);
    child<QCheckBox>(d, "internetSwitch")->setChecked(true);
    minimiseAndRestore(d);
    EXPECT_EQ(child<QTabWidget>(d, "tabs")->currentWidget(), child<QWidget>(d, "tablesTab"));
    EXPECT_TRUE(child<QCheckBox>(d, "enterJumpSwitch")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(d, "internetSwitch")->isChecked());
    // OK carries the kept switches into the settings, which shows that the surviving ticks are
    // also what gets saved.
    child<QAbstractButton>(d, "okButton")->click();
    EXPECT_TRUE(state().settings.enterMovesToNextField);
    EXPECT_TRUE(state().settings.internetEnabled);
}

// The only dialog here that is shown without a load call first; its texts and logo are already in
// place.
TEST_F(DialogLifeCycle, AboutKeepsItsTexts) {
    auto& d = main().aboutDialog();
    d.show();
    minimiseAndRestore(d);
    EXPECT_EQ(str(child<QLabel>(d, "versionLabel")->text()), "1.303");
    EXPECT_FALSE(child<QLabel>(d, "logo")->pixmap().isNull());
    d.reject();
}

TEST_F(DialogLifeCycle, CommunicationKeepsTheTypedPortAndTheChangedState) {
    auto& d = main().communicationDialog();
    d.load();
    d.show();
    child<QLineEdit>(d, "udpPort")->setText(QStringLiteral("1234"));
    child<QComboBox>(d, "bacnetMode")->setCurrentIndex(1);
    // Checked before the minimise as well, so a failure afterwards can only come from showing the
    // window again.
    EXPECT_TRUE(d.changed);
    minimiseAndRestore(d);
    EXPECT_EQ(str(child<QLineEdit>(d, "udpPort")->text()), "1234");
    EXPECT_EQ(child<QComboBox>(d, "bacnetMode")->currentIndex(), 1);
    EXPECT_TRUE(d.changed);
    // The answer must be queued before the click, since Cancel asks during it. With No the dialog
    // stays open, and exactly one message proves that the changed state still counts.
    prompter.answers = {Answer::No};
    child<QAbstractButton>(d, "cancelButton")->click();
    ASSERT_EQ(prompter.messages.size(), 1u) << "Cancel still asks";
    EXPECT_TRUE(d.isVisible());
    d.reject();
}

TEST_F(DialogLifeCycle, BacnetTableKeepsTheEditedCellsAndTab) {
    auto& d = main().bacnetTableDialog();
    // The tables load through loadTables(), which can fail; stopping here avoids editing a store
    // that was never filled.
    ASSERT_TRUE(d.loadTables());
    d.show();
    // The edit goes straight into the store, not through the grid, so the check after the restore
    // is about the data itself.
    d.readStore.setCell(1, bacnet::Mnemonic, "Kept");
    child<QTabWidget>(d, "tabs")->setCurrentIndex(1);
    minimiseAndRestore(d);
    EXPECT_EQ(d.readStore.cell(1, bacnet::Mnemonic), "Kept");
    EXPECT_EQ(child<QTabWidget>(d, "tabs")->currentIndex(), 1);
    d.reject();
}

TEST_F(DialogLifeCycle, SnmpTableKeepsTheEditedCellsAndTab) {
    auto& d = main().snmpTableDialog();
    ASSERT_TRUE(d.loadTables());
    d.show();
    d.writeStore.setCell(1, snmp::W_CommunityName, "Kept");
    child<QTabWidget>(d, "tabs")->setCurrentIndex(1);
    minimiseAndRestore(d);
    EXPECT_EQ(d.writeStore.cell(1, snmp::W_CommunityName), "Kept");
    EXPECT_EQ(child<QTabWidget>(d, "tabs")->currentIndex(), 1);
    d.reject();
}

// The box ends up differing from both the given cell text and the lists. Loading again would bring
// back 62 and put the unit list on its first entry, so each of the three kept values fails on its
// own.
TEST_F(DialogLifeCycle, UnitPickerKeepsTheTypedCodeAndTheChosenUnit) {
    auto& d = main().unitPicker();
    d.setCellText(QStringLiteral("62"));
    d.load();
    d.show();
    child<QComboBox>(d, "categoryList")->setCurrentIndex(2);
    child<QComboBox>(d, "unitList")->setCurrentIndex(1);
    child<QLineEdit>(d, "codeEdit")->setText(QStringLiteral("95"));
    minimiseAndRestore(d);
    EXPECT_EQ(child<QComboBox>(d, "categoryList")->currentIndex(), 2);
    EXPECT_EQ(child<QComboBox>(d, "unitList")->currentIndex(), 1);
    EXPECT_EQ(str(child<QLineEdit>(d, "codeEdit")->text()), "95");
    EXPECT_EQ(str(d.cellText()), "95");
    d.reject();
}

} // namespace
} // namespace lintara::test
