// The object records and the name pool at the start of the image.
#include "ImageFixture.h"

#include "core/tables/BacnetTable.h"
#include "core/tables/CellReading.h"

#include <algorithm>
#include <optional>

#include <string>
#include <vector>

namespace lintara::test {
namespace {

// The fields of the record in slot `slot`.
struct Record {
    // Listed in stored order, which the braced initializers rely on. In the image they take 4, 2,
    // 1, 1, 4, 2, 1 and 1 bytes, 16 together; here they are widened so that single bytes compare
    // and print as numbers, not characters.
    std::uint32_t position, engUnit, length, direction, address, row, bit, last;
    bool operator==(const Record&) const = default;
};

// GoogleTest finds this function through the namespace of Record, so it has to stay beside it. The
// switch back to decimal after the address matters, since the stream would otherwise print the row
// and what follows in hexadecimal.
void PrintTo(const Record& r, std::ostream* os) {
    *os << "{position " << r.position << ", unit " << r.engUnit << ", length " << r.length
        << ", direction " << r.direction << ", address 0x" << std::hex << r.address << std::dec
        << ", row " << r.row << ", bit " << r.bit << ", byte 15 " << r.last << "}";
}

// Reads records straight from the image bytes, so the expectations depend on the stored layout and
// not on any reader of the program.
class ObjectTableTest : public ImageTest {
protected:
    // Slots count from 0, while the row numbers inside the records count from 1. Slot 1 starts at
    // byte 16, so its address field is at 24 and its row at 28.
    Record record(std::size_t slot) const {
        const std::size_t at = slot * 16;
        return {u32(at),     u16(at + 4),  u8(at + 6),  u8(at + 7),
                u32(at + 8), u16(at + 12), u8(at + 14), u8(at + 15)};
    }
    // Built by count, because a literal of zero bytes would end at its first one when turned into
    // a string.
    static std::string zeros(std::size_t n) { return std::string(n, '\0'); }
};

// Equal names are not shared between records. The first "T1" starts at pool byte 1 and takes three
// bytes with its terminator, so the second starts at byte 4, which gives 0x5F7F1 and 0x5F7F4.
TEST_F(ObjectTableTest, OneObjectPerDirectionWithTheSameName) {
    writeBacnet({{.type = "Analog Input",
                  .engUnit = "62",
                  .position = "0",
                  .bit = "",
                  .length = "4",
                  .mnemonic = "T1"}},
                {{.type = "ANALOG OUT",
                  .engUnit = "95",
                  .position = "10",
                  .bit = "3",
                  .length = "2",
                  .mnemonic = "T1"}});
    build();
    // The empty start bit is stored as 0. The write row below carries direction 1 and row 2, as
    // its number continues after the one read row.
    EXPECT_EQ(record(0), (Record{0, 62, 4, 0, 0x5F7F1, 1, 0, 0}));
    EXPECT_EQ(record(1), (Record{10, 95, 2, 1, 0x5F7F4, 2, 3, 0}));
    EXPECT_EQ(bytes(16 * 2, 16), zeros(16));
    // The length is passed explicitly because the text contains zero bytes. The first is the
    // shared empty name, the others end the two names and begin the unused rest.
    EXPECT_EQ(bytes(kPool, 8), std::string("\0T1\0T1\0\0", 8));
    EXPECT_EQ(bytes(kPool + 8, 34816 - 8), zeros(34816 - 8));
    // The pool ends at 32752 + 34816 = 67568, which leaves 16 bytes before the parameter block at
    // 67584.
    EXPECT_EQ(bytes(kPool + 34816, 16), zeros(16)) << "fill up to the parameter block";
    EXPECT_EQ(u32(kBlock + 268), 1u) << "analog inputs";
    EXPECT_EQ(u32(kBlock + 272), 1u) << "analog outputs";
}

TEST_F(ObjectTableTest, RecordsAreGroupedByTypeThenReadBeforeWriteThenFileOrder) {
    // Position tells the rows apart; the row numbers run over the read rows, then the write rows.
    writeBacnet(
        {{.type = "Binary Input", .position = "1"},
         {.type = "Analog Input", .position = "2"},
         {.type = "Thermostat", .position = "3"},
         {.type = "analog input", .position = "4"},
         {.type = "Analog Out", .position = "5"}},
        {{.type = "Binary Out", .position = "6"}, {.type = "Analog Input", .position = "7"}});
    build();
    const struct {
        std::uint32_t position, direction, row;
    } expected[] = {
        {2, 0, 2}, {4, 0, 4}, {7, 1, 7}, // analog input: read rows, then the write row
        {5, 0, 5},                       // analog out
        {1, 0, 1},                       // binary input
        {6, 1, 6},                       // binary out
    };
    // Slot 2 shows all three sorting keys: its row is the last in the file, yet as an analog input
    // it comes before the analog out, and as a write row it follows both analog input read rows.
    for (std::size_t slot = 0; slot < std::size(expected); ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        const Record r = record(slot);
        EXPECT_EQ(r.position, expected[slot].position);
        EXPECT_EQ(r.direction, expected[slot].direction);
        EXPECT_EQ(r.row, expected[slot].row);
    }
    // Row 3 has a type that is not served. It gets no record, but its number is used up, so the
    // later rows keep 4 to 7.
    EXPECT_EQ(bytes(16 * 6, 16), zeros(16)) << "the unknown type takes no slot";
    EXPECT_EQ(u32(kBlock + 268), 3u);
    EXPECT_EQ(u32(kBlock + 272), 1u);
    EXPECT_EQ(u32(kBlock + 276), 1u);
    EXPECT_EQ(u32(kBlock + 280), 1u);
}

// The type outweighs the direction. Sorting by direction first would put the analog out of row 1
// into slot 0.
TEST_F(ObjectTableTest, AWriteRowOfAnEarlierTypeComesBeforeEveryReadRowOfALaterType) {
    writeBacnet({{.type = "Analog Out", .position = "1"}},
                {{.type = "ANALOG INPUT", .position = "2"}});
    build();
    EXPECT_EQ(record(0).position, 2u);
    EXPECT_EQ(record(0).direction, 1u);
    EXPECT_EQ(record(0).row, 2u);
    EXPECT_EQ(record(1).position, 1u);
    EXPECT_EQ(record(1).row, 1u);
}

TEST_F(ObjectTableTest, EachTypeIsCountedAtItsOwnPlaceInTheParameterBlock) {
    // Type k of the list gets k + 1 objects, so every counter differs.
    const struct {
        // The list is in the order of the records, which differs from the order of the counters:
        // the type counted at 296 comes before the one counted at 288. An edit must keep both
        // columns.
        const char* type;
        std::size_t offset;
    } types[] = {
        {"Analog Input", 268},
        {"Analog Out", 272},
        {"Binary Input", 276},
        {"Binary Out", 280},
        {"Large Analog Value", 292},
        {"DateTime Value", 296},
        {"Positive Integer Value", 288},
        {"CharacterString Value", 284},
        {"Integer Value", 380},
        {"Multi State Input", 384},
        {"Multi State Output", 388},
        {"Multi State Value", 392},
        {"Analog Value", 372},
        {"Binary Value", 376},
        {"Life Safety Point", 396},
        {"Life Safety Zone", 400},
        {"Access Door", 404},
        {"Accumulator", 408},
        {"Octet String", 576},
    };
    std::vector<std::string> rows;
    // The decrement sits in the condition because k is unsigned: the body sees the last index down
    // to 0, and the loop ends without a comparison against a negative number.
    for (std::size_t k = std::size(types); k-- > 0;) // last type first: the table sorts them
        for (std::size_t n = 0; n <= k; ++n)
            rows.push_back(xml({.type = types[k].type, .position = std::to_string(k)}));
    writeBacnet(rows, {});
    build();
    // Runs over the first slot of each type. With 1, 2, 3 and more objects per type, the third
    // type starts at slot 3 and the fourth at slot 6.
    std::size_t slot = 0;
    for (std::size_t k = 0; k < std::size(types); ++k) {
        SCOPED_TRACE(types[k].type);
        EXPECT_EQ(u32(kBlock + types[k].offset), k + 1);
        // The position was set to the type's index, so it identifies the type of the record found
        // there.
        EXPECT_EQ(record(slot).position, k) << "first record of the type";
        slot += k + 1;
    }
}

TEST_F(ObjectTableTest, DataTypeMatchesAsAListItem) {
    // In any letter case and with blanks around it, as every reader of the table takes it.
    const struct {
        const char* type;
        // Blanks around the type are ignored, but those inside must match: two blanks between the
        // words, or none, make it unknown.
        bool served;
    } cases[] = {
        {"Analog Input", true},
        {"ANALOG INPUT", true},
        {"aNaLoG iNpUt", true},
        {"Analog  Input", false},
        {" Analog Input", true},
        {"Analog Input ", true},
        {"AnalogInput", false},
        {"", false},
        {" ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.type + "\"");
        // Removes the configuration of the previous case, so that a type that is not served cannot
        // pass on an older table.
        clearConfiguration();
        writeBacnet({{.type = c.type, .position = "9"}}, {});
        build();
        EXPECT_EQ(u32(kBlock + 268), c.served ? 1u : 0u);
        // Position 9 differs from the zero of an unused slot, so the value tells whether a record
        // was written at all.
        EXPECT_EQ(record(0).position, c.served ? 9u : 0u);
    }
}

// The builder keeps the low bits that fit the field. 65541 in 16 bits leaves 5, 4294967297 in 32
// bits leaves 1, 258 in 8 bits leaves 2, and -1 sets every bit of the field. Text that is not a
// number, or is empty, gives 0, and blanks around a number are ignored.
TEST_F(ObjectTableTest, NumbersAreStoredInTheirWidth) {
    const struct {
        BacnetRow row;
        std::uint32_t position, engUnit, length, bit;
    } cases[] = {
        {{.engUnit = "65535", .position = "1023", .bit = "7", .length = "8"}, 1023, 65535, 8, 7},
        {{.engUnit = "65541", .position = "4294967297", .bit = "258", .length = "260"}, 1, 5, 4, 2},
        {{.engUnit = "+7", .position = "-1", .bit = "-1", .length = "-1"}, 0xFFFFFFFF, 7, 255, 255},
        {{.bit = "x", .length = ""}, 0, 62, 0, 0},
        {{.bit = " 3"}, 0, 62, 4, 3},
        {{.engUnit = " 95 ", .position = "05", .bit = "", .length = " 2 "}, 5, 95, 2, 0},
    };
    std::vector<std::string> rows;
    for (const auto& c : cases) rows.push_back(xml(c.row));
    // A row with Bit and Length empty: both 0. (A row without them is refused with the file.)
    rows.push_back(xml({.engUnit = "1", .position = "2", .bit = "", .length = ""}));
    writeBacnet(rows, {});
    build();
    for (std::size_t slot = 0; slot < std::size(cases); ++slot) {
        SCOPED_TRACE("row " + std::to_string(slot + 1));
        const Record r = record(slot);
        EXPECT_EQ(r.position, cases[slot].position);
        EXPECT_EQ(r.engUnit, cases[slot].engUnit);
        EXPECT_EQ(r.length, cases[slot].length);
        EXPECT_EQ(r.bit, cases[slot].bit);
    }
    // The extra row follows the six cases, so it is in slot 6 with row number 7.
    EXPECT_EQ(record(std::size(cases)), (Record{2, 1, 0, 0, 0x5F7F0, 7, 0, 0}));
}

// The first row holds text in number fields, and the build still has to give the second row its
// record: a row without a known type is dropped before its numbers matter.
TEST_F(ObjectTableTest, RowsOfNoKnownTypeAreNotConverted) {
    writeBacnet({{.type = "Thermostat", .engUnit = "", .position = "abc", .length = "x"}},
                {{.type = "Analog Out", .position = "3"}});
    build();
    EXPECT_EQ(record(0).position, 3u);
    EXPECT_EQ(record(0).row, 2u) << "the left-out row still counts";
}

TEST_F(ObjectTableTest, RowsAfterARowWithoutDataTypeKeepTheirPlace) {
    // The editors would end the table at the empty row; the file holds the rows after it, and
    // so does the image, numbered in their place.
    writeBacnet({{.type = "", .position = ""}, {.position = "5"}},
                {{.type = " ", .position = "7"}, {.type = "Analog Out", .position = "3"}});
    // Rows 1 and 3 have no type. The two others land in slots 0 and 1 and keep row numbers 2 and
    // 4.
    build();
    EXPECT_EQ(u32(kBlock + 268), 1u) << "one Analog Input";
    EXPECT_EQ(record(0).position, 5u);
    EXPECT_EQ(record(0).row, 2u);
    EXPECT_EQ(record(1).position, 3u);
    EXPECT_EQ(record(1).row, 4u);
    EXPECT_EQ(record(2).row, 0u) << "nothing after the rows of the file";
}

TEST_F(ObjectTableTest, NamesAreCutToSixteenOrWithLongDescriptionsThirtyTwoCharacters) {
    const std::string twenty = "ABCDEFGHIJKLMNOPQRST";
    const std::string forty = twenty + "abcdefghijklmnopqrst";
    const struct {
        const char* limit;
        std::string name;
        std::string stored;
        // Pool is an offset in the image and base the address of the same byte as records store
        // it; in each case they differ by 0x57800. A change to the slot count moves both.
        std::size_t pool;
        std::uint32_t base;
        std::size_t slots;
    } cases[] = {
        {"0", twenty, "ABCDEFGHIJKLMNOP", kPool, 0x5F7F0, 2047},
        {"1", twenty, twenty, kPoolLong, 0x5B7F0, 1023},
        {"1", forty, forty.substr(0, 32), kPoolLong, 0x5B7F0, 1023},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " with limit " + c.limit);
        clearConfiguration();
        writeCommunicationSettings({{"BACnet_Desc_Chars_Limit", c.limit}});
        writeBacnet({{.mnemonic = c.name}, {.mnemonic = "x"}}, {});
        build();
        EXPECT_EQ(record(0).address, c.base + 1);
        // The second name starts after the zero byte, the stored name and its terminator. With 16
        // stored characters that is base + 18, which also proves that the cut characters take no
        // room.
        EXPECT_EQ(record(1).address, c.base + 1 + c.stored.size() + 1);
        EXPECT_EQ(bytes(c.pool, c.stored.size() + 5),
                  std::string(1, '\0') + c.stored + std::string("\0x\0\0", 4));
        EXPECT_EQ(c.pool, c.slots * 16) << "the pool follows the last slot";
        // The long-name pool ends well before the parameter block, so the zeros run over 16400
        // bytes there and over 16 in the short layout.
        EXPECT_EQ(bytes(c.pool + 34816, 67584 - c.pool - 34816), zeros(67584 - c.pool - 34816));
    }
}

TEST_F(ObjectTableTest, AnEmptyNamePointsAtTheZeroByteAndTakesNoRoom) {
    std::vector<std::string> rows = {
        xml({.mnemonic = ""}), xml({.mnemonic = "A"}),
        xml({.engUnit = "1", .position = "2", .length = "1", .mnemonic = ""}),
        xml({.mnemonic = "B"})};
    writeBacnet(rows, {});
    build();
    // Names that are empty share pool byte 0. "A" takes bytes 1 and 2, and "B" starts at 3
    // although an empty name lies between them.
    EXPECT_EQ(record(0).address, 0x5F7F0u);
    EXPECT_EQ(record(1).address, 0x5F7F1u);
    EXPECT_EQ(record(2).address, 0x5F7F0u) << "an empty name after a named row";
    EXPECT_EQ(record(3).address, 0x5F7F3u);
    EXPECT_EQ(bytes(kPool, 6), std::string("\0A\0B\0\0", 6));
}

TEST_F(ObjectTableTest, NamesKeepTheLowByteOfEachUtf16Unit) {
    // é U+00E9, € U+20AC, and U+1D11E, which is the two units D834 DD1E.
    const std::string name = "\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9Ex";
    // Fifteen letters and the pair: the cut falls between its two units.
    const std::string cut = std::string(15, 'a') + "\xF0\x9D\x84\x9E";
    writeBacnet({{.mnemonic = name}, {.mnemonic = cut}}, {});
    build();
    // One byte per UTF-16 unit: E9 from 00E9, AC from 20AC, then 34 and 1E from the pair D834
    // DD1E. The result is neither UTF-8 nor a reversible form of the name.
    EXPECT_EQ(bytes(kPool, 7), std::string("\0\xE9\xAC\x34\x1Ex\0", 7));
    // The limit counts units, so the sixteenth place goes to the first half of the pair and the
    // second half is dropped.
    EXPECT_EQ(bytes(kPool + 7, 18), std::string(15, 'a') + std::string("\x34\0\0", 3));
    // The first name has five units in bytes 1 to 5 and its terminator in 6.
    EXPECT_EQ(record(1).address, 0x5F7F0u + 7);
}

TEST_F(ObjectTableTest, TheFullTableFitsAndLeavesTheParameterBlockAlone) {
    const struct {
        const char* limit;
        std::size_t count;
        std::string name;
        std::uint32_t base;
    } cases[] = {
        {"0", 2047, std::string(16, 'n'), 0x5F7F0},
        {"1", 1023, std::string(32, 'n'), 0x5B7F0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        clearConfiguration();
        writeCommunicationSettings({{"BACnet_Desc_Chars_Limit", c.limit}});
        // Rows of no known type do not count against the limit. The objects of both grids
        // count together; a grid keeps at most 2000 rows.
        const std::size_t readRows = std::min<std::size_t>(c.count, 1024);
        std::vector<std::string> read(readRows, xml({.mnemonic = c.name}));
        // In the long-name case the read rows already hold all 1023 objects, so this starts empty
        // and gets just the row of unknown type.
        std::vector<std::string> write(c.count - readRows, xml({.mnemonic = c.name}));
        write.push_back(xml({.type = "Thermostat"}));
        writeBacnet(read, write);
        build();
        const std::size_t last = c.count - 1;
        // The last of 2047 names starts at pool byte 1 + 2046 * 17 = 34783 and its terminator is
        // at 34799, inside the 34816 bytes. With long names the last terminator is at 33759.
        EXPECT_EQ(record(last).address, c.base + 1 + last * (c.name.size() + 1));
        EXPECT_EQ(record(last).row, c.count);
        EXPECT_EQ(u32(kBlock + 268), c.count);
        // The first value of the parameter block would be the first to suffer if names ran past
        // their pool.
        EXPECT_EQ(u32(kBlock), 125000u);
    }
}

std::string sixteenTimes(const std::string& text) {
    std::string out;
    for (int i = 0; i < 16; ++i) out += text;
    return out;
}

// The check is the gate: a row it passes reaches the image with every number and the whole
// name as the check read them; whatever the image would wrap, cut, drop or default is refused.
TEST_F(ObjectTableTest, WhatPassesTheCheckIsWhatTheImageHolds) {
    const struct {
        const char* name;
        // Selects the grid to fill and also the direction expected in the record.
        bool writeGrid;
        BacnetRow row;
        bool accepted;
        // Needed when the name is not plain ASCII: sixteen é are 32 bytes in the file but 16
        // units, so they pass the length limit and are stored as sixteen E9 bytes.
        std::string stored = ""; // the name's bytes in the pool, when not the name itself
    } cases[] = {
        {"an editor's row", false, {}, true},
        {"binary start bit 9", false, {.type = "Binary Input", .bit = "9", .length = ""}, false},
        {"binary start bit 300", true, {.type = "Binary Out", .bit = "300", .length = "1"}, false},
        {"binary start bit -1", false, {.type = "Binary Value", .bit = "-1", .length = ""}, false},
        {"binary start bit with blanks", false, {.type = "Binary Input", .bit = " 5 "}, true},
        {"start bit 9 on a byte object", false, {.bit = "9"}, false},
        {"write length 300", true, {.type = "Analog Out", .length = "300"}, false},
        {"read length 300", false, {.type = "Integer Value", .length = "300"}, false},
        {"write type in the read grid", false, {.type = "Analog Out"}, false},
        {"unknown type", true, {.type = "Thermostat"}, false},
        {"type with blanks and in capitals", false, {.type = " ANALOG INPUT "}, true},
        {"eng. unit 99 999", false, {.engUnit = "99999"}, false},
        {"eng. unit 65 535", true, {.type = "Analog Out", .engUnit = "65535"}, true},
        {"position with blanks", false, {.position = " 5 "}, true},
        {"position with a leading zero", true, {.type = "Analog Out", .position = "05"}, true},
        {"length with blanks", false, {.length = " 4 "}, true},
        {"name of 16 characters", false, {.mnemonic = "ABCDEFGHIJKLMNOP"}, true},
        {"name of 17 characters",
         true,
         {.type = "Analog Out", .mnemonic = "ABCDEFGHIJKLMNOPQ"},
         false},
        {"name of 16 units in 32 bytes",
         false,
         {.mnemonic = sixteenTimes("\xC3\xA9")},
         true,
         std::string(16, '\xE9')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both grids are made because the check takes the pair; the one not chosen stays as
        // created.
        RowStore read = makeBacnetGrid(false, 2000), write = makeBacnetGrid(true, 2000);
        RowStore& grid = c.writeGrid ? write : read;
        grid.setCell(1, bacnet::DataType, c.row.type);
        grid.setCell(1, bacnet::EngUnit, c.row.engUnit);
        grid.setCell(1, bacnet::Position, c.row.position);
        grid.setCell(1, bacnet::StartBit, c.row.bit);
        grid.setCell(1, bacnet::Length, c.row.length);
        grid.setCell(1, bacnet::Mnemonic, c.row.mnemonic);
        const std::optional<TableFault> fault = checkBacnetTables(read, write, 2000);
        EXPECT_EQ(!fault, c.accepted);
        // A refused row is not built, so nothing is expected of its image.
        if (fault) continue;

        clearConfiguration();
        if (c.writeGrid) {
            // The element type is spelled out to select the writeBacnet overload for ready XML
            // rows.
            writeBacnet(std::vector<std::string>{}, {xml(c.row)});
        } else {
            writeBacnet({xml(c.row)}, std::vector<std::string>{});
        }
        build();
        const auto number = [](const std::string& text) {
            // Reads the cell as a number, with 0 for a cell that holds none, such as an empty
            // length. The cast gives it the type of the record's fields; accepted values fit their
            // stored width, so no wrapped value is expected.
            return static_cast<std::uint32_t>(cell::integer(text).value_or(0));
        };
        const std::string stored = c.stored.empty() ? c.row.mnemonic : c.stored;
        EXPECT_EQ(record(0),
                  (Record{number(c.row.position), number(c.row.engUnit), number(c.row.length),
                          c.writeGrid ? 1u : 0u, stored.empty() ? 0x5F7F0u : 0x5F7F1u, 1,
                          number(c.row.bit), 0}));
        // Checks the zero before the name and the terminator behind it, so a name stored too long
        // would fail here.
        EXPECT_EQ(bytes(kPool, stored.size() + 2), '\0' + stored + '\0');
    }
}

} // namespace
} // namespace lintara::test
