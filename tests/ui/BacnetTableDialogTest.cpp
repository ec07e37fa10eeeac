/*
 * Tests the BACnet table dialog from loading its file to saving it. Most tests write an XML table
 * or parameter file, open the dialog, act on its grids and buttons, and then compare the stores,
 * the prompter's messages and the bytes on disk. The stores keep titles in row 0 and data from row
 * 1, while the grid's model starts at the data, so model index (0, DataType - 1) is store cell (1,
 * DataType). Files have to be written before the dialog loads, and prompter answers set before the
 * action that asks.
 */
#include "support/AppFixture.h"
#include "support/Controls.h"
#include "support/Modal.h"

#include "core/shell/AppState.h"
#include "core/tables/BacnetTable.h"
#include "ui/shell/AppWindows.h"
#include "ui/tables/TableGrid.h"
#include "ui/tables/BacnetTableDialog.h"
#include "ui/tables/EngineeringUnitPicker.h"
#include "ui/shell/MainWindow.h"
#include "ui/widgets/PictureButton.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace lintara::test {
namespace {

namespace fs = std::filesystem;
using Kind = ScriptedPrompter::Kind;
using namespace lintara::bacnet;

// Builds one row element with an empty Swap. The values go in unescaped, which lets a caller pass
// a character reference such as "&#1;" and have the XML reader decode it.
std::string row(const char* type, const char* unit, const char* position, const char* bit,
                const char* length, const char* mnemonic) {
    return std::string("<row Data_Type=\"") + type + "\" Eng_Unit=\"" + unit + "\" Position=\"" +
           position + "\" Bit=\"" + bit + "\" Length=\"" + length + "\" Swap=\"\" Mnemonic=\"" +
           mnemonic + "\"/>";
}

// Makes a table with the given numbers of rows, named R1, R2 and so on for reading and W1, W2 and
// so on for writing. Read positions step by 4 and wrap after 256 rows: row 256 is at 1020 and row
// 257 at 0 again. Write positions step by 1 and wrap after 1024 rows. A count of 0 gives an empty
// section.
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
    // Writes a parameter file whose limit setting halves the rows of each grid from 2000 to 1000.
    // It takes effect at the next load, so it is called before open() or loadTables().
    void longDescriptions() {
        writeBytes(state().activeConfiguration.communicationFile(),
                   "<Par_Gen><BACnet_Desc_Chars_Limit>1</BACnet_Desc_Chars_Limit></Par_Gen>");
    }
    // Shows the dialog without its modal loop, so the test goes on while it is open. When the load
    // is refused it returns false and the dialog stays hidden.
    bool open() {
        if (!dialog().loadTables()) return false;
        dialog().show();
        return true;
    }
};

