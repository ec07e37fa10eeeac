#pragma once

#include "core/language/TextId.h"
#include "core/projects/ConfigurationFiles.h"
#include "core/tables/BacnetColumns.h"
#include "core/tables/ColumnDescriptor.h"
#include "core/tables/SnmpColumns.h"
#include "core/tables/TableFile.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

// The four point tables and what each of them is: where its file keeps it, its columns, the
// cell that ends it, how many rows it holds, and which way it meets the exchange area. The
// loaders, writers, checks, editors, exports and the point-list exchange all ask here.
namespace lintara {

// In file order: the BACnet objects file's two sections, then the SNMP points file's.
enum class PointTable { BacnetRead, BacnetWrite, SnmpRead, SnmpWrite };
inline constexpr PointTable kPointTables[] = {PointTable::BacnetRead, PointTable::BacnetWrite,
                                              PointTable::SnmpRead, PointTable::SnmpWrite};

struct PointTableFacts {
    PointTable table;
    std::string_view name;            // the command line's name, "bacnet-read" ...
    TextId titleEntry;                // the editor's tab
    const char* file;                 // in the configuration folder; two tables share each file
    const char* rootElement;          // the file's root
    const char* section;              // the table's element under the root
    bool bacnet;                      // BACnet objects; else SNMP points
    bool write;                       // writes into the exchange area; a read table reads from it
    ColumnDescriptors columns;        // the row number, then the file's attributes in order
    tablefile::Attributes attributes; // the stored columns, in the order they are written
    int keyColumn;                    // its first empty cell ends the table
    // Data rows of the grid. The BACnet grids share theirs: both together hold no more objects
    // than one alone, and fewer when BACnet descriptions take 32 characters.
    int rows;
    int rowsWithLongDescriptions;
};

inline constexpr std::array<PointTableFacts, 4> kPointTableFacts = {{
    {.table = PointTable::BacnetRead,
     .name = "bacnet-read",
     .titleEntry = TextId::BacnetInRead,
     .file = kBacnetTableFileName,
     .rootElement = "BACnet_to_Modbus",
     .section = "BACnet_in_Read",
     .bacnet = true,
     .write = false,
     .columns = bacnet::kReadColumns,
     .attributes = bacnet::kAttributes,
     .keyColumn = bacnet::DataType,
     .rows = 2000,
     .rowsWithLongDescriptions = 1000},
    {.table = PointTable::BacnetWrite,
     .name = "bacnet-write",
     .titleEntry = TextId::BacnetInWrite,
     .file = kBacnetTableFileName,
     .rootElement = "BACnet_to_Modbus",
     .section = "BACnet_in_Write",
     .bacnet = true,
     .write = true,
     .columns = bacnet::kWriteColumns,
     .attributes = bacnet::kAttributes,
     .keyColumn = bacnet::DataType,
     .rows = 2000,
     .rowsWithLongDescriptions = 1000},
    {.table = PointTable::SnmpRead,
     .name = "snmp-read",
     .titleEntry = TextId::SnmpRead,
     .file = kSnmpTableFileName,
     .rootElement = "SNMP_Trap",
     .section = "SNMP_Trap_Read",
     .bacnet = false,
     .write = false,
     .columns = snmp::kReadColumns,
     .attributes = snmp::kReadAttributes,
     .keyColumn = snmp::R_CommunityName,
     .rows = 256,
     .rowsWithLongDescriptions = 256},
    {.table = PointTable::SnmpWrite,
     .name = "snmp-write",
     .titleEntry = TextId::SnmpWrite,
     .file = kSnmpTableFileName,
     .rootElement = "SNMP_Trap",
     .section = "SNMP_Trap_Write",
     .bacnet = false,
     .write = true,
     .columns = snmp::kWriteColumns,
     .attributes = snmp::kWriteAttributes,
     .keyColumn = snmp::W_CommunityName,
     .rows = 256,
     .rowsWithLongDescriptions = 256},
}};

constexpr const PointTableFacts& facts(PointTable table) {
    return kPointTableFacts[static_cast<std::size_t>(table)];
}

constexpr bool inTableOrder() {
    for (std::size_t i = 0; i < kPointTableFacts.size(); ++i)
        if (kPointTableFacts[i].table != kPointTables[i]) return false;
    return true;
}
static_assert(inTableOrder());

constexpr bool isBacnetTable(PointTable table) { return facts(table).bacnet; }
constexpr bool isWriteTable(PointTable table) { return facts(table).write; }
constexpr const char* sectionName(PointTable table) { return facts(table).section; }
constexpr const char* fileName(PointTable table) { return facts(table).file; }
constexpr int keyColumn(PointTable table) { return facts(table).keyColumn; }
constexpr std::string_view tableName(PointTable table) { return facts(table).name; }
constexpr int rowCapacity(PointTable table, bool longDescriptions = false) {
    return longDescriptions ? facts(table).rowsWithLongDescriptions : facts(table).rows;
}

// The table of a command-line name.
constexpr std::optional<PointTable> tableFromName(std::string_view name) {
    for (const PointTableFacts& f : kPointTableFacts)
        if (f.name == name) return f.table;
    return std::nullopt;
}

} // namespace lintara
