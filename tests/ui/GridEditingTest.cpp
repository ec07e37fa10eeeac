// Spreadsheet editing in the table grids: copy, paste, clear, undo and redo, through the keys a
// user presses.
#include "support/AppFixture.h"
#include "support/Controls.h"

#include "core/tables/BacnetTable.h"
#include "core/tables/SnmpTable.h"
#include "ui/tables/TableGrid.h"
#include "ui/tables/BacnetTableDialog.h"
#include "ui/tables/SnmpTableDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lintara::test {
namespace {

using namespace lintara::bacnet;
using ::testing::HasSubstr;

class GridEditing : public ActiveConfigurationTest {
protected:
    BacnetTableDialog& dialog() { return main().bacnetTableDialog(); }
    TableGrid& readGrid() { return *child<TableGrid>(dialog(), "readGrid"); }
    void open() {
        ASSERT_TRUE(dialog().loadTables());
        dialog().show();
    }
    void select(TableGrid& g, int top, int left, int bottom, int right) {
        g.setCurrentCell(top, left);
        const QItemSelection range(g.model().index(top - 1, left - 1),
                                   g.model().index(bottom - 1, right - 1));
        g.selectionModel()->select(range, QItemSelectionModel::ClearAndSelect);
    }
    void press(TableGrid& g, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&g, static_cast<Qt::Key>(key), modifiers);
    }
    std::string cell(int row, int column) { return dialog().readStore.cell(row, column); }
};

struct GridPasteCase {
    const char* name;
    int row, column;
    const char* clipboard;
    std::vector<std::pair<int, std::string>> cellsOfRow; // (column, text) of `row` afterwards
    std::vector<std::string> inMessage;                  // empty: no message at all
};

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
    {"a bad item",
     1,
     DataType,
     "Thermostat\t62\r\n",
     {{DataType, ""}, {EngUnit, "62"}},
     {"Row 1, column Data Type: not one of the column's items"}},
    {"more rows than fit",
     1999,
     Mnemonic,
     "a\nb\nc\nd\n",
     {{Mnemonic, "a"}},
     {"Rows beyond the end of the table, refused: 2"}},
    {"a paste that starts in the last column",
     1,
     Mnemonic,
     "name\tspill\tover",
     {{Mnemonic, "name"}},
     {"Row 1: beyond the last column", "Some cells were left unchanged"}},
};

TEST_F(GridEditing, CtrlVFillsRightAndDownAndReportsRefusalsInOneMessage) {
    for (const GridPasteCase& k : kGridPastes) {
        SCOPED_TRACE(k.name);
        prompter.messages.clear();
        open();
        select(readGrid(), k.row, k.column, k.row, k.column);
        QApplication::clipboard()->setText(QString::fromUtf8(k.clipboard));
        press(readGrid(), Qt::Key_V, Qt::ControlModifier);
        for (const auto& [column, text] : k.cellsOfRow) EXPECT_EQ(cell(k.row, column), text);
        if (k.inMessage.empty()) {
            EXPECT_TRUE(prompter.messages.empty());
        } else {
            ASSERT_EQ(prompter.errors().size(), 1u);
            for (const std::string& part : k.inMessage)
                EXPECT_THAT(prompter.errors()[0], HasSubstr(part));
        }
        dialog().reject();
    }
}

TEST_F(GridEditing, CtrlCCopiesTheRangeAsTabSeparatedText) {
    open();
    dialog().readStore.setCell(1, DataType, "Analog Input");
    dialog().readStore.setCell(1, EngUnit, "62");
    dialog().readStore.setCell(2, DataType, "Binary Input");
    dialog().readStore.setCell(2, Mnemonic, "two\tparts");
    select(readGrid(), 1, DataType, 2, EngUnit);
    press(readGrid(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("Analog Input\t62\r\nBinary Input\t\r\n"));
    // The hidden Swap column is left out; a cell holding a tab is quoted.
    select(readGrid(), 2, Length, 2, Mnemonic);
    press(readGrid(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("\t\"two\tparts\"\r\n"));
}

TEST_F(GridEditing, UndoAndRedoAcrossPasteInsertRowAndClearing) {
    open();
    select(readGrid(), 1, DataType, 1, DataType);
    QApplication::clipboard()->setText(QStringLiteral("Analog Input\t1\nBinary Input\t2\n"));
    press(readGrid(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(cell(2, DataType), "Binary Input");

    readGrid().setCurrentCell(1, Mnemonic);
    child<QPushButton>(dialog(), "insertRowButton")->click();
    EXPECT_EQ(cell(1, DataType), "");
    EXPECT_EQ(cell(3, DataType), "Binary Input");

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

    press(readGrid(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(cell(2, EngUnit), "2");
    press(readGrid(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(cell(3, DataType), "Binary Input");
    EXPECT_EQ(cell(1, DataType), "");

    // Cancel throws all of it away, and the next showing has nothing to undo.
    child<QAbstractButton>(dialog(), "cancelButton")->click();
    open();
    EXPECT_FALSE(readGrid().undoStack().canUndo());
    EXPECT_EQ(cell(3, DataType), "");
}

TEST_F(GridEditing, ClickingTheNumberColumnSelectsTheWholeRow) {
    open();
    readGrid().setCurrentCell(1, Mnemonic);
    QHeaderView* numbers = readGrid().verticalHeader();
    QItemSelectionModel* selection = readGrid().selectionModel();
    for (const int row : {3, 1}) {
        const int y = numbers->sectionViewportPosition(row - 1) + numbers->sectionSize(row - 1) / 2;
        QTest::mouseClick(numbers->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(numbers->width() / 2, y));
        for (int r = 1; r <= 4; ++r)
            EXPECT_EQ(selection->isRowSelected(r - 1, QModelIndex()), r == row)
                << "clicked " << row << ", row " << r;
        EXPECT_EQ(readGrid().currentRow(), row);
    }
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
    EXPECT_FALSE(readGrid().findNext(true));
    EXPECT_EQ(readGrid().currentRow(), 3);
    dialog().reject();
}

} // namespace
} // namespace lintara::test
