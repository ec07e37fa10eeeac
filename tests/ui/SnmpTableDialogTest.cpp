/*
 * Drives the main window's SNMP table dialog through its grids, buttons and keys, and checks the
 * row stores, the messages recorded by the prompter and the saved SNMP_Trap.xml. A test usually
 * loads and shows the dialog with open(), fills rows in the stores or through the widgets, and
 * then presses OK, which checks and saves, or leaves without saving. The stores and the grid's own
 * calls count rows and columns from 1, with titles in row 0 and the displayed number in column 0.
 * Qt model indexes and header sections count from 0, hence the many "- 1".
 */
#include "support/AppFixture.h"
#include "support/Controls.h"

#include "core/shell/AppState.h"
#include "core/tables/SnmpTable.h"
#include "ui/shell/AppWindows.h"
#include "ui/tables/TableGrid.h"
#include "ui/widgets/PictureButton.h"
#include "ui/shell/MainWindow.h"
#include "ui/tables/SnmpTableDialog.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace lintara::test {
namespace {

namespace fs = std::filesystem;
using Kind = ScriptedPrompter::Kind;
using namespace lintara::snmp;

// Holds no state of its own: the dialog belongs to the main window and the file to the active
// configuration. Whatever a test leaves in the stores is seen by its later steps.
class SnmpTable : public ActiveConfigurationTest {
protected:
    // Gives the same dialog throughout a test, so closing and reopening it can be tested for what
    // stays and what does not.
    SnmpTableDialog& dialog() { return main().snmpTableDialog(); }
    // False if loading was given up, and the dialog is then not shown. A damaged file does not
    // count as that: it is reported and the dialog still opens.
    bool open() {
        if (!dialog().loadTables()) return false;
        dialog().show();
        return true;
    }
    // A valid enabled read row with the given description.
    void readRow(int r, const char* description) {
        // Writes straight into the store, past the editors and their limits, so bad descriptions
        // can be planted for OK to find. It does not renumber the rows. Each row gets the same
        // position and size; a test tells them apart by the description.
        RowStore& s = dialog().readStore;
        s.setCell(r, R_Enable, "Y");
        s.setCell(r, R_CommunityName, "Public");
        s.setCell(r, R_Type, "Int");
        s.setCell(r, R_OnChange, "Y");
        s.setCell(r, R_OnCommand, "N");
        s.setCell(r, R_OnTimer, "N");
        s.setCell(r, R_Position, "0");
        s.setCell(r, R_Bit, "0");
        s.setCell(r, R_NumBits, "8");
        s.setCell(r, R_Description, description);
        s.setCell(r, R_IPAddress, "127.0.0.1");
        s.setCell(r, R_Conversion, "None");
    }
    // Column 0 of rows 1 to the given count, as displayed; a disabled row gives an empty text.
    std::vector<std::string> numbers(const RowStore& s, int rows) {
        std::vector<std::string> out;
        for (int r = 1; r <= rows; ++r) out.push_back(s.cell(r, 0));
        return out;
    }
};

TEST_F(SnmpTable, FreshTablesHold256EnabledRowsWithTitlesAndHints) {
    ASSERT_TRUE(open());
    // The English size, as far as the screen has room (the test screen is narrower).
    const int room = availableScreenArea(&dialog()).width() - 16;
    // On a screen 800 wide the room is 784, and the dialog takes that instead of 1256.
    EXPECT_EQ(dialog().size(), QSize(std::min(1256, room), 337));
    auto& model = child<TableGrid>(dialog(), "readGrid")->model();
    EXPECT_EQ(model.rowCount(), 256);
    EXPECT_EQ(model.columnCount(), 14);
    EXPECT_EQ(child<TableGrid>(dialog(), "writeGrid")->model().columnCount(), 9);
    // In a fresh table each row is enabled, so the number in the last row equals its position.
    EXPECT_EQ(dialog().readStore.cell(256, R_Enable), "Y");
    EXPECT_EQ(dialog().readStore.cell(256, 0), "256");
    // The model leaves out the store's column 0, so a column's section is its constant less one.
    EXPECT_EQ(model.headerData(R_Conversion - 1, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Conversion"));
    EXPECT_EQ(model.headerData(R_Time - 1, Qt::Horizontal, Qt::ToolTipRole).toString(),
              QStringLiteral("Insert the Time in Milliseconds between two SNMP Trap"));
    EXPECT_EQ(child<QPushButton>(dialog(), "pasteRowButton")->toolTip(),
              QStringLiteral("Paste the Copied Fields in the Selected Row"));
    dialog().reject();
}

TEST_F(SnmpTable, OkWithFilledRowsAfterAnEmptyRowSaysSoAndKeepsTheDialogOpen) {
    ASSERT_TRUE(open());
    // Rows 1, 2 and 4 are filled, which leaves row 3 as the gap and one filled row behind it, the
    // "1" in the message.
    readRow(1, "p1");
    readRow(2, "p2");
    readRow(4, "p4");
    child<QAbstractButton>(dialog(), "okButton")->click();
    ASSERT_EQ(prompter.errors().size(), 1u);
    EXPECT_EQ(prompter.errors()[0],
              "SNMP Read: Row 3 is empty; the filled rows after it would not be saved: 1. "
              "Fill in the row or delete it.");
    EXPECT_TRUE(dialog().isVisible());
    // The cursor is moved to the gap, where the user has to act.
    EXPECT_EQ(child<TableGrid>(dialog(), "readGrid")->currentRow(), 3);
    // Nothing is saved in part: the file did not exist before and still does not.
    EXPECT_FALSE(fs::exists(state().activeConfiguration.snmpTableFile()));

    readRow(3, "p3");
    child<QAbstractButton>(dialog(), "okButton")->click();
    // The prompter keeps its messages, so a count still at 1 means that the second OK raised none.
    EXPECT_EQ(prompter.errors().size(), 1u);
    EXPECT_FALSE(dialog().isVisible());
    // The file is read back into new grids, so row 4 can only have come from the disk. The flag
    // chooses the write table's layout.
    RowStore read = makeSnmpGrid(false), write = makeSnmpGrid(true);
    loadSnmpTable(state().activeConfiguration.snmpTableFile(), read, write);
    EXPECT_EQ(read.cell(4, R_CommunityName), "Public");
}

TEST_F(SnmpTable, TheCommunityNameListKeepsTheLengthLimitAndRefusesControlCharacters) {
    ASSERT_TRUE(open());
    TableGrid* g = child<TableGrid>(dialog(), "readGrid");
    const QModelIndex community = g->model().index(0, R_CommunityName - 1);
    g->setCurrentIndex(community);
    g->edit(community);
    // Qt's item views make their cell editors children of the viewport, so the open list is found
    // there.
    auto* list = g->viewport()->findChild<QComboBox*>();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isEditable());
    list->lineEdit()->clear();
    // The text is split after the control character because a hexadecimal escape takes in each hex
    // digit that follows: unsplit, the "c" would become part of the number.
    QGuiApplication::clipboard()->setText(QStringLiteral("ab\x1F"
                                                         "c"));
    list->lineEdit()->paste();
    // The paste is refused as a whole; dropping just the control character would have left "abc".
    EXPECT_EQ(list->lineEdit()->text(), QString());
    QTest::keyClicks(list->lineEdit(), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    // Hands the editor's text to the model directly, as the view does when an edit is finished.
    g->itemDelegate()->setModelData(list, &g->model(), community);
    // Of the 26 letters typed, the first 15 remain.
    EXPECT_EQ(dialog().readStore.cell(1, R_CommunityName), "ABCDEFGHIJKLMNO");
}

TEST_F(SnmpTable, EnableShowsWhatTheCheckAndTheImageUse) {
    // The file has lower-case "y" and "n", and must exist before open() because loading reads it.
    // The tick boxes and the numbering have to take "y" as enabled.
    writeBytes(state().activeConfiguration.snmpTableFile(),
               "<SNMP_Trap><SNMP_Trap_Read><row Enable=\"y\" Community_Name=\"Public\"/>"
               "<row Enable=\"n\" Community_Name=\"Public\"/></SNMP_Trap_Read>"
               "<SNMP_Trap_Write/></SNMP_Trap>");
    ASSERT_TRUE(open());
    RowStoreModel& model = child<TableGrid>(dialog(), "readGrid")->model();
    EXPECT_EQ(model.data(model.index(0, R_Enable - 1), Qt::CheckStateRole), Qt::Checked);
    EXPECT_EQ(model.data(model.index(1, R_Enable - 1), Qt::CheckStateRole), Qt::Unchecked);
    EXPECT_EQ(dialog().readStore.cell(1, 0), "1") << "numbered as enabled";
}

TEST_F(SnmpTable, InsertedAndFreedRowsStartEnabledLikeEveryOtherEmptyRow) {
    ASSERT_TRUE(open());
    readRow(1, "p1");
    readRow(2, "p2");
    // Insert and delete both work on the current row. Insertion at row 2 moves "p2" to row 3, and
    // the table keeps its 256 rows.
    child<TableGrid>(dialog(), "readGrid")->setCurrentCell(2, R_CommunityName);
    child<QPushButton>(dialog(), "insertRowButton")->click();
    RowStoreModel& model = child<TableGrid>(dialog(), "readGrid")->model();
    EXPECT_EQ(dialog().readStore.cell(2, R_Enable), "Y");
    EXPECT_EQ(model.data(model.index(1, R_Enable - 1), Qt::CheckStateRole), Qt::Checked);
    EXPECT_EQ(dialog().readStore.cell(3, R_Description), "p2");
    EXPECT_EQ(dialog().readStore.cell(256, 0), "256");

    // Deleting asks first, so the answer has to be queued before the click.
    prompter.answers = {Answer::Yes};
    child<QPushButton>(dialog(), "deleteRowButton")->click();
    // The delete moves the rows up and frees the last one, which must come back enabled and not
    // blank.
    EXPECT_EQ(dialog().readStore.cell(256, R_Enable), "Y");
    EXPECT_EQ(dialog().readStore.cell(2, R_Description), "p2");
}

TEST_F(SnmpTable, UntickingEnableRenumbersTheEnabledRows) {
    ASSERT_TRUE(open());
    RowStoreModel& model = child<TableGrid>(dialog(), "readGrid")->model();
    // Goes through the model, as a click on the tick box does; a direct write to the store would
    // not renumber.
    model.setData(model.index(1, R_Enable - 1), Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_EQ(dialog().readStore.cell(2, R_Enable), "N");
    // Row 2 loses its number and the rows below close up: row 3 shows 2, row 4 shows 3, and row
    // 256 shows 255.
    EXPECT_EQ(numbers(dialog().readStore, 4), (std::vector<std::string>{"1", "", "2", "3"}));
    EXPECT_EQ(dialog().readStore.cell(256, 0), "255");
    dialog().reject();
}

TEST_F(SnmpTable, CopyAndPasteStayWithinOneGridAndOneShowing) {
    ASSERT_TRUE(open());
    readRow(1, "temp1");
    child<QTabWidget>(dialog(), "tabs")->setCurrentIndex(0);
    child<TableGrid>(dialog(), "readGrid")->setCurrentCell(1, 2);
    child<QPushButton>(dialog(), "copyRowButton")->click();
    // The 14 columns of the read table; the row number is not among them.
    EXPECT_EQ(state().rowClipboard.size(), 14u);

    child<QTabWidget>(dialog(), "tabs")->setCurrentIndex(1);
    child<TableGrid>(dialog(), "writeGrid")->setCurrentCell(1, 2);
    child<QPushButton>(dialog(), "pasteRowButton")->click();
    EXPECT_EQ(prompter.errors(), std::vector<std::string>{state().text(TextId::CopyRowFirst)})
        << "a read row cannot be pasted into the write grid";

    child<QTabWidget>(dialog(), "tabs")->setCurrentIndex(0);
    child<TableGrid>(dialog(), "readGrid")->setCurrentCell(3, 1);
    child<QPushButton>(dialog(), "pasteRowButton")->click();
    EXPECT_EQ(dialog().readStore.cell(3, R_Description), "temp1")
        << "only check boxes: no question";
    // Row 3 now holds the pasted data, so a second paste there has to ask before replacing it.
    prompter.answers = {Answer::No};
    child<QPushButton>(dialog(), "pasteRowButton")->click();
    ASSERT_EQ(prompter.messages.back().kind, Kind::YesNo);
    EXPECT_EQ(prompter.messages.back().text, state().text(TextId::RowAlreadyUsed));
    dialog().reject();

    // Cleared so that the comparison below sees the errors of the second showing alone.
    prompter.messages.clear();
    ASSERT_TRUE(open());
    child<TableGrid>(dialog(), "readGrid")->setCurrentCell(5, 1);
    child<QPushButton>(dialog(), "pasteRowButton")->click();
    EXPECT_EQ(prompter.errors(), std::vector<std::string>{state().text(TextId::CopyRowFirst)})
        << "the clipboard outlives the showing, the permission does not";
    dialog().reject();
}

TEST_F(SnmpTable, EnterJumpsToTheNextFieldOnlyWhenSwitchedOn) {
    ASSERT_TRUE(open());
    TableGrid* grid = child<TableGrid>(dialog(), "writeGrid");
    child<QTabWidget>(dialog(), "tabs")->setCurrentIndex(1);
    // The last field of the last row, so that a jump has to wrap round to the first field of row
    // 1.
    grid->setCurrentCell(256, W_Mnemonic);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentRow(), 256) << "off: Enter is the grid's own";

    // The setting is obeyed at the next key press, without reopening the dialog.
    state().settings.enterMovesToNextField = true;
    grid->setCurrentCell(256, W_Mnemonic);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(std::pair(grid->currentRow(), grid->currentColumn()), std::pair(1, 1));
    // Key_Enter is the key on the number pad and must act like Key_Return.
    QTest::keyClick(grid, Qt::Key_Enter);
    EXPECT_EQ(std::pair(grid->currentRow(), grid->currentColumn()), std::pair(1, 2));
    dialog().reject();
}

TEST_F(SnmpTable, TitleDoubleClickSizesTheColumnOnlyWhenSwitchedOn) {
    ASSERT_TRUE(open());
    TableGrid* grid = child<TableGrid>(dialog(), "readGrid");
    // Sixty wide letters are sure to need more than the column's present width, so a resize shows
    // as growth.
    dialog().readStore.setCell(1, R_Mnemonic, std::string(60, 'W'));
    const int before = grid->columnWidth(R_Mnemonic - 1);
    // Called directly instead of through a mouse event; it takes the column as the store counts
    // it, while columnWidth() takes the section.
    grid->titleDoubleClickHook(R_Mnemonic);
    EXPECT_EQ(grid->columnWidth(R_Mnemonic - 1), before);
    state().settings.doubleClickSizesColumn = true;
    grid->titleDoubleClickHook(R_Mnemonic);
    EXPECT_GT(grid->columnWidth(R_Mnemonic - 1), before);
    dialog().reject();
}

TEST_F(SnmpTable, ADividerDoubleClickObeysTheSettingAndFitsTheTextWithoutAnEllipsis) {
    ASSERT_TRUE(open());
    TableGrid* grid = child<TableGrid>(dialog(), "readGrid");
    const QString wide = QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    dialog().readStore.setCell(1, R_Description, fromQ(wide));
    // The store was changed behind the model's back, so the view is told to read it again before
    // anything is measured.
    grid->model().refresh();
    QHeaderView* header = grid->horizontalHeader();
    const int section = R_Description - 1;
    const auto doubleClickDivider = [&] {
        // The last pixel of the section lies within the strip that Qt treats as the divider, so
        // the double click reaches the divider and not the title.
        const int x = header->sectionViewportPosition(section) + header->sectionSize(section) - 1;
        QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    };
    const int before = grid->columnWidth(section);
    state().settings.doubleClickSizesColumn = false;
    doubleClickDivider();
    EXPECT_EQ(grid->columnWidth(section), before) << "off means no resize";

    state().settings.doubleClickSizesColumn = true;
    doubleClickDivider();
    // Qt draws a cell's text with this margin on its left and its right.
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    const QFontMetrics metrics(grid->font());
    EXPECT_GT(grid->columnWidth(section), before);
    const int gridLine = grid->showGrid() ? 1 : 0;
    // elidedText() returns the text unchanged just when it fits. With a column of 400, a grid line
    // and a margin of 3, the text has 400 - 1 - 6 = 393 pixels.
    EXPECT_EQ(metrics.elidedText(wide, Qt::ElideRight,
                                 grid->columnWidth(section) - gridLine - 2 * margin),
              wide);
    dialog().reject();
}

TEST_F(SnmpTable, EveryColumnIsAtLeastAsWideAsItsTitle) {
    ASSERT_TRUE(open());
    for (TableGrid* grid :
         {child<TableGrid>(dialog(), "readGrid"), child<TableGrid>(dialog(), "writeGrid")}) {
        QHeaderView* header = grid->horizontalHeader();
        for (int section = 0; section < grid->model().columnCount(); ++section) {
            // Qt gives a hidden section a width of 0, which would fail the comparison though no
            // title is cut off.
            if (grid->isColumnHidden(section)) continue;
            SCOPED_TRACE(grid->model()
                             .headerData(section, Qt::Horizontal, Qt::DisplayRole)
                             .toString()
                             .toStdString());
            EXPECT_GE(grid->columnWidth(section), header->sectionSizeHint(section));
        }
    }
    dialog().reject();
}

TEST_F(SnmpTable, TheActiveTabStaysBetweenShowings) {
    ASSERT_TRUE(open());
    child<QTabWidget>(dialog(), "tabs")->setCurrentIndex(1);
    // Closing hides the dialog without destroying it, and the reload in the second open() must
    // leave the tab alone.
    dialog().reject();
    ASSERT_TRUE(open());
    EXPECT_EQ(child<QTabWidget>(dialog(), "tabs")->currentIndex(), 1);
    dialog().reject();
}

// Each OK stops at the first fault and adds one error, so three bad descriptions in turn make
// three errors, and the fourth try saves.
TEST_F(SnmpTable, OkReportsTheFirstFaultOrSavesAndCloses) {
    ASSERT_TRUE(open());
    readRow(1, "temp1");
    // The capital letter is the fault: "temp2" is accepted further down.
    readRow(2, "Temp2");
    child<QAbstractButton>(dialog(), "okButton")->click();
    EXPECT_EQ(
        prompter.errors(),
        std::vector<std::string>{"Error row 2" + state().text(TextId::SnmpReadDescriptionInvalid)});
    readRow(2, "temp1");
    child<QAbstractButton>(dialog(), "okButton")->click();
    EXPECT_EQ(prompter.errors().back(), "Error!! The Descriptions must be all differents");
    readRow(2, "bufferinval2");
    child<QAbstractButton>(dialog(), "okButton")->click();
    EXPECT_EQ(prompter.errors().back(), "Error row 2!! [SNMP Read] Description must not be a name "
                                        "the MIB file defines itself: bufferinval2");
    readRow(2, "temp2");
    child<QAbstractButton>(dialog(), "okButton")->click();
    // Still the three errors from before, so the last OK raised none.
    EXPECT_EQ(prompter.errors().size(), 3u);
    EXPECT_EQ(dialog().result(), QDialog::Accepted);
    EXPECT_NE(readBytes(state().activeConfiguration.snmpTableFile()).find("Description=\"temp2\""),
              std::string::npos);
}

TEST_F(SnmpTable, MessagesNameRowsAsTheNumberColumnShowsThemAndShowTheFaultyCell) {
    ASSERT_TRUE(open());
    TableGrid* g = child<TableGrid>(dialog(), "writeGrid");
    readRow(1, "temp1");
    dialog().readStore.setCell(1, R_Enable, "N"); // not numbered: store row 2 shows 1
    readRow(2, "Temp2");
    // readRow() and setCell() leave the numbers as they were, so the test renumbers: row 1 shows
    // nothing and row 2 shows 1.
    numberEnabledRows(dialog().readStore);
    // OK is pressed from the other tab, so the dialog has to switch back to the read table to show
    // the fault.
    child<QTabWidget>(dialog(), "tabs")->setCurrentIndex(1);
    child<QAbstractButton>(dialog(), "okButton")->click();
    EXPECT_EQ(
        prompter.errors(),
        std::vector<std::string>{"Error row 1" + state().text(TextId::SnmpReadDescriptionInvalid)});
    EXPECT_EQ(child<QTabWidget>(dialog(), "tabs")->currentIndex(), 0);
    TableGrid* readGrid = child<TableGrid>(dialog(), "readGrid");
    // The message says row 1, the displayed number, while the cursor stands in store row 2; both
    // mean the same row.
    EXPECT_EQ(std::pair(readGrid->currentRow(), readGrid->currentColumn()),
              std::pair(2, int(R_Description)));

    // A refused paste and the delete question count the same way.
    QGuiApplication::clipboard()->setText(QStringLiteral("Int\tY\tN\tN\t\t5000"));
    g = readGrid;
    g->setCurrentCell(2, R_Type);
    // The same cell as in the line before, as the model counts it. Paste works from the selection,
    // so this makes it that one cell.
    g->selectionModel()->select(g->model().index(1, R_Type - 1),
                                QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(prompter.errors().back(),
              "Rows left unchanged, as a row is pasted whole or not at all:\nRow 1, column " +
                  dialog().readStore.cell(0, R_Position) +
                  ": not in the column's range, 0 to 1023");
    child<QAbstractButton>(dialog(), "deleteRowButton")->click();
    EXPECT_EQ(prompter.messages.back().text, state().text(TextId::SnmpDeleteRowQuestion) + "1");
    dialog().reject();
}

TEST_F(SnmpTable, OverfullAndMalformedFilesAreReported) {
    std::string rows;
    // Two rows more than the table's 256, which is the "2" in the message.
    for (int i = 0; i < 258; ++i) rows += "<row Community_Name=\"Public\"/>";
    writeBytes(state().activeConfiguration.snmpTableFile(),
               "<SNMP_Trap><SNMP_Trap_Read>" + rows +
                   "</SNMP_Trap_Read><SNMP_Trap_Write/></SNMP_Trap>");
    // Answering No gives up the load, so loadTables() returns false.
    prompter.answers = {Answer::No};
    EXPECT_FALSE(dialog().loadTables());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_NE(prompter.messages[0].text.find(": 2. Open"), std::string::npos);

    prompter.messages.clear();
    // One row's text is 30 characters long, so 60 of them are exactly two whole rows. The write
    // section is left out, which is the fault to be reported.
    const std::string broken =
        "<SNMP_Trap><SNMP_Trap_Read>" + rows.substr(0, 60) + "</SNMP_Trap_Read></SNMP_Trap>";
    writeBytes(state().activeConfiguration.snmpTableFile(), broken);
    ASSERT_TRUE(open());
    ASSERT_EQ(prompter.errors().size(), 1u);
    EXPECT_NE(prompter.errors()[0].find("SNMP_Trap.xml"), std::string::npos);
    EXPECT_NE(prompter.errors()[0].find("SNMP_Trap_Write"), std::string::npos);
    // The read rows are kept although the other section is missing.
    EXPECT_EQ(dialog().readStore.cell(2, R_CommunityName), "Public");
    child<QAbstractButton>(dialog(), "cancelButton")->click();
    // Cancel leaves the damaged file as it was, byte for byte.
    EXPECT_EQ(readBytes(state().activeConfiguration.snmpTableFile()), broken);
}

TEST_F(SnmpTable, AFailedWriteIsReportedAndKeepsTheDialogOpen) {
    ASSERT_TRUE(open());
    // With the project's folder gone there is no place to write the file, so saving must fail.
    fs::remove_all(dir() / "PROJECTS" / "Plant");
    child<QAbstractButton>(dialog(), "okButton")->click();
    ASSERT_EQ(prompter.errors().size(), 1u);
    EXPECT_NE(prompter.errors()[0].find("SNMP_Trap.xml"), std::string::npos);
    // The dialog stays up with the entries in it, so a failed save does not lose them.
    EXPECT_TRUE(dialog().isVisible());
    dialog().reject();
}

} // namespace
} // namespace lintara::test
