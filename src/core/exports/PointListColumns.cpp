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

// Title entries by store column; 0 where the title is fixed or the column is the number column.
std::vector<int> titleEntries(PointTable table) {
    switch (table) {
    case PointTable::BacnetRead: return {450, 451, 452, 453, 454, 455, 0, 456};
    case PointTable::BacnetWrite: return {457, 458, 459, 460, 461, 462, 0, 463};
    case PointTable::SnmpRead:
        return {2016, 2017, 2018, 2019, 2020, 2021, 2022, 2023,
                2024, 2025, 2026, 2027, 2028, 2081, 2029};
    case PointTable::SnmpWrite:
        return {2030, 2031, 2032, 2033, 2034, 2035, 2036, 2037, 2082, 2038};
    }
    return {};
}

tablefile::Attributes attributes(PointTable table) {
    switch (table) {
    case PointTable::BacnetRead:
    case PointTable::BacnetWrite: return bacnetAttributeColumns();
    case PointTable::SnmpRead: return snmpAttributeColumns(false);
    case PointTable::SnmpWrite: return snmpAttributeColumns(true);
    }
    return {};
}

std::vector<Column> buildColumns(PointTable table) {
    const RowStore grid = emptyGrid(table, 1);
    const std::vector<int> entries = titleEntries(table);
    std::vector<Column> result;
    for (const tablefile::AttributeColumn& a : attributes(table)) {
        const ColumnSpec& spec = grid.column(a.column);
        Column c;
        c.attribute = a.name;
        c.storeColumn = a.column;
        c.titleEntry = entries[static_cast<std::size_t>(a.column)];
        if (c.titleEntry == 0) c.fixedTitle = a.name; // the hidden "Swap"
        c.kind = spec.kind;
        c.maxLength = spec.maxLength;
        c.readOnly = spec.readOnly;
        c.items = spec.items;
        if (a.fallback) c.fallback = a.fallback;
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
    return column.titleEntry ? catalogue[column.titleEntry] : column.fixedTitle;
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
