/*
 * Checks the operations on whole rows of a grid (insert, delete, copy, paste) and the jump to the
 * next field, using small grids built in memory. smallGrid() gives an empty grid, fullGrid() fills
 * it through pasteRow() with texts from contentOf(), and dataOf() reads a row back for comparison.
 * Since pasteRow() prepares the data for most of the other tests, a fault in it makes those fail
 * as well.
 */
#include "core/tables/RowOperations.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lintara {
namespace {

using Row = std::vector<std::string>; // the data cells of one row, column 1 first

// Five data rows: a text column, a hidden text column and a check box.
RowStore smallGrid() {
    ColumnSpec hidden;
    hidden.hidden = true;
    ColumnSpec checkBox;
    checkBox.kind = EditorKind::CheckBox;
    // Row 0 and column 0 hold no data, so 6 rows by 4 columns leave five data rows of three cells
    // each.
    RowStore grid(6, {ColumnSpec(), ColumnSpec(), hidden, checkBox});
    grid.clearData();
    return grid;
}

// Row i holds texts that name it, so every moved cell shows where it came from.
Row contentOf(int i) {
    // Row 2 gives "text2", "hidden2" and "N". The check box alternates, so a shift by one row that
    // leaves this column behind is noticed.
    return {"text" + std::to_string(i), "hidden" + std::to_string(i), i % 2 ? "Y" : "N"};
}

RowStore fullGrid() {
    RowStore grid = smallGrid();
    for (int r = 1; r <= grid.lastDataRow(); ++r) pasteRow(grid, r, contentOf(r));
    return grid;
}

Row dataOf(const RowStore& grid, int r) {
    Row row;
    for (int c = 1; c < grid.columnCount(); ++c) row.push_back(grid.cell(r, c));
    return row;
}

TEST(RowOperationsTest, InsertAndDeleteMoveWholeRowsButNotTheNumbers) {
    enum class Op { Insert, Delete };
    struct Case {
        const char* name;
        Op op;
        int row;
        std::vector<int> expected; // which original row each row holds afterwards; 0: empty
    };
    const std::vector<Case> cases = {
        {"insert in the middle loses the last row", Op::Insert, 3, {1, 2, 0, 3, 4}},
        {"insert at the first row", Op::Insert, 1, {0, 1, 2, 3, 4}},
        {"insert at the last row only clears it", Op::Insert, 5, {1, 2, 3, 4, 0}},
        {"delete in the middle", Op::Delete, 2, {1, 3, 4, 5, 0}},
        {"delete at the first row", Op::Delete, 1, {2, 3, 4, 5, 0}},
        {"delete of the last row only clears it", Op::Delete, 5, {1, 2, 3, 4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RowStore grid = fullGrid();
        if (c.op == Op::Insert)
            insertRow(grid, c.row);
        else
            deleteRow(grid, c.row);
        for (int r = 1; r <= grid.lastDataRow(); ++r) {
            const int from = c.expected[static_cast<std::size_t>(r - 1)];
            // For the insert at row 3, expected is 1, 2, 0, 3, 4: row 4 must hold contentOf(3) and
            // row 3 must equal Row(3), three empty strings. The check box of an emptied row is
            // therefore empty too, not "N".
            EXPECT_EQ(dataOf(grid, r), from ? contentOf(from) : Row(3)) << "row " << r;
            EXPECT_EQ(grid.cell(r, 0), std::to_string(r)) << "row " << r;
        }
    }
}

TEST(RowOperationsTest, CopyTakesTheRawTextsOfEveryDataColumn) {
    RowStore grid = smallGrid();
    pasteRow(grid, 2, {" padded ", "", "Y"});
    // Four stale entries, one more than a row has data cells, so the test fails if copyRow()
    // appends or overwrites only the first three.
    std::vector<std::string> clipboard = {"left", "over", "from", "before"};
    copyRow(grid, 2, clipboard);
    EXPECT_EQ(clipboard, (Row{" padded ", "", "Y"}));
}

TEST(RowOperationsTest, PasteChecksCopyThenCountThenUse) {
    struct Case {
        const char* name;
        bool copied;
        Row clipboard;
        Row target; // data cells of the row pasted into
        PasteCheck expected;
    };
    const Row fits = {"a", "b", "Y"};
    const Row empty(3);
    // Where two reasons apply at once, the earlier check wins: one entry pasted onto a row holding
    // "x" gives WrongCount, not RowInUse. A set check box or a text of blanks does not make a row
    // count as used, but text in the hidden column does.
    const std::vector<Case> cases = {
        {"nothing copied in this showing", false, fits, empty, PasteCheck::NotCopied},
        {"nothing copied, row in use", false, fits, {"x", "", ""}, PasteCheck::NotCopied},
        {"clipboard too short", true, {"a", "b"}, empty, PasteCheck::WrongCount},
        {"clipboard too long", true, {"a", "b", "Y", "d"}, empty, PasteCheck::WrongCount},
        {"clipboard empty", true, {}, empty, PasteCheck::WrongCount},
        {"wrong count beats use", true, {"a"}, {"x", "", ""}, PasteCheck::WrongCount},
        {"empty row", true, fits, empty, PasteCheck::Free},
        {"only the check box set", true, fits, {"", "", "Y"}, PasteCheck::Free},
        {"only blanks in a text cell", true, fits, {" \t ", "", "N"}, PasteCheck::Free},
        {"one text", true, fits, {"x", "", ""}, PasteCheck::RowInUse},
        {"text in the hidden column", true, fits, {"", "h", ""}, PasteCheck::RowInUse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RowStore grid = smallGrid();
        pasteRow(grid, 3, c.target);
        EXPECT_EQ(checkPaste(grid, 3, c.copied, c.clipboard), c.expected);
    }
}

TEST(RowOperationsTest, PasteWritesEveryDataColumnIncludingCheckBoxes) {
    RowStore grid = fullGrid();
    // Row 3 is in use here and is still overwritten: pasteRow() does not refuse as checkPaste()
    // would, so that check has to come first.
    pasteRow(grid, 3, {"new", "", "N"});
    EXPECT_EQ(dataOf(grid, 3), (Row{"new", "", "N"}));
    EXPECT_EQ(grid.cell(3, 0), "3");
    EXPECT_EQ(dataOf(grid, 2), contentOf(2));
    EXPECT_EQ(dataOf(grid, 4), contentOf(4));
}

TEST(RowOperationsTest, EnterJumpsToTheNextFieldAndWrapsAround) {
    const RowStore grid(4, {{}, {}, {}, {}}); // three data rows, three data columns
    struct Case {
        int row, column;
        std::optional<std::pair<int, int>> expected;
    };
    // From column 3 the jump goes to column 1 of the next row, and from the last cell (3, 3) back
    // to (1, 1). A row or column of 0 or below is no data cell and gives no target.
    const std::vector<Case> cases = {
        {1, 1, std::pair{1, 2}}, {2, 2, std::pair{2, 3}}, {1, 3, std::pair{2, 1}},
        {3, 3, std::pair{1, 1}}, {3, 1, std::pair{3, 2}}, {0, 1, std::nullopt},
        {2, 0, std::nullopt},    {0, 0, std::nullopt},    {-1, 2, std::nullopt},
        {2, -1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row) + " column " + std::to_string(c.column));
        EXPECT_EQ(nextField(grid, c.row, c.column), c.expected);
    }
}

} // namespace
} // namespace lintara
