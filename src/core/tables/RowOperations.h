#pragma once

#include "core/tables/RowStore.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lintara {

// Row operations of the table editors. Every data column moves, hidden ones included;
// column 0 (the numbers) never moves.

// Opens an empty row at r; the last row's content is lost.
void insertRow(RowStore& grid, int r);
// Removes row r; the last row becomes empty.
void deleteRow(RowStore& grid, int r);
// The clipboard gets the data cells of row r, column 1 first, as they are.
void copyRow(const RowStore& grid, int r, std::vector<std::string>& clipboard);

enum class PasteCheck {
    NotCopied,  // no row of this table was copied in this showing: TextId::CopyRowFirst
    WrongCount, // the clipboard does not fit the columns: TextId::CopyValuesError
    RowInUse,   // ask TextId::RowAlreadyUsed before overwriting
    Free,       // paste at once
};
// What pasting into row r would meet. A row is in use when a data cell other than a check box
// holds more than blanks.
PasteCheck checkPaste(const RowStore& grid, int r, bool copied,
                      const std::vector<std::string>& clipboard);
// Writes the clipboard into row r, check boxes included. The caller has run checkPaste.
void pasteRow(RowStore& grid, int r, const std::vector<std::string>& clipboard);

// Where Enter moves when jumping between fields: the next column, or column 1 of the next row,
// from the last row back to row 1. Nothing when the current cell is in the title row or the
// number column.
std::optional<std::pair<int, int>> nextField(const RowStore& grid, int row, int column);

} // namespace lintara
