// Spreadsheet editing in the table grids: copy, paste, clear, undo and redo, through the keys a
// user presses.
#include "support/AppFixture.h"
#include "support/Controls.h"
#include "support/Modal.h"

#include "core/tables/BacnetTable.h"
#include "core/tables/SnmpTable.h"
#include "ui/tables/TableGrid.h"
#include "ui/tables/BacnetTableDialog.h"
#include "ui/tables/SnmpTableDialog.h"
#include "ui/widgets/Prompter.h"

#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QMessageBox>
#include <QTabWidget>
#include <QToolTip>
#include <QClipboard>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace lintara::test {
namespace {

using namespace lintara::bacnet;
using ::testing::HasSubstr;

// Rows and columns are counted from 1 in these helpers, in setCurrentCell and in the row stores,
// while the Qt model counts from 0. That is why every index built from a row or column takes one
// off: row 3 is model row 2.
class GridEditing : public ActiveConfigurationTest {
protected:
    BacnetTableDialog& dialog() { return main().bacnetTableDialog(); }
    TableGrid& readGrid() { return *child<TableGrid>(dialog(), "readGrid"); }
    // ASSERT_TRUE returns from this helper alone. After a failed load the dialog is not shown, but
    // the calling test still runs on and fails at its own checks.
    void open() {
        ASSERT_TRUE(dialog().loadTables());
        dialog().show();
    }
    // The four numbers are inclusive, so select(g, 1, DataType, 2, EngUnit) covers model rows 0
    // and 1.
    void select(TableGrid& g, int top, int left, int bottom, int right) {
        g.setCurrentCell(top, left);
        const QItemSelection range(g.model().index(top - 1, left - 1),
                                   g.model().index(bottom - 1, right - 1));
        // This comes after setCurrentCell because moving the current cell can change the
        // selection; ClearAndSelect then leaves exactly this rectangle, whatever was selected
        // before.
        g.selectionModel()->select(range, QItemSelectionModel::ClearAndSelect);
    }
    void press(TableGrid& g, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&g, static_cast<Qt::Key>(key), modifiers);
    }
    // Reads the store behind the grid, not the model, so a check sees the plain code "62" where
    // the display would add the unit's name.
    std::string cell(int row, int column) { return dialog().readStore.cell(row, column); }
};

// The cell editor that is open; closed ones linger until deleted later.
template <class Editor>
Editor* shownEditor(TableGrid& g) {
    for (Editor* e : g.viewport()->findChildren<Editor*>())
        if (e->isVisible()) return e;
    // Null tells the caller that no editor of this type is open, so each test asserts on the
    // result before it types into it.
    return nullptr;
}

// One paste and what it must leave behind. The paste starts at (row, column) and may cover several
// rows, but only cells of `row` itself are looked at afterwards.
struct GridPasteCase {
    const char* name;
    int row, column;
    // Tabs part the cells and line ends part the rows, as spreadsheets write them.
    const char* clipboard;
    std::vector<std::pair<int, std::string>> cellsOfRow; // (column, text) of `row` afterwards
    std::vector<std::string> inMessage;                  // empty: no message at all
};

