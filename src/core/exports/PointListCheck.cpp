#include "core/exports/PointListCheck.h"

#include "core/common/Text.h"
#include "core/language/TextId.h"
#include "core/tables/BacnetTable.h"
#include "core/tables/SnmpTable.h"
#include "core/tables/TableFile.h"

#include <algorithm>
#include <map>
#include <optional>

namespace lintara::pointlist {

namespace {

// Copies one row into row 1 of a two-row grid of the same columns.
void copyRow(const RowStore& from, int row, RowStore& to) {
    for (int c = 1; c < from.columnCount(); ++c) to.setCell(1, c, from.cell(row, c));
}

// The fault as found in a one-row copy, told at the row of the grid it came from.
std::string rowMessage(const TextCatalogue& catalogue, int row, TableFault fault) {
    fault.row = row;
    return fault.message(catalogue);
}

// A fault the check of the whole tables finds where the rows on their own pass; the check
// does not tell which grid it lies in.
RowFault wholeTablesFault(PointTable file, const TableFault& fault,
                          const TextCatalogue& catalogue) {
    return {file, 0, fault.message(catalogue)};
}

} // namespace

std::vector<RowFault> bacnetFaults(const RowStore& read, const RowStore& write, int capacity,
                                   const TextCatalogue& catalogue) {
    std::vector<RowFault> faults;
    RowStore oneRow = emptyGrid(PointTable::BacnetRead, 1);
    const RowStore noRows = emptyGrid(PointTable::BacnetRead, 1);
    int count = 0;
    for (const PointTable table : {PointTable::BacnetRead, PointTable::BacnetWrite}) {
        const RowStore& grid = table == PointTable::BacnetRead ? read : write;
        const int rows = tablefile::usedRows(grid, bacnet::DataType);
        count += rows;
        for (int r = 1; r <= rows; ++r) {
            copyRow(grid, r, oneRow);
            const bool readGrid = table == PointTable::BacnetRead;
            const std::optional<TableFault> fault =
                checkBacnetTables(readGrid ? oneRow : noRows, readGrid ? noRows : oneRow, 1);
            if (fault) faults.push_back({table, r, rowMessage(catalogue, r, *fault)});
        }
    }
    if (count > capacity)
        faults.push_back({PointTable::BacnetRead, 0,
                          catalogue[TextId::TooManyRequests] + std::to_string(capacity)});
    // What only the whole tables show is still the check's to say.
    if (faults.empty())
        if (const std::optional<TableFault> fault = checkBacnetTables(read, write, capacity))
            faults.push_back(wholeTablesFault(PointTable::BacnetRead, *fault, catalogue));
    return faults;
}

std::vector<RowFault> snmpFaults(const RowStore& read, const RowStore& write,
                                 const TextCatalogue& catalogue) {
    std::vector<RowFault> faults;
    RowStore oneRead = emptyGrid(PointTable::SnmpRead, 1);
    RowStore oneWrite = emptyGrid(PointTable::SnmpWrite, 1);
    const RowStore noRead = emptyGrid(PointTable::SnmpRead, 1);
    const RowStore noWrite = emptyGrid(PointTable::SnmpWrite, 1);
    // Descriptions of enabled rows whose own check passed, as the check gathers them.
    struct Owner {
        PointTable table;
        int row;
    };
    std::multimap<std::string, Owner> descriptions;
    std::vector<Owner> order;
    for (const PointTable table : {PointTable::SnmpRead, PointTable::SnmpWrite}) {
        const bool readGrid = table == PointTable::SnmpRead;
        const RowStore& grid = readGrid ? read : write;
        RowStore& one = readGrid ? oneRead : oneWrite;
        const int description = readGrid ? static_cast<int>(snmp::R_Description)
                                         : static_cast<int>(snmp::W_Description);
        const int rows = tablefile::usedRows(grid, keyColumn(table));
        for (int r = 1; r <= rows; ++r) {
            copyRow(grid, r, one);
            const std::optional<TableFault> fault =
                checkSnmpTables(readGrid ? one : noRead, readGrid ? noWrite : one);
            if (fault) {
                faults.push_back({table, r, rowMessage(catalogue, r, *fault)});
            } else if (toUpperAscii(grid.cell(r, snmp::R_Enable)) == "Y") {
                descriptions.insert({grid.cell(r, description), {table, r}});
                order.push_back({table, r});
            }
        }
    }
    for (const Owner& owner : order) {
        const RowStore& grid = owner.table == PointTable::SnmpRead ? read : write;
        const std::string& text = grid.cell(owner.row, owner.table == PointTable::SnmpRead
                                                           ? static_cast<int>(snmp::R_Description)
                                                           : static_cast<int>(snmp::W_Description));
        if (descriptions.count(text) < 2) continue;
        faults.push_back({owner.table, owner.row,
                          catalogue[kSnmpRowFaultPrefixEntry] + std::to_string(owner.row) +
                              catalogue[TextId::DescriptionUsedTwice] + text});
    }
    std::stable_sort(faults.begin(), faults.end(), [](const RowFault& a, const RowFault& b) {
        return a.table != b.table ? a.table < b.table : a.row < b.row;
    });
    if (faults.empty())
        if (const std::optional<TableFault> fault = checkSnmpTables(read, write))
            faults.push_back(wholeTablesFault(PointTable::SnmpRead, *fault, catalogue));
    return faults;
}

} // namespace lintara::pointlist
