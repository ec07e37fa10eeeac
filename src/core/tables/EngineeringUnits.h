#pragma once

#include <span>
#include <string_view>

namespace lintara {

// Codes of the BACnet engineering-units enumeration that have a name: 0 to kLastUnitCode.
inline constexpr int kLastUnitCode = 236;

// The unit's identifier ("degrees-Celsius" for 62); "unknown" for any other code.
std::string_view unitName(int code);

// A table cell's text as a unit code; -1 when it is not an integer within int range.
int unitCodeOfCell(std::string_view cellText);

// A group of units as the picker lists it; every named code belongs to exactly one group.
struct UnitCategory {
    std::string_view name;
    std::span<const int> codes; // in list order
};

// The 23 groups in list order, "Acceleration" first and "Other" last.
std::span<const UnitCategory> unitCategories();

} // namespace lintara
