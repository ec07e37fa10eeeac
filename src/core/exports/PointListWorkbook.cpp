#include "core/exports/PointListWorkbook.h"

#include "core/common/AtomicFile.h"
#include "core/common/Text.h"
#include "core/tables/CellInput.h"
#include "core/tables/TableFile.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <system_error>

namespace lintara::pointlist {

namespace {

constexpr double kMinWidth = 6;
constexpr double kMaxWidth = 60;

const char* sheetName(PointTable table) {
    switch (table) {
    case PointTable::BacnetRead:
        return "BACnet Read";
    case PointTable::BacnetWrite:
        return "BACnet Write";
    case PointTable::SnmpRead:
        return "SNMP Read";
    case PointTable::SnmpWrite:
        break;
    }
    return "SNMP Write";
}

// Width in characters of the widest line of a cell.
double textWidth(std::string_view text) {
    std::size_t widest = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        widest = std::max(widest, utf8Length(text.substr(start, end - start)));
        start = end + 1;
    }
    return static_cast<double>(widest);
}

lxw_error writeSheet(lxw_workbook* workbook, lxw_format* bold, const RowStore& grid,
                     PointTable table, const TextCatalogue& catalogue) {
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, sheetName(table));
    if (!sheet) return LXW_ERROR_MEMORY_MALLOC_FAILED;
    const std::vector<Column>& cols = columns(table);
    const int rows = tablefile::usedRows(grid, keyColumn(table));
    for (std::size_t k = 0; k < cols.size(); ++k) {
        const auto col = static_cast<lxw_col_t>(k);
        const std::string heading = title(cols[k], catalogue);
        double width = textWidth(heading) + 3; // room for the filter button
        if (const lxw_error e = worksheet_write_string(sheet, 0, col, heading.c_str(), bold))
            return e;
        for (int r = 1; r <= rows; ++r) {
            const std::string& text = grid.cell(r, cols[k].storeColumn);
            width = std::max(width, textWidth(text) + 1);
            if (text.empty()) continue;
            if (const lxw_error e = worksheet_write_string(sheet, static_cast<lxw_row_t>(r), col,
                                                           text.c_str(), nullptr))
                return e;
        }
        worksheet_set_column(sheet, col, col, std::clamp(width, kMinWidth, kMaxWidth), nullptr);
    }
    worksheet_freeze_panes(sheet, 1, 0);
    return worksheet_autofilter(sheet, 0, 0, static_cast<lxw_row_t>(rows),
                                static_cast<lxw_col_t>(cols.size() - 1));
}

} // namespace

Outcome writePointListWorkbook(const std::filesystem::path& file, const ConfigurationTables& tables,
                               const TextCatalogue& catalogue) {
    // Written beside the target, then renamed over it, so a failure keeps the old file.
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    const std::string temporaryName = utf8FromPath(temporary);
    lxw_workbook* workbook = workbook_new(temporaryName.c_str());
    const auto failure = [&](const std::string& reason) {
        // Only a file the workbook wrote goes; a folder in the way of the name stays.
        std::error_code ignored;
        if (std::filesystem::is_regular_file(std::filesystem::symlink_status(temporary, ignored)))
            std::filesystem::remove(temporary, ignored);
        return Outcome::failure("The file \"" + utf8FromPath(file) +
                                "\" could not be written: " + reason);
    };
    if (!workbook) return failure("out of memory");
    lxw_format* bold = workbook_add_format(workbook);
    format_set_bold(bold);
    lxw_error error = LXW_NO_ERROR;
    for (const PointTable table : kPointTables) {
        error = writeSheet(workbook, bold, tables.grid(table), table, catalogue);
        if (error) break;
    }
    // The file itself is only made on closing: its error counts as much as any other.
    const lxw_error closeError = workbook_close(workbook);
    if (error == LXW_NO_ERROR) error = closeError;
    if (error != LXW_NO_ERROR) return failure(lxw_strerror(error));
    return replaceWithFinishedFile(temporary, file);
}

} // namespace lintara::pointlist
