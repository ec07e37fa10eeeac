#pragma once

#include "core/language/TextId.h"
#include "core/tables/RowStore.h"

#include <string>
#include <string_view>
#include <vector>

namespace lintara {

// Tab-separated text as spreadsheets put it on the clipboard: lines end in CR LF or LF (the
// last one may lack it), cells holding a tab, a quote or a line break stand in quotes.
std::vector<std::vector<std::string>> splitClipboardText(std::string_view text);

// The visible, editable or not, data columns from `column` rightwards.
struct PastedCellRefusal {
    int row = 0;
    int column = 0;
    TextId entry{};       // the reason
    std::string suffix;   // digits some reasons end with
    bool rowLeft = false; // the cell kept its whole row from landing
};
struct CellChange {
    int row = 0;
    int column = 0;
    std::string before, after;
};
struct PasteResult {
    std::vector<CellChange> changes;        // what was written, to undo it
    std::vector<PastedCellRefusal> refused; // cells left unchanged, with the reason
    int rowsRefused = 0;                    // rows beyond the grid's last row, refused whole
};
// Fills cells from (row, column) rightwards over the shown columns and downwards, a row whole or
// not at all, so that no row ends up holding parts of two points. A cell that does not fit its
// column (see fitCellText) or lies beyond the last column leaves its row unchanged; a read-only
// cell alone is left unchanged. Both are listed.
PasteResult pasteCells(RowStore& grid, int row, int column,
                       const std::vector<std::vector<std::string>>& cells);

} // namespace lintara
