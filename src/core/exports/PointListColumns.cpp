/*
 * Derives the exchange's column lists from the table descriptors and makes empty grids to match.
 * The lists are built once and kept for the whole run; titles are looked up in the catalogue at
 * each call, so they follow the language.
 */
#include "core/exports/PointListColumns.h"

#include "core/tables/BacnetTable.h"
#include "core/tables/SnmpTable.h"

#include <array>

namespace lintara::pointlist {

namespace {

std::vector<Column> buildColumns(PointTable table) {
    std::vector<Column> result;
    for (const ColumnDescriptor& d : facts(table).columns) {
        if (d.attribute == nullptr) continue; // the row number
        Column c;
        c.attribute = d.attribute;
        c.storeColumn = d.column;
        c.titleEntry = d.titleEntry;
        // Without a catalogue entry the attribute name itself serves as the title in every
        // language.
        if (!c.titleEntry) c.fixedTitle = d.attribute;
        c.kind = d.kind;
        c.maxLength = d.maxLength;
        c.readOnly = d.readOnly;
        if (d.items) c.items = d.items();
        if (d.fallback) c.fallback = d.fallback;
        result.push_back(std::move(c));
    }
    return result;
}

} // namespace

const std::vector<Column>& columns(PointTable table) {
    // The enum value is the index below, so the order here must follow PointTable.
    static const std::array<std::vector<Column>, 4> all = {
        buildColumns(PointTable::BacnetRead), buildColumns(PointTable::BacnetWrite),
        buildColumns(PointTable::SnmpRead), buildColumns(PointTable::SnmpWrite)};
    return all[static_cast<std::size_t>(table)];
}

std::string title(const Column& column, const TextCatalogue& catalogue) {
    return column.titleEntry ? catalogue[*column.titleEntry] : column.fixedTitle;
}

std::string numberTitle(PointTable table, const TextCatalogue& catalogue) {
    // value() throws if a table's first column has no title entry.
    return catalogue[facts(table).columns.front().titleEntry.value()];
}

RowStore emptyGrid(PointTable table, int capacity) {
    if (isBacnetTable(table)) return makeBacnetGrid(isWriteTable(table), capacity);
    RowStore grid = makeSnmpGrid(isWriteTable(table));
    // Row 0 holds no data, so a capacity of 100 needs 101 rows. Enable is set to "Y" after
    // clearData, which would otherwise wipe it.
    if (capacity != rowCapacity(table)) {
        grid.setRowCount(capacity + 1);
        grid.clearData();
        for (int r = 1; r <= capacity; ++r) grid.setCell(r, snmp::R_Enable, "Y");
    }
    return grid;
}

} // namespace lintara::pointlist
