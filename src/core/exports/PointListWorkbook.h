#pragma once

#include "core/common/Outcome.h"
#include "core/exports/PointListTables.h"
#include "core/language/TextCatalogue.h"

#include <filesystem>

namespace lintara::pointlist {

// One .xlsx workbook with the sheets "BACnet Read", "BACnet Write", "SNMP Read", "SNMP Write":
// a header row of the grid titles (frozen, with filters), the rows up to each table's first
// empty key as text cells, columns as wide as their texts. A table without rows keeps its header.
// The file is replaced only once it is complete.
Outcome writePointListWorkbook(const std::filesystem::path& file, const ConfigurationTables& tables,
                               const TextCatalogue& catalogue);

} // namespace lintara::pointlist
