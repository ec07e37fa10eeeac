// Pasting tab-separated text into a grid: what lands, what is refused and why.
#include "core/tables/BacnetTable.h"
#include "core/tables/CellPaste.h"
#include "core/tables/SnmpTable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lintara::test {
namespace {

using ::testing::ElementsAre;

TEST(ClipboardText, SplitsLinesTabsAndQuotedCells) {
    // The line break at the end adds no empty row, while the tab after c does add an empty cell.
    EXPECT_THAT(splitClipboardText("a\tb\r\nc\t\r\n"),
                ElementsAre(ElementsAre("a", "b"), ElementsAre("c", "")));
    // Inside quotes a line break belongs to the cell, and a doubled quote stands for a single one.
    EXPECT_THAT(splitClipboardText("\"two\nlines\"\t\"say \"\"hi\"\"\"\nlast"),
                ElementsAre(ElementsAre("two\nlines", "say \"hi\""), ElementsAre("last")));
    EXPECT_THAT(splitClipboardText("one"), ElementsAre(ElementsAre("one")));
}

// One paste into a fresh BACnet grid of 2000 rows, with what must be found in the row where it
// starts.
struct PasteCase {
    const char* name;
    bool writeGrid;
    int row, column;
    std::string text;
    // An empty text here means that the cell must have stayed empty, even if its own value was
    // fine: in "Pump, 62, 2000" the 62 does not land because its neighbours are refused.
    std::vector<std::pair<int, std::string>> expectedCells; // (column, text) of `row`
    // The order counts, as the lists are compared whole. A bad value or a cell past the last
    // column holds back the whole row, but a read-only cell is merely skipped: 3 and x land on
    // either side of it. Cells past the last column are numbered onwards from ColumnCount.
    std::vector<std::pair<int, TextId>> refused;            // (column, reason)
    // Lines that would fall below the last row: three lines pasted at row 2000 of 2000 leave two
    // over.
    int rowsRefused;
};

// The BACnet write grid: Length (5) is read-only, Swap (6) hidden.
const PasteCase kCases[] = {
    {"list item in another case",
     false,
     1,
     bacnet::DataType,
     "analog INPUT\t62\t0",
     {{bacnet::DataType, "Analog Input"}, {bacnet::EngUnit, "62"}, {bacnet::Position, "0"}},
     {},
     0},
    {"a bad item leaves its whole row unchanged",
     false,
     1,
     bacnet::DataType,
     "Pump\t62\t2000",
     {{bacnet::DataType, ""}, {bacnet::EngUnit, ""}, {bacnet::Position, ""}},
     {{bacnet::DataType, TextId::CellNotAnItem}, {bacnet::Position, TextId::CellOutOfRange}},
     0},
    {"a number column takes what the check reads as its numbers",
     false,
     1,
     bacnet::Position,
     " 0010 \t7",
     {{bacnet::Position, "10"}, {bacnet::StartBit, "7"}},
     {},
     0},
    {"a number beyond the range leaves the row",
     false,
     1,
     bacnet::EngUnit,
     "62\t99999\t0",
     {{bacnet::EngUnit, ""}, {bacnet::Position, ""}, {bacnet::StartBit, ""}},
     {{bacnet::Position, TextId::CellOutOfRange}},
     0},
    {"the hidden column is passed over",
     false,
     1,
     bacnet::Length,
     "4\tname",
     {{bacnet::Length, "4"}, {bacnet::Swap, ""}, {bacnet::Mnemonic, "name"}},
     {},
     0},
    {"a read-only cell is refused",
     true,
     1,
     bacnet::StartBit,
     "3\t4\tx",
     {{bacnet::StartBit, "3"}, {bacnet::Length, ""}, {bacnet::Mnemonic, "x"}},
     {{bacnet::Length, TextId::CellReadOnly}},
     0},
    {"a paste that spills over the last column leaves the row",
     false,
     1,
     bacnet::Mnemonic,
     "a\tb\tc",
     {{bacnet::Mnemonic, ""}},
     {{bacnet::ColumnCount, TextId::CellBeyondLastColumn},
      {bacnet::ColumnCount + 1, TextId::CellBeyondLastColumn}},
     0},
    {"more rows than fit",
     false,
     2000,
     bacnet::Mnemonic,
     "last\nx\ny\n",
     {{bacnet::Mnemonic, "last"}},
     {},
     2},
};

TEST(CellPaste, Cases) {
    for (const PasteCase& k : kCases) {
        SCOPED_TRACE(k.name);
        RowStore grid = makeBacnetGrid(k.writeGrid, 2000);
        const PasteResult result = pasteCells(grid, k.row, k.column, splitClipboardText(k.text));
        for (const auto& [column, text] : k.expectedCells)
            EXPECT_EQ(grid.cell(k.row, column), text);
        std::vector<std::pair<int, TextId>> refused;
        for (const PastedCellRefusal& r : result.refused) refused.push_back({r.column, r.entry});
        EXPECT_EQ(refused, k.refused);
        EXPECT_EQ(result.rowsRefused, k.rowsRefused);
        // Undoing the changes in reverse gives back the grid as it was.
        for (auto it = result.changes.rbegin(); it != result.changes.rend(); ++it)
            grid.setCell(it->row, it->column, it->before);
        // The grid was fresh before the paste, so a second fresh one serves as the state to return
        // to. Comparing one row is enough, since no case in the table lands text in another.
        const RowStore fresh = makeBacnetGrid(k.writeGrid, 2000);
        for (int c = 1; c < grid.columnCount(); ++c)
            EXPECT_EQ(grid.cell(k.row, c), fresh.cell(k.row, c));
    }
}

TEST(CellPaste, CheckBoxWordsFillDownwards) {
    RowStore grid = makeSnmpGrid(false);
    // The three lines go to rows 3, 4 and 5, two check boxes each.
    const PasteResult result = pasteCells(grid, 3, snmp::R_OnChange,
                                          splitClipboardText("yes\ttrue\n0\tfalse\nmaybe\t1\n"));
    EXPECT_EQ(grid.cell(3, snmp::R_OnChange), "Y");
    EXPECT_EQ(grid.cell(3, snmp::R_OnCommand), "Y");
    EXPECT_EQ(grid.cell(4, snmp::R_OnChange), "N");
    EXPECT_EQ(grid.cell(4, snmp::R_OnCommand), "N");
    // Empty and not N: a refused word does not clear the box, it leaves the cell untouched.
    EXPECT_EQ(grid.cell(5, snmp::R_OnChange), "");
    EXPECT_EQ(grid.cell(5, snmp::R_OnCommand), "") << "the row is pasted whole or not at all";
    // Only "maybe" is reported. The 1 beside it is a valid word and gets no refusal of its own,
    // although it does not land either.
    ASSERT_EQ(result.refused.size(), 1u);
    EXPECT_EQ(result.refused[0].row, 5);
    EXPECT_EQ(result.refused[0].entry, TextId::CellNotACheckBoxWord);
    // Tells the caller that the refusal held back the whole row and not just this cell.
    EXPECT_TRUE(result.refused[0].rowLeft);
}

} // namespace
} // namespace lintara::test
