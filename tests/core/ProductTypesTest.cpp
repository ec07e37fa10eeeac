/*
 * Checks the table of device types against literal values, so that a change to a pinned text, code
 * or version shows up as a failure. Rules that hold across the table are checked by walking
 * productTypes(), while productInfo() looks up a single type and takes the configured one, 17,
 * when it gets no argument. stepButtonRows() and homePageUrl() build on such an entry and are
 * called both ways, with and without an explicit type.
 */
#include "core/product/ProductTypes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace lintara {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

TEST(ProductTypesTest, ThisBuildConfiguresTheBACnetSnmpConverter) {
    EXPECT_EQ(kProductType, 17);
    const ProductInfo& p = productInfo();
    EXPECT_EQ(p.type, 17);
    EXPECT_EQ(p.code, "LT30276");
    EXPECT_EQ(p.caption, "Marvolt - Lintara LT30276 - BACnet / SNMP ");
    EXPECT_EQ(p.description, "BACnet / SNMP - Converter");
    EXPECT_EQ(p.version, "1.303");
    EXPECT_EQ(p.versionChecked, "1.303");
    EXPECT_EQ(p.documentCode, "DC30276");
    EXPECT_EQ(p.deviceCode, "GX30276");
    EXPECT_EQ(p.buttons, "Set BACnet Access;Set SNMP Access;BACnet EDE File;SNMP MIB");
}

TEST(ProductTypesTest, EveryCaptionEndsWithExactlyOneBlank) {
    for (const ProductInfo& p : productTypes()) {
        const std::string caption(p.caption);
        EXPECT_THAT(caption, EndsWith(" ")) << p.type;
        // The check above would also pass with two blanks at the end, so this one is needed for
        // "exactly one".
        EXPECT_THAT(caption, ::testing::Not(EndsWith("  "))) << p.type;
        EXPECT_THAT(caption,
                    StartsWith(p.type == 2016 ? "Norwick - Lintara " : "Marvolt - Lintara "))
            << p.type;
    }
}

TEST(ProductTypesTest, EveryTypeIsListedOnceAndThereIsNoType5) {
    // A multiset keeps duplicates, so a type listed twice makes the two sides differ. Expected are
    // 0 to 21 without 5, which is 21 types, and the four large numbers, 25 in all.
    std::multiset<int> types;
    for (const ProductInfo& p : productTypes()) types.insert(p.type);
    std::multiset<int> expected = {1001, 1002, 1003, 2016};
    for (int t = 0; t <= 21; ++t)
        if (t != 5) expected.insert(t);
    EXPECT_EQ(types, expected);
    for (const int t : expected) EXPECT_EQ(productInfo(t).type, t);
    EXPECT_ANY_THROW(productInfo(5));
}

TEST(ProductTypesTest, CodesAreUnique) {
    std::set<std::string_view> codes;
    for (const ProductInfo& p : productTypes()) EXPECT_TRUE(codes.insert(p.code).second) << p.code;
}

TEST(ProductTypesTest, StepButtonRowsSplitTheButtonList) {
    using Rows = std::vector<std::vector<std::string_view>>;
    EXPECT_EQ(
        stepButtonRows(),
        (Rows{{"Set BACnet Access"}, {"Set SNMP Access"}, {"BACnet EDE File"}, {"SNMP MIB"}}));
    // Type 0 shows that buttons can share a row: its four captions make three rows.
    EXPECT_EQ(stepButtonRows(productInfo(0)), (Rows{{"Set Modbus Access", "Set BACnet Access"},
                                                    {"Set BDT Access"},
                                                    {"BACnet EDE File"}}));
    // The window has rows from top 200 to 464, the last of them for "Update Device".
    for (const ProductInfo& p : productTypes()) {
        const Rows rows = stepButtonRows(p);
        EXPECT_GE(rows.size(), 1u) << "type " << p.type;
        EXPECT_LE(rows.size(), 6u) << "type " << p.type;
        for (const auto& row : rows) {
            EXPECT_LE(row.size(), 2u) << "type " << p.type;
            for (const std::string_view caption : row)
                EXPECT_FALSE(caption.empty()) << "type " << p.type;
        }
    }
}

TEST(ProductTypesTest, OnlyType20ChecksAnotherVersion) {
    for (const ProductInfo& p : productTypes()) {
        if (p.type == 20) {
            EXPECT_EQ(p.version, "2.001");
            EXPECT_EQ(p.versionChecked, "1.102");
        } else {
            EXPECT_EQ(p.version, p.versionChecked) << "type " << p.type;
        }
    }
}

TEST(ProductTypesTest, TheHomePageNamesTheSoftwareCode) {
    const std::string url = homePageUrl();
    EXPECT_THAT(url, HasSubstr("/HOME/default.asp"));
    EXPECT_THAT(url, EndsWith("?frompg=LT30276"));
    EXPECT_THAT(homePageUrl(productInfo(16)), EndsWith("?frompg=LT30265"));
}

} // namespace
} // namespace lintara
