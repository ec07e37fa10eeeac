#pragma once

#include "core/common/Outcome.h"
#include "core/common/Xml.h"
#include "core/tables/BacnetColumns.h"
#include "core/tables/PointTables.h"
#include "core/tables/RowStore.h"
#include "core/tables/TableFault.h"
#include "core/tables/TableFile.h"
#include "core/tables/TableLoadReport.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lintara {

// The BACnet objects table: two grids of eight columns, "BACnet in Read" and "BACnet in Write",
// rowCapacity(PointTable::BacnetRead, longDescriptions) rows each and together.

// An empty grid of capacity + 1 rows with the columns of the read or the write table.
RowStore makeBacnetGrid(bool writeGrid, int capacity);

// "BACnet description up to 32 chars": exactly "1" in ParGen.xml's BACnet_Desc_Chars_Limit.
struct LongDescriptionsRead {
    bool longDescriptions = false;
    XmlLoad load; // Malformed/Unreadable carry a message
};
LongDescriptionsRead readLongDescriptions(const std::filesystem::path& parGenFile);

// Clears both grids (numbering the rows) and fills them from the file. Rows beyond a grid's
// capacity are counted, not shown.
TableLoadReport loadBacnetTable(const std::filesystem::path& file, RowStore& read, RowStore& write);

// The Length a write row gets when its Data Type is chosen; nothing for other types.
std::optional<std::string> writeGridLength(std::string_view dataType);

inline constexpr TextId kRowFaultPrefixEntry = TextId::BacnetErrorRow;

// A fault of the BACnet table: a row of one grid, or the whole table (fault.row 0).
struct BacnetTableFault {
    bool writeGrid = false;
    TableFault fault;
};

// Every fault in one pass: the first fault of each faulty row, the read grid's rows first, then
// the write grid's, then the faults of the whole table. Each row whose Data Type is filled is
// checked, also after an empty Data Type: the editor would not save such rows, but the image and
// the exports read whatever the file holds, so the empty row is a fault of its own. `capacity`
// is the number of objects both grids may hold together; a capacity of the long descriptions'
// or less allows their longer names.
std::vector<BacnetTableFault> findBacnetTableFaults(const RowStore& read, const RowStore& write,
                                                    int capacity);

// The first of those faults, which the editor shows.
std::optional<TableFault> checkBacnetTables(const RowStore& read, const RowStore& write,
                                            int capacity);

// The characters of a Mnemonic the image holds with the given capacity's names.
std::size_t bacnetNameChars(int capacity);

// Two objects whose names the image holds alike, which BACnet does not allow within a device:
// `row` of `writeGrid`, whose name an earlier row, `otherRow` of `otherWriteGrid`, already has.
// Empty names are left out.
struct BacnetNameClash {
    bool writeGrid = false;
    int row = 0;
    bool otherWriteGrid = false;
    int otherRow = 0;
};
std::vector<BacnetNameClash> findBacnetNameClashes(const RowStore& read, const RowStore& write,
                                                   int capacity);

// The file: root BACnet_to_Modbus, BACnet_in_Read then BACnet_in_Write, one row element per
// table row up to the first empty Data Type, the version comment after the root.
std::string bacnetTableXml(const RowStore& read, const RowStore& write);
Outcome writeBacnetTable(const std::filesystem::path& file, const RowStore& read,
                         const RowStore& write);

} // namespace lintara
