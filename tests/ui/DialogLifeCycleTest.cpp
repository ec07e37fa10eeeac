// Every dialog loads its content once, in load() before the modal loop; a minimise and restore
// by the window system (or any other show event) never reloads it, so nothing typed is lost.
#include "support/AppFixture.h"

#include "shell/AppState.h"
#include "tables/BACnetAccess.h"
#include "tables/SnmpAccess.h"
#include "ui/AppWindows.h"
#include "ui/PictureButton.h"
#include "ui/TableGrid.h"
#include "ui/UAbout.h"
#include "ui/UBACnetSetAccess_ModSlave.h"
#include "ui/UBACnet_Eng_Unit.h"
#include "ui/ULintaraFirmWare.h"
#include "ui/UNew_Project.h"
#include "ui/UOpenConf.h"
#include "ui/UParGen.h"
#include "ui/USNMP_Trap_Access.h"
#include "ui/USoftOptions.h"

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

std::string str(const QString& text) { return text.toUtf8().toStdString(); }

// Minimised, hidden and shown again, restored, and one more show event for good measure: what
// a window system may send around a minimise and a restore.
void minimiseAndRestore(QWidget& window) {
    window.setWindowState(Qt::WindowMinimized);
    QApplication::processEvents();
    window.hide();
    window.show();
    window.setWindowState(Qt::WindowNoState);
    QShowEvent showAgain;
    QApplication::sendEvent(&window, &showAgain);
    QApplication::processEvents();
    EXPECT_TRUE(window.isVisible());
}

using DialogLifeCycle = ActiveConfigurationTest;

TEST_F(DialogLifeCycle, NewConfigurationKeepsTheTypedName) {
    auto& d = *windows().FNew_Project;
    d.load();
    d.show();
    d.E_New_Proj->setText(QStringLiteral("Plant B"));
    minimiseAndRestore(d);
    EXPECT_EQ(str(d.E_New_Proj->text()), "Plant B");
    d.reject();
}

TEST_F(DialogLifeCycle, OpenConfigurationKeepsTheChoice) {
    fs::create_directories(dir() / "PROJECTS" / "Other");
    auto& d = *windows().FOpenConf;
    d.load();
    d.show();
    ASSERT_EQ(d.ListBox1->count(), 2);
    EXPECT_EQ(d.Name_Conf, "Plant");
    d.ListBox1->setCurrentRow(0);
    EXPECT_EQ(d.Name_Conf, "Other");
    minimiseAndRestore(d);
    EXPECT_EQ(d.ListBox1->currentRow(), 0);
    EXPECT_EQ(d.Name_Conf, "Other");
    d.reject();
}

TEST_F(DialogLifeCycle, OptionsKeepTheChangedSwitchesAndTab) {
    auto& d = *windows().FSoftOptions;
    d.load();
    d.show();
    d.PC_Options->setCurrentWidget(d.TS_Soft_Settings);
    d.CB_Soft_Set_Jump_Table->setChecked(true);
    d.CB_En_Con->setChecked(true);
    minimiseAndRestore(d);
    EXPECT_EQ(d.PC_Options->currentWidget(), d.TS_Soft_Settings);
    EXPECT_TRUE(d.CB_Soft_Set_Jump_Table->isChecked());
    EXPECT_TRUE(d.CB_En_Con->isChecked());
    d.Btn_OK->click();
    EXPECT_TRUE(state().settings.JumpFieldInTables);
    EXPECT_TRUE(state().settings.EnableInternet);
}

TEST_F(DialogLifeCycle, AboutKeepsItsTexts) {
    auto& d = *windows().FAbout;
    d.show();
    minimiseAndRestore(d);
    EXPECT_EQ(str(d.Label10->text()), "1.303");
    EXPECT_FALSE(d.Image2->pixmap().isNull());
    d.reject();
}

TEST_F(DialogLifeCycle, CommunicationKeepsTheTypedPortAndTheChangedState) {
    auto& d = *windows().FParGen;
    d.load();
    d.show();
    d.E_PORT->setText(QStringLiteral("1234"));
    d.CB_BACnet_Type->setCurrentIndex(1);
    EXPECT_TRUE(d.Is_Change);
    minimiseAndRestore(d);
    EXPECT_EQ(str(d.E_PORT->text()), "1234");
    EXPECT_EQ(d.CB_BACnet_Type->currentIndex(), 1);
    EXPECT_TRUE(d.Is_Change);
    prompter.answers = {Answer::No};
    d.Btn_Cancel->click();
    ASSERT_EQ(prompter.messages.size(), 1u) << "Cancel still asks";
    EXPECT_TRUE(d.isVisible());
    d.reject();
}

TEST_F(DialogLifeCycle, BacnetTableKeepsTheEditedCellsAndTab) {
    auto& d = *windows().FBACnetSetAccess_ModSlave;
    ASSERT_TRUE(d.load());
    d.show();
    d.readStore.setCell(1, bacnet::Mnemonic, "Kept");
    d.PageControl->setCurrentIndex(1);
    minimiseAndRestore(d);
    EXPECT_EQ(d.readStore.cell(1, bacnet::Mnemonic), "Kept");
    EXPECT_EQ(d.PageControl->currentIndex(), 1);
    d.reject();
}

TEST_F(DialogLifeCycle, SnmpTableKeepsTheEditedCellsAndTab) {
    auto& d = *windows().FSNMP_Trap_Access;
    ASSERT_TRUE(d.load());
    d.show();
    d.writeStore.setCell(1, snmp::W_CommunityName, "Kept");
    d.PageControl->setCurrentIndex(1);
    minimiseAndRestore(d);
    EXPECT_EQ(d.writeStore.cell(1, snmp::W_CommunityName), "Kept");
    EXPECT_EQ(d.PageControl->currentIndex(), 1);
    d.reject();
}

TEST_F(DialogLifeCycle, UnitPickerKeepsTheTypedCodeAndTheChosenUnit) {
    auto& d = *windows().FBACnet_Eng_Unit;
    d.setCellText(QStringLiteral("62"));
    d.load();
    d.show();
    d.CB_Select_Type->setCurrentIndex(2);
    d.CB_Select_Unit->setCurrentIndex(1);
    d.E_Selected_EU->setText(QStringLiteral("95"));
    minimiseAndRestore(d);
    EXPECT_EQ(d.CB_Select_Type->currentIndex(), 2);
    EXPECT_EQ(d.CB_Select_Unit->currentIndex(), 1);
    EXPECT_EQ(str(d.E_Selected_EU->text()), "95");
    EXPECT_EQ(str(d.cellText()), "95");
    d.reject();
}

} // namespace
} // namespace lintara::test