// The first case has six fields for the columns from Data Type to Mnemonic: the empty fourth one
// falls between Position and Length, and "Temp" reaches Mnemonic because the hidden Swap column
// takes no field. In the case that starts at row 1999, four lines are pasted and two refused, so
// the table ends at row 2000 and "a" still lands.
const GridPasteCase kGridPastes[] = {
    {"list item in another case",
     1,
     DataType,
     "analog value\t62\t10\t\t4\tTemp",
     {{DataType, "Analog Value"},
      {EngUnit, "62"},
      {Position, "10"},
      {Length, "4"},
      {Mnemonic, "Temp"}},
     {}},
    {"a bad item leaves its row",
     1,
     DataType,
     "Thermostat\t62\r\n",
     {{DataType, ""}, {EngUnit, ""}},
     {"Rows left unchanged, as a row is pasted whole or not at all:\nRow 1, column Data Type: "
      "not one of the column's items"}},
    {"a number beyond its column's range",
     2,
     DataType,
     "Analog Input\t62\t99999\t0\t4\tTemp",
     {{DataType, ""}, {EngUnit, ""}, {Position, ""}, {Mnemonic, ""}},
     {"Row 2, column Position: not in the column's range, 0 to 1023"}},
    {"more rows than fit",
     1999,
     Mnemonic,
     "a\nb\nc\nd\n",
     {{Mnemonic, "a"}},
     {"Rows beyond the end of the table, refused: 2"}},
    {"a paste that spills over the last column",
     1,
     Mnemonic,
     "name\tspill\tover",
     {{Mnemonic, ""}},
     {"Row 1: beyond the last column", "Rows left unchanged"}},
};

// Every case goes through the real shortcut and clipboard, then checks the store and the prompter.
// The cases share one dialog and one prompter, so both have to be brought back to a known state
// each time round.
TEST_F(GridEditing, CtrlVFillsRightAndDownAndReportsRefusalsInOneMessage) {
    for (const GridPasteCase& k : kGridPastes) {
        SCOPED_TRACE(k.name);
        // Without this, an error left by an earlier case would break the count of one below and
        // the check for silence.
        prompter.messages.clear();
        open();
        // Only the starting cell is selected; the paste has to spread to the right and down by
        // itself.
        select(readGrid(), k.row, k.column, k.row, k.column);
        QApplication::clipboard()->setText(QString::fromUtf8(k.clipboard));
        press(readGrid(), Qt::Key_V, Qt::ControlModifier);
        for (const auto& [column, text] : k.cellsOfRow) EXPECT_EQ(cell(k.row, column), text);
        if (k.inMessage.empty()) {
            EXPECT_TRUE(prompter.messages.empty());
        } else {
            // Exactly one message is expected even when it has several parts, as in the case that
            // spills over the last column. The assertion also guards the errors()[0] below.
            ASSERT_EQ(prompter.errors().size(), 1u);
            // The expected parts are fragments, so a case names only the lines of the message that
            // matter to it.
            for (const std::string& part : k.inMessage)
                EXPECT_THAT(prompter.errors()[0], HasSubstr(part));
        }
        // The next case must not find these values: the second expects an empty Data Type in row
        // 1, just where the first has pasted "Analog Value".
        dialog().reject();
    }
}

