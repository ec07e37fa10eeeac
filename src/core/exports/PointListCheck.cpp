#include "core/exports/PointListCheck.h"

#include "core/common/Text.h"
#include "core/language/TextId.h"
#include "core/tables/BacnetTable.h"
#include "core/tables/CellReading.h"
#include "core/tables/SnmpTable.h"
#include "core/tables/TableFile.h"

#include <algorithm>
#include <map>

namespace lintara::pointlist {

std::vector<RowFault> bacnetFaults(const RowStore& read, const RowStore& write, int capacity,
                                   const TextCatalogue& catalogue) {
    std::vector<RowFault> faults;
    for (const BacnetTableFault& f : findBacnetTableFaults(read, write, capacity))
        faults.push_back(
            {f.writeGrid && f.fault.row > 0 ? PointTable::BacnetWrite : PointTable::BacnetRead,
             f.fault.row, f.fault.message(catalogue)});
    return faults;
}

std::vector<RowFault> snmpFaults(const RowStore& read, const RowStore& write,
                                 const TextCatalogue& catalogue) {
    std::vector<RowFault> faults;
    bool descriptionsShared = false;
    for (const SnmpTableFault& f : findSnmpTableFaults(read, write)) {
        // The preview names each row that shares a description instead.
        if (f.fault.row == 0 && f.fault.entry == TextId::DescriptionsNotDistinct) {
            descriptionsShared = true;
            continue;
        }
        faults.push_back({f.grid == SnmpGrid::Write && f.fault.row > 0 ? PointTable::SnmpWrite
                                                                       : PointTable::SnmpRead,
                          f.fault.row, f.fault.message(catalogue)});
    }
    if (!descriptionsShared) return faults;

    // The enabled rows without a fault of their own, as the check compares them.
    struct Owner {
        PointTable table;
        int row;
        const std::string* description;
    };
    std::vector<Owner> owners;
    std::map<std::string, int> uses;
    for (const PointTable table : {PointTable::SnmpRead, PointTable::SnmpWrite}) {
        const bool readGrid = table == PointTable::SnmpRead;
        const RowStore& grid = readGrid ? read : write;
        const int description = readGrid ? static_cast<int>(snmp::R_Description)
                                         : static_cast<int>(snmp::W_Description);
        const int rows = tablefile::usedRows(grid, keyColumn(table));
        for (int r = 1; r <= rows; ++r) {
            if (!cell::ticked(grid.cell(r, snmp::R_Enable))) continue;
            const bool faulty = std::any_of(faults.begin(), faults.end(), [&](const RowFault& f) {
                return f.table == table && f.row == r;
            });
            if (faulty) continue;
            owners.push_back({table, r, &grid.cell(r, description)});
            ++uses[grid.cell(r, description)];
        }
    }
    for (const Owner& o : owners)
        if (uses[*o.description] > 1)
            faults.push_back({o.table, o.row,
                              catalogue[kSnmpRowFaultPrefixEntry] + std::to_string(o.row) +
                                  catalogue[TextId::DescriptionUsedTwice] + *o.description});
    std::stable_sort(faults.begin(), faults.end(), [](const RowFault& a, const RowFault& b) {
        return a.table != b.table ? a.table < b.table : a.row < b.row;
    });
    return faults;
}

} // namespace lintara::pointlist
