/*
 * Pins down how two grids of BACnet objects, one for reading and one for writing, are checked,
 * laid out, loaded from XML and saved back. Table-driven tests turn short row literals into grid
 * cells through fill and setRow, run a check on both grids and compare the row, text entry and
 * suffix of the fault. The file tests share one pair of grids in their fixture: they dirty them,
 * load a document over them and compare cells, row counts and the saved bytes. Data rows start at
 * 1 throughout, and row 0 in a fault means the tables as a whole.
 */
#include "core/tables/BacnetObjectTypes.h"
#include "core/tables/BacnetTable.h"

#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace lintara {
namespace {

namespace fs = std::filesystem;
using test::readBytes;
using test::writeBytes;
using ::testing::HasSubstr;

// One table row as the user fills it; Swap stays empty.
struct Obj {
    // All members are text because grid cells hold text, which lets a case enter values such as
    // "abc", "-1" or " 62 ". The row literals are positional, so reordering these members would
    // silently shift values into other columns.
    const char* type;
    const char* engUnit;
    const char* position;
    // Empty for most byte objects, and required for binary ones. A value given on a byte object
    // must still be a number from 0 to 7.
    const char* bit;
    // May be empty for a binary object in the read grid; the write cases for binary types expect a
    // length of 1.
    const char* length;
    const char* mnemonic;
};

// `valid` rows that pass every check, then `rows`.
struct Table {
    // Moves the rows under test down: with 11 valid rows, the first entry of `rows` lands on row
    // 12. An empty initialiser leaves this at 0 and so fills nothing.
    int valid;
    std::vector<Obj> rows;
};

// Repeated up to 2000 times in the capacity cases, so many rows share position 0 and the mnemonic
// "Temp". Those tables still pass, which shows that checkBacnetTables reports neither overlapping
// positions nor repeated names.
const Obj kValidRead = {"Analog Input", "62", "0", "", "4", "Temp"};
// The write grid needs its own filler row because "Analog Out" is a fault in the read grid. Its
// length must be 4, the one the write check expects for this type.
const Obj kValidWrite = {"Analog Out", "95", "0", "", "4", "Setpoint"};

// Writes six cells and leaves the row number and Swap as they were, so a caller that needs a value
// in Swap has to set it separately.
void setRow(RowStore& grid, int r, const Obj& o) {
    grid.setCell(r, bacnet::DataType, o.type);
    grid.setCell(r, bacnet::EngUnit, o.engUnit);
    grid.setCell(r, bacnet::Position, o.position);
    grid.setCell(r, bacnet::StartBit, o.bit);
    grid.setCell(r, bacnet::Length, o.length);
    grid.setCell(r, bacnet::Mnemonic, o.mnemonic);
}

// Overwrites rows from 1 on without clearing what lies below them, so it suits fresh grids.
// `valid` must be a row that passes in the direction of `grid`, or the padding itself would be the
// first fault.
void fill(RowStore& grid, const Table& table, const Obj& valid) {
    int r = 1;
    for (int i = 0; i < table.valid; ++i) setRow(grid, r++, valid);
    for (const Obj& o : table.rows) setRow(grid, r++, o);
}

// Starts at column 1 to leave out the row number, giving seven values in column order. Swap
// therefore sits between Length and Mnemonic here, although Obj has no member for it.
std::vector<std::string> dataOf(const RowStore& grid, int r) {
    std::vector<std::string> row;
    for (int c = 1; c < bacnet::ColumnCount; ++c) row.push_back(grid.cell(r, c));
    return row;
}

// Rows from the first one up to the last one holding anything.
int filledRows(const RowStore& grid) {
    // Stays 0 for an empty grid, which is unambiguous because data rows begin at 1.
    int last = 0;
    // Scans to the end instead of stopping at a blank row, so one leftover cell far down still
    // counts: a lone Swap in row 7 gives 7. The row number column is skipped, since it is filled
    // in empty rows too.
    for (int r = 1; r <= grid.lastDataRow(); ++r)
        for (int c = 1; c < bacnet::ColumnCount; ++c)
            if (!grid.cell(r, c).empty()) last = r;
    // The result is the position of the last filled row, not a count. The two agree only when
    // there are no gaps above it.
    return last;
}

// ---- the check before saving -----------------------------------------------------------------

TEST(BACnetCheckTest, FindsTheFirstFaultInTableOrder) {
    struct Expect {
        // Counted from 1 within the grid that holds the fault, not across both grids. It is 0 when
        // the fault concerns the number of objects and belongs to no row.
        int row;
        std::optional<TextId> entry; // none: the table passes
        // The variable end of the message, such as the highest position "1023", the permitted name
        // length "16" or the length a write type demands. Empty when the entry needs no value.
        const char* suffix;
    };
    struct Case {
        const char* name;
        Table read; // {}: no rows
        Table write;
        // Sets both the size of the grids and the limit given to the check. It also selects the
        // name limit: the cases allow 16 characters at 2000 and 32 at 1000.
        int capacity;
        Expect expected;
    };
    const Expect pass = {0, std::nullopt, ""};
    // Many cases sit on either side of a limit. An object may end on byte 1023, so position 1020
    // with length 4 passes (1020 + 4 = 1024) and 1021 fails. Others hold two faults to fix the
    // order of the checks: unit before position, length range before the area's end, that end
    // before the mnemonic, and the unit before an unknown type. Names are measured in UTF-16
    // units: sixteen two-byte characters pass, while fifteen letters plus one surrogate pair make
    // 17 and fail.
    const std::vector<Case> cases = {
        {"valid rows of every type",
         {0,
          {{"Analog Input", "62", "0", "", "4", "a"},
           {"Analog Value", "0", "4", "", "1", "b"},
           {"Binary Input", "65535", "8", "7", "", "c"},
           {"Binary Value", "95", "8", "0", "", "d"},
           {"Positive Integer Value", "1", "9", "", "2", "e"},
           {"Large Analog Value", "2", "16", "", "8", "f"},
           {"Integer Value", "3", "24", "", "4", "g"},
           {"Multi State Input", "4", "28", "", "3", "h"},
           {"Multi State Value", "5", "31", "", "4", "i"},
           {"Life Safety Point", "6", "35", "", "2", "j"},
           {"Life Safety Zone", "7", "37", "", "1", "k"},
           {"Access Door", "8", "38", "", "1", ""},
           {"Accumulator", "9", "1020", "", "4", "Room 1 (north)"}}},
         {0,
          {{"Analog Out", "62", "0", "", "4", "a"},
           {"Binary Out", "95", "4", "3", "1", "b"},
           {"Binary Value", "95", "1023", "7", "", "c"},
           {"Large Analog Value", "2", "1016", "", "8", "d"},
           {"Multi State Output", "4", "20", "", "4", "e"}}},
         2000,
         pass},
        {"read end on the last byte",
         {0, {{"Analog Input", "62", "1020", "", "4", "x"}}},
         {},
         2000,
         pass},
        {"read end beyond the area",
         {0, {{"Analog Input", "62", "1021", "", "4", "x"}}},
         {},
         2000,
         {1, TextId::BacnetReadTooManyBytes, ""}},
        {"read binary without start bit",
         {0, {{"Binary Input", "62", "0", "", "1", "x"}}},
         {},
         2000,
         {1, TextId::BacnetReadBitRange, ""}},
        {"read binary value without start bit",
         {0, {{"Binary Value", "62", "0", "", "1", "x"}}},
         {},
         2000,
         {1, TextId::BacnetReadBitRange, ""}},
        {"binary with start bit ignores its length",
         {0, {{"Binary Input", "62", "1023", "0", "9", "x"}}},
         {},
         2000,
         pass},
        {"binary types as list items",
         {0, {{" binary input", "62", "0", "", "", "x"}}},
         {},
         2000,
         {1, TextId::BacnetReadBitRange, ""}},
        {"integer value takes any length",
         {0, {{"Integer Value", "62", "0", "", "9", "x"}}},
         {},
         2000,
         pass},
        {"length ranges of types as list items",
         {0, {{"ANALOG INPUT ", "62", "0", "", "9", "x"}}},
         {},
         2000,
         {1, TextId::BacnetReadAnalogInputLength, ""}},
        {"a type in any letter case and with blanks",
         {0, {{" LIFE SAFETY ZONE ", "62", "0", "", "2", "x"}}},
         {0, {{"binary out", "62", "0", "7", "1", "x"}}},
         2000,
         pass},
        {"access door length 2",
         {0, {{"Access Door", "62", "0", "", "2", "x"}}},
         {},
         2000,
         {1, TextId::BacnetReadAccessDoorLength, ""}},
        {"analog input length 0",
         {0, {{"Analog Input", "62", "0", "", "0", "x"}}},
         {},
         2000,
         {1, TextId::BacnetReadAnalogInputLength, ""}},
        {"analog input length 5",
         {0, {{"Analog Input", "62", "0", "", "5", "x"}}},
         {},
         2000,
         {1, TextId::BacnetReadAnalogInputLength, ""}},
        {"numbers with blanks and leading zeros",
         {0, {{"Analog Input", " 62 ", "05", "", " 4", "x"}}},
         {0, {{"Binary Out", "095", " 1 ", " 3 ", "01", "x"}}},
         2000,
         pass},
        {"length with blanks read as its number",
         {0, {{"Analog Input", "62", "0", "", " 5 ", "x"}}},
         {},
         2000,
         {1, TextId::BacnetReadAnalogInputLength, ""}},
        {"position with blanks read as its number",
         {0, {{"Analog Input", "62", " 1021 ", "", "4", "x"}}},
         {},
         2000,
         {1, TextId::BacnetReadTooManyBytes, ""}},
        {"positive integer length 5",
         {0, {{"Positive Integer Value", "62", "0", "", "5", "x"}}},
         {},
         2000,
         {1, TextId::BacnetReadPositiveIntegerLength, ""}},
        {"large analog length 9",
         {0, {{"Large Analog Value", "62", "0", "", "9", "x"}}},
         {},
         2000,
         {1, TextId::BacnetReadLargeAnalogLength, ""}},
        {"analog value length not a number",
         {0, {{"Analog Value", "62", "0", "", "abc", "x"}}},
         {},
         2000,
         {1, TextId::BacnetReadAnalogValueLength, ""}},
        {"multi state input length 5",
         {0, {{"Multi State Input", "62", "0", "", "5", "x"}}},
         {},
         2000,
         {1, TextId::BacnetReadMultiStateInputLength, ""}},
        {"multi state value length empty",
         {0, {{"Multi State Value", "62", "0", "", "", "x"}}},
         {},
         2000,
         {1, TextId::BacnetReadMultiStateValueLength, ""}},
        {"life safety point length 3",
         {0, {{"Life Safety Point", "62", "0", "", "3", "x"}}},
         {},
         2000,
         {1, TextId::BacnetReadLifeSafetyPointLength, ""}},
        {"life safety zone length 3",
         {0, {{"Life Safety Zone", "62", "0", "", "3", "x"}}},
         {},
         2000,
         {1, TextId::BacnetReadLifeSafetyZoneLength, ""}},
        {"accumulator length 5",
         {0, {{"Accumulator", "62", "0", "", "5", "x"}}},
         {},
         2000,
         {1, TextId::BacnetReadAccumulatorLength, ""}},
        {"length range before the end",
         {0, {{"Analog Input", "62", "1023", "", "5", "x"}}},
         {},
         2000,
         {1, TextId::BacnetReadAnalogInputLength, ""}},
        {"read eng. unit empty",
         {0, {{"Analog Input", "", "0", "", "4", "x"}}},
         {},
         2000,
         {1, TextId::BacnetReadEngUnitRange, ""}},
        {"read eng. unit 65536",
         {0, {{"Analog Input", "65536", "0", "", "4", "x"}}},
         {},
         2000,
         {1, TextId::BacnetReadEngUnitRange, ""}},
        {"read eng. unit -1",
         {0, {{"Analog Input", "-1", "0", "", "4", "x"}}},
         {},
         2000,
         {1, TextId::BacnetReadEngUnitRange, ""}},
        {"eng. unit before position",
         {0, {{"Analog Input", "x", "x", "", "4", "x"}}},
         {},
         2000,
         {1, TextId::BacnetReadEngUnitRange, ""}},
        {"read position 1024",
         {0, {{"Analog Input", "62", "1024", "", "4", "x"}}},
         {},
         2000,
         {1, TextId::BacnetReadPositionRange, "1023"}},
        {"read position empty",
         {0, {{"Binary Input", "62", "", "0", "", "x"}}},
         {},
         2000,
         {1, TextId::BacnetReadPositionRange, "1023"}},
        {"write eng. unit empty",
         {},
         {0, {{"Analog Out", "", "0", "", "4", "x"}}},
         2000,
         {1, TextId::BacnetWriteEngUnitRange, ""}},
        {"write position not a number",
         {},
         {0, {{"Analog Out", "62", "x", "", "4", "x"}}},
         2000,
         {1, TextId::BacnetWritePositionRange, "1023"}},
        {"write binary without start bit",
         {},
         {0, {{"Binary Out", "62", "0", "", "1", "x"}}},
         2000,
         {1, TextId::BacnetWriteBitRange, ""}},
        {"write binary value without start bit",
         {},
         {0, {{"Binary Value", "62", "0", "", "1", "x"}}},
         2000,
         {1, TextId::BacnetWriteBitRange, ""}},
        {"write end beyond the area",
         {},
         {0, {{"Analog Out", "62", "1021", "", "4", "x"}}},
         2000,
         {1, TextId::BacnetWriteTooManyBytes, ""}},
        {"write length other than its type's",
         {},
         {0, {{"Analog Out", "62", "0", "", "300", "x"}}},
         2000,
         {1, TextId::BacnetWriteLengthOfType, "4"}},
        {"write length of another type",
         {},
         {0, {{"Large Analog Value", "62", "0", "", "4", "x"}}},
         2000,
         {1, TextId::BacnetWriteLengthOfType, "8"}},
        {"write length empty",
         {},
         {0, {{"Multi State Output", "62", "0", "", "", "x"}}},
         2000,
         {1, TextId::BacnetWriteLengthOfType, "4"}},
        {"write binary length other than one",
         {},
         {0, {{"Binary Out", "62", "0", "3", "5", "x"}}},
         2000,
         {1, TextId::BacnetWriteLengthOfType, "1"}},
        {"read binary start bit 8",
         {0, {{"Binary Input", "62", "0", "8", "", "x"}}},
         {},
         2000,
         {1, TextId::BacnetReadBitRange, ""}},
        {"read binary start bit -1",
         {0, {{"Binary Value", "62", "0", "-1", "", "x"}}},
         {},
         2000,
         {1, TextId::BacnetReadBitRange, ""}},
        {"read binary start bit not a number",
         {0, {{"Binary Input", "62", "0", "x", "", "x"}}},
         {},
         2000,
         {1, TextId::BacnetReadBitRange, ""}},
        {"write binary start bit 300",
         {},
         {0, {{"Binary Out", "62", "0", "300", "1", "x"}}},
         2000,
         {1, TextId::BacnetWriteBitRange, ""}},
        {"start bit on a byte object beyond 7",
         {0,
          {{"Analog Input", "62", "0", "", "4", "x"}, {"Analog Input", "62", "0", "9", "4", "x"}}},
         {},
         2000,
         {2, TextId::BacnetReadBitRange, ""}},
        {"start bit on a byte object not a number",
         {},
         {0, {{"Analog Out", "62", "0", "3", "4", "x"}, {"Analog Out", "62", "0", "a", "4", "x"}}},
         2000,
         {2, TextId::BacnetWriteBitRange, ""}},
        {"read length beyond a byte",
         {0,
          {{"Integer Value", "62", "0", "", "255", "x"},
           {"Integer Value", "62", "0", "", "256", "x"}}},
         {},
         2000,
         {2, TextId::BacnetReadLengthRange, ""}},
        {"read length negative",
         {0, {{"Integer Value", "62", "0", "", "-1", "x"}}},
         {},
         2000,
         {1, TextId::BacnetReadLengthRange, ""}},
        {"read binary length not a number",
         {0, {{"Binary Input", "62", "0", "0", "abc", "x"}}},
         {},
         2000,
         {1, TextId::BacnetReadLengthRange, ""}},
        {"unknown data type",
         {0, {{"Thermostat", "62", "0", "", "4", "x"}}},
         {},
         2000,
         {1, TextId::BacnetReadDataTypeUnknown, ""}},
        {"a write type in the read grid",
         {0, {{"Analog Out", "62", "0", "", "4", "x"}}},
         {},
         2000,
         {1, TextId::BacnetReadDataTypeUnknown, ""}},
        {"a read type in the write grid",
         {},
         {0, {{"Multi State Input", "62", "0", "", "4", "x"}}},
         2000,
         {1, TextId::BacnetWriteDataTypeUnknown, ""}},
        {"a type of neither grid",
         {0, {{"Datetime Value", "62", "0", "", "4", "x"}}},
         {},
         2000,
         {1, TextId::BacnetReadDataTypeUnknown, ""}},
        {"the older checks before the type",
         {0, {{"Thermostat", "99999", "0", "", "4", "x"}}},
         {},
         2000,
         {1, TextId::BacnetReadEngUnitRange, ""}},
        {"mnemonic of 16 characters",
         {0, {{"Analog Input", "62", "0", "", "4", "ABCDEFGHIJKLMNOP"}}},
         {0,
          {{"Analog Out", "62", "0", "", "4",
            "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3"
            "\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"}}},
         2000,
         pass},
        {"read mnemonic of 17 characters",
         {0, {{"Analog Input", "62", "0", "", "4", "ABCDEFGHIJKLMNOPQ"}}},
         {},
         2000,
         {1, TextId::BacnetReadMnemonicTooLong, "16"}},
        {"write mnemonic of 17 units, one a pair",
         {},
         {0, {{"Analog Out", "62", "0", "", "4", "abcdefghijklmno\xF0\x9D\x84\x9E"}}},
         2000,
         {1, TextId::BacnetWriteMnemonicTooLong, "16"}},
        {"mnemonic of 32 characters with long descriptions",
         {0, {{"Analog Input", "62", "0", "", "4", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"}}},
         {},
         1000,
         pass},
        {"mnemonic of 33 characters with long descriptions",
         {},
         {0, {{"Analog Out", "62", "0", "", "4", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456"}}},
         1000,
         {1, TextId::BacnetWriteMnemonicTooLong, "32"}},
        {"read mnemonic with a semicolon",
         {0, {{"Analog Input", "62", "0", "", "4", "a;b"}}},
         {},
         2000,
         {1, TextId::BacnetReadMnemonicSeparator, ""}},
        {"read mnemonic with a line feed",
         {0, {{"Analog Input", "62", "0", "", "4", "a\nb"}}},
         {},
         2000,
         {1, TextId::BacnetReadMnemonicSeparator, ""}},
        {"write mnemonic with a carriage return",
         {},
         {0, {{"Analog Out", "62", "0", "", "4", "a\r"}}},
         2000,
         {1, TextId::BacnetWriteMnemonicSeparator, ""}},
        {"write mnemonic with a semicolon",
         {},
         {0, {{"Analog Out", "62", "0", "", "4", ";"}}},
         2000,
         {1, TextId::BacnetWriteMnemonicSeparator, ""}},
        {"end before mnemonic",
         {0, {{"Analog Input", "62", "1021", "", "4", ";"}}},
         {},
         2000,
         {1, TextId::BacnetReadTooManyBytes, ""}},
        {"the faulty row's number",
         {11, {{"Analog Input", "", "0", "", "4", "x"}}},
         {},
         2000,
         {12, TextId::BacnetReadEngUnitRange, ""}},
        {"write rows numbered in their own grid",
         {3, {}},
         {3, {{"Analog Out", "", "0", "", "4", "x"}}},
         2000,
         {4, TextId::BacnetWriteEngUnitRange, ""}},
        {"read grid first",
         {1, {{"Analog Input", "62", "1024", "", "4", "x"}}},
         {0, {{"Analog Out", "", "0", "", "4", "x"}}},
         2000,
         {2, TextId::BacnetReadPositionRange, "1023"}},
        {"a read row after an empty data type",
         {3, {{"", "", "", "", "", ""}, {"Analog Input", "", "x", "", "9", ";"}}},
         {},
         2000,
         {4, TextId::BacnetReadRowsAfterEmpty, ""}},
        {"a write row after a blank data type",
         {},
         {1, {{"  ", "62", "0", "", "4", ""}, {"Analog Out", "95", "0", "", "4", ""}}},
         2000,
         {2, TextId::BacnetWriteRowsAfterEmpty, ""}},
        {"a faulty row before the empty one comes first",
         {1, {{"Analog Input", "", "0", "", "4", "x"}, {"", "", "", "", "", ""}, kValidRead}},
         {},
         2000,
         {2, TextId::BacnetReadEngUnitRange, ""}},
        {"an empty row with nothing after it",
         {2, {{"", "62", "0", "", "4", "left over"}}},
         {},
         2000,
         pass},
        {"too many objects over both grids",
         {600, {}},
         {500, {}},
         1000,
         {0, TextId::TooManyRequests, "1000"}},
        {"one object too many", {1000, {}}, {1, {}}, 1000, {0, TextId::TooManyRequests, "1000"}},
        {"a full grid within the limit", {1000, {}}, {}, 1000, pass},
        {"exactly the larger capacity", {1000, {}}, {1000, {}}, 2000, pass},
        {"one object more than the larger capacity",
         {2000, {}},
         {1, {}},
         2000,
         {0, TextId::TooManyRequests, "2000"}},
        {"the limit counts after the row checks",
         {1000, {}},
         {0, {{"Analog Out", "", "0", "", "4", "x"}}},
         1000,
         {1, TextId::BacnetWriteEngUnitRange, ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New grids for each case, because fill leaves old rows in place and a longer table would
        // otherwise leak into the next case.
        RowStore read = makeBacnetGrid(false, c.capacity);
        RowStore write = makeBacnetGrid(true, c.capacity);
        fill(read, c.read, kValidRead);
        fill(write, c.write, kValidWrite);
        // Both grids go in together: the read rows are judged before the write rows, and the
        // object limit applies to their sum, for example 600 + 500 against 1000.
        const std::optional<TableFault> fault = checkBacnetTables(read, write, c.capacity);
        // Three branches keep an empty optional from being dereferenced when the expected and the
        // actual outcome disagree. The message below reads `fault` safely, since its operands are
        // evaluated only if the expectation fails.
        if (!c.expected.entry) {
            EXPECT_FALSE(fault) << "entry " << entryNumber(fault->entry) << " on row "
                                << fault->row;
        } else if (!fault) {
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "no fault found, expected entry " << entryNumber(*c.expected.entry);
        } else {
            // Compares the three values as one, so a mismatch shows the whole fault. The suffix is
            // turned into a std::string to compare its text instead of a pointer.
            EXPECT_EQ(
                std::tie(fault->row, fault->entry, fault->suffix),
                std::make_tuple(c.expected.row, *c.expected.entry, std::string(c.expected.suffix)));
        }
    }
}

// Complements the first-fault cases: one bad row must not hide later ones, and the gap row is
// reported without ending the scan. Both functions must agree on which fault comes first.
TEST(BACnetCheckTest, FindsEveryFaultInOnePass) {
    RowStore read = makeBacnetGrid(false, 2000);
    RowStore write = makeBacnetGrid(true, 2000);
    // Fills rows 1 to 7. Row 5 is the gap, rows 2, 4 and 6 carry one fault each, and the valid
    // rows between them must add nothing to the list.
    fill(read,
         {1,
          {{"Analog Input", "", "0", "", "4", "unit"},
           kValidRead,
           {"Thermostat", "62", "0", "", "4", "type"},
           {"", "", "", "", "", ""},
           {"Analog Input", "62", "1024", "", "4", "after the gap"},
           kValidRead}},
         kValidRead);
    // Faults in rows 1 and 3, around a valid row. These rows are numbered from 1 again, so the
    // flag in the expected tuples is needed to tell the grids apart.
    fill(write,
         {0,
          {{"Analog Out", "62", "0", "", "300", "length"},
           kValidWrite,
           {"Binary Out", "62", "0", "9", "1", "bit"}}},
         kValidWrite);
    using Found = std::tuple<bool, int, TextId, std::string>;
    // The order is part of the expectation: read rows ascending, then write rows ascending, then
    // the fault of the whole table. With a limit of 8, the six filled read rows and three write
    // rows are one too many; stopping at the gap would count 4 + 3 = 7 and miss it.
    const std::vector<Found> expected = {
        {false, 2, TextId::BacnetReadEngUnitRange, ""},
        {false, 4, TextId::BacnetReadDataTypeUnknown, ""},
        {false, 5, TextId::BacnetReadRowsAfterEmpty, ""},
        {false, 6, TextId::BacnetReadPositionRange, "1023"},
        {true, 1, TextId::BacnetWriteLengthOfType, "4"},
        {true, 3, TextId::BacnetWriteBitRange, ""},
        {false, 0, TextId::TooManyRequests, "8"}, // the rows after the gap count as well
    };
    // Flattened into tuples because they compare and order member by member, so one expectation
    // covers content, order and number of the faults.
    std::vector<Found> found;
    for (const BacnetTableFault& f : findBacnetTableFaults(read, write, 8))
        found.emplace_back(f.writeGrid, f.fault.row, f.fault.entry, f.fault.suffix);
    EXPECT_EQ(found, expected);

    // The same grids and limit again, now through the function that yields a single fault. It has
    // to be the head of the list above.
    const std::optional<TableFault> first = checkBacnetTables(read, write, 8);
    ASSERT_TRUE(first);
    EXPECT_EQ(std::tie(first->row, first->entry),
              std::make_tuple(2, TextId::BacnetReadEngUnitRange));
}

// Two rows clash when their names come out equal after shortening to the limit and reducing each
// character to its low byte. Case counts, while rows with an unknown type or an empty name take no
// part.
TEST(BACnetCheckTest, FindsTheNamesTheDeviceWouldHoldTwice) {
    RowStore read = makeBacnetGrid(false, 2000);
    RowStore write = makeBacnetGrid(true, 2000);
    // Gives the write rows something to collide with, and includes rows that must stay out of the
    // comparison. Row 7 lies behind an empty row and has its type in capitals, yet it still takes
    // part.
    fill(read,
         {0,
          {{"Analog Input", "62", "0", "", "4", "Temp"},
           {"Analog Input", "62", "0", "", "4", "temp"}, // names differ in case
           {"Thermostat", "62", "0", "", "4", "Pump"},   // not in the image
           {"Analog Input", "62", "0", "", "4", ""},     // no names
           {"Analog Input", "62", "0", "", "4", ""},
           {"", "", "", "", "", ""},
           {"ANALOG VALUE", "62", "0", "", "4", "Flow"}}}, // after the gap, in the image
         kValidRead);
    // Rows 4 and 5 differ in their 17th character alone, so they clash under one limit and not
    // under the other. "Pump" in row 6 must not clash, because its read counterpart has an unknown
    // type.
    fill(write,
         {0,
          {{"Analog Out", "62", "0", "", "4", "Temp"},
           {"Analog Out", "62", "0", "", "4", "\xC3\xA9"}, // U+00E9
           {"Analog Out", "62", "0", "", "4", "\xC7\xA9"}, // U+01E9: the same low byte
           {"Analog Out", "62", "0", "", "4", "ABCDEFGHIJKLMNOPx"},
           {"Analog Out", "62", "0", "", "4", "ABCDEFGHIJKLMNOPy"}, // alike in 16 characters
           {"Analog Out", "62", "0", "", "4", "Pump"},
           {"Analog Out", "62", "0", "", "4", "Flow"},
           {"Analog Out", "62", "0", "", "4", "Temp"}}},
         kValidWrite);
    using Clash = std::tuple<bool, int, bool, int>;
    // Runs the search on the same two grids with a different capacity, so a difference between the
    // results comes from the name limit alone.
    const auto clashes = [&](int capacity) {
        std::vector<Clash> out;
        for (const BacnetNameClash& c : findBacnetNameClashes(read, write, capacity))
            out.emplace_back(c.writeGrid, c.row, c.otherWriteGrid, c.otherRow);
        return out;
    };
    // Each tuple names the later row first and then the row that already held the name, with the
    // read grid counted as earlier. Write row 8 is matched with read row 1 and not with write row
    // 1, so the first holder is the one reported.
    EXPECT_EQ(clashes(2000), (std::vector<Clash>{{true, 1, false, 1},
                                                 {true, 3, true, 2},
                                                 {true, 5, true, 4},
                                                 {true, 7, false, 7},
                                                 {true, 8, false, 1}}));
    // With the smaller capacity 32 characters are kept, so write rows 4 and 5 are distinct again
    // and their pair drops out; the other four remain.
    EXPECT_EQ(
        clashes(1000),
        (std::vector<Clash>{
            {true, 1, false, 1}, {true, 3, true, 2}, {true, 7, false, 7}, {true, 8, false, 1}}));
}

// ---- grid, length rule and description limit -------------------------------------------------

TEST(BACnetGridTest, HasTheColumnsOfItsDirection) {
    // These two capacities drive the cases in the checks: 1000 when the flag is set, 2000 by
    // default.
    EXPECT_EQ(rowCapacity(PointTable::BacnetRead, true), 1000);
    EXPECT_EQ(rowCapacity(PointTable::BacnetRead), 2000);
    for (const bool writeGrid : {false, true}) {
        SCOPED_TRACE(writeGrid ? "write grid" : "read grid");
        const RowStore grid = makeBacnetGrid(writeGrid, 1000);
        // Must hold before the loop below, which uses the column index on two lists of eight
        // entries.
        ASSERT_EQ(grid.columnCount(), bacnet::ColumnCount);
        // One more than the capacity, since row 0 is not a data row.
        EXPECT_EQ(grid.rowCount(), 1001);

        // Indexed by column from the row number to the mnemonic. A column inserted in the grid
        // needs an entry at the same place here and in `kinds`.
        const std::vector<int> widths = {40, 150, 100, 64, 64, 64, 40, 250};
        const std::vector<EditorKind> kinds = {
            EditorKind::Text, EditorKind::List, EditorKind::Text,     EditorKind::List,
            EditorKind::List, EditorKind::Text, EditorKind::CheckBox, EditorKind::Text};
        for (int c = 0; c < grid.columnCount(); ++c) {
            SCOPED_TRACE("column " + std::to_string(c));
            EXPECT_EQ(grid.column(c).width, widths[static_cast<std::size_t>(c)]);
            EXPECT_EQ(grid.column(c).kind, kinds[static_cast<std::size_t>(c)]);
            EXPECT_EQ(grid.column(c).hidden, c == bacnet::Swap);
            // The row number column is left out, so its read-only state is not fixed by this test.
            // Length is locked in the write grid alone, where it follows from the chosen type,
            // whereas a read length is typed by hand.
            if (c != bacnet::N) {
                EXPECT_EQ(grid.column(c).readOnly, writeGrid && c == bacnet::Length);
            }
        }

        const std::vector<std::string>& types = grid.column(bacnet::DataType).items;
        EXPECT_EQ(types, bacnet::gridTypeNames(writeGrid));
        // Stops here on a wrong size, so that front and back below are not called on an empty
        // list.
        ASSERT_EQ(types.size(), writeGrid ? 10u : 13u);
        EXPECT_EQ(types.front(), writeGrid ? "Analog Out" : "Analog Input");
        EXPECT_EQ(types.back(), writeGrid ? "Access Door" : "Accumulator");

        const std::vector<std::string>& positions = grid.column(bacnet::Position).items;
        // Offers exactly the positions the check accepts, 0 to 1023. The size is asserted first
        // because index 1023 is read right after.
        ASSERT_EQ(positions.size(), 1024u);
        EXPECT_EQ(positions[0], "0");
        EXPECT_EQ(positions[1023], "1023");
        EXPECT_EQ(grid.column(bacnet::StartBit).items,
                  (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7"}));

        // A new grid already numbers its rows, first to last. That is why the emptiness test below
        // has to ignore this column.
        EXPECT_EQ(grid.cell(1, bacnet::N), "1");
        EXPECT_EQ(grid.cell(1000, bacnet::N), "1000");
        EXPECT_EQ(filledRows(grid), 0);
    }
}

// The lookup ignores letter case but not blanks: "large analog value" gives 8, while " Analog Out"
// gives nothing. It is stricter here than the table check, which accepts a type with blanks around
// it.
TEST(BACnetGridTest, WriteLengthFollowsTheChosenType) {
    // An empty optional means that no length follows from the text, which covers types of the read
    // grid, unknown spellings and an empty cell.
    const std::vector<std::pair<const char*, std::optional<std::string>>> cases = {
        {"Analog Out", "4"},
        {"Analog Value", "4"},
        {"Binary Out", "1"},
        {"Binary Value", "1"},
        {"Positive Integer Value", "4"},
        {"Large Analog Value", "8"},
        {"large analog value", "8"},
        {"Integer Value", "4"},
        {"Multi State Output", "4"},
        {"Multi State Value", "4"},
        {"Access Door", "1"},
        {"Analog Input", std::nullopt},
        {"Binary Input", std::nullopt},
        {"Accumulator", std::nullopt},
        {" Analog Out", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [type, length] : cases) EXPECT_EQ(writeGridLength(type), length) << type;
    // The write grid's Length cannot be typed, so every type it offers must set one.
    for (const std::string& type : bacnet::gridTypeNames(true))
        EXPECT_TRUE(writeGridLength(type)) << type;
}

class DescLimitTest : public test::TempDirTest {};

// The element's text is compared as it stands and must be a direct child of the root, so " 1" and
// a nested element leave the option off. A missing or broken file also yields false, with the load
// status telling the cases apart.
TEST_F(DescLimitTest, OnlyExactlyOneSwitchesLongDescriptionsOn) {
    struct Case {
        const char* name;
        // None means the file is not created at all, which differs from a file that exists and
        // cannot be parsed.
        std::optional<std::string> file;
        bool expected;
        XmlLoadStatus status;
    };
    // Wraps the given children in a root with an unrelated sibling before them and a comment after
    // it, so the search has to get past other nodes.
    const auto parGen = [](const std::string& children) {
        return "<Par_Gen><BACnet_Type>0</BACnet_Type>" + children +
               "</Par_Gen><!--SW_VERSION = 1.303-->";
    };
    const std::vector<Case> cases = {
        {"one", parGen("<BACnet_Desc_Chars_Limit>1</BACnet_Desc_Chars_Limit>"), true,
         XmlLoadStatus::Loaded},
        {"zero", parGen("<BACnet_Desc_Chars_Limit>0</BACnet_Desc_Chars_Limit>"), false,
         XmlLoadStatus::Loaded},
        {"one with a blank", parGen("<BACnet_Desc_Chars_Limit> 1</BACnet_Desc_Chars_Limit>"), false,
         XmlLoadStatus::Loaded},
        {"no element", parGen(""), false, XmlLoadStatus::Loaded},
        {"nested deeper", parGen("<X><BACnet_Desc_Chars_Limit>1</BACnet_Desc_Chars_Limit></X>"),
         false, XmlLoadStatus::Loaded},
        {"a comment before the root",
         "<!--c-->" + parGen("<BACnet_Desc_Chars_Limit>1</BACnet_Desc_Chars_Limit>"), true,
         XmlLoadStatus::Loaded},
        {"no file", std::nullopt, false, XmlLoadStatus::Missing},
        {"not well-formed", "<Par_Gen><BACnet_Desc_Chars_Limit>1</Par_Gen>", false,
         XmlLoadStatus::Malformed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Named after the case, so a file written by an earlier case is not picked up by "no
        // file".
        const fs::path file = dir() / (std::string(c.name) + ".xml");
        if (c.file) writeBytes(file, *c.file);
        const LongDescriptionsRead result = readLongDescriptions(file);
        EXPECT_EQ(result.longDescriptions, c.expected);
        EXPECT_EQ(result.load.status, c.status);
        // The message is checked for a parse failure alone, where it has to name the file
        // concerned.
        if (c.status == XmlLoadStatus::Malformed) {
            EXPECT_THAT(result.load.message, HasSubstr(file.string()));
        }
    }
}

// ---- the file --------------------------------------------------------------------------------

class BACnetFileTest : public test::TempDirTest {
protected:
    // One path for loading and saving, so save overwrites what load wrote. The file does not exist
    // until one of them runs.
    fs::path file() const { return dir() / "SNMP_BACnet_SetAccess.xml"; }

    // The rows arrive in read_ and write_ as a side effect; the report carries the status, the
    // text of a structural fault and the counts of dropped rows.
    TableLoadReport load(const std::string& bytes) {
        writeBytes(file(), bytes);
        return loadBacnetTable(file(), read_, write_);
    }
    // Returns the bytes on disk, not the string in memory, so the comparison covers the writing
    // too. EXPECT is used because a fatal assertion cannot return from a function with a result.
    std::string save() {
        const Outcome written = writeBacnetTable(file(), read_, write_);
        EXPECT_TRUE(written.ok) << written.message;
        return readBytes(file());
    }
    // Leftovers that a load must clear.
    void scribble() {
        // Three kinds of residue in both grids: a filled first row, a lone Swap in a row far from
        // it, and a damaged row number. Clearing just the rows that a load fills would leave row 7
        // behind.
        for (RowStore* grid : {&read_, &write_}) {
            setRow(*grid, 1, {"Old", "1", "2", "3", "4", "old"});
            // Swap is written here because setRow does not touch it.
            grid->setCell(7, bacnet::Swap, "Y");
            grid->setCell(3, bacnet::N, "x");
        }
    }
    void expectEmpty() {
        for (const RowStore* grid : {&read_, &write_}) {
            // Both lines are needed: the first ignores the row number column, so the second proves
            // that the "x" left by scribble was replaced.
            EXPECT_EQ(filledRows(*grid), 0);
            EXPECT_EQ(grid->cell(3, bacnet::N), "3");
        }
    }

    // The test framework builds a new fixture for each test, so each one starts with empty grids
    // of this size unless it replaces them.
    RowStore read_ = makeBacnetGrid(false, 2000);
    RowStore write_ = makeBacnetGrid(true, 2000);
};

// The exact layout of a save without rows: both sections written as self-closing elements, a
// version comment after the root and a final line feed.
const std::string kEmptyFile = "<BACnet_to_Modbus>\n"
                               "  <BACnet_in_Read />\n"
                               "  <BACnet_in_Write />\n"
                               "</BACnet_to_Modbus>\n"
                               "<!--SW_VERSION = 1.303-->\n";

TEST_F(BACnetFileTest, LoadsAndSavesBackByteForByte) {
    // Covers text that a round trip could easily change: blanks at either end, the escaped
    // characters, a bare ">" and a two-byte degree sign. The literal is split after \xB0 because a
    // hex escape takes in all hex digits that follow, and the next character is a "C".
    const std::string bytes =
        "<BACnet_to_Modbus>\n"
        "  <BACnet_in_Read>\n"
        "    <row Data_Type=\"Analog Input\" Eng_Unit=\"62\" Position=\"0\" Bit=\"\" Length=\"4\" "
        "Swap=\"\" Mnemonic=\"TempRoom1\" />\n"
        "    <row Data_Type=\"Binary Value\" Eng_Unit=\" 95\" Position=\"7\" Bit=\"2\" Length=\"\" "
        "Swap=\"Y\" Mnemonic=\" Hall &amp; &lt;B> &quot;2&quot; \xC2\xB0"
        "C \" />\n"
        "  </BACnet_in_Read>\n"
        "  <BACnet_in_Write>\n"
        "    <row Data_Type=\"Binary Out\" Eng_Unit=\"95\" Position=\"10\" Bit=\"3\" Length=\"1\" "
        "Swap=\"\" Mnemonic=\"Pump1\" />\n"
        "  </BACnet_in_Write>\n"
        "</BACnet_to_Modbus>\n"
        "<!--SW_VERSION = 1.303-->\n";
    // Dirties the grids first, so the counts below also prove that rows beyond the loaded ones
    // were cleared.
    scribble();
    const TableLoadReport loaded = load(bytes);
    EXPECT_EQ(loaded.load.status, XmlLoadStatus::Loaded);
    EXPECT_EQ(loaded.malformed, "");
    EXPECT_EQ(dataOf(read_, 1),
              (std::vector<std::string>{"Analog Input", "62", "0", "", "4", "", "TempRoom1"}));
    // Entities are decoded, but blanks are kept: " 95" is not trimmed on loading, though the table
    // check would read it as the number 95.
    EXPECT_EQ(dataOf(read_, 2), (std::vector<std::string>{"Binary Value", " 95", "7", "2", "", "Y",
                                                          " Hall & <B> \"2\" \xC2\xB0"
                                                          "C "}));
    EXPECT_EQ(dataOf(write_, 1),
              (std::vector<std::string>{"Binary Out", "95", "10", "3", "1", "", "Pump1"}));
    EXPECT_EQ(filledRows(read_), 2);
    EXPECT_EQ(filledRows(write_), 1);
    EXPECT_EQ(read_.cell(3, bacnet::N), "3");
    // Holds for input already in the writer's own format. Documents in another layout are
    // rewritten into it, as the test of a row without Swap shows.
    EXPECT_EQ(save(), bytes);
}

TEST_F(BACnetFileTest, AnEmptyTableKeepsBothSections) {
    // Taken from untouched grids, before the load, so it tests the writer independently of the
    // reader.
    EXPECT_EQ(bacnetTableXml(read_, write_), kEmptyFile);
    scribble();
    const TableLoadReport loaded = load(kEmptyFile);
    EXPECT_EQ(loaded.load.status, XmlLoadStatus::Loaded);
    EXPECT_EQ(loaded.malformed, "");
    expectEmpty();
    EXPECT_EQ(save(), kEmptyFile);
}

// A missing attribute and an empty one differ: without Swap the cell becomes "N", while Swap=""
// stays empty. The default is then written out, so a load followed by a save changes such a file.
TEST_F(BACnetFileTest, ARowWithoutSwapGetsN) {
    const TableLoadReport loaded =
        load("<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Analog Input\" Eng_Unit=\"62\" "
             "Position=\"0\" Bit=\"\" Length=\"4\" Mnemonic=\"T\"/></BACnet_in_Read>"
             "<BACnet_in_Write/></BACnet_to_Modbus>");
    EXPECT_EQ(loaded.malformed, "");
    EXPECT_EQ(read_.cell(1, bacnet::Swap), "N");
    EXPECT_EQ(save(), "<BACnet_to_Modbus>\n"
                      "  <BACnet_in_Read>\n"
                      "    <row Data_Type=\"Analog Input\" Eng_Unit=\"62\" Position=\"0\" Bit=\"\" "
                      "Length=\"4\" Swap=\"N\" Mnemonic=\"T\" />\n"
                      "  </BACnet_in_Read>\n"
                      "  <BACnet_in_Write />\n"
                      "</BACnet_to_Modbus>\n"
                      "<!--SW_VERSION = 1.303-->\n");
}

TEST_F(BACnetFileTest, SavingStopsAtTheFirstEmptyDataType) {
    // The type in row 3 consists of blanks and counts as empty, so rows 3 and 4 are not written
    // even though row 4 is complete. The check before saving reports such a table as having rows
    // after an empty one.
    fill(read_,
         {2, {{"  ", "1", "2", "", "", "gap"}, {"Analog Input", "62", "0", "", "4", "after"}}},
         kValidRead);
    // Row 1 lacks its unit and mnemonic and is still written, because the writer looks at the data
    // type and does not validate the rest. Each section ends at its own gap.
    fill(write_,
         {0,
          {{"Binary Out", "", "3", "1", "1", ""},
           {"", "", "", "", "", ""},
           {"Binary Out", "95", "3", "1", "1", "after"}}},
         kValidWrite);
    // Two read rows and one write row remain; nothing named "gap" or "after" may appear.
    EXPECT_EQ(bacnetTableXml(read_, write_),
              "<BACnet_to_Modbus>\n"
              "  <BACnet_in_Read>\n"
              "    <row Data_Type=\"Analog Input\" Eng_Unit=\"62\" Position=\"0\" Bit=\"\" "
              "Length=\"4\" Swap=\"\" Mnemonic=\"Temp\" />\n"
              "    <row Data_Type=\"Analog Input\" Eng_Unit=\"62\" Position=\"0\" Bit=\"\" "
              "Length=\"4\" Swap=\"\" Mnemonic=\"Temp\" />\n"
              "  </BACnet_in_Read>\n"
              "  <BACnet_in_Write>\n"
              "    <row Data_Type=\"Binary Out\" Eng_Unit=\"\" Position=\"3\" Bit=\"1\" "
              "Length=\"1\" Swap=\"\" Mnemonic=\"\" />\n"
              "  </BACnet_in_Write>\n"
              "</BACnet_to_Modbus>\n"
              "<!--SW_VERSION = 1.303-->\n");
}

// A section of `count` rows named by their place.
std::string rows(const char* section, int count) {
    // A count of 0 gives an opening and a closing tag with nothing between them, which loads as an
    // empty section.
    std::string xml = std::string("<") + section + ">";
    // The type is "Analog Input" even when the section is the write one. That works because
    // loading does not test a type against its grid; the check does this later.
    for (int i = 1; i <= count; ++i)
        xml += "<row Data_Type=\"Analog Input\" Eng_Unit=\"62\" Position=\"" + std::to_string(i) +
               "\" Bit=\"\" Length=\"1\" Swap=\"N\" Mnemonic=\"R" + std::to_string(i) + "\"/>";
    return xml + "</" + section + ">";
}

TEST_F(BACnetFileTest, RowsBeyondTheGridAreCounted) {
    // Grids of two rows make the overflow small: three read rows drop one and four write rows drop
    // two.
    read_ = makeBacnetGrid(false, 2);
    write_ = makeBacnetGrid(true, 2);
    const TableLoadReport loaded = load("<BACnet_to_Modbus>" + rows("BACnet_in_Read", 3) +
                                        rows("BACnet_in_Write", 4) + "</BACnet_to_Modbus>");
    // Too many rows are not a structural fault. The surplus is counted per section, and the rows
    // that fit are kept from the top.
    EXPECT_EQ(loaded.malformed, "");
    EXPECT_EQ(loaded.droppedRead, 1);
    EXPECT_EQ(loaded.droppedWrite, 2);
    for (RowStore* grid : {&read_, &write_}) {
        EXPECT_EQ(grid->cell(1, bacnet::Mnemonic), "R1");
        EXPECT_EQ(grid->cell(2, bacnet::Mnemonic), "R2");
    }

    // A second load into the same grids shows that the counts describe one load and do not add up.
    const TableLoadReport fitting = load("<BACnet_to_Modbus>" + rows("BACnet_in_Read", 2) +
                                         rows("BACnet_in_Write", 0) + "</BACnet_to_Modbus>");
    EXPECT_EQ(fitting.droppedRead, 0);
    EXPECT_EQ(fitting.droppedWrite, 0);
}

// The element name does not matter: "item" is taken like "row". Comments and loose text between
// them are skipped without using up a row, so the second element lands in row 2.
TEST_F(BACnetFileTest, EveryChildElementOfASectionIsARow) {
    const TableLoadReport loaded =
        load("<BACnet_to_Modbus><BACnet_in_Read><!--note-->"
             "<row Data_Type=\"Analog Input\" Eng_Unit=\"1\" Position=\"0\" Bit=\"\" Length=\"4\" "
             "Mnemonic=\"first\"/>text"
             "<item Data_Type=\"Analog Value\" Eng_Unit=\"2\" Position=\"4\" Bit=\"\" Length=\"4\" "
             "Mnemonic=\"second\"/>"
             "</BACnet_in_Read><BACnet_in_Write/></BACnet_to_Modbus>");
    EXPECT_EQ(loaded.malformed, "");
    EXPECT_EQ(read_.cell(1, bacnet::Mnemonic), "first");
    EXPECT_EQ(read_.cell(2, bacnet::Mnemonic), "second");
    EXPECT_EQ(filledRows(read_), 2);
}

TEST_F(BACnetFileTest, AMalformedFileKeepsTheRowsReadBeforeTheFault) {
    struct Case {
        std::string name;
        std::string bytes;
        std::string fault;
        // Rows expected to survive in the read grid. The section is read first, so these remain
        // when the fault lies in the write section.
        int readRows;
        int writeRows;
    };
    // A complete row that serves as the intact neighbour of a faulty one, and from which the
    // attributes are cut below.
    const std::string row = "<row Data_Type=\"Analog Input\" Eng_Unit=\"62\" Position=\"0\" "
                            "Bit=\"\" Length=\"4\" Swap=\"N\" Mnemonic=\"M\"/>";
    // Sections are taken in the order read, write, and loading ends at the first fault. Without a
    // read section, the write row present in the file is therefore not loaded either. In the third
    // case rows 1 and 2 stay, row 3 is faulty and row 4 is not reached.
    std::vector<Case> cases = {
        {"no read section",
         "<BACnet_to_Modbus>" + rows("BACnet_in_Write", 1) + "</BACnet_to_Modbus>",
         "it has no element \"BACnet_in_Read\"", 0, 0},
        {"no write section",
         "<BACnet_to_Modbus>" + rows("BACnet_in_Read", 2) + "</BACnet_to_Modbus>",
         "it has no element \"BACnet_in_Write\"", 2, 0},
        {"write row without mnemonic",
         "<BACnet_to_Modbus>" + rows("BACnet_in_Read", 2) + "<BACnet_in_Write>" + row + row +
             "<row Data_Type=\"Analog Out\" Eng_Unit=\"1\" Position=\"0\" Bit=\"\" Length=\"4\"/>" +
             row + "</BACnet_in_Write></BACnet_to_Modbus>",
         "row 3 of BACnet_in_Write has no attribute \"Mnemonic\"", 2, 2},
    };
    // Each attribute but Swap is required; the rows after the faulty one are not read.
    for (const char* attribute :
         {"Data_Type", "Eng_Unit", "Position", "Bit", "Length", "Mnemonic"}) {
        std::string lacking = row;
        // Searching with the blank before and the "=" after the name matches the attribute itself,
        // not the same letters elsewhere.
        const std::size_t at = lacking.find(std::string(" ") + attribute + "=");
        // The inner search finds the opening quote and the outer one starts just behind it, so
        // empty values work as well. For Bit the quotes lie 5 and 6 characters after `at`, and 7
        // characters are erased.
        const std::size_t closingQuote = lacking.find('"', lacking.find('"', at) + 1);
        lacking.erase(at, closingQuote + 1 - at);
        // The faulty row is the second of three, so one read row is expected. The intact write
        // section must stay unread.
        cases.push_back(
            {std::string("read row without ") + attribute,
             "<BACnet_to_Modbus><BACnet_in_Read>" + row + lacking + row + "</BACnet_in_Read>" +
                 rows("BACnet_in_Write", 1) + "</BACnet_to_Modbus>",
             std::string("row 2 of BACnet_in_Read has no attribute \"") + attribute + "\"", 1, 0});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Dirties the grids again before each case, so the row counts cannot be met by leftovers
        // from the case before.
        scribble();
        const TableLoadReport loaded = load(c.bytes);
        // The document itself is well-formed, so parsing succeeds. The fault in its structure is
        // reported separately in `malformed`.
        EXPECT_EQ(loaded.load.status, XmlLoadStatus::Loaded);
        EXPECT_EQ(loaded.malformed,
                  "The file \"" + file().string() + "\" is malformed: " + c.fault + ".");
        // Also shows that a faulty row leaves no cells behind: a row lacking just its mnemonic
        // would otherwise raise the count.
        EXPECT_EQ(filledRows(read_), c.readRows);
        EXPECT_EQ(filledRows(write_), c.writeRows);
    }
}

TEST_F(BACnetFileTest, NoFileOrABrokenFileGivesEmptyTables) {
    scribble();
    // Calls the loader directly, because the fixture's load would create the file first.
    const TableLoadReport missing = loadBacnetTable(file(), read_, write_);
    EXPECT_EQ(missing.load.status, XmlLoadStatus::Missing);
    EXPECT_EQ(missing.malformed, "");
    expectEmpty();

    // The first load left the grids empty, so they are dirtied again to give the second one
    // something to clear.
    scribble();
    // The root is not closed, so the document cannot be parsed and the complete row in it is not
    // taken over. This differs from a well-formed file with a faulty row, which keeps the rows
    // before it.
    const TableLoadReport broken = load("<BACnet_to_Modbus>" + rows("BACnet_in_Read", 1));
    EXPECT_EQ(broken.load.status, XmlLoadStatus::Malformed);
    EXPECT_THAT(broken.load.message, HasSubstr(file().string()));
    expectEmpty();
}

TEST(BacnetTableCheck, ARowFaultNamesTheColumnOfItsCell) {
    struct Case {
        const char* name;
        Obj row;
        // The cell to which the fault is attributed. An object running past the area's end counts
        // against its length and not its position: 1022 + 4 = 1026 exceeds 1024, although 1022 is
        // a valid position.
        int column;
    };
    const Case cases[] = {
        {"unit", {"Analog Input", "x", "0", "", "4", "a"}, bacnet::EngUnit},
        {"position", {"Analog Input", "62", "1024", "", "4", "a"}, bacnet::Position},
        {"bit", {"Binary Input", "62", "0", "8", "", "a"}, bacnet::StartBit},
        {"length past the area's end",
         {"Analog Input", "62", "1022", "", "4", "a"},
         bacnet::Length},
        {"mnemonic", {"Analog Input", "62", "0", "", "4", "a;b"}, bacnet::Mnemonic},
        {"data type", {"Pump", "62", "0", "", "4", "a"}, bacnet::DataType},
        {"a row after an empty data type", {"", "", "", "", "", ""}, bacnet::DataType},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RowStore read = makeBacnetGrid(false, 2000);
        // Stays empty, so the fault can come from the read grid alone.
        const RowStore write = makeBacnetGrid(true, 2000);
        // The valid row behind the tested one is needed for the last case: an empty type is a
        // fault only if something follows it. The other cases are unaffected by it.
        fill(read, {0, {c.row, kValidRead}}, kValidRead);
        const std::optional<TableFault> fault = checkBacnetTables(read, write, 2000);
        // Fatal, because the next line dereferences the result; a case without a fault ends the
        // test here.
        ASSERT_TRUE(fault);
        EXPECT_EQ(std::pair(fault->row, fault->column), std::pair(1, c.column));
    }
}

} // namespace
} // namespace lintara
