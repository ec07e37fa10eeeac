// The SNMP read and write tables at the end of the image.
#include "ImageFixture.h"

#include <string>
#include <vector>

namespace lintara::test {
namespace {

// The tests write SNMP rows as XML, build the image and decode the 48-byte slots of its read and
// write tables into this struct. community and description keep all 16 raw bytes, so they are
// compared with field() or with a text of exactly 16 characters.
struct Slot {
    std::uint32_t position, bit, size, conversion, flags, time;
    std::string community, description;
    std::string ip; // the four bytes at 44-47 as stored, dotted
};

class SnmpTablesTest : public ImageTest {
protected:
    // A slot starts at table + index * 48: numbers in the first 12 bytes, two texts of 16 at 12
    // and 28, the address at 44. The initialisers must stay in the order in which Slot declares
    // its members, because they are matched by position. The index is not checked against the end
    // of the table.
    Slot slot(std::size_t table, std::size_t index) const {
        const std::size_t at = table + index * 48;
        return {u16(at),
                u16(at + 2),
                u16(at + 4),
                u8(at + 6),
                u8(at + 7),
                u32(at + 8),
                bytes(at + 12, 16),
                bytes(at + 28, 16),
                std::to_string(u8(at + 44)) + "." + std::to_string(u8(at + 45)) + "." +
                    std::to_string(u8(at + 46)) + "." + std::to_string(u8(at + 47))};
    }
    // An unused slot is zero in all of its 48 bytes, so leftover data anywhere in it makes this
    // false.
    bool slotIsEmpty(std::size_t table, std::size_t index) const {
        return bytes(table + index * 48, 48) == std::string(48, '\0');
    }
};

TEST_F(SnmpTablesTest, AnIntegerReadPointWithEveryField) {
    writeSnmp({xmlRead({.enable = "y",
                        .community = "public",
                        .type = "Int",
                        .onChange = "Y",
                        .time = "250",
                        .position = "12",
                        .bit = "3",
                        .numBits = "16",
                        .description = "temp1",
                        .ipAddress = "192.168.0.100",
                        .conversion = " float / 10 "})},
              {});
    build();
    const Slot s = slot(kSnmpRead, 0);
    EXPECT_EQ(s.position, 12u);
    EXPECT_EQ(s.bit, 3u);
    EXPECT_EQ(s.size, 16u);
    EXPECT_EQ(s.conversion, 4u);
    // 0x08 for the Int type plus 0x01 for On_Change.
    EXPECT_EQ(s.flags, 0x09u);
    EXPECT_EQ(s.time, 250u);
    EXPECT_EQ(s.community, field("public", 16));
    EXPECT_EQ(s.description, field("temp1", 16));
    EXPECT_EQ(s.ip, "100.0.168.192");
    EXPECT_TRUE(slotIsEmpty(kSnmpRead, 1));
    // 416 and 420 hold the numbers of read and write rows taken. The values at 424 and 428 lie
    // 0x3000 = 12288 bytes apart, the size of 256 slots of 48 bytes.
    EXPECT_EQ(u32(kBlock + 416), 1u);
    EXPECT_EQ(u32(kBlock + 420), 0u);
    EXPECT_EQ(u32(kBlock + 424), 0x68800u);
    EXPECT_EQ(u32(kBlock + 428), 0x6B800u);
}

TEST_F(SnmpTablesTest, StringPointsCountBytesAndTheFlagsFollowTheCheckBoxes) {
    // An Int point stores NumBits as it is; any other type counts it as bytes, so String with 4
    // gives 32. An unusable NumBits counts as 1, hence 1 for Int and 8 for String. The size keeps
    // 16 bits: 8192 * 8 = 65536 leaves 0. Flags are 0x01 for change, 0x02 for command, 0x04 for
    // timer and 0x08 for Int; Integer is not Int, and yes does not tick a box.
    const struct {
        SnmpRow row;
        std::uint32_t size, flags;
    } cases[] = {
        {{.type = "String", .onChange = "Y", .numBits = "4"}, 32, 0x01},
        {{.type = "INT", .onChange = "y", .onCommand = "Y", .onTimer = "y", .numBits = "32"},
         32,
         0x0F},
        {{.type = "int", .onCommand = "Y", .numBits = "1"}, 1, 0x0A},
        {{.type = " Int ", .onTimer = "Y", .numBits = "2"}, 2, 0x0C},
        {{.type = "Integer", .numBits = "2"}, 16, 0x00},
        {{.type = "", .onChange = "yes", .numBits = "16"}, 128, 0x00},
        {{.type = "Int", .numBits = ""}, 1, 0x08},
        {{.type = "String", .numBits = "many"}, 8, 0x00},
        {{.type = "String", .numBits = "8192"}, 0, 0x00},
    };
    std::vector<std::string> rows;
    for (const auto& c : cases) rows.push_back(xmlRead(c.row));
    writeSnmp(rows, {});
    build();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE("row " + std::to_string(i + 1));
        EXPECT_EQ(slot(kSnmpRead, i).size, cases[i].size);
        EXPECT_EQ(slot(kSnmpRead, i).flags, cases[i].flags);
    }
}

TEST_F(SnmpTablesTest, MissingNumbersTakeTheirDefaults) {
    // The first two rows use xmlElement so that attributes are really missing; the last two carry
    // texts that are no numbers and numbers too large for their fields.
    writeSnmp({xmlElement("row", {{"Enable", "Y"}, {"Type", "Int"}}),
               xmlElement("row", {{"Enable", "Y"}, {"Type", "String"}}),
               xmlRead({.time = "soon", .position = "x", .bit = "-", .numBits = "1"}),
               xmlRead({.time = "4294967297", .position = "65537", .bit = "65538"})},
              {});
    build();
    const Slot bare = slot(kSnmpRead, 0);
    EXPECT_EQ(bare.position, 0u);
    EXPECT_EQ(bare.bit, 0u);
    EXPECT_EQ(bare.time, 0u);
    EXPECT_EQ(bare.size, 1u);
    EXPECT_EQ(bare.community, field("", 16));
    EXPECT_EQ(bare.ip, "0.0.0.0");
    EXPECT_EQ(bare.conversion, 0u);
    EXPECT_EQ(slot(kSnmpRead, 1).size, 8u) << "one byte";
    EXPECT_EQ(slot(kSnmpRead, 2).time, 0u);
    EXPECT_EQ(slot(kSnmpRead, 2).position, 0u);
    EXPECT_EQ(slot(kSnmpRead, 2).bit, 0u);
    // 4294967297 is 2^32 + 1 and leaves 1; in the same way 65537 and 65538 exceed 2^16 by 1 and 2.
    EXPECT_EQ(slot(kSnmpRead, 3).time, 1u) << "low 32 bits";
    EXPECT_EQ(slot(kSnmpRead, 3).position, 1u) << "low 16 bits";
    EXPECT_EQ(slot(kSnmpRead, 3).bit, 2u);
}

// Numbers are read as the check reads them: blanks around them and leading zeros change nothing.
TEST_F(SnmpTablesTest, NumbersAreReadAsTheCheckReadsThem) {
    // 0010 is decimal 10, not octal 8, and 02 means two bytes for a String, so that size is 16. A
    // tab and a plus sign are accepted as well.
    writeSnmp(
        {xmlRead(
             {.onTimer = "Y", .time = " 250 ", .position = " 5 ", .bit = " 3 ", .numBits = " 12 "}),
         xmlRead({.type = "String", .position = "0010", .bit = "00", .numBits = "02"})},
        {xmlWrite({.position = "\t7 ", .bit = "+2", .numBits = " 4"})});
    build();
    const Slot s = slot(kSnmpRead, 0);
    EXPECT_EQ(s.time, 250u);
    EXPECT_EQ(s.position, 5u);
    EXPECT_EQ(s.bit, 3u);
    EXPECT_EQ(s.size, 12u);
    const Slot padded = slot(kSnmpRead, 1);
    EXPECT_EQ(padded.position, 10u);
    EXPECT_EQ(padded.bit, 0u);
    EXPECT_EQ(padded.size, 16u);
    const Slot w = slot(kSnmpWrite, 0);
    EXPECT_EQ(w.position, 7u);
    EXPECT_EQ(w.bit, 2u);
    EXPECT_EQ(w.size, 4u);
}

// Case and outer blanks are ignored, but the spacing around the operator counts: Float/10 is not
// Float / 10 and gives 0, the same code as None.
TEST_F(SnmpTablesTest, ConversionCodes) {
    const struct {
        const char* text;
        std::uint32_t code;
    } cases[] = {
        {"None", 0},        {"Float", 1},        {"FLOAT * 10", 2},
        {"float * 100", 3}, {" Float / 10", 4},  {"Float / 100 ", 5},
        {"Float/10", 0},    {"Float * 1000", 0}, {"", 0},
    };
    std::vector<std::string> rows, writeRows;
    for (const auto& c : cases) {
        rows.push_back(xmlRead({.conversion = c.text}));
        writeRows.push_back(xmlWrite({.conversion = c.text}));
    }
    writeSnmp(rows, writeRows);
    build();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].text);
        EXPECT_EQ(slot(kSnmpRead, i).conversion, cases[i].code);
        EXPECT_EQ(slot(kSnmpWrite, i).conversion, cases[i].code);
    }
}