TEST_F(BACnetTable, CapacityFollowsTheDescriptionLimit) {
    ASSERT_TRUE(open());
    // The title row is not counted: 2000 is the number of data rows the model offers.
    EXPECT_EQ(child<TableGrid>(dialog(), "readGrid")->model().rowCount(), 2000);
    EXPECT_EQ(child<TableGrid>(dialog(), "writeGrid")->model().rowCount(), 2000);
    // 764 wide as long as the buttons fit; the point-list and map buttons make it wider.
    EXPECT_EQ(dialog().height(), 337);
    EXPECT_GE(dialog().width(), 764);
    std::vector<std::pair<QRect, std::string>> bottomRow;
    for (QPushButton* b : dialog().findChildren<QPushButton*>()) {
        // A button's own position is relative to its direct parent, so it is mapped to the dialog
        // before it is compared with the dialog's edges and the other buttons.
        const QRect r(b->mapTo(&dialog(), QPoint(0, 0)), b->size());
        // The bottom row is what starts within the last 60 pixels, that is below 277 at a height
        // of 337.
        if (b->isVisible() && r.top() > dialog().height() - 60)
            bottomRow.emplace_back(r, b->text().toStdString());
    }
    EXPECT_EQ(bottomRow.size(), 7u);
    for (const auto& [r, name] : bottomRow) {
        EXPECT_TRUE(dialog().rect().contains(r)) << name;
        for (const auto& [other, otherName] : bottomRow) {
            // The text tells the buttons apart, so that none is compared with itself.
            if (name != otherName) {
                EXPECT_FALSE(r.intersects(other)) << name << " / " << otherName;
            }
        }
    }
    EXPECT_TRUE(child<TableGrid>(dialog(), "readGrid")->isColumnHidden(Swap - 1));
    dialog().reject();

    // The same dialog object is opened a second time with the new limit, so its grids have to be
    // rebuilt by the load.
    longDescriptions();
    ASSERT_TRUE(open());
    EXPECT_EQ(child<TableGrid>(dialog(), "readGrid")->model().rowCount(), 1000);
    EXPECT_EQ(dialog().readStore.cell(0, DataType), "Data Type") << "titles survive a new grid";
    dialog().reject();
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(BACnetTable, RowsTheTableCannotShowAreAnnouncedAndTheUserMayStayOut) {
    longDescriptions();
    // Each grid holds 1000 rows here, so 3 read rows and 1 write row do not fit. The question
    // names their sum, 4.
    writeBytes(state().activeConfiguration.bacnetTableFile(), tableFile(1003, 1001));
    prompter.answers = {Answer::No};
    EXPECT_FALSE(dialog().loadTables());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].kind, Kind::YesNo);
    EXPECT_NE(prompter.messages[0].text.find(": 4. Open"), std::string::npos)
        << prompter.messages[0].text;

    // The first load was refused, so the table is loaded again with the other answer. The rows
    // that fit are kept up to the last one, 1000.
    prompter.answers = {Answer::Yes};
    EXPECT_TRUE(dialog().loadTables());
    EXPECT_EQ(dialog().readStore.cell(1000, Mnemonic), "R1000");
    EXPECT_EQ(dialog().writeStore.cell(1000, Mnemonic), "W1000");
}

TEST_F(BACnetTable, MalformedFileIsReportedAndNotRewrittenUnlessOk) {
    // The second row has a type and nothing else, which makes it the one the message has to name.
    const std::string broken =
        "<BACnet_to_Modbus><BACnet_in_Read>" + row("Analog Input", "62", "0", "", "4", "T1") +
        "<row Data_Type=\"Analog Input\"/></BACnet_in_Read></BACnet_to_Modbus>";
    writeBytes(state().activeConfiguration.bacnetTableFile(), broken);
    // A malformed row does not stop the load: the error is reported, open() still succeeds and the
    // good row before it is in the grid.
    ASSERT_TRUE(open());
    ASSERT_EQ(prompter.errors().size(), 1u);
    const std::string message = prompter.errors()[0];
    EXPECT_NE(message.find("SNMP_BACnet_SetAccess.xml"), std::string::npos) << message;
    EXPECT_NE(message.find("row 2"), std::string::npos) << message;
    EXPECT_EQ(dialog().readStore.cell(1, Mnemonic), "T1");
    child<QAbstractButton>(dialog(), "cancelButton")->click();
    // Byte for byte the same, so neither loading nor cancelling wrote a repaired version.
    EXPECT_EQ(readBytes(state().activeConfiguration.bacnetTableFile()), broken);
}

