#pragma once

#include "core/common/Outcome.h"
#include "core/exports/PointListCheck.h"
#include "core/exports/PointListColumns.h"
#include "core/tables/RowStore.h"

#include <filesystem>
#include <string>
#include <vector>

namespace lintara::pointlist {

// The four point tables of a configuration folder, loaded as the table dialogs load them.
struct ConfigurationTables {
    int bacnetCapacity = 2000;
    RowStore bacnetRead, bacnetWrite, snmpRead, snmpWrite;

    RowStore& grid(PointTable table);
    const RowStore& grid(PointTable table) const;
};

// Absent files give empty tables; a file with rows beyond a table's capacity is refused.
Outcome loadConfigurationTables(const std::filesystem::path& confDir, ConfigurationTables& tables);

// Every fault the check of the file that holds `table` would find (both of its grids).
std::vector<RowFault> fileFaults(const ConfigurationTables& tables, PointTable table,
                                 const TextCatalogue& catalogue);
// Rewrites the file that holds `table`.
Outcome writeTableFile(const std::filesystem::path& confDir, const ConfigurationTables& tables,
                       PointTable table);

} // namespace lintara::pointlist