TEST_F(SnmpTablesTest, TrapAddressIsStoredLowOctetFirst) {
    const struct {
        const char* text;
        const char* stored;
    } cases[] = {
        {"192.168.1.20", "20.1.168.192"},
        {"10.1", "1.0.0.10"}, // the missing octets read as 0
        {"", "0.0.0.0"},
        {"256.1.1.1", "1.1.1.0"}, // a bad octet reads as 0
        {"1.2.3.4.5", "0.3.2.1"},
    };
    std::vector<std::string> rows;
    for (const auto& c : cases) rows.push_back(xmlRead({.ipAddress = c.text}));
    writeSnmp(rows, {});
    build();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].text);
        EXPECT_EQ(slot(kSnmpRead, i).ip, cases[i].stored);
    }
}

// A disabled row leaves no gap: the third row moves up to slot 1, and the counts at 416 and 420
// cover just the enabled rows.
TEST_F(SnmpTablesTest, OnlyEnabledRowsTakeASlotInFileOrder) {
    writeSnmp({xmlRead({.description = "first"}), xmlRead({.enable = "N", .description = "second"}),
               xmlRead({.description = "third"})},
              {xmlWrite({.enable = "n", .description = "w1"}), xmlWrite({.description = "w2"})});
    build();
    EXPECT_EQ(u32(kBlock + 416), 2u);
    EXPECT_EQ(slot(kSnmpRead, 0).description, field("first", 16));
    EXPECT_EQ(slot(kSnmpRead, 1).description, field("third", 16));
    EXPECT_TRUE(slotIsEmpty(kSnmpRead, 2));
    EXPECT_EQ(u32(kBlock + 420), 1u);
    EXPECT_EQ(slot(kSnmpWrite, 0).description, field("w2", 16));
    EXPECT_TRUE(slotIsEmpty(kSnmpWrite, 1));

    // Only a single Y or y enables a row; blanks are not trimmed, so " Y" disables it, as does an
    // empty value.
    const struct {
        const char* enable;
        bool taken;
    } cases[] = {{"Y", true}, {"y", true},   {"N", false},
                 {"", false}, {" Y", false}, {"Yes", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.enable + "\"");
        writeSnmp({xmlRead({.enable = c.enable})}, {xmlWrite({.enable = c.enable})});
        build();
        EXPECT_EQ(u32(kBlock + 416), c.taken ? 1u : 0u);
        EXPECT_EQ(u32(kBlock + 420), c.taken ? 1u : 0u);
    }
    writeSnmp({xmlElement("row", {{"Type", "Int"}})}, {});
    build();
    // Enabled, as the editors and the check load a row without Enable (the check refuses this
    // one for its missing community).
    EXPECT_EQ(u32(kBlock + 416), 1u) << "no Enable attribute";
}

