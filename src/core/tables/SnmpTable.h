#pragma once

#include "core/common/AtomicFile.h"
#include "core/common/Xml.h"
#include "core/tables/BacnetTable.h"
#include "core/tables/RowStore.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lintara {

// The SNMP points table: "SNMP Read" (traps sent from the exchange area) and "SNMP Write"
// (values SNMP managers write into it), 256 rows each.
namespace snmp {
inline constexpr int kRows = 256;
enum ReadColumn {
    R_N = 0, R_Enable, R_CommunityName, R_Type, R_OnChange, R_OnCommand, R_OnTimer, R_Time,
    R_Position, R_Bit, R_NumBits, R_Description, R_IPAddress, R_Conversion, R_Mnemonic,
    R_ColumnCount
};
enum WriteColumn {
    W_N = 0, W_Enable, W_CommunityName, W_Type, W_Position, W_Bit, W_NumBits, W_Description,
    W_Conversion, W_Mnemonic, W_ColumnCount
};
} // namespace snmp

// An empty grid of 257 rows with the columns of the read or the write table: rows numbered,
// Enable "Y", every other cell empty.
RowStore makeSnmpGrid(bool writeGrid);

struct SnmpTableLoad {
    XmlLoad load;           // Missing: empty tables, not a fault
    std::string malformed;  // set when a section is missing; names the file and the section
    int droppedRead = 0;    // rows in the file beyond the 256 a grid holds
    int droppedWrite = 0;
};
// Resets both grids and fills them from the file; missing attributes take their defaults
// (Enable "Y", the three "On" flags "N", Conversion "None", others empty). Renumbers both grids.
SnmpTableLoad loadSnmpTable(const std::filesystem::path& file, RowStore& read, RowStore& write);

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

// Checks the enabled rows up to the first empty Community Name of each grid, read grid first,
// then that all their descriptions differ.
std::optional<TableFault> checkSnmpTables(const RowStore& read, const RowStore& write);

// The file's attributes of the read or the write grid, as written, with their defaults.
tablefile::Attributes snmpAttributeColumns(bool writeGrid);

// The file: root SNMP_Trap, SNMP_Trap_Read then SNMP_Trap_Write, one row element per table row
// up to the first empty Community Name, the version comment after the root.
std::string snmpTableXml(const RowStore& read, const RowStore& write);
WriteResult writeSnmpTable(const std::filesystem::path& file, const RowStore& read,
                            const RowStore& write);

} // namespace lintara
