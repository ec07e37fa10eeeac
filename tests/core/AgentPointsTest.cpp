/*
 * Checks the rules that turn configuration rows into SNMP agent points, move values between those
 * points and the exchange area, and decide when and where a trap goes. Most tests are tables of
 * cases run through one loop, with results flattened to short text so that a failure reads
 * plainly. Values are checked before they are written, and the planner is asked with a
 * caller-supplied clock, so no test waits for real time. The planner keeps what it saw at the last
 * look, which makes the order of the calls to it part of each expectation. The last test covers
 * the path from XML files to finished points.
 */
#include "core/configuration/Configuration.h"
#include "core/simulation/AreaBytes.h"
#include "core/simulation/AgentPoints.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace lintara::simulation {
namespace {

// Folds an absent target into a word that no host:port text can equal, so one string comparison
// covers both outcomes.
std::string targetText(const std::optional<TrapTarget>& t) {
    return t ? t->host + ":" + std::to_string(t->port) : "nowhere";
}

TEST(SnmpTrapTarget, OnlyLoopbackReceiversAreEverAddressed) {
    // The port differs from 162, so the expected text shows whether the port came from the given
    // target or from the default.
    const std::optional<TrapTarget> given = TrapTarget{"127.0.0.1", 11162};
    struct Case {
        const char* row;
        bool trapsTo;
        const char* expected;
    };
    const Case cases[] = {
        {"127.0.0.5", false, "127.0.0.5:162"},
        {"127.0.0.5", true, "127.0.0.5:11162"}, // the row's loopback host at the given port
        {" 127.0.0.1 ", false, "127.0.0.1:162"},
        {"192.0.2.1", false, "nowhere"},
        {"192.0.2.1", true, "127.0.0.1:11162"},
        {"10.0.0.127", true, "127.0.0.1:11162"},
        {"127.1", false, "nowhere"}, // not the plain form the network would take
        {"", false, "nowhere"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(targetText(trapTarget(c.row, c.trapsTo ? given : std::nullopt)), c.expected)
            << "\"" << c.row << "\" " << c.trapsTo;

    struct Option {
        const char* text;
        const char* expected;
    };
    // The port must lie from 1 to 65535 and be present, and it must be a number to its last
    // character, so 16x fails. A host name is refused even when it would resolve to loopback.
    const Option options[] = {
        {"127.0.0.1:1162", "127.0.0.1:1162"}, {"127.9.8.7:65535", "127.9.8.7:65535"},
        {"192.0.2.1:162", "nowhere"},         {"127.0.0.1:0", "nowhere"},
        {"127.0.0.1:65536", "nowhere"},       {"127.0.0.1", "nowhere"},
        {"localhost:162", "nowhere"},         {"127.0.0.1:16x", "nowhere"},
    };
    for (const Option& o : options)
        EXPECT_EQ(targetText(parseTrapsTo(o.text)), o.expected) << o.text;
}

// Builds a write point unless the caller clears the write flag afterwards, as the planner tests
// do. The size counts bits for an integer but bytes for a string: 12 with integer true is a 12-bit
// field, while 4 with integer false covers 32 bits.
AgentPoint point(bool integer, std::int64_t firstBit, int size,
                 Conversion conversion = Conversion::None) {
    AgentPoint p;
    p.write = true;
    p.slot = 1;
    p.name = "p";
    p.integer = integer;
    p.firstBit = firstBit;
    p.size = size;
    p.conversion = conversion;
    return p;
}

TEST(AgentPointValues, SetsAreCheckedByTypeAndRangeAndReadBackAsStored) {
    struct Case {
        const char* name;
        AgentPoint p;
        SnmpValue set;
        // No value here means that the set is accepted. With a fault, the loop stops before the
        // read-back, so that column is left empty in such rows.
        std::optional<SetFault> fault;
        SnmpValue readBack;
    };
    // The limits follow from the width: 12 bits hold at most 4095, so 4096 is refused rather than
    // cut off. A float needs 32 bits, so over 16 bits even the value 1 is a wrong value. A string
    // may be shorter than its field, which is then filled with zero bytes, but not longer.
    const Case cases[] = {
        {"bit", point(true, 35, 1), std::int64_t{1}, std::nullopt, std::int64_t{1}},
        {"bit two", point(true, 35, 1), std::int64_t{2}, SetFault::WrongValue, {}},
        {"bit negative", point(true, 35, 1), std::int64_t{-1}, SetFault::WrongValue, {}},
        {"bit string", point(true, 35, 1), std::string("1"), SetFault::WrongType, {}},
        {"12 bits", point(true, 4, 12), std::int64_t{4095}, std::nullopt, std::int64_t{4095}},
        {"12 bits over", point(true, 4, 12), std::int64_t{4096}, SetFault::WrongValue, {}},
        // A whole 32-bit field is an Integer32: its bit pattern, signed.
        {"32 bits negative", point(true, 0, 32), std::int64_t{-2}, std::nullopt, std::int64_t{-2}},
        {"float times 10", point(true, 64, 32, Conversion::Times10), std::int64_t{215},
         std::nullopt, std::int64_t{215}},
        {"float over 16 bits",
         point(true, 64, 16, Conversion::Float),
         std::int64_t{1},
         SetFault::WrongValue,
         {}},
        {"string", point(false, 128, 4), std::string("abcd"), std::nullopt, std::string("abcd")},
        {"short string", point(false, 128, 4), std::string("ab"), std::nullopt,
         std::string("ab\0\0", 4)},
        {"long string", point(false, 128, 4), std::string("abcde"), SetFault::WrongLength, {}},
        {"string integer", point(false, 128, 4), std::int64_t{5}, SetFault::WrongType, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AreaBytes area;
        // A string written over a longer one leaves no bytes of it.
        if (!c.p.integer) writePoint(area, c.p, std::string("wxyz"));
        // The check comes before the write, and a refused value is never handed to writePoint.
        EXPECT_EQ(checkPointValue(c.p, c.set), c.fault);
        if (c.fault) continue;
        writePoint(area, c.p, c.set);
        EXPECT_EQ(readPoint(area, c.p), c.readBack);
    }

    // The bits lie where the exchange area's encoding puts them.
    AreaBytes area;
    // With Times10 the integer on the SNMP side is ten times the stored float: 215 is written and
    // 21.5 lies in the area. The raw bits are read here because a read through the point would
    // hide a mistake made the same way in both directions.
    writePoint(area, point(true, 64, 32, Conversion::Times10), std::int64_t{215});
    EXPECT_FLOAT_EQ(floatFromBits(area.readBits(Direction::SnmpToBacnet, 64, 32)), 21.5f);
    writePoint(area, point(true, 35, 1), std::int64_t{1});
    // Bit 35 is bit 3 of byte 4, since 35 = 4 * 8 + 3. Bits count from the lowest one, so the byte
    // becomes 1 << 3, or 0x08.
    EXPECT_EQ(area.byte(Direction::SnmpToBacnet, 4), 0x08);
    EXPECT_EQ(area.byte(Direction::BacnetToSnmp, 4), 0x00);
}

TEST(AgentPointValues, BlocksAreTheEighthsOfADirection) {
    AreaBytes area;
    EXPECT_EQ(checkBlockValue(std::string(kBlockBytes + 1, 'x')), SetFault::WrongLength);
    EXPECT_EQ(checkBlockValue(std::int64_t{1}), SetFault::WrongType);
    // Blocks are numbered from 1, so block 2 starts at byte kBlockBytes and not at twice that.
    writeBlock(area, 2, "hi");
    EXPECT_EQ(area.byte(Direction::SnmpToBacnet, kBlockBytes), 'h');
    // The explicit length 3 keeps the zero byte in the expected string; built from the literal
    // alone, it would end after "hi".
    EXPECT_EQ(readBlock(area, Direction::SnmpToBacnet, 2).substr(0, 3), std::string("hi\0", 3));
    EXPECT_EQ(readBlock(area, Direction::BacnetToSnmp, 2), std::string(kBlockBytes, '\0'));
}

TEST(SnmpTrapPlanner, ChangeTimerAndCommandDecideWhenANotificationIsDue) {
    // The three points start on the same bits, 16 to 23, and differ in what triggers them. A
    // change there must therefore be reported for point 0 alone. Point 2 is moved to bits 40 to 47
    // for the command checks.
    std::vector<AgentPoint> points(3, point(true, 16, 8));
    points[0].onChange = true;
    points[1].onTimer = true;
    points[1].periodMs = 1000;
    points[2].onCommand = true;
    points[2].firstBit = 40;
    // Clearing the flag makes these read points, whose values come from the BacnetToSnmp side.
    for (AgentPoint& p : points) p.write = false;
    TrapPlanner planner(points);
    AreaBytes area;
    // Gives the due traps in the planner's order as the point's index and a letter: c for change,
    // t for timer, m for command. An extent is a first bit and a number of bits.
    const auto due = [&](std::int64_t now, std::vector<TrapPlanner::Extent> commands = {}) {
        std::string text;
        for (const DueTrap& d : planner.due(area, now, commands))
            text += std::to_string(d.point) + (d.cause == TrapCause::Change  ? "c"
                                               : d.cause == TrapCause::Timer ? "t"
                                                                             : "m");
        return text;
    };
    // The first look only remembers the values and starts the timer.
    area.writeBits(Direction::BacnetToSnmp, 16, 8, 5);
    EXPECT_EQ(due(0), "");
    EXPECT_EQ(planner.nextTimerIn(0), 1000);
    EXPECT_EQ(due(10), "");
    // The value goes from 5 to 6. Point 1 covers the same bits but has no On Change, so only "0c"
    // may come back.
    area.writeBits(Direction::BacnetToSnmp, 16, 8, 6);
    EXPECT_EQ(due(20), "0c");
    EXPECT_EQ(due(30), "");
    // A write on the other side is no change of a read point.
    area.writeBits(Direction::SnmpToBacnet, 16, 8, 7);
    EXPECT_EQ(due(40), "");
    EXPECT_EQ(due(999), "");
    // The period counts from the first look at 0, so 999 is one millisecond early and 1000 is due.
    // The next one follows at 2000, and the looks in between do not shift it.
    EXPECT_EQ(due(1000), "1t");
    EXPECT_EQ(due(1500), "");
    EXPECT_EQ(due(2000), "1t");
    // A command counts when it takes any of the point's bits, even without a change.
    EXPECT_EQ(due(2010, {{32, 8}}), "");
    // Bit 47 is the last one of point 2, so a single shared bit is enough. The extents 32 to 39
    // and 48 to 55 end just before the point and begin just after it. The timer is next due at
    // 3000 and does not mix into these looks.
    EXPECT_EQ(due(2020, {{47, 1}}), "2m");
    EXPECT_EQ(due(2030, {{48, 8}}), "");
}

// Whatever happens to the area between two looks, an On Change point hears of it exactly when
// its bits differ from those the last look saw.
TEST(SnmpTrapPlanner, EveryChangeBetweenTwoLooksIsSeen) {
    const Direction in = Direction::BacnetToSnmp;
    using Change = std::function<void(AreaBytes & area, const AreaBytes& before)>;
    // Writing 0xBF to bits 8 to 15 leaves binary 101, or 5, in bits 13 to 15, where 6 stood. The
    // 60-bit write from bit 13 ends at bit 72 and so reaches the string, which starts at bit 64.
    // The write beside them takes bits 16 to 23, which belong to neither point.
    struct Case {
        const char* name;
        Change change;
        const char* expected;
    };
    // Point 0 holds 3 bits from bit 13 (6 when the case starts); point 1 is a 16-byte string from
    // byte 8, whose last byte lies past its first 64 bits.
    const Case cases[] = {
        {"a write of its bits", [&](AreaBytes& a, const AreaBytes&) { a.writeBits(in, 13, 3, 2); },
         "0c"},
        {"a write of a byte holding its bits",
         [&](AreaBytes& a, const AreaBytes&) { a.writeBits(in, 8, 8, 0xBF); }, "0c"},
        {"the string's last byte",
         [&](AreaBytes& a, const AreaBytes&) { a.writeBits(in, 8 * 23, 8, 'z'); }, "1c"},
        {"both in one write",
         [&](AreaBytes& a, const AreaBytes&) { a.writeBits(in, 13, 60, ~std::uint64_t{0}); },
         "0c1c"},
        {"a write beside them", [&](AreaBytes& a, const AreaBytes&) { a.writeBits(in, 16, 8, 9); },
         ""},
        {"the same value again", [&](AreaBytes& a, const AreaBytes&) { a.writeBits(in, 13, 3, 6); },
         ""},
        {"changed and changed back",
         [&](AreaBytes& a, const AreaBytes&) {
             // The planner compares what it finds at a look and does not count writes, so the
             // passing value 1 goes unnoticed.
             a.writeBits(in, 13, 3, 1);
             a.writeBits(in, 13, 3, 6);
         },
         ""},
        {"the other direction",
         [&](AreaBytes& a, const AreaBytes&) {
             a.writeBits(Direction::SnmpToBacnet, 0, 64, ~std::uint64_t{0});
         },
         ""},
        // An undone SET puts back a copy of the area taken before the last look.
        {"an older copy put back", [&](AreaBytes& a, const AreaBytes& before) { a = before; },
         "0c1c"},
        {"a fresh area put in", [&](AreaBytes& a, const AreaBytes&) { a = AreaBytes{}; }, "0c1c"},
    };
    // The string covers bytes 8 to 23. A comparison of only its first 8 bytes would miss a change
    // in byte 23.
    std::vector<AgentPoint> points = {point(true, 13, 3), point(false, 64, 16)};
    for (AgentPoint& p : points) {
        p.write = false;
        p.onChange = true;
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new planner for each case keeps the remembered values of one case out of the next.
        TrapPlanner planner(points);
        AreaBytes area;
        const auto due = [&](std::int64_t now) {
            std::string text;
            for (const DueTrap& d : planner.due(area, now))
                text += std::to_string(d.point) + (d.cause == TrapCause::Change ? "c" : "?");
            return text;
        };
        area.writeBits(in, 13, 3, 5);
        area.writeBits(in, 64, 64, 0x0102030405060708);
        // This copy holds 5 and no 'q' in byte 23, while the last look before the change sees 6
        // and 'q'. Putting it back therefore changes both points.
        const AreaBytes before = area;
        EXPECT_EQ(due(0), ""); // the first look only remembers
        area.writeBits(in, 13, 3, 6);
        area.writeBits(in, 8 * 23, 8, 'q');
        EXPECT_EQ(due(10), "0c1c");
        // Nothing may be left pending here, so that the next look reports the case's own change
        // and nothing else.
        EXPECT_EQ(due(20), "");
        c.change(area, before);
        EXPECT_EQ(due(30), c.expected);
        EXPECT_EQ(due(40), ""); // told once
    }
}

// Adds nothing to the base; TEST_F takes the suite's name from the fixture class, and the test
// needs the temporary folder.
class AgentPointsOfConfiguration : public test::TempDirTest {};

TEST_F(AgentPointsOfConfiguration, TakeTheMibModulesNamesNumbersAndTheRowsPlaces) {
    test::writeBytes(dir() / "ParGen.xml", "<Par_Gen><BACnet_Type>0</BACnet_Type></Par_Gen>");
    // The rows are chosen for their edge cases: a time with blanks around it, an empty
    // description, and a disabled row ahead of the enabled one in the write table.
    test::writeBytes(
        dir() / "SNMP_Trap.xml",
        "<SNMP_Trap><SNMP_Trap_Read>\n"
        "<row Enable=\"Y\" Community_Name=\"public\" Type=\"Int\" On_Change=\"Y\" On_Command=\"N\" "
        "On_Timer=\"Y\" Time=\" 250 \" Position=\"8\" Bit=\"2\" NumBits=\"3\" Description=\"\" "
        "IP_Address=\"127.0.0.2\" Conversion=\"None\" Mnemonic=\"\"/>\n"
        "</SNMP_Trap_Read><SNMP_Trap_Write>\n"
        "<row Enable=\"N\" Community_Name=\"public\" Type=\"Int\" Position=\"0\" Bit=\"0\" "
        "NumBits=\"8\" Description=\"off\" Conversion=\"None\" Mnemonic=\"\"/>\n"
        "<row Enable=\"Y\" Community_Name=\"Private\" Type=\"String\" Position=\"20\" Bit=\"0\" "
        "NumBits=\"6\" Description=\"label\" Conversion=\"float / 10\" Mnemonic=\"\"/>\n"
        "</SNMP_Trap_Write></SNMP_Trap>");
    const AgentPoints points = buildAgentPoints(loadConfiguration(ConfigurationFolder(dir())));
    ASSERT_TRUE(points.outcome.ok) << points.outcome.message;
    // The size checks must stop the test, because the elements at index 0 are used right after
    // them.
    ASSERT_EQ(points.read.size(), 1u);
    ASSERT_EQ(points.write.size(), 1u);
    const AgentPoint& r = points.read[0];
    // The row has neither a description nor a mnemonic, so the point gets a made-up name; the
    // write point below is named after its description.
    EXPECT_EQ(r.name, "bufferinval1");
    EXPECT_EQ(oidText(pointOid(r)), ".1.3.6.1.4.1.32473.1.1.1.4.9.1");
    EXPECT_EQ(oidText(notificationOid(r)), ".1.3.6.1.4.1.32473.1.1.2.1.1");
    // Position counts bytes and Bit counts within that byte: 8 * 8 + 2 = 66. For the write row it
    // is 20 * 8 + 0 = 160.
    EXPECT_EQ(r.firstBit, 66);
    EXPECT_EQ(r.size, 3);
    EXPECT_TRUE(r.onChange && r.onTimer && !r.onCommand);
    EXPECT_EQ(r.periodMs, 250);
    EXPECT_EQ(r.ipAddress, "127.0.0.2");
    // The disabled row takes no number: "label" is the first write object.
    const AgentPoint& w = points.write[0];
    EXPECT_EQ(w.name, "label");
    EXPECT_EQ(w.slot, 1u);
    EXPECT_EQ(oidText(pointOid(w)), ".1.3.6.1.4.1.32473.1.1.1.5.9.1");
    EXPECT_EQ(w.community, "Private");
    EXPECT_FALSE(w.integer);
    EXPECT_EQ(w.firstBit, 160);
    // The row's NumBits of 6 counts characters for a string, which gives 6 * 8 = 48 bits.
    EXPECT_EQ(w.bits(), 48);
    EXPECT_EQ(w.conversion, Conversion::Div10);
    // Block 8 of the write side ends in 5.8, beside the 5.9 under which the write points are
    // numbered.
    EXPECT_EQ(oidText(fixedOid(FixedObject::Block, true, 8)), ".1.3.6.1.4.1.32473.1.1.1.5.8");
    EXPECT_EQ(oidText(fixedOid(FixedObject::CountOut)), ".1.3.6.1.4.1.32473.1.1.1.3");
}

} // namespace
} // namespace lintara::simulation
