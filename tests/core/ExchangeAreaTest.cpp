/*
 * Checks the model that lays the rows of four grids onto the exchange area of 1024 bytes and
 * reports how writers and readers meet there. Each case is given as cell texts, turned into grids
 * by Grids, built into an AreaModel, and compared by its findings, its placed points or the use of
 * single bits. The area has two separate directions: SNMP Write rows feed BACnet Read rows, and
 * BACnet Write rows feed SNMP Read rows. A row that cannot be placed is left out of the model,
 * while one that is placed but runs past the end is kept and reported.
 */
#include "core/area/ExchangeArea.h"

#include "core/tables/BacnetTable.h"
#include "core/tables/SnmpTable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace lintara::area {
namespace {

// The rows of the four grids, each row given by its addressing cells only.
struct BacnetRow {
    // All cells are texts, as in the grids, so a case can also hold an empty or malformed value.
    std::string type, position, bit, length, name;
};
struct SnmpRow {
    // `size` is counted in bits for an Int and in bytes for a String: a String of 16 at byte 1008
    // ends with byte 1023.
    std::string enable, type, position, bit, size, name;
};
struct Tables {
    std::vector<BacnetRow> bacnetRead, bacnetWrite;
    std::vector<SnmpRow> snmpRead, snmpWrite;
};

// The grids the editors would hold for `t`.
struct Grids {
    RowStore br = makeBacnetGrid(false, 20), bw = makeBacnetGrid(true, 20);
    RowStore sr = makeSnmpGrid(false), sw = makeSnmpGrid(true);

