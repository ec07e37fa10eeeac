#pragma once

#include "core/language/TextCatalogue.h"
#include "core/tables/PointTables.h"
#include "core/tables/RowStore.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the point-list exchange (CSV files, workbooks) needs to know of each table column. This
// is the one place that takes it from the tables, so the exchange follows them when they change.
namespace lintara::pointlist {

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
// The grid title in the catalogue's language.
std::string title(const Column& column, const TextCatalogue& catalogue);
// The title of the row-number column, which the file does not hold.
std::string numberTitle(PointTable table, const TextCatalogue& catalogue);
// A new, empty grid of the table, rows numbered.
RowStore emptyGrid(PointTable table, int capacity);

} // namespace lintara::pointlist
