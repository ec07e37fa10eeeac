#pragma once

#include "core/common/Outcome.h"
#include "core/exports/PointListCheck.h"
#include "core/exports/PointListColumns.h"
#include "core/projects/ConfigurationFolder.h"
#include "core/tables/RowStore.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lintara::pointlist {

// The four point tables of a configuration folder, loaded as the table dialogs load them.
struct ConfigurationTables {
    int bacnetCapacity = rowCapacity(PointTable::BacnetRead);
    RowStore bacnetRead, bacnetWrite, snmpRead, snmpWrite;

    RowStore& grid(PointTable table);
    const RowStore& grid(PointTable table) const;
};

// Absent files give empty tables; a file with rows beyond a table's capacity is refused.
Outcome loadConfigurationTables(const ConfigurationFolder& folder, ConfigurationTables& tables);

// Every fault the check of the file that holds `table` would find (both of its grids).
std::vector<RowFault> fileFaults(const ConfigurationTables& tables, PointTable table,
                                 const TextCatalogue& catalogue);
// Why rows appended to the grid would overwrite rows it holds: filled rows after its first
// empty one, which the file keeps and the grid loaded.
std::optional<std::string> appendOverwrites(const RowStore& grid, PointTable table,
                                            const TextCatalogue& catalogue);
// Writes the grid's rows from `firstRow` on into the table's section of its file, keeping the
// rest of the file as it stands (the other grid's rows, also those after an empty row, comments,
// other elements and attributes); refused when that would lose something the file holds, or
// when the file would be larger than its readers take. A missing file is written whole.
Outcome writeImportedRows(const ConfigurationFolder& folder, const ConfigurationTables& tables,
                          PointTable table, int firstRow);

} // namespace lintara::pointlist
