/*
 * Converts the faults that the BACnet and SNMP table checks find into one list form, each with its
 * table, row and finished message. The BACnet faults keep the order of their check. The SNMP
 * faults are joined with one entry for each row that shares a description, and the whole is then
 * sorted by table and row.
 */
#include "core/exports/PointListCheck.h"

#include "core/common/Text.h"
#include "core/language/TextId.h"
#include "core/tables/BacnetTable.h"
#include "core/tables/SnmpTable.h"

#include <algorithm>

namespace lintara::pointlist {

std::vector<RowFault> bacnetFaults(const RowStore& read, const RowStore& write, int capacity,
                                   const TextCatalogue& catalogue) {
    std::vector<RowFault> faults;
    // A fault of row 0 concerns the tables as a whole and is filed under the read table, whichever
    // grid it came from.
    for (const BacnetTableFault& f : findBacnetTableFaults(read, write, capacity))
        faults.push_back(
            {f.writeGrid && f.fault.row > 0 ? PointTable::BacnetWrite : PointTable::BacnetRead,
             f.fault.row, f.fault.message(catalogue)});
    return faults;
}

std::vector<RowFault> snmpFaults(const RowStore& read, const RowStore& write,
                                 const TextCatalogue& catalogue) {
    std::vector<RowFault> faults;
    std::vector<SnmpRow> sharing;
    const auto tableOf = [](SnmpGrid grid) {
        return grid == SnmpGrid::Write ? PointTable::SnmpWrite : PointTable::SnmpRead;
    };
    // This call also fills `sharing`, so it has to run before the loop over those rows.
    for (const SnmpTableFault& f : findSnmpTableFaults(read, write, &sharing)) {
        // The report names each row that shares a description instead.
        if (f.fault.row == 0 && f.fault.entry == TextId::DescriptionsNotDistinct) continue;
        faults.push_back({f.fault.row > 0 ? tableOf(f.grid) : PointTable::SnmpRead, f.fault.row,
                          f.fault.message(catalogue)});
    }
    for (const SnmpRow& at : sharing) {
        const bool readGrid = at.grid == SnmpGrid::Read;
        const std::string& description = readGrid ? read.cell(at.row, snmp::R_Description)
                                                  : write.cell(at.row, snmp::W_Description);
        faults.push_back({tableOf(at.grid), at.row,
                          catalogue[kSnmpRowFaultPrefixEntry] + std::to_string(at.row) +
                              catalogue[TextId::DescriptionUsedTwice] + description});
    }
    // The order is read table before write table, then by row, which puts row 0 first. Being
    // stable, the sort keeps a row's own fault ahead of its shared description, which was added
    // later.
    std::stable_sort(faults.begin(), faults.end(), [](const RowFault& a, const RowFault& b) {
        return a.table != b.table ? a.table < b.table : a.row < b.row;
    });
    return faults;
}

} // namespace lintara::pointlist