// A row with an empty or blank community does not end the table: it takes slot 0 and the next row
// follows in slot 1.
TEST_F(SnmpTablesTest, RowsAfterARowWithoutCommunityKeepTheirPlace) {
    // Only the rows of the file count: the tables' empty rows beyond them, enabled as every
    // empty row is, take no slot.
    writeSnmp(
        {xmlRead({.community = "", .description = "first"}), xmlRead({.description = "second"})},
        {xmlWrite({.community = " ", .description = "w1"}), xmlWrite({.description = "w2"})});
    build();
    EXPECT_EQ(u32(kBlock + 416), 2u);
    EXPECT_EQ(slot(kSnmpRead, 0).description, field("first", 16));
    EXPECT_EQ(slot(kSnmpRead, 1).description, field("second", 16));
    EXPECT_EQ(u32(kBlock + 420), 2u);
    EXPECT_EQ(slot(kSnmpWrite, 1).description, field("w2", 16));
}

TEST_F(SnmpTablesTest, AWritePointHasNoTimeAddressOrTrapFlags) {
    // A write row that carries the read row's attributes all the same.
    writeSnmp({}, {xmlElement("row", {{"Enable", "Y"},
                                      {"Community_Name", "private"},
                                      {"Type", "Int"},
                                      {"On_Change", "Y"},
                                      {"On_Command", "Y"},
                                      {"On_Timer", "Y"},
                                      {"Time", "500"},
                                      {"Position", "7"},
                                      {"Bit", "2"},
                                      {"NumBits", "12"},
                                      {"Description", "setpoint"},
                                      {"IP_Address", "1.2.3.4"},
                                      {"Conversion", "Float * 100"}})});
    build();
    const Slot s = slot(kSnmpWrite, 0);
    // Only the Int flag remains; in a read row the same three check boxes would make it 0x0F. Time
    // and address stay zero although the row has both.
    EXPECT_EQ(s.flags, 0x08u);
    EXPECT_EQ(s.time, 0u);
    EXPECT_EQ(s.ip, "0.0.0.0");
    EXPECT_EQ(s.position, 7u);
    EXPECT_EQ(s.bit, 2u);
    EXPECT_EQ(s.size, 12u);
    EXPECT_EQ(s.conversion, 3u);
    EXPECT_EQ(s.community, field("private", 16));
    EXPECT_EQ(s.description, field("setpoint", 16));
    EXPECT_TRUE(slotIsEmpty(kSnmpRead, 0));
}

