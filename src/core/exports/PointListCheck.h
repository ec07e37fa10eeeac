#pragma once

#include "core/exports/PointListColumns.h"
#include "core/language/TextCatalogue.h"
#include "core/tables/RowStore.h"

#include <string>
#include <vector>

namespace lintara::pointlist {

// One fault of the tables' check, with its full message.
struct RowFault {
    PointTable table;
    int row = 0; // 0: the file's tables as a whole
    std::string message;
};

// Every fault the check of the file's two grids finds, not only the first, as the tables' own
// one-pass check finds them: the first fault of each row, read grid first, in row order, then
// what spans rows (the BACnet object limit, SNMP descriptions that must differ).
std::vector<RowFault> bacnetFaults(const RowStore& read, const RowStore& write, int capacity,
                                   const TextCatalogue& catalogue);
std::vector<RowFault> snmpFaults(const RowStore& read, const RowStore& write,
                                 const TextCatalogue& catalogue);

} // namespace lintara::pointlist
