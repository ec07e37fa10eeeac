/*
 * Checks the table of engineering units from three sides: how codes are grouped into categories
 * for a picker, what text each code has, and how the text of a table cell is read as a code. Codes
 * run from 0 to kLastUnitCode, and the categories must divide that range among them without gap or
 * overlap. A cell that holds no usable integer gives -1, for which unitName in turn gives
 * "unknown", so a bad cell never ends up with a real unit's name.
 */
#include "core/tables/EngineeringUnits.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lintara {
namespace {

// ---- categories ------------------------------------------------------------------------------

TEST(UnitCategoriesTest, EveryNamedCodeIsListedExactlyOnce) {
    std::map<int, int> seen;
    for (const UnitCategory& category : unitCategories())
        for (const int code : category.codes) ++seen[code];
    // A code missing from the lists is inserted here with the count 0, so it fails with its own
    // number.
    for (int code = 0; code <= kLastUnitCode; ++code) EXPECT_EQ(seen[code], 1) << "code " << code;
    // After the loop the map holds every code from 0 to 236, which makes 237. A larger size means
    // that some category lists a code outside the named range.
    EXPECT_EQ(seen.size(), 237u) << "a listed code has no name";
}

TEST(UnitCategoriesTest, NamesAndSizesInListOrder) {
    // The sizes add up to 237, the number of named codes. Moving a unit to another category
    // therefore changes two entries, and a new unit changes one entry and the total.
    const std::vector<std::pair<std::string, std::size_t>> expected = {
        {"Acceleration", 1}, {"Area", 4},
        {"Currency", 10},    {"Electrical", 35},
        {"Energy", 15},      {"Enthalpy", 5},
        {"Entropy", 4},      {"Force", 1},
        {"Frequency", 6},    {"Humidity", 2},
        {"Length", 7},       {"Light", 7},
        {"Mass", 5},         {"Mass Flow", 9},
        {"Power", 8},        {"Pressure", 12},
        {"Temperature", 9},  {"Time", 9},
        {"Torque", 1},       {"Velocity", 9},
        {"Volume", 6},       {"Volumetric Flow", 13},
        {"Other", 59},
    };
    std::vector<std::pair<std::string, std::size_t>> actual;
    for (const UnitCategory& category : unitCategories())
        actual.emplace_back(std::string(category.name), category.codes.size());
    EXPECT_EQ(actual, expected);
}

// Places in the lists that the picker's users rely on, with the unit each one names.
TEST(UnitCategoriesTest, UnitsSitAtTheirPlaceInTheirCategory) {
    struct Case {
        std::string_view category;
        std::size_t place; // from 0
        int code;
        std::string_view name;
    };
    // The places count from 0, so 58 is the last of the 59 units in "Other". Inserting a unit
    // earlier in a list moves all later ones and fails here.
    const Case cases[] = {
        {"Acceleration", 0, 166, "meters-per-second-per-second"},
        {"Area", 0, 0, "square-meters"},
        {"Area", 1, 116, "square-centimeters"},
        {"Area", 3, 115, "square-inches"},
        {"Temperature", 0, 62, "degrees-Celsius"},
        {"Other", 11, 95, "no-units"},
        {"Other", 16, 98, "percent"},
        {"Other", 29, 207, "per-mille"},
        {"Other", 58, 236, "minutes-per-degree-kelvin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.category) + " #" + std::to_string(c.place));
        const UnitCategory* found = nullptr;
        for (const UnitCategory& category : unitCategories())
            if (category.name == c.category) found = &category;
        // Both checks are fatal because the next lines dereference `found` and index into its
        // codes.
        ASSERT_NE(found, nullptr);
        ASSERT_LT(c.place, found->codes.size());
        EXPECT_EQ(found->codes[c.place], c.code);
        EXPECT_EQ(unitName(c.code), c.name);
    }
}

// ---- unit texts -----------------------------------------------------------------------------

TEST(DescUnitTest, EveryNamedCodeHasItsOwnText) {
    std::set<std::string_view> texts;
    for (int code = 0; code <= kLastUnitCode; ++code) {
        const std::string_view text = unitName(code);
        EXPECT_FALSE(text.empty()) << code;
        EXPECT_NE(text, "unknown") << code;
        // insert reports false if the text is already in the set, which means two codes share one
        // name.
        EXPECT_TRUE(texts.insert(text).second) << code << " repeats " << text;
    }
}

TEST(DescUnitTest, CodesWithoutANameAreUnknown) {
    // Takes the nearest code on each side of the range and the limits of int, so a table lookup
    // without a bounds check would be caught.
    for (const int code : {-1, 237, 300, 65535, INT_MIN, INT_MAX})
        EXPECT_EQ(unitName(code), "unknown") << code;
}

// ---- cell texts -----------------------------------------------------------------------------

struct CellCase {
    std::string text;
    int code;
};

void PrintTo(const CellCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class UnitCodeOfCellTest : public ::testing::TestWithParam<CellCase> {};

// Reading and naming are separate steps: 300 and -5 are returned as they are, although no unit has
// these codes.
TEST_P(UnitCodeOfCellTest, ReadsADecimalIntegerOrGivesMinusOne) {
    EXPECT_EQ(unitCodeOfCell(GetParam().text), GetParam().code);
}

// The whole cell must be the number, so a blank before or after it is refused, while a sign or a
// leading zero is accepted. 4294967358 would become 62, a real unit, if the value were cut to 32
// bits instead of being checked.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnitCodeOfCellTest,
    ::testing::Values(CellCase{"62", 62}, CellCase{"0", 0}, CellCase{"062", 62},
                      CellCase{"+62", 62}, CellCase{"-5", -5}, CellCase{"300", 300},
                      CellCase{"2147483647", INT_MAX}, CellCase{"-2147483648", INT_MIN},
                      // not an integer
                      CellCase{"", -1}, CellCase{"abc", -1}, CellCase{" 62", -1},
                      CellCase{"62 ", -1}, CellCase{"6.2", -1},
                      // an integer, but not one an int can hold
                      CellCase{"2147483648", -1}, CellCase{"-2147483649", -1},
                      CellCase{"4294967358", -1} /* 62 + 2^32 */,
                      CellCase{"99999999999999999999", -1}),
    [](const auto& info) { return test::caseName(info.index, info.param.text); });

} // namespace
} // namespace lintara
