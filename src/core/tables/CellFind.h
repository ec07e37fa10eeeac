#pragma once

#include "core/tables/RowStore.h"

#include <optional>
#include <string_view>
#include <utility>

namespace lintara {

// The next (or previous) cell after (row, column) whose text holds `text`, ignoring case, over
// the shown columns but the check boxes (lists and numbers included), row by row; the search wraps
// around and may end on the starting cell. Nothing when no cell holds it.
std::optional<std::pair<int, int>> findCell(const RowStore& grid, std::string_view text, int row,
                                            int column, bool forward);

} // namespace lintara
