#pragma once

#include "core/tables/BacnetColumns.h"
#include "core/tables/CellReading.h"
#include "core/tables/ColumnDescriptor.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

// The columns of the SNMP points table's two grids, "SNMP Read" and "SNMP Write".
namespace lintara::snmp {

inline constexpr int kRows = 256;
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

inline constexpr std::array<ColumnDescriptor, W_ColumnCount> kWriteColumns = {{
    {.column = W_N, .width = 40, .readOnly = true, .titleEntry = TextId::SnmpWriteN},
    {.column = W_Enable,
     .attribute = "Enable",
     .fallback = kEnableFallback,
     .kind = EditorKind::CheckBox,
     .width = 50,
     .titleEntry = TextId::SnmpWriteEnable,
     .hintEntry = TextId::SnmpWriteEnableHint},
    {.column = W_CommunityName,
     .attribute = "Community_Name",
     .fallback = "",
     .kind = EditorKind::EditableList,
     .width = 130,
     .items = communityItems,
     .maxLength = kNameLength,
     .titleEntry = TextId::SnmpWriteCommunity,
     .hintEntry = TextId::SnmpWriteCommunityHint},
    {.column = W_Type,
     .attribute = "Type",
     .fallback = "",
     .kind = EditorKind::List,
     .width = 60,
     .items = typeItems,
     .titleEntry = TextId::SnmpWriteType,
     .hintEntry = TextId::SnmpWriteTypeHint},
    {.column = W_Position,
     .attribute = "Position",
     .fallback = "",
     .kind = EditorKind::List,
     .width = 60,
     .items = bacnet::positionItems,
     .titleEntry = TextId::SnmpWritePosition,
     .hintEntry = TextId::SnmpWritePositionHint},
    {.column = W_Bit,
     .attribute = "Bit",
     .fallback = "",
     .kind = EditorKind::List,
     .width = 60,
     .items = bacnet::bitItems,
     .titleEntry = TextId::SnmpWriteStartBit,
     .hintEntry = TextId::SnmpWriteStartBitHint},
    {.column = W_NumBits,
     .attribute = "NumBits",
     .fallback = "",
     .width = 95,
     .titleEntry = TextId::SnmpWriteNumBits,
     .hintEntry = TextId::SnmpWriteNumBitsHint},
    {.column = W_Description,
     .attribute = "Description",
     .fallback = "",
     .width = 130,
     .maxLength = kNameLength,
     .titleEntry = TextId::SnmpWriteDescription,
     .hintEntry = TextId::SnmpWriteDescriptionHint},
    {.column = W_Conversion,
     .attribute = "Conversion",
     .fallback = "None",
     .kind = EditorKind::List,
     .width = 100,
     .items = conversionItems,
     .titleEntry = TextId::SnmpWriteConversion,
     .hintEntry = TextId::SnmpWriteConversionHint},
    {.column = W_Mnemonic,
     .attribute = "Mnemonic",
     .fallback = "",
     .width = 500,
     .titleEntry = TextId::SnmpWriteMnemonic,
     .hintEntry = TextId::SnmpWriteMnemonicHint},
}};
static_assert(inStoreOrder(kWriteColumns));

inline ColumnDescriptors columns(bool writeGrid) {
    if (writeGrid) return kWriteColumns;
    return kReadColumns;
}

// The file: the root, then one section per grid.
inline constexpr const char* kRootElement = "SNMP_Trap";
inline constexpr const char* kReadSection = "SNMP_Trap_Read";
inline constexpr const char* kWriteSection = "SNMP_Trap_Write";

inline constexpr auto kReadAttributes = attributeColumns(kReadColumns);
inline constexpr auto kWriteAttributes = attributeColumns(kWriteColumns);

// The name an attribute has in the file, for readers that look for it themselves.
constexpr const char* attributeName(ReadColumn column) {
    return kReadColumns[static_cast<std::size_t>(column)].attribute;
}

} // namespace lintara::snmp
