#include "support/AppFixture.h"
#include "support/Modal.h"

#include "core/shell/AppState.h"
#include "core/tables/BacnetTable.h"
#include "ui/shell/AppWindows.h"
#include "ui/tables/TableGrid.h"
#include "ui/tables/BacnetTableDialog.h"
#include "ui/tables/EngineeringUnitPicker.h"
#include "ui/shell/MainWindow.h"
#include "ui/widgets/PictureButton.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace lintara::test {
namespace {

namespace fs = std::filesystem;
using Kind = ScriptedPrompter::Kind;
using namespace lintara::bacnet;

std::string row(const char* type, const char* unit, const char* position, const char* bit,
                const char* length, const char* mnemonic) {
    return std::string("<row Data_Type=\"") + type + "\" Eng_Unit=\"" + unit + "\" Position=\"" +
           position + "\" Bit=\"" + bit + "\" Length=\"" + length + "\" Swap=\"\" Mnemonic=\"" +
           mnemonic + "\"/>";
}

std::string tableFile(int readRows, int writeRows) {
    std::string s = "<BACnet_to_Modbus><BACnet_in_Read>";
    for (int i = 0; i < readRows; ++i)
        s += row("Analog Input", "62", std::to_string(i % 256 * 4).c_str(), "", "4",
                 ("R" + std::to_string(i + 1)).c_str());
    s += "</BACnet_in_Read><BACnet_in_Write>";
    for (int i = 0; i < writeRows; ++i)
        s += row("Binary Out", "95", std::to_string(i % 1024).c_str(), "3", "1",
                 ("W" + std::to_string(i + 1)).c_str());
    return s + "</BACnet_in_Write></BACnet_to_Modbus>";
}

class BACnetTable : public ActiveConfigurationTest {
protected:
    BacnetTableDialog& dialog() { return main().bacnetTableDialog(); }
    void longDescriptions() {
        writeBytes(state().communicationFile, "<Par_Gen><BACnet_Desc_Chars_Limit>1</BACnet_Desc_Chars_Limit></Par_Gen>");
    }
    bool open() {
        if (!dialog().load()) return false;
        dialog().show();
        return true;
    }
};

TEST_F(BACnetTable, CapacityFollowsTheDescriptionLimit) {
    ASSERT_TRUE(open());
    EXPECT_EQ(dialog().readGrid->model().rowCount(), 2000);
    EXPECT_EQ(dialog().writeGrid->model().rowCount(), 2000);
    EXPECT_EQ(dialog().size(), QSize(764, 337));
    EXPECT_TRUE(dialog().readGrid->isColumnHidden(Swap - 1));
    dialog().reject();

    longDescriptions();
    ASSERT_TRUE(open());
    EXPECT_EQ(dialog().readGrid->model().rowCount(), 1000);
    EXPECT_EQ(dialog().readStore.cell(0, DataType), "Data Type") << "titles survive a new grid";
    dialog().reject();
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(BACnetTable, RowsTheTableCannotShowAreAnnouncedAndTheUserMayStayOut) {
    longDescriptions();
    writeBytes(state().bacnetTableFile, tableFile(1003, 1001));
    prompter.answers = {Answer::No};
    EXPECT_FALSE(dialog().load());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].kind, Kind::YesNo);
    EXPECT_NE(prompter.messages[0].text.find(": 4. Open"), std::string::npos)
        << prompter.messages[0].text;

    prompter.answers = {Answer::Yes};
    EXPECT_TRUE(dialog().load());
    EXPECT_EQ(dialog().readStore.cell(1000, Mnemonic), "R1000");
    EXPECT_EQ(dialog().writeStore.cell(1000, Mnemonic), "W1000");
}

TEST_F(BACnetTable, MalformedFileIsReportedAndNotRewrittenUnlessOk) {
    const std::string broken = "<BACnet_to_Modbus><BACnet_in_Read>" +
                               row("Analog Input", "62", "0", "", "4", "T1") +
                               "<row Data_Type=\"Analog Input\"/></BACnet_in_Read></BACnet_to_Modbus>";
    writeBytes(state().bacnetTableFile, broken);
    ASSERT_TRUE(open());
    ASSERT_EQ(prompter.errors().size(), 1u);
    const std::string message = prompter.errors()[0];
    EXPECT_NE(message.find("SNMP_BACnet_SetAccess.xml"), std::string::npos) << message;
    EXPECT_NE(message.find("row 2"), std::string::npos) << message;
    EXPECT_EQ(dialog().readStore.cell(1, Mnemonic), "T1");
    dialog().cancelButton->click();
    EXPECT_EQ(readBytes(state().bacnetTableFile), broken);
}

TEST_F(BACnetTable, ChoosingAWriteTypeSetsItsLengthWhichCannotBeTyped) {
    ASSERT_TRUE(open());
    RowStoreModel& model = dialog().writeGrid->model();
    model.setData(model.index(0, DataType - 1), QStringLiteral("Large Analog Value"), Qt::EditRole);
    EXPECT_EQ(dialog().writeStore.cell(1, Length), "8");
    model.setData(model.index(0, DataType - 1), QStringLiteral("Binary Value"), Qt::EditRole);
    EXPECT_EQ(dialog().writeStore.cell(1, Length), "1");
    EXPECT_FALSE(model.flags(model.index(0, Length - 1)) & Qt::ItemIsEditable);
    RowStoreModel& readModel = dialog().readGrid->model();
    readModel.setData(readModel.index(0, DataType - 1), QStringLiteral("Analog Input"), Qt::EditRole);
    EXPECT_EQ(dialog().readStore.cell(1, Length), "") << "the read grid's Length is typed";
    EXPECT_TRUE(readModel.flags(readModel.index(0, Length - 1)) & Qt::ItemIsEditable);
    dialog().reject();
}

