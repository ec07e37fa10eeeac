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

// Every fault the check of the file's two grids would find, not only the first: each row is
// checked on its own, then what spans rows (the BACnet object limit, SNMP descriptions that
// must differ). Read grid first, in row order. When every row passes on its own, the check of
// the whole tables still has its say, so that nothing it refuses gets through.
std::vector<RowFault> bacnetFaults(const RowStore& read, const RowStore& write, int capacity,
                                   const TextCatalogue& catalogue);
std::vector<RowFault> snmpFaults(const RowStore& read, const RowStore& write,
                                 const TextCatalogue& catalogue);

} // namespace lintara::pointlist
