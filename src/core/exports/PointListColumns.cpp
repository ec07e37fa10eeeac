#include "core/exports/PointListColumns.h"

#include "core/tables/BacnetTable.h"
#include "core/tables/SnmpTable.h"

#include <array>

namespace lintara::pointlist {

namespace {

struct TableInfo {
    PointTable table;
    std::string_view name;
};
constexpr std::array<TableInfo, 4> kNames = {{{PointTable::BacnetRead, "bacnet-read"},
                                              {PointTable::BacnetWrite, "bacnet-write"},
                                              {PointTable::SnmpRead, "snmp-read"},
                                              {PointTable::SnmpWrite, "snmp-write"}}};

ColumnDescriptors descriptors(PointTable table) {
    if (isBacnetTable(table)) return bacnet::columns(isWriteTable(table));
    return snmp::columns(isWriteTable(table));
}

std::vector<Column> buildColumns(PointTable table) {
    std::vector<Column> result;
    for (const ColumnDescriptor& d : descriptors(table)) {
        if (d.attribute == nullptr) continue; // the row number
        Column c;
        c.attribute = d.attribute;
        c.storeColumn = d.column;
        c.titleEntry = d.titleEntry;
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

std::string_view tableName(PointTable table) {
    for (const TableInfo& info : kNames)
        if (info.table == table) return info.name;
    return {};
}

std::optional<PointTable> tableFromName(std::string_view name) {
    for (const TableInfo& info : kNames)
        if (info.name == name) return info.table;
    return std::nullopt;
}

bool isWriteTable(PointTable table) {
    return table == PointTable::BacnetWrite || table == PointTable::SnmpWrite;
}

bool isBacnetTable(PointTable table) {
    return table == PointTable::BacnetRead || table == PointTable::BacnetWrite;
}

const std::vector<Column>& columns(PointTable table) {
    static const std::array<std::vector<Column>, 4> all = {
        buildColumns(PointTable::BacnetRead), buildColumns(PointTable::BacnetWrite),
        buildColumns(PointTable::SnmpRead), buildColumns(PointTable::SnmpWrite)};
    return all[static_cast<std::size_t>(table)];
}

int keyColumn(PointTable table) {
    if (isBacnetTable(table)) return bacnet::DataType;
    return isWriteTable(table) ? static_cast<int>(snmp::W_CommunityName)
                               : static_cast<int>(snmp::R_CommunityName);
}

std::string title(const Column& column, const TextCatalogue& catalogue) {
    return column.titleEntry ? catalogue[*column.titleEntry] : column.fixedTitle;
}

std::string numberTitle(PointTable table, const TextCatalogue& catalogue) {
    return catalogue[descriptors(table).front().titleEntry.value()];
}

RowStore emptyGrid(PointTable table, int capacity) {
    if (isBacnetTable(table)) return makeBacnetGrid(isWriteTable(table), capacity);
    RowStore grid = makeSnmpGrid(isWriteTable(table));
    if (capacity != snmp::kRows) {
        grid.setRowCount(capacity + 1);
        grid.clearData();
        for (int r = 1; r <= capacity; ++r) grid.setCell(r, snmp::R_Enable, "Y");
    }
    return grid;
}

int defaultCapacity(PointTable table) {
    return isBacnetTable(table) ? bacnet::capacity(false) : snmp::kRows;
}

} // namespace lintara::pointlist