// Covers the layout of the copied text: a tab between cells, a carriage return and line feed after
// every row including the last, and quotes where a cell's own tab would read as a separator.
TEST_F(GridEditing, CtrlCCopiesTheRangeAsTabSeparatedText) {
    open();
    dialog().readStore.setCell(1, DataType, "Analog Input");
    dialog().readStore.setCell(1, EngUnit, "62");
    dialog().readStore.setCell(2, DataType, "Binary Input");
    dialog().readStore.setCell(2, Mnemonic, "two\tparts");
    // Row 2 has no Eng Unit, so its line must still hold the tab, "Binary Input" and then an empty
    // field; otherwise the columns would shift when pasted back.
    select(readGrid(), 1, DataType, 2, EngUnit);
    press(readGrid(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("Analog Input\t62\r\nBinary Input\t\r\n"));
    // The hidden Swap column is left out; a cell holding a tab is quoted.
    select(readGrid(), 2, Length, 2, Mnemonic);
    press(readGrid(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("\t\"two\tparts\"\r\n"));
}

// Three different kinds of change go onto one undo stack and come off in reverse order, followed
// by two redos through the two usual shortcuts. The values 1 and 2 in Eng Unit show which pasted
// row has ended up where.
TEST_F(GridEditing, UndoAndRedoAcrossPasteInsertRowAndClearing) {
    open();
    select(readGrid(), 1, DataType, 1, DataType);
    QApplication::clipboard()->setText(QStringLiteral("Analog Input\t1\nBinary Input\t2\n"));
    press(readGrid(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(cell(2, DataType), "Binary Input");

    readGrid().setCurrentCell(1, Mnemonic);
    // The new row goes in at the current row 1 and pushes the pasted ones down: "Analog Input" to
    // row 2, "Binary Input" to row 3.
    child<QPushButton>(dialog(), "insertRowButton")->click();
    EXPECT_EQ(cell(1, DataType), "");
    EXPECT_EQ(cell(3, DataType), "Binary Input");

    // Both pasted rows at their shifted places, two columns each, so the clearing covers four
    // filled cells that one undo must bring back.
    select(readGrid(), 2, DataType, 3, EngUnit);
    press(readGrid(), Qt::Key_Delete);
    EXPECT_EQ(cell(2, DataType), "");
    EXPECT_EQ(cell(3, EngUnit), "");

    press(readGrid(), Qt::Key_Z, Qt::ControlModifier); // the clearing
    EXPECT_EQ(cell(3, EngUnit), "2");
    press(readGrid(), Qt::Key_Z, Qt::ControlModifier); // the inserted row
    EXPECT_EQ(cell(1, DataType), "Analog Input");
    EXPECT_EQ(cell(2, DataType), "Binary Input");
    press(readGrid(), Qt::Key_Z, Qt::ControlModifier); // the paste
    EXPECT_EQ(cell(1, DataType), "");
    EXPECT_EQ(cell(2, EngUnit), "");

    // Redo starts with the change undone last, the paste, so its rows are back at 1 and 2.
    press(readGrid(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(cell(2, EngUnit), "2");
    // Ctrl+Shift+Z is the other redo key and repeats the inserted row, which moves "Binary Input"
    // from row 2 to row 3 again and leaves row 1 empty.
    press(readGrid(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(cell(3, DataType), "Binary Input");
    EXPECT_EQ(cell(1, DataType), "");

    // Cancel throws all of it away, and the next showing has nothing to undo.
    child<QAbstractButton>(dialog(), "cancelButton")->click();
    // Loading again must give a fresh undo stack; a leftover step would apply to rows that no
    // longer hold what it recorded.
    open();
    EXPECT_FALSE(readGrid().undoStack().canUndo());
    EXPECT_EQ(cell(3, DataType), "");
}

// The clicks go to the vertical header at real pixel positions, so the test covers the header's
// own mouse handling and not just a call to select a row.
TEST_F(GridEditing, ClickingTheNumberColumnSelectsTheWholeRow) {
    open();
    readGrid().setCurrentCell(1, Mnemonic);
    QHeaderView* numbers = readGrid().verticalHeader();
    QItemSelectionModel* selection = readGrid().selectionModel();
    // Row 3 comes first and row 1 second, so the second click also shows that the earlier
    // selection is dropped and not added to.
    for (const int row : {3, 1}) {
        // Half the section's height is added to reach the middle of the row, away from the
        // borders, where a header may start resizing instead of selecting.
        const int y = numbers->sectionViewportPosition(row - 1) + numbers->sectionSize(row - 1) / 2;
        QTest::mouseClick(numbers->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(numbers->width() / 2, y));
        // Rows 1 to 4 are all looked at, so a click that selects a neighbour as well is caught.
        for (int r = 1; r <= 4; ++r)
            EXPECT_EQ(selection->isRowSelected(r - 1, QModelIndex()), r == row)
                << "clicked " << row << ", row " << r;
        EXPECT_EQ(readGrid().currentRow(), row);
    }
    dialog().reject();
}

// The unit of a paste is the row: a bad cell keeps out the good cells beside it but not the rows
// above and below.
TEST_F(GridEditing, APasteLandsWholeRowsAroundARefusedOne) {
    open();
    select(readGrid(), 4, EngUnit, 4, EngUnit);
    // 1024 is one more than Position allows, so row 5 stays empty although its Eng Unit, 2, is a
    // good value. Rows 4 and 6 are filled.
    QApplication::clipboard()->setText(QStringLiteral("1\t10\n2\t1024\n3\t12\n"));
    press(readGrid(), Qt::Key_V, Qt::ControlModifier);
    const std::vector<std::pair<std::string, std::string>> rows = {
        {cell(4, EngUnit), cell(4, Position)},
        {cell(5, EngUnit), cell(5, Position)},
        {cell(6, EngUnit), cell(6, Position)}};
    EXPECT_EQ(rows, (std::vector<std::pair<std::string, std::string>>{
                        {"1", "10"}, {"", ""}, {"3", "12"}}));
    // A single Ctrl+Z must empty both row 4 and row 6, although a refused row lies between them.
    press(readGrid(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(cell(6, Position), "") << "the rows that landed are one undo step";
    EXPECT_EQ(cell(4, EngUnit), "");
    dialog().reject();
}

// Types into the editor of a number column and checks both outcomes: the value is stored in its
// normal form, as " 0012" becomes "12", or the old value stays and the message names the row, the
// column and the range.
TEST_F(GridEditing, ANumberTypedIntoAListIsTakenWholeOrRefusedNamingTheRange) {
    struct Case {
        const char* name;
        int column;
        const char* typed;
        const char* stored;  // the cell afterwards; it held "7" before
        const char* message; // empty: none
    };
    const Case cases[] = {
        {"a position in range", Position, "1000", "1000", ""},
        {"a position beyond it", Position, "5000", "7",
         "Row 3, column Position: not in the column's range, 0 to 1023"},
        {"blanks and leading zeros read as the check reads them", Position, " 0012", "12", ""},
        {"not a number", Position, "x", "7",
         "Row 3, column Position: not in the column's range, 0 to 1023"},
        {"a start bit beyond it", StartBit, "8", "7",
         "Row 3, column Start Bit: not in the column's range, 0 to 7"},
        {"a start bit", StartBit, "5", "5", ""},
    };
    open();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        prompter.messages.clear();
        // 7 is within both ranges, 0 to 1023 and 0 to 7, so it is a valid old value in either
        // column and differs from every value typed.
        dialog().readStore.setCell(3, k.column, "7");
        const QModelIndex index = readGrid().model().index(2, k.column - 1);
        readGrid().setCurrentIndex(index);
        readGrid().edit(index);
        QComboBox* list = shownEditor<QComboBox>(readGrid());
        ASSERT_NE(list, nullptr);
        ASSERT_NE(list->lineEdit(), nullptr) << "a number list takes typing";
        // Typing then replaces the old text; otherwise "1000" would be added to the "7" already
        // there.
        list->lineEdit()->selectAll();
        QTest::keyClicks(list, QString::fromLatin1(k.typed));
        // The keys go to the combo box, as that is the editor the view opened; its line edit is
        // only used to select the text.
        QTest::keyClick(list, Qt::Key_Return);
        QCoreApplication::processEvents(); // the view commits Enter after the key
        QCoreApplication::processEvents(); // the message follows the commit
        EXPECT_EQ(cell(3, k.column), k.stored);
        if (std::string(k.message).empty())
            EXPECT_TRUE(prompter.messages.empty());
        else
            EXPECT_EQ(prompter.errors(), std::vector<std::string>{k.message});
    }
    dialog().reject();
}

// The selection is in two pieces, rows 2 to 4 and row 6, to show that the question lists single
// rows, that the rows go together and that they return together.
TEST_F(GridEditing, DeleteRowRemovesEverySelectedRowAfterOneQuestionAsOneUndoStep) {
    open();
    for (int r = 1; r <= 6; ++r) dialog().readStore.setCell(r, Mnemonic, "M" + std::to_string(r));
    select(readGrid(), 2, EngUnit, 4, Mnemonic);
    // Select without Clear adds row 6 to the range. One selected cell is enough for the whole row
    // to count.
    readGrid().selectionModel()->select(readGrid().model().index(5, 0),
                                        QItemSelectionModel::Select);
    // With No nothing may change. The same selection is used for the second click, so a refusal
    // must leave that alone too.
    prompter.answers = {Answer::No};
    child<QPushButton>(dialog(), "deleteRowButton")->click();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, "Are you sure to delete the rows numbered 2, 3, 4, 6");
    EXPECT_EQ(cell(2, Mnemonic), "M2");

    prompter.answers = {Answer::Yes};
    child<QPushButton>(dialog(), "deleteRowButton")->click();
    EXPECT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(cell(1, Mnemonic), "M1");
    // Of the named rows only row 5 survives below row 1, so it moves up to row 2 and row 3 is left
    // empty.
    EXPECT_EQ(cell(2, Mnemonic), "M5");
    EXPECT_EQ(cell(3, Mnemonic), "");
    // One undo has to put back all four rows at their old places, including row 6, which was apart
    // from the others.
    press(readGrid(), Qt::Key_Z, Qt::ControlModifier);
    for (int r = 1; r <= 6; ++r) EXPECT_EQ(cell(r, Mnemonic), "M" + std::to_string(r));
    dialog().reject();
}

// Uses the real QtPrompter with a real message box, where the other tests read the questions from
// the fixture's prompter.
TEST_F(GridEditing, AQuestionThatDiscardsDefaultsToNo) {
    QtPrompter asking;
    bool defaultIsNo = false;
    // Set up before the question is asked, because askToDiscard returns only once the box is
    // answered. The handler runs during that call, so the local flag it refers to is still alive.
    onNextModal<QMessageBox>([&defaultIsNo](QMessageBox* box) {
        defaultIsNo = box->defaultButton() == box->button(QMessageBox::No);
        // Return presses the default button, so the answer checked below shows what a user gets by
        // just hitting Enter.
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_EQ(asking.askToDiscard(nullptr, QStringLiteral("Delete?")), Answer::No);
    EXPECT_TRUE(defaultIsNo);
}

// Choosing a write type also fills in Length. The two changes must be one undo step, or a single
// undo would leave a length without its type.
TEST_F(GridEditing, OneUndoStepTakesBackAWriteTypeWithTheLengthItFilledIn) {
    open();
    TableGrid& g = *child<TableGrid>(dialog(), "writeGrid");
    // These two go straight to the store and do not fill in the length, so row 2 starts with a
    // type and a Length that do not match.
    dialog().writeStore.setCell(2, Length, "2"); // a wrong Length from the file
    dialog().writeStore.setCell(2, DataType, "Analog Out");
    RowStoreModel& model = g.model();
    // setData with the edit role is the way an item delegate hands over an editor's value, so the
    // filling in happens here as it does for a typed choice.
    model.setData(model.index(0, DataType - 1), QStringLiteral("Large Analog Value"), Qt::EditRole);
    // The type is the one already stored, yet choosing it still corrects Length from 2 to 4 and
    // makes an undo step of its own.
    model.setData(model.index(1, DataType - 1), QStringLiteral("Analog Out"), Qt::EditRole);
    EXPECT_EQ(dialog().writeStore.cell(1, Length), "8");
    EXPECT_EQ(dialog().writeStore.cell(2, Length), "4");
    g.undoStack().undo();
    EXPECT_EQ(dialog().writeStore.cell(2, Length), "2") << "choosing the type again, undone";
    g.undoStack().undo();
    EXPECT_EQ(dialog().writeStore.cell(1, DataType), "");
    EXPECT_EQ(dialog().writeStore.cell(1, Length), "");
    g.undoStack().redo();
    EXPECT_EQ(dialog().writeStore.cell(1, DataType), "Large Analog Value");
    EXPECT_EQ(dialog().writeStore.cell(1, Length), "8");
    dialog().reject();
}

TEST_F(GridEditing, ATypedEditIsOneUndoStep) {
    open();
    RowStoreModel& model = readGrid().model();
    model.setData(model.index(0, Mnemonic - 1), QStringLiteral("Hall"), Qt::EditRole);
    EXPECT_EQ(cell(1, Mnemonic), "Hall");
    readGrid().undoStack().undo();
    EXPECT_EQ(cell(1, Mnemonic), "");
}

// Clearing an Enable cell stores "N", not an empty text. Column 0 holds the row's number: with row
// 2 switched off, row 3 goes from 3 to 2, and undo must restore that number along with the "Y".
// This needs tables that load with row 2 enabled.
TEST_F(GridEditing, ClearingEnableRenumbersAndUndoRestoresTheNumbers) {
    SnmpTableDialog& snmpDialog = main().snmpTableDialog();
    ASSERT_TRUE(snmpDialog.loadTables());
    snmpDialog.show();
    TableGrid& g = *child<TableGrid>(snmpDialog, "readGrid");
    select(g, 2, snmp::R_Enable, 2, snmp::R_Enable);
    press(g, Qt::Key_Delete);
    EXPECT_EQ(snmpDialog.readStore.cell(2, snmp::R_Enable), "N");
    EXPECT_EQ(snmpDialog.readStore.cell(3, 0), "2");
    press(g, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(snmpDialog.readStore.cell(2, snmp::R_Enable), "Y");
    EXPECT_EQ(snmpDialog.readStore.cell(3, 0), "3");
    snmpDialog.reject();
}

// Covers the search field, F3 in both directions, a text that is not found, and hits in columns
// other than Mnemonic. The search ignores case, as "PUMP" has to find both "Pump hall" and "pump
// yard".
TEST_F(GridEditing, CtrlFFindsTheNextAndThePreviousCellHoldingTheText) {
    open();
    dialog().readStore.setCell(3, Mnemonic, "Pump hall");
    dialog().readStore.setCell(9, Mnemonic, "pump yard");
    readGrid().setCurrentCell(1, DataType);
    press(readGrid(), Qt::Key_F, Qt::ControlModifier);
    QLineEdit* edit = readGrid().findEdit();
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isVisible());
    QTest::keyClicks(edit, QStringLiteral("PUMP"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(readGrid().currentRow(), 3);
    EXPECT_EQ(readGrid().currentColumn(), Mnemonic);
    press(readGrid(), Qt::Key_F3);
    EXPECT_EQ(readGrid().currentRow(), 9);
    press(readGrid(), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(readGrid().currentRow(), 3);
    edit->setText(QStringLiteral("valve"));
    // A miss returns false and leaves the current cell where it was, at row 3, from which the next
    // searches go on.
    EXPECT_FALSE(readGrid().findNext(true));
    EXPECT_EQ(readGrid().currentRow(), 3);

    // The lists and the number columns are searched too.
    dialog().readStore.setCell(5, DataType, "Binary Value");
    dialog().readStore.setCell(7, Position, "1000");
    edit->setText(QStringLiteral("binary"));
    EXPECT_TRUE(readGrid().findNext(true));
    EXPECT_EQ(std::pair(readGrid().currentRow(), readGrid().currentColumn()),
              std::pair(5, int(DataType)));
    // Part of a cell is enough: "100" is found in "1000".
    edit->setText(QStringLiteral("100"));
    EXPECT_TRUE(readGrid().findNext(true));
    EXPECT_EQ(std::pair(readGrid().currentRow(), readGrid().currentColumn()),
              std::pair(7, int(Position)));
    dialog().reject();
}

// Runs the same steps on both dialogs, which each have a grid named "readGrid" but differ in their
// last column.
TEST_F(GridEditing, TheEnterJumpAndTheTitleDoubleClickWorkInBothTables) {
    SnmpTableDialog& snmpDialog = main().snmpTableDialog();
    struct Case {
        const char* name;
        TableDialog* dialog;
        int lastColumn;
    };
    const Case cases[] = {{"BACnet", &dialog(), Mnemonic}, {"SNMP", &snmpDialog, snmp::R_Mnemonic}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ASSERT_TRUE(k.dialog->loadTables());
        k.dialog->show();
        TableGrid& g = *child<TableGrid>(k.dialog, "readGrid");
        state().settings.enterMovesToNextField = true;
        // Enter in the last column has no next field in its row, so it must go on to column 1 of
        // row 2.
        g.setCurrentCell(1, k.lastColumn);
        press(g, Qt::Key_Return);
        EXPECT_EQ(std::pair(g.currentRow(), g.currentColumn()), std::pair(2, 1));

        g.store()->setCell(1, k.lastColumn, std::string(80, 'W'));
        // columnWidth is Qt's own and counts from 0, while the hook takes the column counted from
        // 1.
        const int before = g.columnWidth(k.lastColumn - 1);
        // With the setting off the double click must leave the width alone; this is tried first,
        // while the column is still too narrow for the 80 letters.
        state().settings.doubleClickSizesColumn = false;
        g.titleDoubleClickHook(k.lastColumn);
        EXPECT_EQ(g.columnWidth(k.lastColumn - 1), before);
        state().settings.doubleClickSizesColumn = true;
        g.titleDoubleClickHook(k.lastColumn);
        EXPECT_GT(g.columnWidth(k.lastColumn - 1), before);
        k.dialog->reject();
    }
}

// Row 1 holds a text too wide for its column and a unit code with a name, row 2 a short text and a
// code without one, so each rule is checked both ways.
TEST_F(GridEditing, ACutCellShowsItsWholeTextAsTooltipAndAUnitCodeShowsItsName) {
    open();
    dialog().readStore.setCell(1, Mnemonic, std::string(80, 'W'));
    dialog().readStore.setCell(2, Mnemonic, "Hall");
    dialog().readStore.setCell(1, EngUnit, "62");
    dialog().readStore.setCell(2, EngUnit, "300");
    // The cells were written straight to the store, so the model is told to catch up before the
    // grid is asked what it shows.
    readGrid().model().refresh();
    EXPECT_EQ(readGrid().cutCellText(1, Mnemonic), QString(80, QLatin1Char('W')));
    EXPECT_EQ(readGrid().cutCellText(2, Mnemonic), QString());

    const QRect cut = readGrid().visualRect(readGrid().model().index(0, Mnemonic - 1));
    // The event is sent to the viewport, where item views take their tooltip events, with the
    // cell's middle in viewport coordinates and again in screen coordinates for placing the tip.
    QHelpEvent help(QEvent::ToolTip, cut.center(),
                    readGrid().viewport()->mapToGlobal(cut.center()));
    QCoreApplication::sendEvent(readGrid().viewport(), &help);
    EXPECT_EQ(QToolTip::text(), QString(80, QLatin1Char('W')));
    QToolTip::hideText();

    RowStoreModel& model = readGrid().model();
    // The name belongs to the display role only. The edit role keeps the bare code, so that an
    // editor never starts from the text with the name in it.
    EXPECT_EQ(model.data(model.index(0, EngUnit - 1), Qt::DisplayRole).toString(),
              QStringLiteral("62  (degrees-Celsius)"));
    EXPECT_EQ(model.data(model.index(0, EngUnit - 1), Qt::EditRole).toString(),
              QStringLiteral("62"));
    EXPECT_EQ(model.data(model.index(1, EngUnit - 1), Qt::DisplayRole).toString(),
              QStringLiteral("300"))
        << "a code without a name shows as it is";
    // Copying takes the code alone.
    select(readGrid(), 1, EngUnit, 1, EngUnit);
    press(readGrid(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("62\r\n"));
    dialog().reject();
}

TEST_F(GridEditing, TabLeavesTheGridAtARowsEdgeAndCtrlTabSwitchesTheTables) {
    open();
    dialog().activateWindow();
    QTabWidget* tabs = child<QTabWidget>(dialog(), "tabs");
    TableGrid& g = readGrid();
    // Asks the dialog for its focus widget, not the application, so the answer does not depend on
    // the window system having made the window active. An empty text means that nothing has the
    // focus.
    const auto focused = [this] {
        QWidget* w = dialog().focusWidget();
        return w ? w->objectName().toStdString() : std::string();
    };
    g.setFocus();
    g.setCurrentCell(1, DataType);
    QTest::keyClick(&g, Qt::Key_Tab);
    EXPECT_EQ(std::pair(g.currentColumn(), focused()),
              std::pair(int(EngUnit), std::string("readGrid")))
        << "within a row Tab walks the cells";
    QTest::keyClick(&g, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(g.currentColumn(), int(DataType));

    // From the row's last cell Tab reaches every button and comes back round to the grid.
    g.setCurrentCell(1, Mnemonic);
    std::set<std::string> reached;
    // The limit of 20 makes a focus chain that never returns to the grid fail the check below
    // instead of looping for ever.
    for (int i = 0; i < 20; ++i) {
        // Each Tab goes to the widget that has the focus now, as it would from a keyboard.
        QTest::keyClick(dialog().focusWidget(), Qt::Key_Tab);
        if (focused() == "readGrid") break;
        reached.insert(focused());
    }
    EXPECT_EQ(focused(), "readGrid");
    for (const char* button : {"okButton", "cancelButton", "importButton", "exportButton",
                               "deleteRowButton", "insertRowButton", "mapButton"})
        EXPECT_TRUE(reached.contains(button)) << button;
    // Shift+Tab from the first cell leaves backwards.
    g.setCurrentCell(1, DataType);
    QTest::keyClick(&g, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_NE(focused(), "readGrid");

    // Ctrl+Tab switches the tables, from the grid and from a cell's editor; Ctrl+Shift+Tab back.
    g.setFocus();
    QTest::keyClick(&g, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), 1);
    TableGrid& w = *child<TableGrid>(dialog(), "writeGrid");
    w.setFocus();
    w.setCurrentCell(1, Mnemonic);
    QTest::keyClick(&w, Qt::Key_F2);
    QLineEdit* editor = shownEditor<QLineEdit>(w);
    ASSERT_NE(editor, nullptr);
    // The text is typed but not confirmed, so the switch of tables itself has to store it.
    QTest::keyClicks(editor, QStringLiteral("Fan"));
    // Qt usually reports Shift+Tab as Key_Backtab, the form sent here, while the lines above send
    // Key_Tab with Shift.
    QTest::keyClick(editor, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(dialog().writeStore.cell(1, Mnemonic), "Fan") << "the edit was kept";
    dialog().reject();
}

// Tries the list of data types and the list of numbers. Escape has two ways to go wrong: the
// changed value is stored, or the key travels on to the dialog, which by Qt's default closes on
// it.
TEST_F(GridEditing, EscapeInAListCellsEditorDropsTheEditAndKeepsTheDialog) {
    open();
    dialog().activateWindow();
    readGrid().setFocus();
    for (const int column : {int(DataType), int(Position)}) {
        SCOPED_TRACE(column);
        dialog().readStore.setCell(1, column, column == DataType ? "Analog Input" : "10");
        const QModelIndex index = readGrid().model().index(0, column - 1);
        readGrid().setCurrentIndex(index);
        readGrid().edit(index);
        QComboBox* list = shownEditor<QComboBox>(readGrid());
        ASSERT_NE(list, nullptr);
        list->setFocus();
        // Moves to another item first, so that there is an edit for Escape to drop.
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Escape);
        // Lets queued work run before the checks, so that a late commit or a late closing would be
        // seen.
        QCoreApplication::processEvents();
        EXPECT_TRUE(dialog().isVisible());
        EXPECT_EQ(cell(1, column), column == DataType ? "Analog Input" : "10");
    }
    dialog().reject();
}

} // namespace
} // namespace lintara::test
