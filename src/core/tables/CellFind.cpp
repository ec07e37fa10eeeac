#include "core/tables/CellFind.h"

#include "core/common/Text.h"

#include <vector>

namespace lintara {

std::optional<std::pair<int, int>> findCell(const RowStore& grid, std::string_view text, int row,
                                            int column, bool forward) {
    if (text.empty() || grid.lastDataRow() < 1) return std::nullopt;
    std::vector<int> columns;
    for (int c = 1; c < grid.columnCount(); ++c) {
        const ColumnSpec& spec = grid.column(c);
        // A check box shows no text to find.
        if (!spec.hidden && spec.kind != EditorKind::CheckBox) columns.push_back(c);
    }
    if (columns.empty()) return std::nullopt;
    const std::string wanted = foldCase(text);
    // Cells in reading order; the start is the first searched column at or after `column`.
    const int perRow = static_cast<int>(columns.size());
    const int total = grid.lastDataRow() * perRow;
    int place = 0;
    while (place < perRow && columns[static_cast<std::size_t>(place)] < column) ++place;
    // A start between searched columns: forward the next one counts, backward the previous one.
    const bool onTextColumn = place < perRow && columns[static_cast<std::size_t>(place)] == column;
    int start = (row - 1) * perRow + place;
    if (forward && !onTextColumn) start -= 1;
    for (int step = 1; step <= total; ++step) {
        int at = forward ? start + step : start - step;
        at = ((at % total) + total) % total;
        const int r = at / perRow + 1;
        const int c = columns[static_cast<std::size_t>(at % perRow)];
        if (foldCase(grid.cell(r, c)).find(wanted) != std::string::npos) return std::pair{r, c};
    }
    return std::nullopt;
}

} // namespace lintara
