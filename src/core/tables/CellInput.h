#pragma once

#include "core/language/TextId.h"
#include "core/tables/RowStore.h"

#include <optional>
#include <string>
#include <string_view>

namespace lintara {

// A text typed, pasted or imported into a cell, checked against the column's editor: a list
// takes only its items (ignoring case, stored in the item's spelling; a number list any
// cell::integer within its range, refused with the range named), an editable list its
// items or free text, a check box Y/N (also 1/0, yes/no, true/false), text at most its maximum
// length. No cell takes a control character other than tab and line breaks.
struct CellInput {
    bool accepted = false;
    std::string text;      // what the cell stores when accepted
    TextId refusalEntry{}; // the reason when refused
    std::string refusalSuffix;
};
CellInput fitCellText(const ColumnSpec& column, std::string_view text);

// The largest number of a list column whose items are "0", "1" ... in order (Position, Start
// Bit); nothing for other columns.
std::optional<int> numberListLast(const ColumnSpec& column);

// Characters of UTF-8 text (code points).
std::size_t utf8Length(std::string_view text);

} // namespace lintara
