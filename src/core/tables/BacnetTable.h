#pragma once

#include "core/common/Outcome.h"
#include "core/common/Xml.h"
#include "core/tables/BacnetColumns.h"
#include "core/tables/RowStore.h"
#include "core/tables/TableFault.h"
#include "core/tables/TableFile.h"
#include "core/tables/TableLoadReport.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lintara {

// The BACnet objects table: two grids of eight columns, "BACnet in Read" and "BACnet in Write".
namespace bacnet {
int capacity(bool longDescriptions); // 1000 rows with 32-character descriptions, else 2000
} // namespace bacnet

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

// Checks the rows up to the first empty Data Type of each grid, read grid first.
std::optional<TableFault> checkBacnetTables(const RowStore& read, const RowStore& write,
                                            int capacity);

// The file: root BACnet_to_Modbus, BACnet_in_Read then BACnet_in_Write, one row element per
// table row up to the first empty Data Type, the version comment after the root.
std::string bacnetTableXml(const RowStore& read, const RowStore& write);
Outcome writeBacnetTable(const std::filesystem::path& file, const RowStore& read,
                         const RowStore& write);

} // namespace lintara
