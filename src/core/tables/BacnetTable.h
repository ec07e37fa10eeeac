#pragma once

#include "core/common/AtomicFile.h"
#include "core/common/Xml.h"
#include "core/language/TextId.h"
#include "core/tables/RowStore.h"
#include "core/tables/TableFile.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lintara {

// The BACnet objects table: two grids of eight columns, "BACnet in Read" and "BACnet in Write".
namespace bacnet {
enum Column { N = 0, DataType, EngUnit, Position, StartBit, Length, Swap, Mnemonic, ColumnCount };
inline constexpr int kAreaSize = 1024; // bytes of the exchange area per direction
int capacity(bool longDescriptions);   // 1000 rows with 32-character descriptions, else 2000
} // namespace bacnet

extern const std::vector<std::string> kBacnetReadTypes;  // 13 object types
extern const std::vector<std::string> kBacnetWriteTypes; // 10 object types

// An empty grid of capacity + 1 rows with the columns of the read or the write table.
RowStore makeBacnetGrid(bool writeGrid, int capacity);

// "BACnet description up to 32 chars": exactly "1" in ParGen.xml's BACnet_Desc_Chars_Limit.
struct LongDescriptionsRead {
    bool longDescriptions = false;
    XmlLoad load; // Malformed/Unreadable carry a message
};
LongDescriptionsRead readLongDescriptions(const std::filesystem::path& parGenFile);

struct BacnetTableLoad {
    XmlLoad load;               // Missing: empty tables, not a fault
    std::string malformed;      // set when a section or attribute is missing; names file and row
    int droppedRead = 0;        // rows in the file beyond the grid's capacity
    int droppedWrite = 0;
};
// Clears both grids (numbering the rows) and fills them from the file. Rows beyond a grid's
// capacity are counted, not shown.
BacnetTableLoad loadBacnetTable(const std::filesystem::path& file, RowStore& read, RowStore& write);

// The Length a write row gets when its Data Type is chosen; nothing for other types.
std::optional<std::string> writeGridLength(std::string_view dataType);

// A fault found by the check: the message is text(rowPrefix) + row + text(entry) + suffix
// for row faults (row > 0), text(entry) + suffix otherwise.
struct TableFault {
    int row = 0;        // 1-based row of the grid holding the fault; 0 for the table limit
    TextId entry{};     // the fault
    std::string suffix; // digits some messages end with
};
inline constexpr TextId kRowFaultPrefixEntry = TextId::BacnetErrorRow;

// Checks the rows up to the first empty Data Type of each grid, read grid first.
std::optional<TableFault> checkBacnetTables(const RowStore& read, const RowStore& write,
                                         int capacity);

// The file's attribute of each data column, as written; the same for both grids.
tablefile::Attributes bacnetAttributeColumns();

// The file: root BACnet_to_Modbus, BACnet_in_Read then BACnet_in_Write, one row element per
// table row up to the first empty Data Type, the version comment after the root.
std::string bacnetTableXml(const RowStore& read, const RowStore& write);
WriteResult writeBacnetTable(const std::filesystem::path& file, const RowStore& read,
                              const RowStore& write);

} // namespace lintara
