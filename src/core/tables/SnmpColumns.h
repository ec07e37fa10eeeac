#pragma once

#include "core/tables/BacnetColumns.h"
#include "core/tables/ColumnDescriptor.h"

#include <array>
#include <string>
#include <vector>

// The columns of the SNMP points table's two grids, "SNMP Read" and "SNMP Write".
namespace lintara::snmp {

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

inline constexpr int kNameLength = 15; // community names and descriptions

// The Conversion list; the image stores a point's conversion as its place in it.
inline constexpr std::array<const char*, 6> kConversions = {
    "None", "Float", "Float * 10", "Float * 100", "Float / 10", "Float / 100"};

// List items: "Public" and "Private", "Int" and "String", the conversions.
std::vector<std::string> communityItems();
std::vector<std::string> typeItems();
std::vector<std::string> conversionItems();

// The Conversion columns came later than the others, hence their entries.
inline constexpr std::array<ColumnDescriptor, R_ColumnCount> kReadColumns = {{
    {.column = R_N, .width = 40, .readOnly = true, .titleEntry = 2016},
    {.column = R_Enable, .attribute = "Enable", .fallback = "Y", .kind = EditorKind::CheckBox,
     .width = 50, .titleEntry = 2017, .hintEntry = 2039},
    {.column = R_CommunityName, .attribute = "Community_Name", .fallback = "",
     .kind = EditorKind::EditableList, .width = 130, .items = communityItems,
     .maxLength = kNameLength, .titleEntry = 2018, .hintEntry = 2040},
    {.column = R_Type, .attribute = "Type", .fallback = "", .kind = EditorKind::List,
     .width = 60, .items = typeItems, .titleEntry = 2019, .hintEntry = 2041},
    {.column = R_OnChange, .attribute = "On_Change", .fallback = "N",
     .kind = EditorKind::CheckBox, .width = 75, .titleEntry = 2020, .hintEntry = 2042},
    {.column = R_OnCommand, .attribute = "On_Command", .fallback = "N",
     .kind = EditorKind::CheckBox, .width = 50, .titleEntry = 2021, .hintEntry = 2043},
    {.column = R_OnTimer, .attribute = "On_Timer", .fallback = "N",
     .kind = EditorKind::CheckBox, .width = 60, .titleEntry = 2022, .hintEntry = 2044},
    {.column = R_Time, .attribute = "Time", .fallback = "", .width = 65, .titleEntry = 2023,
     .hintEntry = 2045},
    {.column = R_Position, .attribute = "Position", .fallback = "", .kind = EditorKind::List,
     .width = 60, .items = bacnet::positionItems, .titleEntry = 2024, .hintEntry = 2046},
    {.column = R_Bit, .attribute = "Bit", .fallback = "", .kind = EditorKind::List,
     .width = 60, .items = bacnet::bitItems, .titleEntry = 2025, .hintEntry = 2047},
    {.column = R_NumBits, .attribute = "NumBits", .fallback = "", .width = 95,
     .titleEntry = 2026, .hintEntry = 2048},
    {.column = R_Description, .attribute = "Description", .fallback = "", .width = 130,
     .maxLength = kNameLength, .titleEntry = 2027, .hintEntry = 2049},
    {.column = R_IPAddress, .attribute = "IP_Address", .fallback = "", .width = 120,
     .titleEntry = 2028, .hintEntry = 2050},
    {.column = R_Conversion, .attribute = "Conversion", .fallback = "None",
     .kind = EditorKind::List, .width = 100, .items = conversionItems, .titleEntry = 2081,
     .hintEntry = 2083},
    {.column = R_Mnemonic, .attribute = "Mnemonic", .fallback = "", .width = 130,
     .titleEntry = 2029, .hintEntry = 2051},
}};
static_assert(inStoreOrder(kReadColumns));

inline constexpr std::array<ColumnDescriptor, W_ColumnCount> kWriteColumns = {{
    {.column = W_N, .width = 40, .readOnly = true, .titleEntry = 2030},
    {.column = W_Enable, .attribute = "Enable", .fallback = "Y", .kind = EditorKind::CheckBox,
     .width = 50, .titleEntry = 2031, .hintEntry = 2052},
    {.column = W_CommunityName, .attribute = "Community_Name", .fallback = "",
     .kind = EditorKind::EditableList, .width = 130, .items = communityItems,
     .maxLength = kNameLength, .titleEntry = 2032, .hintEntry = 2053},
    {.column = W_Type, .attribute = "Type", .fallback = "", .kind = EditorKind::List,
     .width = 60, .items = typeItems, .titleEntry = 2033, .hintEntry = 2054},
    {.column = W_Position, .attribute = "Position", .fallback = "", .kind = EditorKind::List,
     .width = 60, .items = bacnet::positionItems, .titleEntry = 2034, .hintEntry = 2055},
    {.column = W_Bit, .attribute = "Bit", .fallback = "", .kind = EditorKind::List,
     .width = 60, .items = bacnet::bitItems, .titleEntry = 2035, .hintEntry = 2056},
    {.column = W_NumBits, .attribute = "NumBits", .fallback = "", .width = 95,
     .titleEntry = 2036, .hintEntry = 2057},
    {.column = W_Description, .attribute = "Description", .fallback = "", .width = 130,
     .maxLength = kNameLength, .titleEntry = 2037, .hintEntry = 2058},
    {.column = W_Conversion, .attribute = "Conversion", .fallback = "None",
     .kind = EditorKind::List, .width = 100, .items = conversionItems, .titleEntry = 2082,
     .hintEntry = 2084},
    {.column = W_Mnemonic, .attribute = "Mnemonic", .fallback = "", .width = 500,
     .titleEntry = 2038, .hintEntry = 2059},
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