    // The read and the write grid have different columns, so the flag passed to fillSnmp must
    // match the grid it fills.
    explicit Grids(const Tables& t) {
        fillBacnet(br, t.bacnetRead);
        fillBacnet(bw, t.bacnetWrite);
        fillSnmp(sr, t.snmpRead, false);
        fillSnmp(sw, t.snmpWrite, true);
    }
    static void fillBacnet(RowStore& g, const std::vector<BacnetRow>& rows) {
        // Grid rows count from 1 and the vector from 0; the findings name rows by the grid's
        // number.
        for (int r = 1; r <= static_cast<int>(rows.size()); ++r) {
            const BacnetRow& x = rows[static_cast<std::size_t>(r - 1)];
            g.setCell(r, bacnet::DataType, x.type);
            // The same for each row, since the cases vary only what places a row in the area.
            g.setCell(r, bacnet::EngUnit, "95");
            g.setCell(r, bacnet::Position, x.position);
            g.setCell(r, bacnet::StartBit, x.bit);
            g.setCell(r, bacnet::Length, x.length);
            g.setCell(r, bacnet::Mnemonic, x.name);
        }
    }
    static void fillSnmp(RowStore& g, const std::vector<SnmpRow>& rows, bool write) {
        using namespace snmp;
        for (int r = 1; r <= static_cast<int>(rows.size()); ++r) {
            const SnmpRow& x = rows[static_cast<std::size_t>(r - 1)];
            // The two grids have their own column enumerators; int{} gives both sides of the
            // conditional one common type.
            g.setCell(r, write ? int{W_Enable} : int{R_Enable}, x.enable);
            g.setCell(r, write ? int{W_CommunityName} : int{R_CommunityName}, "public");
            g.setCell(r, write ? int{W_Type} : int{R_Type}, x.type);
            g.setCell(r, write ? int{W_Position} : int{R_Position}, x.position);
            g.setCell(r, write ? int{W_Bit} : int{R_Bit}, x.bit);
            g.setCell(r, write ? int{W_NumBits} : int{R_NumBits}, x.size);
            g.setCell(r, write ? int{W_Description} : int{R_Description}, x.name);
        }
    }
    // Callers also use this on a temporary Grids, so the model they get has to be usable after the
    // grids are gone.
    AreaModel model() const { return AreaModel::build({br, bw, sr, sw}); }
};

// A finding as compared: its kind, its point's table and row, and the others' tables and rows.
using PointRef = std::tuple<PointTable, int>;
// Names points by table and row, so an expectation can be written from the case's tables without
// knowing the model's internal numbering. The order of `others` counts in the comparison.
struct Expected {
    FindingKind kind;
    PointRef point;
    std::vector<PointRef> others;
    bool operator==(const Expected&) const = default;
};
// Prints the section names and rows, so a failed comparison can be read without decoding the
// structs.
void PrintTo(const Expected& e, std::ostream* os) {
    *os << "{kind " << int(e.kind) << ", " << sectionName(std::get<0>(e.point)) << " row "
        << std::get<1>(e.point) << ", others";
    for (const PointRef& o : e.others)
        *os << " " << sectionName(std::get<0>(o)) << ":" << std::get<1>(o);
    *os << "}";
}

std::vector<Expected> findingsOf(const AreaModel& m) {
    std::vector<Expected> out;
    // Findings hold indexes into points(); this turns one into the table and row that the
    // expectations use.
    const auto ref = [&](int i) {
        const AreaPoint& p = m.points()[static_cast<std::size_t>(i)];
        return PointRef{p.table, p.row};
    };
    for (const Finding& f : m.findings()) {
        Expected e{f.kind, ref(f.point), {}};
        for (const int o : m.others(f)) e.others.push_back(ref(o));
        out.push_back(e);
    }
    return out;
}

constexpr PointTable BR = PointTable::BacnetRead, BW = PointTable::BacnetWrite,
                     SR = PointTable::SnmpRead, SW = PointTable::SnmpWrite;
using K = FindingKind;

// Each case is a small wiring with its full list of findings. An empty list means that nothing may
// be reported, so a new kind of finding that fires on correct wiring fails here too.
TEST(ExchangeAreaTest, FindingsOfTheWiring) {
    struct Case {
        const char* what;
        Tables tables;
        std::vector<Expected> findings; // errors first, then warnings, then notes
    };
    // An object of 4 bytes at 0 takes bits 0 to 31. Two 16-bit points cover 0-15 and 16-31, so it
    // spans two writers; one alone leaves 16-31 open and it is partly covered. An 8-bit point at
    // 1023.1 would need bit 8192, one past the last bit 8191. A write row's length comes from its
    // type: "Analog Out" takes 4 bytes with an empty cell, and "Large Analog Value" takes 8
    // although its cell says 1.
    const std::vector<Case> cases = {
        {"aligned wiring in both directions",
         {{{"Analog Input", "0", "", "4", "tIn"}},
          {{"Analog Out", "10", "", "", "tOut"}},
          {{"Y", "Int", "10", "0", "32", "rd"}},
          {{"Y", "Int", "0", "0", "32", "wr"}}},
         {}},
        {"a binary object on bit 3 fed by a 1-bit Int point on bit 3",
         {{{"Binary Input", "5", "3", "1", "b"}}, {}, {}, {{"Y", "Int", "5", "3", "1", "w"}}},
         {}},
        {"a 4-byte object fed by two 16-bit Int points spans two writers",
         {{{"Analog Input", "0", "", "4", "a"}},
          {},
          {},
          {{"Y", "Int", "0", "0", "16", "lo"}, {"Y", "Int", "2", "0", "16", "hi"}}},
         {{K::SpansWriters, {BR, 1}, {{SW, 1}, {SW, 2}}}}},
        {"a 4-byte object fed by one 16-bit Int point is only partly covered",
         {{{"Analog Input", "0", "", "4", "a"}}, {}, {}, {{"Y", "Int", "0", "0", "16", "lo"}}},
         {{K::PartlyCovered, {BR, 1}, {{SW, 1}}}}},
        {"two SNMP Write points share one bit",
         {{{"Analog Input", "0", "", "1", "a"}},
          {},
          {},
          {{"Y", "Int", "0", "0", "8", "w"}, {"Y", "Int", "0", "7", "1", "x"}}},
         {{K::SpansWriters, {BR, 1}, {{SW, 1}, {SW, 2}}},
          {K::SharedWriterBits, {SW, 2}, {{SW, 1}}}}},
        {"two BACnet Write objects share bits; a BACnet and an SNMP writer never meet",
         {{},
          {{"Binary Out", "0", "7", "1", "b"}, {"Analog Out", "0", "", "", "c"}},
          {{"Y", "Int", "0", "0", "32", "r"}},
          {{"Y", "Int", "0", "0", "8", "w"}}},
         {{K::SharedWriterBits, {BW, 2}, {{BW, 1}}},
          {K::SpansWriters, {SR, 1}, {{BW, 1}, {BW, 2}}},
          {K::Unused, {SW, 1}, {}}}},
        {"a reader fed by nothing, and the other direction does not feed it",
         {{{"Analog Input", "100", "", "2", "a"}}, {{"Analog Out", "100", "", "", "o"}}, {}, {}},
         {{K::Unfed, {BR, 1}, {}}, {K::Unused, {BW, 1}, {}}}},
        {"an extent ending at byte 1023 exactly",
         {{}, {}, {{"Y", "String", "1008", "0", "16", "s"}}, {}},
         {{K::Unfed, {SR, 1}, {}}}},
        {"an extent one bit past byte 1023",
         {{}, {}, {{"Y", "Int", "1023", "1", "8", "i"}}, {}},
         {{K::PastAreaEnd, {SR, 1}, {}}, {K::Unfed, {SR, 1}, {}}}},
        {"a BACnet length past the area",
         {{{"Large Analog Value", "1020", "", "8", "l"}}, {}, {}, {}},
         {{K::PastAreaEnd, {BR, 1}, {}}, {K::Unfed, {BR, 1}, {}}}},
        {"disabled SNMP rows take nothing",
         {{{"Analog Input", "0", "", "4", "a"}},
          {},
          {{"N", "Int", "1023", "7", "32", "off"}},
          {{"N", "Int", "0", "0", "32", "off2"}}},
         {{K::Unfed, {BR, 1}, {}}}},
        {"SNMP rows enabled by y but not by yes, the type read trimmed",
         {{{"Analog Input", "0", "", "4", "a"}},
          {},
          {},
          {{"y", " int ", "0", "0", "32", "on"}, {"yes", "Int", "0", "0", "32", "off"}}},
         {}},
        {"the write grid's Length follows its type, whatever the cell holds",
         {{},
          {{"Large Analog Value", "0", "", "1", "big"}},
          {{"Y", "String", "0", "0", "8", "s"}},
          {}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Compares the whole list, so a finding too many or one in the wrong order fails as well.
        EXPECT_EQ(findingsOf(Grids(c.tables).model()), c.findings);
    }
}

TEST(ExchangeAreaTest, EachBitKnowsItsRowsAndUse) {
    // Byte 5 has a reader and a writer on one bit, byte 8 has a reader only, and byte 9 has a
    // reader and two writers that overlap in bit 4.
    const Grids g(
        Tables{{{"Binary Input", "5", "3", "1", "b"}, {"Analog Input", "8", "", "2", "a"}},
               {},
               {},
               {{"Y", "Int", "5", "3", "1", "w"},
                {"Y", "Int", "9", "0", "8", "x"},
                {"Y", "Int", "9", "4", "1", "y"}}});
    const AreaModel m = g.model();
    const Direction d = Direction::SnmpToBacnet;
    // Points are numbered grid by grid: the two BACnet rows are 0 and 1, the three SNMP Write rows
    // 2, 3 and 4.
    ASSERT_EQ(m.points().size(), 5u);
    // A bit's number in the area is its byte times 8 plus its place in the byte, so 5.3 is bit 43.
    EXPECT_THAT(m.pointsAt(d, 5 * 8 + 3), ::testing::ElementsAre(0, 2));
    EXPECT_EQ(m.bitUse(d, 5 * 8 + 3), BitUse::Wired);
    EXPECT_EQ(m.bitUse(d, 5 * 8 + 2), BitUse::Free);
    // In byte 5 bit 3 is taken and bit 2 is free, while all eight bits of byte 8 belong to the
    // same object.
    EXPECT_TRUE(m.isSplitByte(d, 5));
    EXPECT_EQ(m.bitUse(d, 8 * 8), BitUse::ReadOnly);
    EXPECT_FALSE(m.isSplitByte(d, 8));
    // Both writers take bit 4 of byte 9, so it is a conflict; bit 5 has just one writer and the
    // reader, and stays wired.
    EXPECT_EQ(m.bitUse(d, 9 * 8 + 4), BitUse::Conflict);
    EXPECT_EQ(m.bitUse(d, 9 * 8 + 5), BitUse::Wired);
    // The same bit number in the other direction is a different place and holds nothing.
    EXPECT_THAT(m.pointsAt(Direction::BacnetToSnmp, 5 * 8 + 3), ::testing::IsEmpty());
    // Two bytes from 8.0 end at 9.7; a point of one bit is written without a range.
    EXPECT_EQ(bitRangeText(m.points()[1]), "8.0-9.7");
    EXPECT_EQ(bitRangeText(m.points()[0]), "5.3");
}

TEST(ExchangeAreaTest, RowsThatCannotBePlacedTakeNothing) {
    // Such rows are the tables' checks' business; the model must not misplace them.
    const Grids g(Tables{{{"Analog Input", "abc", "", "4", "a"},
                          {"Analog Input", "-1", "", "4", "b"},
                          {"Analog Input", "2000", "", "4", "c"},
                          {"Analog Input", "0", "", "x", "d"},
                          {"Binary Input", "0", "9", "", "e"}},
                         {},
                         {{"Y", "Int", "0", "8", "1", "f"}, {"Y", "Int", "0", "0", "", "g"}},
                         {{"Y", "Int", "0", "0", "99999999999999999999", "h"}}});
    EXPECT_THAT(g.model().points(), ::testing::IsEmpty());
}

TEST(ExchangeAreaTest, EachGridPlacesARowAtTheLastByteAndBitButNotOnePast) {
    struct Case {
        const char* what;
        Tables tables;
        std::vector<std::string> bits; // the placed points' bits
    };
    // Each helper puts one row into one grid and leaves the other three empty, so a placed point
    // can only come from the row under test.
    const auto br = [](BacnetRow r) { return Tables{{std::move(r)}, {}, {}, {}}; };
    const auto bw = [](BacnetRow r) { return Tables{{}, {std::move(r)}, {}, {}}; };
    const auto sr = [](SnmpRow r) { return Tables{{}, {}, {std::move(r)}, {}}; };
    const auto sw = [](SnmpRow r) { return Tables{{}, {}, {}, {std::move(r)}}; };
    // The cases with bit 8 use byte 1022, not 1023. If bit 8 were carried over into the next byte
    // it would land on 1023.0, still inside the area, so only the check of the bit itself can keep
    // the row out.
    const std::vector<Case> cases = {
        {"BACnet Read Position 1023",
         br({"Analog Input", "1023", "", "1", "a"}),
         {"1023.0-1023.7"}},
        {"BACnet Read Position 1024", br({"Analog Input", "1024", "", "1", "a"}), {}},
        {"BACnet Read Start Bit 7", br({"Binary Input", "1023", "7", "", "b"}), {"1023.7"}},
        {"BACnet Read Start Bit 8", br({"Binary Input", "1022", "8", "", "b"}), {}},
        {"BACnet Read binary at Position 1024", br({"Binary Input", "1024", "0", "", "b"}), {}},
        {"BACnet Write Start Bit 7", bw({"Binary Out", "1023", "7", "", "b"}), {"1023.7"}},
        {"BACnet Write Start Bit 8", bw({"Binary Out", "1022", "8", "", "b"}), {}},
        {"BACnet Write Position 1024", bw({"Binary Out", "1024", "0", "", "b"}), {}},
        {"SNMP Read Bit 7", sr({"Y", "Int", "1023", "7", "1", "i"}), {"1023.7"}},
        {"SNMP Read Bit 8", sr({"Y", "Int", "1022", "8", "1", "i"}), {}},
        {"SNMP Read Position 1024", sr({"Y", "Int", "1024", "0", "1", "i"}), {}},
        {"SNMP Write Bit 7", sw({"Y", "Int", "1023", "7", "1", "i"}), {"1023.7"}},
        {"SNMP Write Bit 8", sw({"Y", "Int", "1022", "8", "1", "i"}), {}},
        {"SNMP Write Position 1024", sw({"Y", "Int", "1024", "0", "1", "i"}), {}},
        // Enable is a check box: "Y" or "y" alone, as every other reader takes it.
        {"SNMP Read enabled by y", sr({"y", "Int", "0", "0", "8", "i"}), {"0.0-0.7"}},
        {"SNMP Write enabled by y", sw({"y", "Int", "0", "0", "8", "i"}), {"0.0-0.7"}},
        {"SNMP Read Enable yes", sr({"yes", "Int", "0", "0", "8", "i"}), {}},
        {"SNMP Write Enable with a blank", sw({" Y", "Int", "0", "0", "8", "i"}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> bits;
        const AreaModel m = Grids(c.tables).model();
        for (const AreaPoint& p : m.points()) bits.push_back(bitRangeText(p));
        // An empty list means that the row was not placed at all, which differs from a point
        // placed and then reported.
        EXPECT_EQ(bits, c.bits);
    }
}

TEST(ExchangeAreaTest, AHugeSizeIsAnErrorWithoutOverflow) {
    // The size is the largest signed 64-bit number. It can still be read, unlike the 20-digit one
    // above, but a String counts bytes, and turning it into bits by a factor of 8 would overflow.
    const Grids g(Tables{{}, {}, {}, {{"Y", "String", "0", "0", "9223372036854775807", "h"}}});
    const AreaModel m = g.model();
    ASSERT_EQ(m.points().size(), 1u);
    // The one error is the extent past the end of the area; that nothing reads the point is
    // reported too but does not count as an error.
    EXPECT_EQ(m.errorCount(), 1);
    // The last bit of the area is still marked as written, so the point takes all bits up to the
    // end instead of being dropped.
    EXPECT_EQ(m.bitUse(Direction::SnmpToBacnet, area::kAreaBits - 1), BitUse::WrittenOnly);
}

} // namespace
} // namespace lintara::area
