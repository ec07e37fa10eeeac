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

// Titles by store column; none where the title is fixed.
std::vector<std::optional<TextId>> titleEntries(PointTable table) {
    using enum TextId;
    switch (table) {
    case PointTable::BacnetRead:
        return {BacnetReadN,        BacnetReadDataType, BacnetReadEngUnit,
                BacnetReadPosition, BacnetReadStartBit, BacnetReadLength,
                std::nullopt,       BacnetReadMnemonic};
    case PointTable::BacnetWrite:
        return {BacnetWriteN,        BacnetWriteDataType, BacnetWriteEngUnit,
                BacnetWritePosition, BacnetWriteStartBit, BacnetWriteLength,
                std::nullopt,        BacnetWriteMnemonic};
    case PointTable::SnmpRead:
        return {SnmpReadN,         SnmpReadEnable,      SnmpReadCommunity,  SnmpReadType,
                SnmpReadOnChange,  SnmpReadOnCmd,       SnmpReadOnTimer,    SnmpReadTime,
                SnmpReadPosition,  SnmpReadStartBit,    SnmpReadNumBits,    SnmpReadDescription,
                SnmpReadIpAddress, SnmpReadConversion,  SnmpReadMnemonic};
    case PointTable::SnmpWrite:
        return {SnmpWriteN,        SnmpWriteEnable,      SnmpWriteCommunity,
                SnmpWriteType,     SnmpWritePosition,    SnmpWriteStartBit,
                SnmpWriteNumBits,  SnmpWriteDescription, SnmpWriteConversion,
                SnmpWriteMnemonic};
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
    const std::vector<std::optional<TextId>> entries = titleEntries(table);
    std::vector<Column> result;
    for (const tablefile::AttributeColumn& a : attributes(table)) {
        const ColumnSpec& spec = grid.column(a.column);
        Column c;
        c.attribute = a.name;
        c.storeColumn = a.column;
        c.titleEntry = entries[static_cast<std::size_t>(a.column)];
        if (!c.titleEntry) c.fixedTitle = a.name; // the hidden "Swap"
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
    return column.titleEntry ? catalogue[*column.titleEntry] : column.fixedTitle;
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