TEST_F(SnmpTablesTest, TextsAreCutToSixteenCharacters) {
    // Twenty characters are four more than a text field holds. If the description ran over, qrst
    // would land in bytes 44 to 47 and show up in s.ip instead of 0.0.0.0.
    const std::string twenty = "abcdefghijklmnopqrst";
    writeSnmp({xmlRead({.community = twenty, .position = "5", .description = twenty})}, {});
    build();
    const Slot s = slot(kSnmpRead, 0);
    EXPECT_EQ(s.community, twenty.substr(0, 16));
    EXPECT_EQ(s.description, twenty.substr(0, 16));
    EXPECT_EQ(s.ip, "0.0.0.0");
    EXPECT_EQ(s.position, 5u);
}

// Each position equals its row number, so a row in the wrong slot shows at once. The last read
// slot ends in four 0xFF bytes, at 255 * 48 + 44 = 12284 to 12287 from the start of the table; one
// slot more would reach into the write table.
TEST_F(SnmpTablesTest, TwoHundredFiftySixEnabledRowsFillATable) {
    std::vector<std::string> read, write;
    for (int i = 0; i < 256; ++i) {
        read.push_back(xmlRead({.position = std::to_string(i), .ipAddress = "255.255.255.255"}));
        write.push_back(
            xmlWrite({.position = std::to_string(i), .description = std::string(16, 'w')}));
    }
    // A disabled row among them would be one row more than the table holds: the file is
    // refused (see AFailedBuildSaysWhyAndLeavesTheOlderImageAsItWas).
    writeSnmp(read, write);
    build();
    EXPECT_EQ(u32(kBlock + 416), 256u);
    EXPECT_EQ(u32(kBlock + 420), 256u);
    EXPECT_EQ(slot(kSnmpRead, 255).position, 255u);
    EXPECT_EQ(slot(kSnmpRead, 255).ip, "255.255.255.255");
    EXPECT_EQ(slot(kSnmpWrite, 0).position, 0u) << "the read table ends before the write table";
    EXPECT_EQ(slot(kSnmpWrite, 255).position, 255u);
    EXPECT_EQ(slot(kSnmpWrite, 255).description, std::string(16, 'w'));
}

} // namespace
} // namespace lintara::test
