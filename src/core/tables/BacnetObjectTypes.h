#pragma once

#include "core/language/TextId.h"

#include <array>
#include <optional>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Every BACnet object type the tool knows, with all that the grids, the checks, the image and
// the exports need of it. A new type is one line in kBacnetObjectTypes.
namespace lintara::bacnet {

// The Length a read row of the type must have; no entry: any Length (binary types, Integer Value).
struct LengthRange {
    std::int64_t low = 0;
    std::int64_t high = 0;
    std::optional<TextId> entry{}; // the fault
};

inline constexpr LengthRange kAnyLength{};

struct ObjectType {
    std::string_view name;         // as the grids list it; the image compares it in upper case
    bool inRead = false;           // offered in the "BACnet in Read" grid
    bool inWrite = false;          // offered in the "BACnet in Write" grid
    bool binary = false;           // one bit at Start Bit instead of Length bytes
    LengthRange readLength;        // checked in the read grid
    int writeLength = 0;           // the Length a write row gets when the type is chosen; 0: none
    int imageSlot = 0;             // place in the image's record groups and counters
    std::size_t counterOffset = 0; // of its counter in the image's parameter record
    int edeNumber = 0;             // BACnet object type number in the EDE file
};

// In the order the grids list them; the last three are in neither grid and reach the image and
// the exports only from files.
inline constexpr std::array<ObjectType, 19> kBacnetObjectTypes = {{
    {.name = "Analog Input",
     .inRead = true,
     .readLength = {1, 4, TextId::BacnetReadAnalogInputLength},
     .imageSlot = 0,
     .counterOffset = 268,
     .edeNumber = 0},
    {.name = "Analog Out",
     .inWrite = true,
     .readLength = kAnyLength,
     .writeLength = 4,
     .imageSlot = 1,
     .counterOffset = 272,
     .edeNumber = 1},
    {.name = "Analog Value",
     .inRead = true,
     .inWrite = true,
     .readLength = {1, 4, TextId::BacnetReadAnalogValueLength},
     .writeLength = 4,
     .imageSlot = 12,
     .counterOffset = 372,
     .edeNumber = 2},
    {.name = "Binary Input",
     .inRead = true,
     .binary = true,
     .readLength = kAnyLength,
     .imageSlot = 2,
     .counterOffset = 276,
     .edeNumber = 3},
    {.name = "Binary Out",
     .inWrite = true,
     .binary = true,
     .readLength = kAnyLength,
     .writeLength = 1,
     .imageSlot = 3,
     .counterOffset = 280,
     .edeNumber = 4},
    {.name = "Binary Value",
     .inRead = true,
     .inWrite = true,
     .binary = true,
     .readLength = kAnyLength,
     .writeLength = 1,
     .imageSlot = 13,
     .counterOffset = 376,
     .edeNumber = 5},
    {.name = "Positive Integer Value",
     .inRead = true,
     .inWrite = true,
     .readLength = {1, 4, TextId::BacnetReadPositiveIntegerLength},
     .writeLength = 4,
     .imageSlot = 6,
     .counterOffset = 288,
     .edeNumber = 48},
    {.name = "Large Analog Value",
     .inRead = true,
     .inWrite = true,
     .readLength = {1, 8, TextId::BacnetReadLargeAnalogLength},
     .writeLength = 8,
     .imageSlot = 4,
     .counterOffset = 292,
     .edeNumber = 46},
    {.name = "Integer Value",
     .inRead = true,
     .inWrite = true,
     .readLength = kAnyLength,
     .writeLength = 4,
     .imageSlot = 8,
     .counterOffset = 380,
     .edeNumber = 45},
    {.name = "Multi State Input",
     .inRead = true,
     .readLength = {1, 4, TextId::BacnetReadMultiStateInputLength},
     .imageSlot = 9,
     .counterOffset = 384,
     .edeNumber = 13},
    {.name = "Multi State Output",
     .inWrite = true,
     .readLength = kAnyLength,
     .writeLength = 4,
     .imageSlot = 10,
     .counterOffset = 388,
     .edeNumber = 14},
    {.name = "Multi State Value",
     .inRead = true,
     .inWrite = true,
     .readLength = {1, 4, TextId::BacnetReadMultiStateValueLength},
     .writeLength = 4,
     .imageSlot = 11,
     .counterOffset = 392,
     .edeNumber = 19},
    {.name = "Life Safety Point",
     .inRead = true,
     .readLength = {1, 2, TextId::BacnetReadLifeSafetyPointLength},
     .imageSlot = 14,
     .counterOffset = 396,
     .edeNumber = 21},
    {.name = "Life Safety Zone",
     .inRead = true,
     .readLength = {1, 2, TextId::BacnetReadLifeSafetyZoneLength},
     .imageSlot = 15,
     .counterOffset = 400,
     .edeNumber = 22},
    {.name = "Access Door",
     .inRead = true,
     .inWrite = true,
     .readLength = {1, 1, TextId::BacnetReadAccessDoorLength},
     .writeLength = 1,
     .imageSlot = 16,
     .counterOffset = 404,
     .edeNumber = 30},
    {.name = "Accumulator",
     .inRead = true,
     .readLength = {1, 4, TextId::BacnetReadAccumulatorLength},
     .imageSlot = 17,
     .counterOffset = 408,
     .edeNumber = 23},
    {.name = "Datetime Value",
     .readLength = kAnyLength,
     .imageSlot = 5,
     .counterOffset = 296,
     .edeNumber = 44},
    {.name = "Characterstring Value",
     .readLength = kAnyLength,
     .imageSlot = 7,
     .counterOffset = 284,
     .edeNumber = 40},
    {.name = "Octet String",
     .readLength = kAnyLength,
     .imageSlot = 18,
     .counterOffset = 576,
     .edeNumber = 47},
}};

inline constexpr std::size_t kObjectTypeCount = kBacnetObjectTypes.size();

// Characters of an object's name that the image holds: 16, or 32 with long descriptions.
inline constexpr std::size_t kNameChars = 16;
inline constexpr std::size_t kNameCharsLong = 32;

// The types in image order: kBacnetObjectTypes[kImageOrder[slot]] fills record group `slot`.
inline constexpr std::array<std::size_t, kObjectTypeCount> kImageOrder = [] {
    std::array<std::size_t, kObjectTypeCount> order{};
    std::array<bool, kObjectTypeCount> taken{};
    for (std::size_t t = 0; t < kObjectTypeCount; ++t) {
        const auto slot = static_cast<std::size_t>(kBacnetObjectTypes[t].imageSlot);
        if (slot >= kObjectTypeCount || taken[slot]) throw "image slots must be 0..n-1, once each";
        taken[slot] = true;
        order[slot] = t;
    }
    return order;
}();

// The longest type name, for fixed-size upper-case copies.
inline constexpr std::size_t kMaxNameLength = 24;
static_assert([] {
    for (const ObjectType& t : kBacnetObjectTypes)
        if (t.name.empty() || t.name.size() > kMaxNameLength) return false;
    return true;
}());

// A type's name in upper case, as the image's builder and reader compare and show it.
struct UpperName {
    std::array<char, kMaxNameLength> chars{};
    std::size_t size = 0;
    constexpr std::string_view view() const { return {chars.data(), size}; }
};
// The upper-case names in image order.
inline constexpr std::array<UpperName, kObjectTypeCount> kImageNames = [] {
    std::array<UpperName, kObjectTypeCount> names{};
    for (std::size_t slot = 0; slot < kObjectTypeCount; ++slot) {
        const std::string_view name = kBacnetObjectTypes[kImageOrder[slot]].name;
        names[slot].size = name.size();
        for (std::size_t i = 0; i < name.size(); ++i) {
            const char c = name[i];
            names[slot].chars[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        }
    }
    return names;
}();

// The type the grid lists whose name the cell `dataType` holds as a list item (blanks around it
// and letter case do not count, as for the image); nullptr for none.
const ObjectType* gridObjectType(std::string_view dataType, bool writeGrid);
// The type whose name equals `dataType` in any letter case of ASCII letters; nullptr for none.
const ObjectType* objectTypeIgnoringCase(std::string_view dataType);

// The names a grid's Data Type list offers, in list order.
std::vector<std::string> gridTypeNames(bool writeGrid);

} // namespace lintara::bacnet