TEST_F(BACnetTable, InsertAndDeleteWorkOnTheActiveTabAtTheCurrentRow) {
    writeBytes(state().bacnetTableFile, tableFile(0, 4));
    ASSERT_TRUE(open());
    dialog().tabs->setCurrentIndex(1);
    dialog().writeGrid->setCurrentCell(2, 3);
    dialog().insertRowButton->click();
    EXPECT_EQ(dialog().writeStore.cell(2, Mnemonic), "");
    EXPECT_EQ(dialog().writeStore.cell(3, Mnemonic), "W2");
    EXPECT_EQ(dialog().writeStore.cell(2, N), "2");

    prompter.answers = {Answer::No};
    dialog().writeGrid->setCurrentCell(3, 1);
    dialog().deleteRowButton->click();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, "Are you sure to delete the Row number 3");
    EXPECT_EQ(dialog().writeStore.cell(3, Mnemonic), "W2");
    prompter.answers = {Answer::Yes};
    dialog().deleteRowButton->click();
    EXPECT_EQ(dialog().writeStore.cell(3, Mnemonic), "W3");
    dialog().reject();
}

TEST_F(BACnetTable, DoubleClickOnAnEngineeringUnitOpensThePicker) {
    writeBytes(state().bacnetTableFile, tableFile(1, 0));
    ASSERT_TRUE(open());
    TableGrid* grid = dialog().readGrid;
    const QRect cell = grid->visualRect(grid->model().index(0, EngUnit - 1));
    std::string shownLabel;
    onNextModal<EngineeringUnitPicker>([&shownLabel](EngineeringUnitPicker* picker) {
        shownLabel = picker->unitNameLabel->text().toStdString();
        picker->codeEdit->setText(QStringLiteral("98"));
        picker->okButton->click();
    });
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(shownLabel, "-> degrees-Celsius");
    EXPECT_EQ(dialog().readStore.cell(1, EngUnit), "98");

    onNextModal<EngineeringUnitPicker>([](EngineeringUnitPicker* picker) { picker->cancelButton->click(); });
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(dialog().readStore.cell(1, EngUnit), "98");
    dialog().reject();
}

TEST_F(BACnetTable, OkShowsTheFirstFaultWithItsRowOrSavesAndCloses) {
    std::string rows;
    for (int i = 0; i < 11; ++i) rows += row("Binary Input", "95", "0", "1", "1", "B");
    rows += "<row Data_Type=\"Binary Input\" Eng_Unit=\"95\" Position=\"0\" Bit=\"\" "
            "Length=\"1\" Mnemonic=\"B12\"/>"; // written before the Swap column existed
    writeBytes(state().bacnetTableFile,
               "<BACnet_to_Modbus><BACnet_in_Read>" + rows +
                   "</BACnet_in_Read><BACnet_in_Write/></BACnet_to_Modbus>");
    ASSERT_TRUE(open());
    dialog().okButton->click();
    ASSERT_EQ(prompter.errors().size(), 1u);
    EXPECT_EQ(prompter.errors()[0], "Error row 12!! [BACnet in Read] Bit must be between 0 and 7");
    EXPECT_TRUE(dialog().isVisible());

    dialog().readStore.setCell(12, StartBit, "7");
    dialog().okButton->click();
    EXPECT_EQ(prompter.errors().size(), 1u);
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_EQ(dialog().result(), QDialog::Accepted);
    EXPECT_NE(readBytes(state().bacnetTableFile).find("Bit=\"7\" Length=\"1\" Swap=\"N\""),
              std::string::npos)
        << "a row without Swap comes back with N";
}

TEST_F(BACnetTable, TooManyObjectsOverBothGrids) {
    longDescriptions();
    writeBytes(state().bacnetTableFile, tableFile(600, 500));
    ASSERT_TRUE(open());
    dialog().okButton->click();
    EXPECT_EQ(prompter.errors(),
              std::vector<std::string>{"Error!! Too many Requests. Max requests 1000"});
    dialog().reject();
}

TEST_F(BACnetTable, AFailedWriteIsReportedAndKeepsTheDialogOpen) {
    ASSERT_TRUE(open());
    fs::remove_all(dir() / "PROJECTS" / "Plant");
    dialog().okButton->click();
    ASSERT_EQ(prompter.errors().size(), 1u);
    EXPECT_NE(prompter.errors()[0].find("SNMP_BACnet_SetAccess.xml"), std::string::npos);
    EXPECT_TRUE(dialog().isVisible());
    dialog().reject();
}

TEST_F(BACnetTable, MalformedParametersKeepTheTableClosed) {
    writeBytes(state().communicationFile, "<Par_Gen>");
    writeBytes(state().bacnetTableFile, tableFile(2, 0));
    EXPECT_FALSE(dialog().load());
    ASSERT_EQ(prompter.errors().size(), 1u);
    EXPECT_NE(prompter.errors()[0].find("ParGen.xml"), std::string::npos);
}

} // namespace
} // namespace lintara::test