TEST_F(BACnetTable, OkWithFilledRowsAfterAnEmptyRowSaysSoAndKeepsTheDialogOpen) {
    writeBytes(state().activeConfiguration.bacnetTableFile(), tableFile(5, 0));
    const std::string before = readBytes(state().activeConfiguration.bacnetTableFile());
    ASSERT_TRUE(open());
    // Inserting at row 3 of R1 to R5 gives R1, R2, an empty row, R3, R4, R5. Three filled rows
    // then follow the gap, which is the 3 in the message.
    child<TableGrid>(dialog(), "readGrid")->setCurrentCell(3, DataType);
    child<QPushButton>(dialog(), "insertRowButton")->click();
    child<QAbstractButton>(dialog(), "okButton")->click();
    ASSERT_EQ(prompter.errors().size(), 1u);
    EXPECT_EQ(prompter.errors()[0],
              "BACnet in Read: Row 3 is empty; the filled rows after it would not be saved: 3. "
              "Fill in the row or delete it.");
    EXPECT_TRUE(dialog().isVisible());
    // The grid is left at the empty row, so the delete button below works on it without a new
    // selection.
    EXPECT_EQ(child<TableGrid>(dialog(), "readGrid")->currentRow(), 3);
    EXPECT_EQ(readBytes(state().activeConfiguration.bacnetTableFile()), before);

    prompter.answers = {Answer::Yes};
    child<QPushButton>(dialog(), "deleteRowButton")->click();
    child<QAbstractButton>(dialog(), "okButton")->click();
    EXPECT_FALSE(dialog().isVisible());
    // Fresh stores are filled from the file, so the check sees what was saved and not what the
    // dialog still holds. The flag picks the write layout.
    RowStore read = makeBacnetGrid(false, 2000), write = makeBacnetGrid(true, 2000);
    loadBacnetTable(state().activeConfiguration.bacnetTableFile(), read, write);
    EXPECT_EQ(read.cell(5, Mnemonic), "R5") << "all five rows saved";
}

TEST_F(BACnetTable, ControlCharactersAreRefusedAsTypedOrPastedAndTheCheckNamesTheCell) {
    // The reference "&#1;" becomes the character U+0001 in the cell. Loading accepts it without an
    // error; the check on OK is what refuses it.
    const std::string withControl = "<BACnet_to_Modbus><BACnet_in_Read>" +
                                    row("Analog Input", "62", "0", "", "4", "A&#1;B") +
                                    "</BACnet_in_Read><BACnet_in_Write/></BACnet_to_Modbus>";
    writeBytes(state().activeConfiguration.bacnetTableFile(), withControl);
    ASSERT_TRUE(open());
    child<QAbstractButton>(dialog(), "okButton")->click();
    ASSERT_EQ(prompter.errors().size(), 1u);
    // The column's name is taken from the title row, so the expected text follows the titles in
    // use.
    EXPECT_EQ(prompter.errors()[0],
              "BACnet in Read: Row 1, column " + dialog().readStore.cell(0, Mnemonic) +
                  ": the cell holds a control character, which cannot be saved. Remove it.");
    EXPECT_TRUE(dialog().isVisible());
    EXPECT_EQ(readBytes(state().activeConfiguration.bacnetTableFile()), withControl);

    TableGrid* g = child<TableGrid>(dialog(), "readGrid");
    const QModelIndex mnemonic = g->model().index(0, Mnemonic - 1);
    // A tab counts as a control character too, and the model refuses the whole value.
    EXPECT_FALSE(g->model().setData(mnemonic, QStringLiteral("X\tY"), Qt::EditRole));
    g->setCurrentIndex(mnemonic);
    g->edit(mnemonic);
    // The open cell editor is a child of the grid's viewport, which is how it is found here.
    auto* edit = g->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    edit->clear();
    // The literal is split because a hex escape takes in as many hex digits as follow: written in
    // one piece, "\x012" would be the single character 0x12.
    QGuiApplication::clipboard()->setText(QStringLiteral("Pump\x01"
                                                         "2"));
    edit->paste();
    // The paste is refused as a whole; not even the harmless "Pump" in front goes in.
    EXPECT_EQ(edit->text(), QString());
    QGuiApplication::clipboard()->setText(QStringLiteral("Pump 2"));
    edit->paste();
    EXPECT_EQ(edit->text(), QStringLiteral("Pump 2"));
    // Commits the editor's text through the delegate, as leaving the cell would, without depending
    // on key or focus events. It replaces the bad mnemonic in the cell.
    g->itemDelegate()->setModelData(edit, &g->model(), mnemonic);
    child<QAbstractButton>(dialog(), "okButton")->click();
    // Still the one error from the first OK, so the second one found nothing to refuse.
    EXPECT_EQ(prompter.errors().size(), 1u);
    EXPECT_FALSE(dialog().isVisible());
}

