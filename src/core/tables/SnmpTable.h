#pragma once

#include "core/common/Outcome.h"
#include "core/common/Xml.h"
#include "core/tables/BacnetTable.h"
#include "core/tables/RowStore.h"
#include "core/tables/SnmpColumns.h"
#include "core/tables/TableFault.h"
#include "core/tables/TableLoadReport.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lintara {

// The SNMP points table: "SNMP Read" (traps sent from the exchange area) and "SNMP Write"
// (values SNMP managers write into it), rowCapacity(PointTable::SnmpRead) rows each.

// An empty grid of capacity + 1 rows with the columns of the read or the write table: rows
// numbered, Enable "Y", every other cell empty.
RowStore makeSnmpGrid(bool writeGrid);

// Resets both grids and fills them from the file; missing attributes take their defaults
// (Enable "Y", the three "On" flags "N", Conversion "None", others empty). Renumbers both grids.
TableLoadReport loadSnmpTable(const std::filesystem::path& file, RowStore& read, RowStore& write);

// Row operations that leave the emptied row like every other empty row (Enable "Y") and
// renumber the grid.
void insertSnmpRow(RowStore& grid, int r);
void deleteSnmpRow(RowStore& grid, int r);

// Column 0 := the place of each enabled row among the enabled rows; empty for the others.
void numberEnabledRows(RowStore& grid);

// A community name holds letters and digits only; the empty text is valid.
bool isValidCommunityName(std::string_view text);
// A point description holds letters and digits only and starts with a lower-case letter (it
// names the MIB object); the empty text is valid.
bool isValidPointDescription(std::string_view text);

inline constexpr TextId kSnmpRowFaultPrefixEntry = TextId::SnmpErrorRow;

// Where a fault of the SNMP table lies: in one grid, or in the whole table (row 0).
enum class SnmpGrid { Read, Write, Both };
struct SnmpTableFault {
    SnmpGrid grid;
    TableFault fault;
};

// Every fault of the tables in one pass: the enabled rows up to the first empty Community Name of
// each grid, read grid first, the first fault of each row; after a grid's rows, filled rows
// after its first empty Community Name; last, equal descriptions among the rows without fault.
// `sharing`, when given, receives the rows whose description another of those rows has too, in
// table order (read grid first), for a report that names each of them.
struct SnmpRow {
    SnmpGrid grid;
    int row;
};
std::vector<SnmpTableFault> findSnmpTableFaults(const RowStore& read, const RowStore& write,
                                                std::vector<SnmpRow>* sharing = nullptr);

// The first of those faults, as the editor shows it.
std::optional<TableFault> checkSnmpTables(const RowStore& read, const RowStore& write);

// The file: root SNMP_Trap, SNMP_Trap_Read then SNMP_Trap_Write, one row element per table row
// up to the first empty Community Name, the version comment after the root.
std::string snmpTableXml(const RowStore& read, const RowStore& write);
Outcome writeSnmpTable(const std::filesystem::path& file, const RowStore& read,
                       const RowStore& write);

} // namespace lintara
