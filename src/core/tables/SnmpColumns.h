#pragma once

#include "core/tables/BacnetColumns.h"
#include "core/tables/CellReading.h"
#include "core/tables/ColumnDescriptor.h"

#include <array>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The columns of the SNMP points table's two grids, "SNMP Read" and "SNMP Write".
namespace lintara::snmp {

enum ReadColumn {
    R_N = 0,
    R_Enable,
    R_CommunityName,
    R_Type,
    R_OnChange,
    R_OnCommand,
    R_OnTimer,
    R_Time,
    R_Position,
    R_Bit,
    R_NumBits,
    R_Description,
    R_IPAddress,
    R_Conversion,
    R_Mnemonic,
    R_ColumnCount
};
enum WriteColumn {
    W_N = 0,
    W_Enable,
    W_CommunityName,
    W_Type,
    W_Position,
    W_Bit,
    W_NumBits,
    W_Description,
    W_Conversion,
    W_Mnemonic,
    W_ColumnCount
};

inline constexpr int kNameLength = 15; // community names and descriptions

// What a row without an Enable attribute loads as: enabled.
inline constexpr const char* kEnableFallback = "Y";

// The Conversion list; the image stores a point's conversion as its place in it.
inline constexpr std::array<const char*, 6> kConversions = {
    "None", "Float", "Float * 10", "Float * 100", "Float / 10", "Float / 100"};

inline constexpr const char* kIntType = "Int";
inline constexpr const char* kStringType = "String";

// A point's Type: "Int" (blanks around it ignored, in any case) counts bits, anything else
// ("String") counts bytes.
inline bool isIntegerType(std::string_view type) { return cell::isItem(type, kIntType); }

// List items: "Public" and "Private", "Int" and "String", the conversions.
std::vector<std::string> communityItems();
std::vector<std::string> typeItems();
std::vector<std::string> conversionItems();

// The Conversion columns came later than the others, hence their entries.
inline constexpr std::array<ColumnDescriptor, R_ColumnCount> kReadColumns = {{
    {.column = R_N, .width = 40, .readOnly = true, .titleEntry = TextId::SnmpReadN},
    {.column = R_Enable,
     .attribute = "Enable",
     .fallback = kEnableFallback,
     .kind = EditorKind::CheckBox,
     .width = 50,
     .titleEntry = TextId::SnmpReadEnable,
     .hintEntry = TextId::SnmpReadEnableHint},
    {.column = R_CommunityName,
     .attribute = "Community_Name",
     .fallback = "",
     .kind = EditorKind::EditableList,
     .width = 130,
     .items = communityItems,
     .maxLength = kNameLength,
     .titleEntry = TextId::SnmpReadCommunity,
     .hintEntry = TextId::SnmpReadCommunityHint},
    {.column = R_Type,
     .attribute = "Type",
     .fallback = "",
     .kind = EditorKind::List,
     .width = 60,
     .items = typeItems,
     .titleEntry = TextId::SnmpReadType,
     .hintEntry = TextId::SnmpReadTypeHint},
    {.column = R_OnChange,
     .attribute = "On_Change",
     .fallback = "N",
     .kind = EditorKind::CheckBox,
     .width = 75,
     .titleEntry = TextId::SnmpReadOnChange,
     .hintEntry = TextId::SnmpReadOnChangeHint},
    {.column = R_OnCommand,
     .attribute = "On_Command",
     .fallback = "N",
     .kind = EditorKind::CheckBox,
     .width = 50,
     .titleEntry = TextId::SnmpReadOnCmd,
     .hintEntry = TextId::SnmpReadOnCmdHint},
    {.column = R_OnTimer,
     .attribute = "On_Timer",
     .fallback = "N",
     .kind = EditorKind::CheckBox,
     .width = 60,
     .titleEntry = TextId::SnmpReadOnTimer,
     .hintEntry = TextId::SnmpReadOnTimerHint},
    {.column = R_Time,
     .attribute = "Time",
     .fallback = "",
     .width = 65,
     .titleEntry = TextId::SnmpReadTime,
     .hintEntry = TextId::SnmpReadTimeHint},
    {.column = R_Position,
     .attribute = "Position",
     .fallback = "",
     .kind = EditorKind::List,
     .width = 60,
     .items = bacnet::positionItems,
     .titleEntry = TextId::SnmpReadPosition,
     .hintEntry = TextId::SnmpReadPositionHint},
    {.column = R_Bit,
     .attribute = "Bit",
     .fallback = "",
     .kind = EditorKind::List,
     .width = 60,
     .items = bacnet::bitItems,
     .titleEntry = TextId::SnmpReadStartBit,
     .hintEntry = TextId::SnmpReadStartBitHint},
    {.column = R_NumBits,
     .attribute = "NumBits",
     .fallback = "",
     .width = 95,
     .titleEntry = TextId::SnmpReadNumBits,
     .hintEntry = TextId::SnmpReadNumBitsHint},
    {.column = R_Description,
     .attribute = "Description",
     .fallback = "",
     .width = 130,
     .maxLength = kNameLength,
     .titleEntry = TextId::SnmpReadDescription,
     .hintEntry = TextId::SnmpReadDescriptionHint},
    {.column = R_IPAddress,
     .attribute = "IP_Address",
     .fallback = "",
     .width = 120,
     .titleEntry = TextId::SnmpReadIpAddress,
     .hintEntry = TextId::SnmpReadIpAddressHint},
    {.column = R_Conversion,
     .attribute = "Conversion",
     .fallback = "None",
     .kind = EditorKind::List,
     .width = 100,
     .items = conversionItems,
     .titleEntry = TextId::SnmpReadConversion,
     .hintEntry = TextId::SnmpReadConversionHint},
    {.column = R_Mnemonic,
     .attribute = "Mnemonic",
     .fallback = "",
     .width = 130,
     .titleEntry = TextId::SnmpReadMnemonic,
     .hintEntry = TextId::SnmpReadMnemonicHint},
}};
static_assert(inStoreOrder(kReadColumns));

// A trap's triggers and its receiver: the read grid alone has them.
inline constexpr ReadColumn kReadGridOnly[] = {R_OnChange, R_OnCommand, R_OnTimer, R_Time,
                                               R_IPAddress};
constexpr bool isReadGridOnly(int column) {
    for (const ReadColumn c : kReadGridOnly)
        if (c == column) return true;
    return false;
}
static_assert(std::size_t{W_ColumnCount} + std::size(kReadGridOnly) == std::size_t{R_ColumnCount});

// The write grid has the read grid's other columns, in their order, with titles of its own and
// room for longer notes.
inline constexpr std::array<ColumnDescriptor, W_ColumnCount> kWriteColumns = [] {
    std::array<ColumnDescriptor, W_ColumnCount> columns{};
    std::size_t w = 0;
    for (const ColumnDescriptor& c : kReadColumns) {
        if (isReadGridOnly(c.column)) continue;
        columns[w] = c;
        columns[w].column = static_cast<int>(w);
        ++w;
    }
    const auto entries = [&](WriteColumn c, TextId title, std::optional<TextId> hint) {
        columns[c].titleEntry = title;
        columns[c].hintEntry = hint;
    };
    entries(W_N, TextId::SnmpWriteN, std::nullopt);
    entries(W_Enable, TextId::SnmpWriteEnable, TextId::SnmpWriteEnableHint);
    entries(W_CommunityName, TextId::SnmpWriteCommunity, TextId::SnmpWriteCommunityHint);
    entries(W_Type, TextId::SnmpWriteType, TextId::SnmpWriteTypeHint);
    entries(W_Position, TextId::SnmpWritePosition, TextId::SnmpWritePositionHint);
    entries(W_Bit, TextId::SnmpWriteStartBit, TextId::SnmpWriteStartBitHint);
    entries(W_NumBits, TextId::SnmpWriteNumBits, TextId::SnmpWriteNumBitsHint);
    entries(W_Description, TextId::SnmpWriteDescription, TextId::SnmpWriteDescriptionHint);
    entries(W_Conversion, TextId::SnmpWriteConversion, TextId::SnmpWriteConversionHint);
    entries(W_Mnemonic, TextId::SnmpWriteMnemonic, TextId::SnmpWriteMnemonicHint);
    columns[W_Mnemonic].width = 500;
    return columns;
}();
static_assert(inStoreOrder(kWriteColumns));

// The place of a column of both grids in the read or the write grid.
constexpr int gridColumn(ReadColumn column, bool writeGrid) {
    if (!writeGrid) return column;
    int w = 0;
    for (int c = 0; c < column; ++c)
        if (!isReadGridOnly(c)) ++w;
    return w;
}

// Stored column numbers keep their meaning: each write column is the read column of its name.
constexpr bool sameAttribute(WriteColumn w, ReadColumn r) {
    return gridColumn(r, true) == w &&
           std::string_view(kWriteColumns[w].attribute) == kReadColumns[r].attribute;
}
static_assert(sameAttribute(W_Enable, R_Enable) &&
              sameAttribute(W_CommunityName, R_CommunityName) && sameAttribute(W_Type, R_Type) &&
              sameAttribute(W_Position, R_Position) && sameAttribute(W_Bit, R_Bit) &&
              sameAttribute(W_NumBits, R_NumBits) && sameAttribute(W_Description, R_Description) &&
              sameAttribute(W_Conversion, R_Conversion) && sameAttribute(W_Mnemonic, R_Mnemonic));

inline constexpr auto kReadAttributes = attributeColumns(kReadColumns);
inline constexpr auto kWriteAttributes = attributeColumns(kWriteColumns);

// The name an attribute has in the file, for readers that look for it themselves.
constexpr const char* attributeName(ReadColumn column) {
    return kReadColumns[static_cast<std::size_t>(column)].attribute;
}

} // namespace lintara::snmp