TEST_F(BACnetTable, ChoosingAWriteTypeSetsItsLengthWhichCannotBeTyped) {
    ASSERT_TRUE(open());
    RowStoreModel& model = child<TableGrid>(dialog(), "writeGrid")->model();
    model.setData(model.index(0, DataType - 1), QStringLiteral("Large Analog Value"), Qt::EditRole);
    EXPECT_EQ(dialog().writeStore.cell(1, Length), "8");
    // A second choice replaces the length of the first, 8 by 1; it does not just fill an empty
    // cell.
    model.setData(model.index(0, DataType - 1), QStringLiteral("Binary Value"), Qt::EditRole);
    EXPECT_EQ(dialog().writeStore.cell(1, Length), "1");
    EXPECT_FALSE(model.flags(model.index(0, Length - 1)) & Qt::ItemIsEditable);
    // The read grid is the counter-check: the same kind of choice leaves its Length empty, and the
    // cell can be edited.
    RowStoreModel& readModel = child<TableGrid>(dialog(), "readGrid")->model();
    readModel.setData(readModel.index(0, DataType - 1), QStringLiteral("Analog Input"),
                      Qt::EditRole);
    EXPECT_EQ(dialog().readStore.cell(1, Length), "") << "the read grid's Length is typed";
    EXPECT_TRUE(readModel.flags(readModel.index(0, Length - 1)) & Qt::ItemIsEditable);
    dialog().reject();
}

TEST_F(BACnetTable, ChoosingTheSameWriteTypeAgainMendsAWrongLengthFromTheFile) {
    writeBytes(state().activeConfiguration.bacnetTableFile(),
               "<BACnet_to_Modbus><BACnet_in_Read/><BACnet_in_Write>" +
                   row("Analog Out", "62", "0", "", "2", "W1") +
                   "</BACnet_in_Write></BACnet_to_Modbus>");
    ASSERT_TRUE(open());
    RowStoreModel& model = child<TableGrid>(dialog(), "writeGrid")->model();
    // Loading keeps the wrong length as it stands in the file; it takes an edit to correct it.
    EXPECT_EQ(dialog().writeStore.cell(1, Length), "2");
    // The new value equals the old one. If the model skipped equal values as no change, the length
    // would stay 2, so it has to be derived even then.
    EXPECT_TRUE(
        model.setData(model.index(0, DataType - 1), QStringLiteral("Analog Out"), Qt::EditRole));
    EXPECT_EQ(dialog().writeStore.cell(1, Length), "4");
    dialog().reject();
}

TEST_F(BACnetTable, InsertAndDeleteWorkOnTheActiveTabAtTheCurrentRow) {
    writeBytes(state().activeConfiguration.bacnetTableFile(), tableFile(0, 4));
    ASSERT_TRUE(open());
    // The insert and delete buttons serve both grids, and the tab in front decides which one. Here
    // the read grid is empty and the write grid holds W1 to W4.
    child<QTabWidget>(dialog(), "tabs")->setCurrentIndex(1);
    child<TableGrid>(dialog(), "writeGrid")->setCurrentCell(2, 3);
    child<QPushButton>(dialog(), "insertRowButton")->click();
    // The rows are now W1, empty, W2, W3, W4, and the number column still counts 2 at the new row.
    EXPECT_EQ(dialog().writeStore.cell(2, Mnemonic), "");
    EXPECT_EQ(dialog().writeStore.cell(3, Mnemonic), "W2");
    EXPECT_EQ(dialog().writeStore.cell(2, N), "2");

    // With No the row stays. The question names row 3, the current row, which holds W2 since the
    // insertion.
    prompter.answers = {Answer::No};
    child<TableGrid>(dialog(), "writeGrid")->setCurrentCell(3, 1);
    child<QPushButton>(dialog(), "deleteRowButton")->click();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, "Are you sure to delete the Row number 3");
    EXPECT_EQ(dialog().writeStore.cell(3, Mnemonic), "W2");
    prompter.answers = {Answer::Yes};
    child<QPushButton>(dialog(), "deleteRowButton")->click();
    // With W2 gone, W3 moves up from row 4 to row 3.
    EXPECT_EQ(dialog().writeStore.cell(3, Mnemonic), "W3");
    dialog().reject();
}

