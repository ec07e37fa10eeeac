#pragma once

#include "core/tables/ColumnDescriptor.h"

#include <array>
#include <string>
#include <vector>

// The columns of the BACnet objects table's two grids, "BACnet in Read" and "BACnet in Write".
namespace lintara::bacnet {

enum Column { N = 0, DataType, EngUnit, Position, StartBit, Length, Swap, Mnemonic, ColumnCount };
inline constexpr int kAreaSize = 1024; // bytes of the exchange area per direction

// List items: the Data Type lists, "0" .. "1023" for Position, "0" .. "7" for Start Bit.
std::vector<std::string> readTypeItems();
std::vector<std::string> writeTypeItems();
std::vector<std::string> positionItems();
std::vector<std::string> bitItems();

inline constexpr std::array<ColumnDescriptor, ColumnCount> kReadColumns = {{
    {.column = N, .width = 40, .readOnly = true, .titleEntry = TextId::BacnetReadN},
    {.column = DataType,
     .attribute = "Data_Type",
     .kind = EditorKind::List,
     .width = 150,
     .items = readTypeItems,
     .titleEntry = TextId::BacnetReadDataType},
    {.column = EngUnit,
     .attribute = "Eng_Unit",
     .width = 100,
     .titleEntry = TextId::BacnetReadEngUnit},
    {.column = Position,
     .attribute = "Position",
     .kind = EditorKind::List,
     .items = positionItems,
     .titleEntry = TextId::BacnetReadPosition},
    {.column = StartBit,
     .attribute = "Bit",
     .kind = EditorKind::List,
     .items = bitItems,
     .titleEntry = TextId::BacnetReadStartBit},
    {.column = Length, .attribute = "Length", .titleEntry = TextId::BacnetReadLength},
    // Older files lack it; it is kept for them and never shown.
    {.column = Swap,
     .attribute = "Swap",
     .fallback = "N",
     .kind = EditorKind::CheckBox,
     .width = 40,
     .hidden = true},
    {.column = Mnemonic,
     .attribute = "Mnemonic",
     .width = 250,
     .titleEntry = TextId::BacnetReadMnemonic},
}};
static_assert(inStoreOrder(kReadColumns));

// The write grid differs in its types, its titles, and a Length that follows from the type.
inline constexpr std::array<ColumnDescriptor, ColumnCount> kWriteColumns = [] {
    std::array<ColumnDescriptor, ColumnCount> columns = kReadColumns;
    columns[DataType].items = writeTypeItems;
    columns[Length].readOnly = true;
    columns[N].titleEntry = TextId::BacnetWriteN;
    columns[DataType].titleEntry = TextId::BacnetWriteDataType;
    columns[EngUnit].titleEntry = TextId::BacnetWriteEngUnit;
    columns[Position].titleEntry = TextId::BacnetWritePosition;
    columns[StartBit].titleEntry = TextId::BacnetWriteStartBit;
    columns[Length].titleEntry = TextId::BacnetWriteLength;
    columns[Mnemonic].titleEntry = TextId::BacnetWriteMnemonic;
    return columns;
}();

// The name an attribute has in the file, for readers that look for it themselves.
constexpr const char* attributeName(Column column) {
    return kReadColumns[static_cast<std::size_t>(column)].attribute;
}

// The file's attributes, the same for both grids.
inline constexpr auto kAttributes = attributeColumns(kReadColumns);

} // namespace lintara::bacnet
