/*
 * Shifts, copies and pastes whole rows of a fixed-size grid by rewriting cell texts, so the row
 * count stays the same. Loops start at column 1 to leave the row numbers alone. Apart from
 * checkPaste, the functions test the row themselves and do nothing when it is no data row.
 */
#include "core/tables/RowOperations.h"

#include "core/common/Text.h"

#include <cstdint>

namespace lintara {

namespace {

bool isDataRow(const RowStore& grid, int r) { return r >= 1 && r <= grid.lastDataRow(); }

void copyDataCells(RowStore& grid, int from, int to) {
    for (int c = 1; c < grid.columnCount(); ++c) grid.cell(to, c) = grid.cell(from, c);
}

void clearDataCells(RowStore& grid, int r) {
    for (int c = 1; c < grid.columnCount(); ++c) grid.cell(r, c).clear();
}

} // namespace

void insertRow(RowStore& grid, int r) {
    if (!isDataRow(grid, r)) return;
    // Goes bottom up so that each row is read before it is overwritten; top down would spread row
    // r over all rows below.
    for (int i = grid.lastDataRow() - 1; i >= r; --i) copyDataCells(grid, i, i + 1);
    clearDataCells(grid, r);
}

void deleteRow(RowStore& grid, int r) {
    if (!isDataRow(grid, r)) return;
    // Top down here, for the same reason.
    for (int i = r; i < grid.lastDataRow(); ++i) copyDataCells(grid, i + 1, i);
    clearDataCells(grid, grid.lastDataRow());
}

void copyRow(const RowStore& grid, int r, std::vector<std::string>& clipboard) {
    clipboard.clear();
    if (!isDataRow(grid, r)) return;
    for (int c = 1; c < grid.columnCount(); ++c) clipboard.push_back(grid.cell(r, c));
}

PasteCheck checkPaste(const RowStore& grid, int r, bool copied,
                      const std::vector<std::string>& clipboard) {
    if (!copied) return PasteCheck::NotCopied;
    // Column 0 is not copied, hence one less than the column count.
    if (clipboard.size() != static_cast<std::size_t>(grid.columnCount() - 1))
        return PasteCheck::WrongCount;
    // Check boxes do not count: an unused row may already hold "Y" or "N" in them.
    for (int c = 1; c < grid.columnCount(); ++c)
        if (grid.column(c).kind != EditorKind::CheckBox && !trimView(grid.cell(r, c)).empty())
            return PasteCheck::RowInUse;
    return PasteCheck::Free;
}

void pasteRow(RowStore& grid, int r, const std::vector<std::string>& clipboard) {
    if (!isDataRow(grid, r)) return;
    // Clipboard entry 0 belongs to column 1; a short clipboard leaves the remaining cells
    // unchanged.
    for (int c = 1; c < grid.columnCount() && static_cast<std::size_t>(c) <= clipboard.size(); ++c)
        grid.setCell(r, c, clipboard[static_cast<std::size_t>(c - 1)]);
}

std::optional<std::pair<int, int>> nextField(const RowStore& grid, int row, int column) {
    const int lastColumn = grid.columnCount() - 1;
    if (!isDataRow(grid, row) || column < 1 || column > lastColumn) return std::nullopt;
    if (column < lastColumn) return std::pair{row, column + 1};
    return std::pair{row < grid.lastDataRow() ? row + 1 : 1, 1};
}

} // namespace lintara
