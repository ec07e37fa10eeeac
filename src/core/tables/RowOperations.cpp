#include "tables/RowOperations.h"

#include "common/Text.h"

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

void Insert_Row(RowStore& grid, int r) {
    if (!isDataRow(grid, r)) return;
    for (int i = grid.lastDataRow() - 1; i >= r; --i) copyDataCells(grid, i, i + 1);
    clearDataCells(grid, r);
}

void Delete_Row(RowStore& grid, int r) {
    if (!isDataRow(grid, r)) return;
    for (int i = r; i < grid.lastDataRow(); ++i) copyDataCells(grid, i + 1, i);
    clearDataCells(grid, grid.lastDataRow());
}

void Copy_Row(const RowStore& grid, int r, std::vector<std::string>& clipboard) {
    clipboard.clear();
    if (!isDataRow(grid, r)) return;
    for (int c = 1; c < grid.columnCount(); ++c) clipboard.push_back(grid.cell(r, c));
}

PasteCheck checkPaste(const RowStore& grid, int r, bool copied,
                      const std::vector<std::string>& clipboard) {
    if (!copied) return PasteCheck::NotCopied;
    if (clipboard.size() != static_cast<std::size_t>(grid.columnCount() - 1))
        return PasteCheck::WrongCount;
    // Check boxes do not count: an unused row may already hold "Y" or "N" in them.
    for (int c = 1; c < grid.columnCount(); ++c)
        if (grid.column(c).kind != EditorKind::CheckBox && !trimView(grid.cell(r, c)).empty())
            return PasteCheck::RowInUse;
    return PasteCheck::Free;
}

void Paste_Row(RowStore& grid, int r, const std::vector<std::string>& clipboard) {
    if (!isDataRow(grid, r)) return;
    for (int c = 1; c < grid.columnCount() && static_cast<std::size_t>(c) <= clipboard.size(); ++c)
        grid.setCell(r, c, clipboard[static_cast<std::size_t>(c - 1)]);
}

std::optional<std::pair<int, int>> nextField(const RowStore& grid, int row, int column) {
    const int lastColumn = grid.columnCount() - 1;
    if (!isDataRow(grid, row) || column < 1 || column > lastColumn) return std::nullopt;
    if (column < lastColumn) return std::pair{row, column + 1};
    return std::pair{row < grid.lastDataRow() ? row + 1 : 1, 1};
}

IpAddress Split_IP_Address(std::string_view text) {
    IpAddress ip;
    if (text.empty()) {
        ip.error = true;
        return ip;
    }
    std::string_view rest = text;
    for (std::size_t k = 0; k < ip.octets.size(); ++k) {
        const bool last = k + 1 == ip.octets.size();
        const std::size_t dot = rest.find('.');
        // Without a dot the first three steps read an empty octet and leave the rest for later.
        const std::string_view part =
            last ? rest
                 : (dot == std::string_view::npos ? std::string_view() : rest.substr(0, dot));
        const std::optional<std::int64_t> n = parseInteger(part);
        if (n && *n >= 0 && *n <= 255) {
            ip.octets[k] = static_cast<int>(*n);
        } else {
            ip.octets[k] = 0;
            ip.error = true;
        }
        if (dot != std::string_view::npos) rest.remove_prefix(dot + 1);
    }
    return ip;
}

} // namespace lintara
