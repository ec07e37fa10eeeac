#pragma once

#include "core/language/TextCatalogue.h"
#include "core/tables/RowStore.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the point-list exchange (CSV files, workbooks) needs to know of each table column. This
// is the one place that takes it from the tables, so the exchange follows them when they change.
namespace lintara::pointlist {

enum class PointTable { BacnetRead, BacnetWrite, SnmpRead, SnmpWrite };
inline constexpr PointTable kAllTables[] = {PointTable::BacnetRead, PointTable::BacnetWrite,
                                            PointTable::SnmpRead, PointTable::SnmpWrite};

// "bacnet-read", "bacnet-write", "snmp-read", "snmp-write": the command line's names.
std::string_view tableName(PointTable table);
std::optional<PointTable> tableFromName(std::string_view name);
bool isWriteTable(PointTable table);
bool isBacnetTable(PointTable table);

struct Column {
    std::string attribute;            // the file's attribute name
    int storeColumn = 0;              // place in the row store
    std::optional<TextId> titleEntry; // the grid title; none: fixedTitle
    std::string fixedTitle;           // a title that no language changes
    EditorKind kind = EditorKind::Text;
    int maxLength = 0; // 0: no limit
    bool readOnly = false;
    std::vector<std::string> items;      // for the list kinds
    std::optional<std::string> fallback; // what a missing attribute loads as; none: required
};

// The data columns in the file's attribute order.
const std::vector<Column>& columns(PointTable table);
// The column whose empty cell ends the table.
int keyColumn(PointTable table);
// The grid title in the catalogue's language.
std::string title(const Column& column, const TextCatalogue& catalogue);
// The title of the row-number column, which the file does not hold.
std::string numberTitle(PointTable table, const TextCatalogue& catalogue);
// A new, empty grid of the table, rows numbered.
RowStore emptyGrid(PointTable table, int capacity);
// Data rows the grid holds.
int defaultCapacity(PointTable table);

} // namespace lintara::pointlist