TEST_F(BACnetTable, DoubleClickOnAnEngineeringUnitOpensThePicker) {
    writeBytes(state().activeConfiguration.bacnetTableFile(), tableFile(1, 0));
    ASSERT_TRUE(open());
    TableGrid* grid = child<TableGrid>(dialog(), "readGrid");
    const QRect cell = grid->visualRect(grid->model().index(0, EngUnit - 1));
    std::string shownLabel;
    // The handler has to be in place before the double click, because that call does not return
    // until the picker is closed. It types code 98 in place of 62 and presses OK.
    onNextModal<EngineeringUnitPicker>([&shownLabel](EngineeringUnitPicker* picker) {
        shownLabel = child<QLabel>(picker, "unitNameLabel")->toolTip().toStdString();
        child<QLineEdit>(picker, "codeEdit")->setText(QStringLiteral("98"));
        child<QAbstractButton>(picker, "okButton")->click();
    });
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(shownLabel, "-> degrees-Celsius");
    EXPECT_EQ(dialog().readStore.cell(1, EngUnit), "98");

    // A cancelled picker leaves the cell at 98.
    onNextModal<EngineeringUnitPicker>([](EngineeringUnitPicker* picker) {
        child<QAbstractButton>(picker, "cancelButton")->click();
    });
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(dialog().readStore.cell(1, EngUnit), "98");

    // The picker's choice is an edit like any other: undo takes it back.
    QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(dialog().readStore.cell(1, EngUnit), "62");
    dialog().reject();
}

TEST_F(BACnetTable, OkShowsTheFirstFaultWithItsRowOrSavesAndCloses) {
    std::string rows;
    // Eleven valid rows come first, so that the fault lies in row 12 and the number in the message
    // is known to be counted, not fixed.
    for (int i = 0; i < 11; ++i) rows += row("Binary Input", "95", "0", "1", "1", "B");
    rows += "<row Data_Type=\"Binary Input\" Eng_Unit=\"95\" Position=\"0\" Bit=\"\" "
            "Length=\"1\" Mnemonic=\"B12\"/>"; // written before the Swap column existed
    writeBytes(state().activeConfiguration.bacnetTableFile(),
               "<BACnet_to_Modbus><BACnet_in_Read>" + rows +
                   "</BACnet_in_Read><BACnet_in_Write/></BACnet_to_Modbus>");
    ASSERT_TRUE(open());
    child<QAbstractButton>(dialog(), "okButton")->click();
    ASSERT_EQ(prompter.errors().size(), 1u);
    EXPECT_EQ(prompter.errors()[0], "Error row 12!! [BACnet in Read] Bit must be between 0 and 7");
    EXPECT_TRUE(dialog().isVisible());
    TableGrid* readGrid = child<TableGrid>(dialog(), "readGrid");
    EXPECT_EQ(std::pair(readGrid->currentRow(), readGrid->currentColumn()),
              std::pair(12, int(StartBit)))
        << "the grid shows the faulty cell";
    // The selection is a list of model indexes, so grid row 12 appears as 11. Exactly this one
    // cell is selected.
    EXPECT_EQ(readGrid->selectionModel()->selectedIndexes(),
              QModelIndexList{readGrid->model().index(11, StartBit - 1)});

    // Any bit from 0 to 7 would pass; 7 is the upper end, and it sets this row apart from the
    // other eleven, which have bit 1.
    dialog().readStore.setCell(12, StartBit, "7");
    child<QAbstractButton>(dialog(), "okButton")->click();
    EXPECT_EQ(prompter.errors().size(), 1u);
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_EQ(dialog().result(), QDialog::Accepted);
    // Bit 7 occurs in row 12 alone, so the match is that row, now with a Swap value it did not
    // have in the file.
    EXPECT_NE(readBytes(state().activeConfiguration.bacnetTableFile())
                  .find("Bit=\"7\" Length=\"1\" Swap=\"N\""),
              std::string::npos)
        << "a row without Swap comes back with N";
}

TEST_F(BACnetTable, AFaultOfTheWriteTableShowsThatTableAtTheFaultyCell) {
    writeBytes(
        state().activeConfiguration.bacnetTableFile(),
        "<BACnet_to_Modbus><BACnet_in_Read>" + row("Analog Input", "62", "0", "", "4", "R1") +
            "</BACnet_in_Read><BACnet_in_Write>" + row("Analog Out", "62", "0", "", "4", "W1") +
            row("Analog Out", "62", "1030", "", "4", "W2") +
            "</BACnet_in_Write></BACnet_to_Modbus>");
    ASSERT_TRUE(open());
    child<QAbstractButton>(dialog(), "okButton")->click();
    ASSERT_EQ(prompter.errors().size(), 1u);
    // A search from the end limited to position 0 tests for a prefix: it yields 0 when the message
    // starts with these words.
    EXPECT_EQ(prompter.errors()[0].rfind("Error row 2", 0), 0u) << prompter.errors()[0];
    // Tab 1 is the write table. The row number alone would not tell which of the two tables is
    // meant.
    EXPECT_EQ(child<QTabWidget>(dialog(), "tabs")->currentIndex(), 1);
    TableGrid* writeGrid = child<TableGrid>(dialog(), "writeGrid");
    EXPECT_EQ(std::pair(writeGrid->currentRow(), writeGrid->currentColumn()),
              std::pair(2, int(Position)));
    dialog().reject();
}

TEST_F(BACnetTable, TooManyObjectsOverBothGrids) {
    // The file stays within each grid's 1000 rows, so loading asks nothing. The sum, 600 + 500 =
    // 1100, is over the limit, which is checked on OK.
    longDescriptions();
    writeBytes(state().activeConfiguration.bacnetTableFile(), tableFile(600, 500));
    ASSERT_TRUE(open());
    child<QAbstractButton>(dialog(), "okButton")->click();
    EXPECT_EQ(prompter.errors(),
              std::vector<std::string>{"Error!! Too many Requests. Max requests 1000"});
    dialog().reject();
}

TEST_F(BACnetTable, AFailedWriteIsReportedAndKeepsTheDialogOpen) {
    ASSERT_TRUE(open());
    // The folder goes after the load, so the dialog holds a good table but has no place to write
    // it.
    fs::remove_all(dir() / "PROJECTS" / "Plant");
    child<QAbstractButton>(dialog(), "okButton")->click();
    ASSERT_EQ(prompter.errors().size(), 1u);
    EXPECT_NE(prompter.errors()[0].find("SNMP_BACnet_SetAccess.xml"), std::string::npos);
    EXPECT_TRUE(dialog().isVisible());
    dialog().reject();
}

TEST_F(BACnetTable, MalformedParametersKeepTheTableClosed) {
    // The element is never closed, so the parameters cannot be read. The table file itself is
    // fine, yet loadTables() has to give up.
    writeBytes(state().activeConfiguration.communicationFile(), "<Par_Gen>");
    writeBytes(state().activeConfiguration.bacnetTableFile(), tableFile(2, 0));
    EXPECT_FALSE(dialog().loadTables());
    ASSERT_EQ(prompter.errors().size(), 1u);
    EXPECT_NE(prompter.errors()[0].find("ParGen.xml"), std::string::npos);

    // Run from the main window, the dialog never shows: its modal loop does not start.
    bool shown = false;
    // If a modal loop did start, this timer would fire inside it, note that and close the dialog,
    // so that a failure shows as one and does not hang the test.
    QTimer::singleShot(0, [&shown] {
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            shown = true;
            modal->done(QDialog::Rejected);
        }
    });
    EXPECT_EQ(dialog().run(), QDialog::Rejected);
    // With no modal loop, the timer is still waiting. It has to fire here, while the flag it
    // refers to exists.
    QApplication::processEvents();
    EXPECT_FALSE(shown);
    // run() loads again by itself and reports the same fault a second time.
    EXPECT_EQ(prompter.errors().size(), 2u);
}

} // namespace
} // namespace lintara::test
