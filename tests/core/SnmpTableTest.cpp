/*
 * Exercises the SNMP table's checks, grid layout, row numbering and XML load and save, through the
 * functions the table editor relies on. Tests build a read and a write grid with makeSnmpGrid,
 * fill them with valid rows plus small edits, and compare the faults, cells or bytes that come
 * back. Row 0 is the title row and column 0 the row number, so data begins at row 1, column 1. The
 * file tests share one fixture that owns both grids and a file path, and they dirty the grids
 * before a load to show that old content is replaced.
 */
#include "core/tables/SnmpTable.h"

#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace lintara {
namespace {

namespace fs = std::filesystem;
using namespace snmp;
using test::readBytes;
using test::writeBytes;
using ::testing::HasSubstr;

// Changes to a valid row: column and new text.
using Edits = std::vector<std::pair<int, std::string>>;

// Valid rows, column 1 first; the description is filled in per row so that all differ.
const std::vector<std::string> kValidRead = {
    "Y", "public", "Int", "N", "N", "N", "", "0", "0", "16", "", "192.168.1.125", "None", "note"};
// Write rows have no trigger flags, time or IP address, hence nine texts against fourteen. Entry c
// - 1 belongs to column c, so a new grid column needs a text here at the same place, or fill()
// reads past the end. The size 16 is valid for both types, as 16 bits of an Int and as the longest
// String of 16 bytes, so a case may change the type alone and still pass.
const std::vector<std::string> kValidWrite = {"Y",  "public", "Int",  "0",   "0",
                                              "16", "",       "None", "note"};

// Fills data rows 1, 2, ... with valid rows described "<prefix><row>", each changed by its edits.
void fill(RowStore& grid, const std::vector<Edits>& rows) {
    // The column count tells the direction: 10 columns in the write grid, 15 in the read grid.
    // This holds only while the two counts differ.
    const bool write = grid.columnCount() == W_ColumnCount;
    const std::vector<std::string>& valid = write ? kValidWrite : kValidRead;
    // The braces turn both enumerators into int, so the two branches of the conditional have one
    // type.
    const int description = write ? int{W_Description} : int{R_Description};
    // Grid row r takes its edits from rows[r - 1]. An empty list leaves the grid as it was, and
    // rows past the list keep their old content.
    for (int r = 1; r <= static_cast<int>(rows.size()); ++r) {
        for (int c = 1; c < grid.columnCount(); ++c)
            grid.setCell(r, c, valid[static_cast<std::size_t>(c - 1)]);
        // The prefix keeps the two grids apart, for example "rd2" and "wr2", so the rule on
        // distinct descriptions fires only in cases that set equal texts. It must be written
        // before the edits, which may replace it.
        grid.setCell(r, description, (write ? "wr" : "rd") + std::to_string(r));
        // Edits come last and in order, so they win over the valid texts, and a later edit of the
        // same column wins over an earlier one.
        for (const auto& [column, text] : rows[static_cast<std::size_t>(r - 1)])
            grid.setCell(r, column, text);
    }
}

// Column 0 is left out because it holds the row number, which changes with the enabled rows above
// it and is not part of the data. Column c therefore ends up at index c - 1.
std::vector<std::string> dataOf(const RowStore& grid, int r) {
    std::vector<std::string> row;
    for (int c = 1; c < grid.columnCount(); ++c) row.push_back(grid.cell(r, c));
    return row;
}

// ---- the check before saving -----------------------------------------------------------------

TEST(SnmpCheckTest, FindsTheFirstFaultInTableOrder) {
    // Row 0 together with an entry means a fault of the whole table, as for descriptions that are
    // not distinct. Row numbers from 1 on are data rows.
    struct Expect {
        int row;
        std::optional<TextId> entry; // none: the tables pass
        // It is compared in every case that expects a fault, so leaving it out asserts an empty
        // suffix. It carries the offending name for the MIB rule, and a count for rows after an
        // empty community name. That count covers filled rows, disabled ones included, but not the
        // blank rows that a fresh grid has below them.
        std::string suffix = {};
    };
    // Cases with two faults in one row pin the order of the checks, since the first one found is
    // reported. In a read row the community name comes before the type, the type before the time
    // and the time before the position. Likewise the start bit comes before the size, the size
    // before the description, the description before the IP address and the address before the
    // conversion. Reordering the checks changes which message the user sees first.
    struct Case {
        const char* name;
        std::vector<Edits> read; // one entry per row, {} for a valid row
        std::vector<Edits> write;
        Expect expected;
    };
    // The row of a passing case is never compared, so 0 is just a filler.
    const Expect pass = {0, std::nullopt};
    // It names the read grid's column but also serves a write row below, which works because
    // Enable is column 1 in both grids.
    const Edits disabled = {{R_Enable, "N"}};
    // The area has 1024 bytes, or 8192 bits. A String at 1008 with 16 bytes ends at 1024 and fits;
    // one at 1020 with 5 bytes ends at 1025 and does not. An Int at byte 1023 from bit 7 with 1
    // bit ends at 8184 + 7 + 1 = 8192 and fits; from bit 1 with 8 bits it ends at 8193. Numbers
    // past a field must be judged before narrowing: 65537 cut to 16 bits, or 4294967297 cut to 32,
    // would become 1 and look valid.
    const std::vector<Case> cases = {
        {"no rows", {}, {}, pass},
        {"valid rows in both grids", {{}, {}, {}}, {{}, {}}, pass},

        // Sizes of integer and string points.
        {"int from bit 3 with 32 bits", {{{R_Bit, "3"}, {R_NumBits, "32"}}}, {}, pass},
        {"int with 33 bits",
         {{{R_Bit, "3"}, {R_NumBits, "33"}}},
         {},
         {1, TextId::SnmpReadBitsRange}},
        {"int with 0 bits", {{{R_NumBits, "0"}}}, {}, {1, TextId::SnmpReadBitsRange}},
        {"int bits with blanks around", {{{R_NumBits, " 8 "}}}, {}, pass},
        {"int bits not an integer", {{{R_NumBits, "8x"}}}, {}, {1, TextId::SnmpReadBitsRange}},
        {"int bits past the 16-bit field",
         {{{R_NumBits, "65537"}}},
         {},
         {1, TextId::SnmpReadBitsRange}},
        {"int bits empty", {{{R_NumBits, ""}}}, {}, {1, TextId::SnmpReadBitsRange}},
        {"type compared in upper case",
         {{{R_Type, "int"}, {R_Bit, "7"}, {R_NumBits, "32"}}},
         {},
         pass},
        {"type with blanks around is int",
         {{{R_Type, " Int "}, {R_Bit, "3"}, {R_NumBits, "32"}}},
         {},
         pass},
        {"string type in any case with blanks around",
         {{{R_Type, " sTRING "}, {R_NumBits, "17"}}},
         {},
         {1, TextId::SnmpReadBytesRange}},
        {"a type neither int nor string",
         {{{R_Type, "Integer"}, {R_Bit, "3"}, {R_NumBits, "4"}}},
         {},
         {1, TextId::SnmpReadTypeUnknown}},
        {"write type not in the list", {}, {{{W_Type, "Str"}}}, {1, TextId::SnmpWriteTypeUnknown}},
        {"string from bit 1",
         {{{R_Type, "String"}, {R_Bit, "1"}}},
         {},
         {1, TextId::SnmpReadStringStartBit}},
        {"string from bit 0 with 16 bytes", {{{R_Type, "String"}, {R_NumBits, "16"}}}, {}, pass},
        {"string start bit trimmed", {{{R_Type, "String"}, {R_Bit, " 0 "}}}, {}, pass},
        {"string start bit 00", {{{R_Type, "String"}, {R_Bit, "00"}}}, {}, pass},
        {"string start bit not a number",
         {{{R_Type, "String"}, {R_Bit, "x"}}},
         {},
         {1, TextId::SnmpReadStringStartBit}},
        {"int start bit 7 with blanks", {{{R_Bit, " 7 "}, {R_NumBits, "1"}}}, {}, pass},
        {"int start bit 8",
         {{{R_Bit, "8"}, {R_NumBits, "1"}}},
         {},
         {1, TextId::SnmpReadStartBitRange}},
        {"int start bit negative",
         {{{R_Position, "1"}, {R_Bit, "-1"}, {R_NumBits, "1"}}},
         {},
         {1, TextId::SnmpReadStartBitRange}},
        {"int start bit past the 16-bit field",
         {{{R_Bit, "65536"}}},
         {},
         {1, TextId::SnmpReadStartBitRange}},
        {"int start bit not a number",
         {{{R_Bit, "three"}}},
         {},
         {1, TextId::SnmpReadStartBitRange}},
        {"write int start bit 9", {}, {{{W_Bit, "9"}}}, {1, TextId::SnmpWriteStartBitRange}},
        {"string with 17 bytes",
         {{{R_Type, "String"}, {R_NumBits, "17"}}},
         {},
         {1, TextId::SnmpReadBytesRange}},
        {"string with 0 bytes",
         {{{R_Type, "String"}, {R_NumBits, "0"}}},
         {},
         {1, TextId::SnmpReadBytesRange}},
        {"write int with 33 bits", {}, {{{W_NumBits, "33"}}}, {1, TextId::SnmpWriteBitsRange}},
        {"write string from bit 1",
         {},
         {{{W_Type, "String"}, {W_Bit, "1"}}},
         {1, TextId::SnmpWriteStringStartBit}},
        {"write string with 17 bytes",
         {},
         {{{W_Type, "String"}, {W_NumBits, "17"}}},
         {1, TextId::SnmpWriteBytesRange}},
        {"write string with 16 bytes", {}, {{{W_Type, "String"}, {W_NumBits, "16"}}}, pass},

        // Points must lie inside the exchange area (bytes 0-1023).
        {"string of 16 bytes ending at byte 1023",
         {{{R_Type, "String"}, {R_Position, "1008"}, {R_NumBits, "16"}}},
         {},
         pass},
        {"string at 1020 with 16 bytes",
         {{{R_Type, "String"}, {R_Position, "1020"}, {R_NumBits, "16"}}},
         {},
         {1, TextId::SnmpReadPastAreaEnd}},
        {"int ending at the last bit",
         {{{R_Position, "1023"}, {R_Bit, "7"}, {R_NumBits, "1"}}},
         {},
         pass},
        {"int at 1023 from bit 7 with 32 bits",
         {{{R_Position, "1023"}, {R_Bit, "7"}, {R_NumBits, "32"}}},
         {},
         {1, TextId::SnmpReadPastAreaEnd}},
        {"int one bit past the area",
         {{{R_Position, "1023"}, {R_Bit, "1"}, {R_NumBits, "8"}}},
         {},
         {1, TextId::SnmpReadPastAreaEnd}},
        {"position past the area",
         {{{R_Position, "1024"}, {R_NumBits, "1"}}},
         {},
         {1, TextId::SnmpReadPositionRange}},
        {"position with blanks around",
         {{{R_Position, " 1016 "}, {R_Type, "String"}, {R_NumBits, "8"}}},
         {},
         pass},
        {"position 0 written 000", {{{R_Position, "000"}}}, {}, pass},
        {"position past the 16-bit field",
         {{{R_Position, "65536"}}},
         {},
         {1, TextId::SnmpReadPositionRange}},
        {"position not an integer",
         {{{R_Position, "ten"}}},
         {},
         {1, TextId::SnmpReadPositionRange}},
        {"write string past the area",
         {},
         {{{W_Type, "String"}, {W_Position, "1020"}, {W_NumBits, "5"}}},
         {1, TextId::SnmpWritePastAreaEnd}},
        {"write position negative",
         {},
         {{{W_Position, "-1"}}},
         {1, TextId::SnmpWritePositionRange}},
        {"a disabled row past the area",
         {{{R_Enable, "N"}, {R_Position, "1023"}, {R_NumBits, "32"}}},
         {},
         pass},

        // The timer.
        {"no timer, no time", {{{R_OnTimer, "N"}, {R_Time, ""}}}, {}, pass},
        {"no timer, time 0", {{{R_OnTimer, "N"}, {R_Time, "0"}}}, {}, pass},
        {"no timer, time with blanks", {{{R_OnTimer, "N"}, {R_Time, " 5000 "}}}, {}, pass},
        {"no timer, bad time",
         {{{R_OnTimer, "N"}, {R_Time, "abc"}}},
         {},
         {1, TextId::SnmpReadTimeUnusedRange}},
        {"no timer, negative time",
         {{{R_OnTimer, "N"}, {R_Time, "-1"}}},
         {},
         {1, TextId::SnmpReadTimeUnusedRange}},
        {"no timer, time past the 32-bit field",
         {{{R_OnTimer, "yes"}, {R_Time, "4294967297"}}},
         {},
         {1, TextId::SnmpReadTimeUnusedRange}},
        {"timer with time past the 32-bit field",
         {{{R_OnTimer, "Y"}, {R_Time, "4294967297"}}},
         {},
         {1, TextId::SnmpReadTimeRange}},
        {"timer with time in blanks", {{{R_OnTimer, "Y"}, {R_Time, " 1 "}}}, {}, pass},
        {"timer with time 0",
         {{{R_OnTimer, "Y"}, {R_Time, "0"}}},
         {},
         {1, TextId::SnmpReadTimeRange}},
        {"timer with time abc",
         {{{R_OnTimer, "Y"}, {R_Time, "abc"}}},
         {},
         {1, TextId::SnmpReadTimeRange}},
        {"timer with time 1", {{{R_OnTimer, "Y"}, {R_Time, "1"}}}, {}, pass},
        {"timer with the longest time", {{{R_OnTimer, "Y"}, {R_Time, "1000000000"}}}, {}, pass},
        {"timer with a time too long",
         {{{R_OnTimer, "Y"}, {R_Time, "1000000001"}}},
         {},
         {1, TextId::SnmpReadTimeRange}},
        {"timer flag in upper case",
         {{{R_OnTimer, "y"}, {R_Time, ""}}},
         {},
         {1, TextId::SnmpReadTimeRange}},

        // Community names and descriptions.
        {"community with a blank",
         {{{R_CommunityName, "my public"}}},
         {},
         {1, TextId::SnmpReadCommunityInvalid}},
        {"community with a hyphen",
         {{{R_CommunityName, "my-public"}}},
         {},
         {1, TextId::SnmpReadCommunityInvalid}},
        {"community with a leading blank",
         {{{R_CommunityName, " public"}}},
         {},
         {1, TextId::SnmpReadCommunityInvalid}},
        {"community of 15 letters", {{{R_CommunityName, "PublicCommunity"}}}, {}, pass},
        {"community of 16 letters",
         {{{R_CommunityName, "PublicCommunityX"}}},
         {},
         {1, TextId::SnmpReadCommunityTooLong}},
        {"write community of 300 letters",
         {},
         {{{W_CommunityName, std::string(300, 'p')}}},
         {1, TextId::SnmpWriteCommunityTooLong}},
        {"description of 15 letters", {{{R_Description, "temperature1234"}}}, {}, pass},
        {"description of 16 letters",
         {{{R_Description, "temperature12345"}}},
         {},
         {1, TextId::SnmpReadDescriptionTooLong}},
        {"write description of 20 letters",
         {},
         {{{W_Description, "setpointsetpoint1234"}}},
         {1, TextId::SnmpWriteDescriptionTooLong}},
        {"write community with a blank",
         {},
         {{{W_CommunityName, "my public"}}},
         {1, TextId::SnmpWriteCommunityInvalid}},
        {"write community with a hyphen",
         {},
         {{{W_CommunityName, "a-b"}}},
         {1, TextId::SnmpWriteCommunityInvalid}},
        {"description upper case first",
         {{{R_Description, "Temp"}}},
         {},
         {1, TextId::SnmpReadDescriptionInvalid}},
        {"description digit first",
         {{{R_Description, "1temp"}}},
         {},
         {1, TextId::SnmpReadDescriptionInvalid}},
        {"description with a hyphen",
         {{{R_Description, "temp-1"}}},
         {},
         {1, TextId::SnmpReadDescriptionInvalid}},
        {"write description upper case first",
         {},
         {{{W_Description, "Temp"}}},
         {1, TextId::SnmpWriteDescriptionInvalid}},
        {"write description digit first",
         {},
         {{{W_Description, "9lives"}}},
         {1, TextId::SnmpWriteDescriptionInvalid}},

        // Unique descriptions over both grids.
        {"same description read and write",
         {{}, {{R_Description, "temp"}}},
         {{{W_Description, "temp"}}},
         {0, TextId::DescriptionsNotDistinct}},
        {"same description, write row disabled",
         {{{R_Description, "temp"}}},
         {{{W_Enable, "N"}, {W_Description, "temp"}}},
         pass},
        {"same description, read row disabled",
         {{{R_Enable, "N"}, {R_Description, "temp"}}},
         {{{W_Description, "temp"}}},
         pass},
        {"descriptions compared with case",
         {{{R_Description, "temp"}}},
         {{{W_Description, "tEmp"}}},
         pass},
        {"same description in one grid",
         {},
         {{{W_Description, "x"}}, {}, {{W_Description, "x"}}},
         {0, TextId::DescriptionsNotDistinct}},
        {"two empty descriptions",
         {{{R_Description, ""}}, {}, {{R_Description, ""}}},
         {},
         {0, TextId::DescriptionsNotDistinct}},
        {"one empty description", {{{R_Description, ""}}}, {{{W_Description, "x"}}}, pass},
        {"row faults before the description rule",
         {{{R_Description, "x"}}},
         {{{W_Description, "x"}}, {{W_Conversion, ""}}},
         {2, TextId::SnmpWriteConversionMissing}},

        // Names the MIB module defines itself.
        {"description equal to a fixed name",
         {{}, {{R_Description, "countin"}}},
         {},
         {2, TextId::SnmpReadDescriptionMibName, "countin"}},
        {"write description equal to a numbered name",
         {},
         {{}, {{W_Description, "bufferoutval7"}}},
         {2, TextId::SnmpWriteDescriptionMibName, "bufferoutval7"}},
        {"description equal to a notification name",
         {{{R_Description, "trapval1"}}},
         {},
         {1, TextId::SnmpReadDescriptionMibName, "trapval1"}},
        {"disabled row with a module name", {{{R_Enable, "N"}, {R_Description, "data"}}}, {}, pass},
        {"a module name with more after it",
         {{{R_Description, "datax"}}},
         {{{W_Description, "bufferinvalx"}}},
         pass},
        {"data block number beyond the eight", {{{R_Description, "bufferinblk9"}}}, {}, pass},
        {"row faults before the module-name rule",
         {{{R_Description, "data"}, {R_Conversion, ""}}},
         {},
         {1, TextId::SnmpReadConversionMissing}},

        // Selections that must be made.
        {"read type empty", {{{R_Type, ""}}}, {}, {1, TextId::SnmpReadTypeMissing}},
        {"read type blank", {{{R_Type, " "}}}, {}, {1, TextId::SnmpReadTypeMissing}},
        {"write type empty", {}, {{{W_Type, ""}}}, {1, TextId::SnmpWriteTypeMissing}},
        {"read position empty", {{{R_Position, ""}}}, {}, {1, TextId::SnmpReadPositionMissing}},
        {"read start bit empty", {{{R_Bit, ""}}}, {}, {1, TextId::SnmpReadStartBitMissing}},
        {"read start bit blank", {{{R_Bit, " "}}}, {}, {1, TextId::SnmpReadStartBitMissing}},
        {"write position empty", {}, {{{W_Position, ""}}}, {1, TextId::SnmpWritePositionMissing}},
        {"write start bit empty", {}, {{{W_Bit, " "}}}, {1, TextId::SnmpWriteStartBitMissing}},
        {"conversion in any case with blanks around",
         {{{R_Conversion, " float / 10 "}}},
         {{{W_Conversion, "FLOAT * 100"}}},
         pass},
        {"conversion not in the list",
         {{{R_Conversion, "foo"}}},
         {},
         {1, TextId::SnmpReadConversionUnknown}},
        {"write conversion without its blanks",
         {},
         {{{W_Conversion, "Float/10"}}},
         {1, TextId::SnmpWriteConversionUnknown}},
        {"read conversion empty",
         {{{R_Conversion, ""}}},
         {},
         {1, TextId::SnmpReadConversionMissing}},
        {"write conversion empty",
         {},
         {{{W_Conversion, " "}}},
         {1, TextId::SnmpWriteConversionMissing}},
        {"IP address of three parts",
         {{{R_IPAddress, "192.168.1"}}},
         {},
         {1, TextId::SnmpReadIpAddressInvalid}},
        {"IP address empty", {{{R_IPAddress, ""}}}, {}, {1, TextId::SnmpReadIpAddressInvalid}},
        {"IP address 10.0.0.1", {{{R_IPAddress, "10.0.0.1"}}}, {}, pass},

        // The order of the checks within a row.
        {"community length before type",
         {{{R_CommunityName, "abcdefghijklmnop"}, {R_Type, ""}}},
         {},
         {1, TextId::SnmpReadCommunityTooLong}},
        {"type list before time",
         {{{R_Type, "Float"}, {R_OnTimer, "Y"}}},
         {},
         {1, TextId::SnmpReadTypeUnknown}},
        {"description length before IP address",
         {{{R_Description, "abcdefghijklmnop"}, {R_IPAddress, ""}}},
         {},
         {1, TextId::SnmpReadDescriptionTooLong}},
        {"community before type",
         {{{R_CommunityName, "a b"}, {R_Type, ""}}},
         {},
         {1, TextId::SnmpReadCommunityInvalid}},
        {"type before time",
         {{{R_Type, ""}, {R_OnTimer, "Y"}}},
         {},
         {1, TextId::SnmpReadTypeMissing}},
        {"time before position",
         {{{R_OnTimer, "Y"}, {R_Position, ""}}},
         {},
         {1, TextId::SnmpReadTimeRange}},
        {"start bit before size",
         {{{R_Type, "String"}, {R_Bit, "1"}, {R_NumBits, "99"}}},
         {},
         {1, TextId::SnmpReadStringStartBit}},
        {"size before description",
         {{{R_NumBits, "99"}, {R_Description, "X"}}},
         {},
         {1, TextId::SnmpReadBitsRange}},
        {"description before IP address",
         {{{R_Description, "X"}, {R_IPAddress, ""}}},
         {},
         {1, TextId::SnmpReadDescriptionInvalid}},
        {"IP address before conversion",
         {{{R_IPAddress, ""}, {R_Conversion, ""}}},
         {},
         {1, TextId::SnmpReadIpAddressInvalid}},
        {"write size before description",
         {},
         {{{W_NumBits, ""}, {W_Description, "X"}}},
         {1, TextId::SnmpWriteBitsRange}},

        // Which rows are checked.
        {"a disabled invalid row",
         {{{R_Enable, "N"}, {R_Type, ""}, {R_CommunityName, "a b"}}},
         {{{W_Enable, ""}, {W_Description, "Bad"}}},
         pass},
        {"enable compared in upper case",
         {{{R_Enable, "y"}, {R_Type, ""}}},
         {},
         {1, TextId::SnmpReadTypeMissing}},
        {"rows after an empty community name",
         {{}, {{R_CommunityName, " "}}, {{R_Type, ""}}, {{R_Description, "rd1"}}},
         {{{W_CommunityName, ""}}, {{W_Type, ""}}},
         {2, TextId::SnmpReadRowsAfterEmpty, "2"}},
        {"write rows after an empty community name",
         {},
         {{}, {}, {{W_CommunityName, ""}, {W_Type, ""}}, {{W_Enable, "N"}}},
         {3, TextId::SnmpWriteRowsAfterEmpty, "1"}},
        {"an empty community name ending the table", {{}, {{R_CommunityName, ""}}}, {}, pass},
        {"enable yes is not set",
         {{{R_Enable, "yes"}, {R_Type, ""}}},
         {{{W_Enable, "Y "}, {W_Conversion, "foo"}}},
         pass},
        {"fault on read row 5",
         {{}, {}, {}, {}, {{R_Conversion, ""}}},
         {},
         {5, TextId::SnmpReadConversionMissing}},
        {"fault on write row 3",
         {{}, {}},
         {{}, disabled, {{W_Position, ""}}},
         {3, TextId::SnmpWritePositionMissing}},
        {"read grid first",
         {{}, {{R_Type, ""}}},
         {{{W_Type, ""}}},
         {2, TextId::SnmpReadTypeMissing}},
    };
    // Each case gets its own pair of fresh grids, so no edit leaks into the next one. The rows
    // below the filled ones are enabled but blank, and the passing cases show that such rows raise
    // no fault.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RowStore read = makeSnmpGrid(false);
        RowStore write = makeSnmpGrid(true);
        fill(read, c.read);
        fill(write, c.write);
        const std::optional<TableFault> fault = checkSnmpTables(read, write);
        if (!c.expected.entry) {
            // The streamed text is evaluated only when the expectation fails, which is when the
            // optional holds a fault, so an empty one is not dereferenced.
            EXPECT_FALSE(fault) << "entry " << entryNumber(fault->entry) << " on row "
                                << fault->row;
        } else if (!fault) {
            // This branch records the failure without touching the empty optional and lets the
            // remaining cases run.
            ADD_FAILURE() << "no fault found, expected entry " << entryNumber(*c.expected.entry);
        } else {
            // Comparing tuples reports row, entry and suffix in one failure message. The column of
            // a fault is not looked at here; the last test of the table checks does that.
            EXPECT_EQ(std::tie(fault->row, fault->entry, fault->suffix),
                      std::make_tuple(c.expected.row, *c.expected.entry, c.expected.suffix));
        }
    }
}

// One fault per faulty row, each grid's rows after its first empty Community Name, then the
// faults of the whole table; the editor shows the first of them.
TEST(SnmpCheckTest, FindsEveryFaultInOnePass) {
    // Both grids are kept for the whole test: the second half edits the faulty rows instead of
    // building new ones.
    RowStore read = makeSnmpGrid(false);
    RowStore write = makeSnmpGrid(true);
    // Row 2 has two faults but yields one, the missing type, because the type is checked before
    // the conversion. Row 5 ends the table, so the empty type in row 7 is not reported by itself;
    // rows 6 and 7 just count as the two rows after the end.
    fill(read, {{{R_Description, "same"}},
                {{R_Type, ""}, {R_Conversion, "foo"}},
                {{R_Conversion, "foo"}, {R_Description, "other"}},
                {{R_Description, "countin"}},
                {{R_CommunityName, ""}},
                {},
                {{R_Type, ""}}});
    // Row 1 repeats the description of read row 1 and causes the fault of both grids. Row 3 is
    // disabled, so its empty type is ignored. Row 4 shares "other" with read row 3.
    fill(write, {{{W_Description, "same"}},
                 {{W_NumBits, "33"}},
                 {{W_Enable, "N"}, {W_Type, ""}},
                 {{W_Description, "other"}}});
    using Found = std::tuple<SnmpGrid, int, TextId, std::string>;
    // Flattens the faults into tuples that can be compared and printed as a whole. The column is
    // dropped on the way, so this test makes no statement about it.
    const auto faultsOf = [](const RowStore& r, const RowStore& w) {
        std::vector<Found> found;
        for (const SnmpTableFault& f : findSnmpTableFaults(r, w))
            found.emplace_back(f.grid, f.fault.row, f.fault.entry, f.fault.suffix);
        return found;
    };
    // Read row 3's description is not counted: its row has a fault of its own.
    const std::vector<Found> expected = {
        {SnmpGrid::Read, 2, TextId::SnmpReadTypeMissing, ""},
        {SnmpGrid::Read, 3, TextId::SnmpReadConversionUnknown, ""},
        {SnmpGrid::Read, 4, TextId::SnmpReadDescriptionMibName, "countin"},
        {SnmpGrid::Read, 5, TextId::SnmpReadRowsAfterEmpty, "2"},
        {SnmpGrid::Write, 2, TextId::SnmpWriteBitsRange, ""},
        {SnmpGrid::Both, 0, TextId::DescriptionsNotDistinct, ""},
    };
    // Comparing vectors checks the order as well as the content: read rows from the top, then
    // write rows, then the faults that belong to both grids.
    EXPECT_EQ(faultsOf(read, write), expected);
    // The single-fault check must agree with the front of the full list, here read row 2. A change
    // to the order of one that is not made in the other fails here.
    const std::optional<TableFault> first = checkSnmpTables(read, write);
    ASSERT_TRUE(first);
    EXPECT_EQ(std::tie(first->row, first->entry), std::make_tuple(2, TextId::SnmpReadTypeMissing));

    // Disabled rows and distinct descriptions leave the rows after the table's end.
    write.setCell(1, W_Description, "third");
    write.setCell(2, W_NumBits, "32");
    // The loop also disables row 5, whose community name is empty, and the two rows after it. The
    // fault still stands with the count 2, so the rule on the table's end does not look at Enable,
    // unlike the checks of the rows themselves.
    for (int r = 2; r <= 7; ++r) read.setCell(r, R_Enable, "N");
    // Read row 3 no longer competes with write row 4 for "other", because a disabled row's
    // description does not count.
    EXPECT_EQ(faultsOf(read, write),
              (std::vector<Found>{{SnmpGrid::Read, 5, TextId::SnmpReadRowsAfterEmpty, "2"}}));
}

TEST(SnmpCheckTest, NamesAndDescriptionsTakeOnlyLettersAndDigits) {
    // Both validators run over one table, so a text such as "9abc" can be shown as valid for a
    // name and refused for a description.
    struct Case {
        const char* text;
        int kind; // 0 community name, 1 description
        bool refused;
    };
    // Empty text is accepted by both functions; what an empty field means is decided by the table
    // check. Blanks at either end are refused, so nothing is trimmed first. A description must
    // begin with a lower-case letter, hence "Public" and "9abc" fail there. The two UTF-8 bytes of
    // an accented letter lie outside ASCII and are refused. In ASCII, "/" and ":" enclose the
    // digits, "@" and "[" the capitals, and "`" and "{" the small letters, which catches a range
    // that is one too wide.
    const std::vector<Case> cases = {
        {"", 0, false},
        {"", 1, false},
        {"Public", 0, false},
        {"Public", 1, true},
        {"public", 1, false},
        {"p", 1, false},
        {"9abc", 0, false},
        {"9abc", 1, true},
        {"azAZ09", 0, false},
        {"azAZ09", 1, false},
        {"a b", 0, true},
        {"a-b", 1, true},
        {"a_b", 0, true},
        {"abc ", 1, true},
        {" abc", 1, true},
        {"caf\xC3\xA9", 0, true},
        {"\xC3\xA9t\xC3\xA9", 1, true},
        // The neighbours of the allowed ranges.
        {"a/", 0, true},
        {"a:", 0, true},
        {"a@", 0, true},
        {"a[", 0, true},
        {"a`", 0, true},
        {"a{", 0, true},
        {"`a", 1, true},
        {"{a", 1, true},
    };
    // The functions return true for a valid text while the table stores refusals, hence the
    // negation.
    for (const Case& c : cases)
        EXPECT_EQ(c.kind == 1 ? !isValidPointDescription(c.text) : !isValidCommunityName(c.text),
                  c.refused)
            << '"' << c.text << "\" kind " << c.kind;
}

// ---- grid and numbering ----------------------------------------------------------------------

TEST(SnmpGridTest, HasTheColumnsOfItsDirection) {
    using K = EditorKind;
    // The members are compared one by one with those of the grid's column. Read-only and hidden
    // are the same rule for all columns and are therefore tested in the loop instead.
    struct Column {
        K kind;
        int width;
        int maxLength;
    };
    // The index is the column number, starting with the row number in column 0. The limit of 15 on
    // community name and description equals the one in the check, where 15 letters pass and 16 are
    // too long, so the two have to change together.
    const std::vector<Column> readColumns = {
        {K::Text, 40, 0},     {K::CheckBox, 50, 0}, {K::EditableList, 130, 15}, {K::List, 60, 0},
        {K::CheckBox, 75, 0}, {K::CheckBox, 50, 0}, {K::CheckBox, 60, 0},       {K::Text, 65, 0},
        {K::List, 60, 0},     {K::List, 60, 0},     {K::Text, 95, 0},           {K::Text, 130, 15},
        {K::Text, 120, 0},    {K::List, 100, 0},    {K::Text, 130, 0}};
    // Apart from the columns that only read rows have, the widths and limits match those of the
    // read grid, except for the last column, which is wider.
    const std::vector<Column> writeColumns = {
        {K::Text, 40, 0},  {K::CheckBox, 50, 0}, {K::EditableList, 130, 15}, {K::List, 60, 0},
        {K::List, 60, 0},  {K::List, 60, 0},     {K::Text, 95, 0},           {K::Text, 130, 15},
        {K::List, 100, 0}, {K::Text, 500, 0}};
    // The order counts, because the lists are compared as vectors. The blanks around the operator
    // count too: the check ignores case and outer blanks, but refuses "Float/10".
    const std::vector<std::string> conversions = {"None",        "Float",      "Float * 10",
                                                  "Float * 100", "Float / 10", "Float / 100"};

    for (const bool writeGrid : {false, true}) {
        SCOPED_TRACE(writeGrid ? "write grid" : "read grid");
        const RowStore grid = makeSnmpGrid(writeGrid);
        const std::vector<Column>& expected = writeGrid ? writeColumns : readColumns;
        // A wrong count must stop the test here, since the loop below indexes the expected columns
        // by the grid's own column count.
        ASSERT_EQ(grid.columnCount(), static_cast<int>(expected.size()));
        // One title row plus 256 data rows.
        EXPECT_EQ(grid.rowCount(), 257);
        for (int c = 0; c < grid.columnCount(); ++c) {
            SCOPED_TRACE("column " + std::to_string(c));
            const Column& e = expected[static_cast<std::size_t>(c)];
            EXPECT_EQ(grid.column(c).kind, e.kind);
            EXPECT_EQ(grid.column(c).width, e.width);
            EXPECT_EQ(grid.column(c).maxLength, e.maxLength);
            // Column 0 is the one column the user cannot edit; its text comes from the numbering
            // of the rows.
            EXPECT_EQ(grid.column(c).readOnly, c == 0);
            EXPECT_FALSE(grid.column(c).hidden);
        }

        // The same field sits at different column numbers in the two grids, so each one is looked
        // up by direction. Position, for example, follows the trigger flags and the time in a read
        // row but comes directly after the type in a write row.
        const int community = writeGrid ? int{W_CommunityName} : int{R_CommunityName};
        const int type = writeGrid ? int{W_Type} : int{R_Type};
        const int position = writeGrid ? int{W_Position} : int{R_Position};
        const int bit = writeGrid ? int{W_Bit} : int{R_Bit};
        const int conversion = writeGrid ? int{W_Conversion} : int{R_Conversion};
        EXPECT_EQ(grid.column(community).items, (std::vector<std::string>{"Public", "Private"}));
        EXPECT_EQ(grid.column(type).items, (std::vector<std::string>{"Int", "String"}));
        const std::vector<std::string>& positions = grid.column(position).items;
        // The size is asserted first because element 1023 is read below. The items are the byte
        // offsets of the exchange area, 0 to 1023.
        ASSERT_EQ(positions.size(), 1024u);
        EXPECT_EQ(positions[0], "0");
        EXPECT_EQ(positions[1023], "1023");
        EXPECT_EQ(grid.column(bit).items,
                  (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7"}));
        EXPECT_EQ(grid.column(conversion).items, conversions);

        // Every row numbered and enabled, nothing else filled; the titles are the window's.
        for (int c = 0; c < grid.columnCount(); ++c) EXPECT_EQ(grid.cell(0, c), "");
        for (int r = 1; r <= 256; ++r) {
            // One less than the column count, to match dataOf(), which skips column 0. The
            // remaining texts stay empty, including the conversion and the trigger flags: a fresh
            // row does not hold the defaults that loading gives to absent attributes.
            std::vector<std::string> data(static_cast<std::size_t>(grid.columnCount() - 1));
            data[0] = "Y";
            // Asserting ends the test at the first wrong row, instead of repeating one mistake up
            // to 256 times.
            ASSERT_EQ(grid.cell(r, 0), std::to_string(r));
            ASSERT_EQ(dataOf(grid, r), data) << "row " << r;
        }
    }
}

TEST(SnmpGridTest, NumbersTheEnabledRowsAmongThemselves) {
    // Collects the text of column 0 for the first rows, so that a whole run of numbers can be
    // compared at once.
    const auto numbers = [](const RowStore& grid, int count) {
        std::vector<std::string> texts;
        for (int r = 1; r <= count; ++r) texts.push_back(grid.cell(r, 0));
        return texts;
    };
    for (const bool writeGrid : {false, true}) {
        SCOPED_TRACE(writeGrid ? "write grid" : "read grid");
        RowStore grid = makeSnmpGrid(writeGrid);
        // The read grid's enumerator is used for both directions, as Enable is column 1 in both.
        // Setting the cell is followed by a call to numberEnabledRows(), which brings the numbers
        // up to date.
        grid.setCell(2, R_Enable, "N");
        numberEnabledRows(grid);
        // Row 2 loses its number and the rows after it move up by one, so row 3 shows 2 and the
        // last of the 256 rows shows 255.
        EXPECT_EQ(numbers(grid, 5), (std::vector<std::string>{"1", "", "2", "3", "4"}));
        EXPECT_EQ(grid.cell(256, 0), "255");

        grid.setCell(6, R_Enable, "y");  // compared in upper case
        grid.setCell(7, R_Enable, "");   // unchecked
        grid.setCell(8, R_Enable, " Y"); // anything but "Y" is not set
        numberEnabledRows(grid);
        // Rows 2, 7 and 8 are now off. Row 6 still counts as 5 because of its small "y", row 9
        // follows as 6, and the last row shows 256 - 3 = 253.
        EXPECT_EQ(numbers(grid, 10),
                  (std::vector<std::string>{"1", "", "2", "3", "4", "5", "", "", "6", "7"}));
        EXPECT_EQ(grid.cell(256, 0), "253");

        // Numbers are worked out again from the top, so a row that is enabled once more gets its
        // number back and the rows after it shift down. With rows 7 and 8 still off, the last row
        // shows 254.
        grid.setCell(2, R_Enable, "Y");
        numberEnabledRows(grid);
        EXPECT_EQ(numbers(grid, 3), (std::vector<std::string>{"1", "2", "3"}));
        EXPECT_EQ(grid.cell(256, 0), "254");
    }
}

// ---- the file --------------------------------------------------------------------------------

class SnmpFileTest : public test::TempDirTest {
protected:
    // load() and save() use this one path, so a save overwrites the file the test has loaded.
    fs::path file() const { return dir() / "SNMP_Trap.xml"; }

    // The bytes are written unchanged, which lets a test hand over broken XML as well. The grids
    // are not reset here: whatever they held before is the loader's business, and that is what the
    // tests with scribble() observe.
    TableLoadReport load(const std::string& bytes) {
        writeBytes(file(), bytes);
        return loadSnmpTable(file(), read_, write_);
    }
    // Returns the bytes as they are on disk, not the text that was meant to be written. The
    // outcome is tested with EXPECT because the ASSERT macros need a function that returns void.
    std::string save() {
        const Outcome written = writeSnmpTable(file(), read_, write_);
        EXPECT_TRUE(written.ok) << written.message;
        return readBytes(file());
    }
    // Leftovers that a load must clear.
    void scribble() {
        // Dirties rows that the files loaded later often do not reach. Row 9 lies apart from the
        // filled rows, so a load that clears just the rows it uses, or stops at the first blank
        // row, leaves a trace there.
        fill(read_, {{}, {{R_Enable, "N"}}});
        fill(write_, {{}, {}, {}});
        read_.setCell(9, R_Enable, "N");
        write_.setCell(9, W_Mnemonic, "old");
        // With rows 2 and 9 disabled, row 3 now shows 2 and row 256 shows 254. expectFresh() looks
        // at these two numbers, so it notices when a load resets the data but forgets the
        // numbering.
        numberEnabledRows(read_);
    }
    // How many rows hold other data than those of a fresh grid.
    static int changedRows(const RowStore& grid) {
        // The fresh grid has to be of the same direction, otherwise every row would differ in
        // length.
        const RowStore fresh = makeSnmpGrid(grid.columnCount() == W_ColumnCount);
        int changed = 0;
        // Row numbers are not part of dataOf(), so a row that was merely renumbered does not count
        // as changed.
        for (int r = 1; r <= grid.lastDataRow(); ++r)
            if (dataOf(grid, r) != dataOf(fresh, r)) ++changed;
        return changed;
    }
    // Checks the numbers separately, because changedRows() cannot see them. In a fresh grid all
    // rows are enabled, so each number equals its row.
    void expectFresh() {
        for (const RowStore* grid : {&read_, &write_}) {
            EXPECT_EQ(changedRows(*grid), 0);
            EXPECT_EQ(grid->cell(3, 0), "3");
            EXPECT_EQ(grid->cell(256, 0), "256");
        }
    }

    // GoogleTest builds a new fixture object for each test, so both grids start fresh without any
    // set-up code.
    RowStore read_ = makeSnmpGrid(false);
    RowStore write_ = makeSnmpGrid(true);
};

// A section without rows is still written, as a self-closing element, since loading reports a
// section that is absent as malformed. The version comment stands after the root element.
const std::string kEmptyFile = "<SNMP_Trap>\n"
                               "  <SNMP_Trap_Read />\n"
                               "  <SNMP_Trap_Write />\n"
                               "</SNMP_Trap>\n"
                               "<!--SW_VERSION = 1.303-->\n";

TEST_F(SnmpFileTest, LoadsAndSavesBackByteForByte) {
    // The second read row is disabled and would fail the check: it is kept as it is.
    const std::string bytes =
        "<SNMP_Trap>\n"
        "  <SNMP_Trap_Read>\n"
        "    <row Enable=\"Y\" Community_Name=\"public\" Type=\"Int\" On_Change=\"Y\" "
        "On_Command=\"N\" On_Timer=\"Y\" Time=\"5000\" Position=\"12\" Bit=\"3\" NumBits=\"5\" "
        "Description=\"temp1\" IP_Address=\"192.168.2.10\" Conversion=\"Float * 10\" "
        "Mnemonic=\"Room 1 &amp; &lt;hall> &quot;A&quot; \xC2\xB0"
        "C\" />\n"
        "    <row Enable=\"N\" Community_Name=\"my-public\" Type=\"\" On_Change=\"n\" "
        "On_Command=\"\" On_Timer=\"Y\" Time=\"abc\" Position=\"\" Bit=\" 9\" NumBits=\"99\" "
        "Description=\"Bad Desc\" IP_Address=\"1.2.3\" Conversion=\"\" Mnemonic=\"\" />\n"
        "  </SNMP_Trap_Read>\n"
        "  <SNMP_Trap_Write>\n"
        "    <row Enable=\"Y\" Community_Name=\"private\" Type=\"String\" Position=\"100\" "
        "Bit=\"0\" NumBits=\"16\" Description=\"label\" Conversion=\"None\" Mnemonic=\"x\" />\n"
        "  </SNMP_Trap_Write>\n"
        "</SNMP_Trap>\n"
        "<!--SW_VERSION = 1.303-->\n";
    // The grids hold other rows before the load, so the counts of changed rows below also prove
    // that old content is gone.
    scribble();
    const TableLoadReport loaded = load(bytes);
    EXPECT_EQ(loaded.load.status, XmlLoadStatus::Loaded);
    EXPECT_EQ(loaded.malformed, "");
    EXPECT_EQ(loaded.droppedRead, 0);
    EXPECT_EQ(loaded.droppedWrite, 0);
    // Entities are decoded in the cell, while ">" may stand unescaped in the file and must be
    // saved that way again. The literal is split after the degree sign because a hex escape takes
    // in all hex digits that follow, and "C" is one.
    EXPECT_EQ(dataOf(read_, 1),
              (std::vector<std::string>{"Y", "public", "Int", "Y", "N", "Y", "5000", "12", "3", "5",
                                        "temp1", "192.168.2.10", "Float * 10",
                                        "Room 1 & <hall> \"A\" \xC2\xB0"
                                        "C"}));
    // Texts come in as they are: the blank in " 9" and the small "n" stay. An attribute that is
    // present but empty gives an empty cell, as for On_Command and Conversion here; the defaults
    // are for absent attributes.
    EXPECT_EQ(dataOf(read_, 2),
              (std::vector<std::string>{"N", "my-public", "", "n", "", "Y", "abc", "", " 9", "99",
                                        "Bad Desc", "1.2.3", "", ""}));
    EXPECT_EQ(dataOf(write_, 1), (std::vector<std::string>{"Y", "private", "String", "100", "0",
                                                           "16", "label", "None", "x"}));
    // The rest of the table reset, the rows numbered among the enabled ones.
    EXPECT_EQ(changedRows(read_), 2);
    // Scribbling had altered write rows 1, 2, 3 and 9; after the load just the one row from the
    // file differs from a fresh grid.
    EXPECT_EQ(changedRows(write_), 1);
    // Loading renumbers the rows: the disabled row 2 has no number, row 3 becomes 2 and the last
    // one 255. All write rows are enabled, so the last one there keeps 256.
    EXPECT_EQ(read_.cell(1, 0), "1");
    EXPECT_EQ(read_.cell(2, 0), "");
    EXPECT_EQ(read_.cell(3, 0), "2");
    EXPECT_EQ(read_.cell(256, 0), "255");
    EXPECT_EQ(write_.cell(256, 0), "256");

    // The tables pass although row 2 is full of invalid values, because it is disabled.
    EXPECT_FALSE(checkSnmpTables(read_, write_));
    // The disabled row is written too. Attribute order, quoting, indentation and the final comment
    // have to match exactly, so any change to the writer's format shows up here.
    EXPECT_EQ(save(), bytes);
}

TEST_F(SnmpFileTest, MissingAttributesTakeTheirDefaults) {
    // The first row leaves out the flags and the conversion, and the second one leaves out
    // everything. Time is given as empty text, which is valid because the timer is off.
    const TableLoadReport loaded =
        load("<SNMP_Trap><SNMP_Trap_Read>"
             "<row Community_Name=\"public\" Type=\"Int\" Time=\"\" Position=\"0\" Bit=\"0\" "
             "NumBits=\"8\" Description=\"a\" IP_Address=\"10.0.0.1\" Mnemonic=\"m\"/>"
             "<row/>"
             "</SNMP_Trap_Read><SNMP_Trap_Write>"
             "<row Community_Name=\"public\" Type=\"Int\" Position=\"0\" Bit=\"0\" NumBits=\"8\" "
             "Description=\"b\"/>"
             "</SNMP_Trap_Write></SNMP_Trap>");
    EXPECT_EQ(loaded.load.status, XmlLoadStatus::Loaded);
    EXPECT_EQ(loaded.malformed, "");
    EXPECT_EQ(dataOf(read_, 1),
              (std::vector<std::string>{"Y", "public", "Int", "N", "N", "N", "", "0", "0", "8", "a",
                                        "10.0.0.1", "None", "m"}));
    // A row without attributes is enabled, has its three triggers off and the conversion "None";
    // all other cells are empty.
    EXPECT_EQ(dataOf(read_, 2), (std::vector<std::string>{"Y", "", "", "N", "N", "N", "", "", "",
                                                          "", "", "", "None", ""}));
    EXPECT_EQ(dataOf(write_, 1),
              (std::vector<std::string>{"Y", "public", "Int", "0", "0", "8", "b", "None", ""}));
    // Row 2 is enabled and has no type, yet nothing is reported: its empty community name ends the
    // checked rows, and no filled row follows it.
    EXPECT_FALSE(checkSnmpTables(read_, write_));
    // The empty Community Name of read row 2 ends what is saved.
    EXPECT_EQ(save(),
              "<SNMP_Trap>\n"
              "  <SNMP_Trap_Read>\n"
              "    <row Enable=\"Y\" Community_Name=\"public\" Type=\"Int\" On_Change=\"N\" "
              "On_Command=\"N\" On_Timer=\"N\" Time=\"\" Position=\"0\" Bit=\"0\" NumBits=\"8\" "
              "Description=\"a\" IP_Address=\"10.0.0.1\" Conversion=\"None\" Mnemonic=\"m\" />\n"
              "  </SNMP_Trap_Read>\n"
              "  <SNMP_Trap_Write>\n"
              "    <row Enable=\"Y\" Community_Name=\"public\" Type=\"Int\" Position=\"0\" "
              "Bit=\"0\" NumBits=\"8\" Description=\"b\" Conversion=\"None\" Mnemonic=\"\" />\n"
              "  </SNMP_Trap_Write>\n"
              "</SNMP_Trap>\n"
              "<!--SW_VERSION = 1.303-->\n");
}

TEST_F(SnmpFileTest, AFreshTableSavesBothSectionsEmpty) {
    // The file has not been written at this point, so this takes the path for a missing file,
    // which is reported in the status and not as a malformed table.
    const TableLoadReport missing = loadSnmpTable(file(), read_, write_);
    EXPECT_EQ(missing.load.status, XmlLoadStatus::Missing);
    EXPECT_EQ(missing.malformed, "");
    // All 256 rows of a fresh grid are enabled, but their community names are blank, so saving
    // stops before the first row and both sections stay empty.
    EXPECT_EQ(save(), kEmptyFile);

    scribble();
    const TableLoadReport loaded = load(kEmptyFile);
    EXPECT_EQ(loaded.load.status, XmlLoadStatus::Loaded);
    EXPECT_EQ(loaded.malformed, "");
    // The empty sections are a complete table, so the scribbled rows must be gone and the numbers
    // must run from 1 to 256 again.
    expectFresh();
}

TEST_F(SnmpFileTest, SavingStopsAtTheFirstBlankCommunityName) {
    // Two blanks count as an empty name. Row 3 is valid but stands after it, so it is not written.
    fill(read_, {{}, {{R_CommunityName, "  "}}, {}});
    // Enable plays no part in saving: the disabled row 1 is written, and row 3 is lost because of
    // the empty name in row 2.
    fill(write_, {{{W_Enable, "N"}}, {{W_CommunityName, ""}}, {}});
    // Compares the generated text directly, without going through the file. Such tables are not
    // fit for saving by the check's rules, which report the filled rows after an empty name; the
    // writer itself just stops there.
    EXPECT_EQ(snmpTableXml(read_, write_),
              "<SNMP_Trap>\n"
              "  <SNMP_Trap_Read>\n"
              "    <row Enable=\"Y\" Community_Name=\"public\" Type=\"Int\" On_Change=\"N\" "
              "On_Command=\"N\" On_Timer=\"N\" Time=\"\" Position=\"0\" Bit=\"0\" NumBits=\"16\" "
              "Description=\"rd1\" IP_Address=\"192.168.1.125\" Conversion=\"None\" "
              "Mnemonic=\"note\" />\n"
              "  </SNMP_Trap_Read>\n"
              "  <SNMP_Trap_Write>\n"
              "    <row Enable=\"N\" Community_Name=\"public\" Type=\"Int\" Position=\"0\" "
              "Bit=\"0\" NumBits=\"16\" Description=\"wr1\" Conversion=\"None\" "
              "Mnemonic=\"note\" />\n"
              "  </SNMP_Trap_Write>\n"
              "</SNMP_Trap>\n"
              "<!--SW_VERSION = 1.303-->\n");
}

// A section of `count` rows described by their place.
std::string section(const char* name, int count) {
    // The running number in the description shows which source row landed in which grid row. A
    // count of 0 gives a section that is present but has no rows.
    std::string xml = std::string("<") + name + ">";
    for (int i = 1; i <= count; ++i)
        xml += "<row Enable=\"Y\" Community_Name=\"public\" Description=\"d" + std::to_string(i) +
               "\"/>";
    return xml + "</" + name + ">";
}

TEST_F(SnmpFileTest, RowsBeyondTheGridAreCounted) {
    // The grid holds 256 rows, so 258 read rows leave 2 over and 257 write rows leave 1. The
    // surplus is counted per section and does not make the file malformed.
    const TableLoadReport loaded = load("<SNMP_Trap>" + section("SNMP_Trap_Read", 258) +
                                        section("SNMP_Trap_Write", 257) + "</SNMP_Trap>");
    EXPECT_EQ(loaded.malformed, "");
    EXPECT_EQ(loaded.droppedRead, 2);
    EXPECT_EQ(loaded.droppedWrite, 1);
    // The first and the last row show that the rows kept are the first 256 of the file, in file
    // order, and that the surplus does not overwrite the end.
    for (int r : {1, 256}) {
        EXPECT_EQ(read_.cell(r, R_Description), "d" + std::to_string(r));
        EXPECT_EQ(write_.cell(r, W_Description), "d" + std::to_string(r));
    }
    EXPECT_EQ(read_.cell(256, 0), "256");

    // Exactly 256 rows fit without loss. The counts belong to the report of one load, so the
    // earlier surplus does not carry over.
    const TableLoadReport fitting = load("<SNMP_Trap>" + section("SNMP_Trap_Read", 256) +
                                         section("SNMP_Trap_Write", 0) + "</SNMP_Trap>");
    EXPECT_EQ(fitting.droppedRead, 0);
    EXPECT_EQ(fitting.droppedWrite, 0);
}

TEST_F(SnmpFileTest, AMissingSectionStopsLoadingThere) {
    // The element named in the message is the first one that could not be found; the number of
    // read rows tells how far loading got.
    struct Case {
        const char* name;
        std::string bytes;
        const char* section;
        int readRows;
    };
    // The read section is looked up first. If it is absent, the two write rows of the first case
    // are not loaded; if just the write section is absent, the three read rows stay. In the last
    // case both sections exist but lie one level too deep, which counts as absent.
    const std::vector<Case> cases = {
        {"no read section", "<SNMP_Trap>" + section("SNMP_Trap_Write", 2) + "</SNMP_Trap>",
         "SNMP_Trap_Read", 0},
        {"no write section", "<SNMP_Trap>" + section("SNMP_Trap_Read", 3) + "</SNMP_Trap>",
         "SNMP_Trap_Write", 3},
        {"sections not under the root element",
         "<!--c--><SNMP_Trap><x>" + section("SNMP_Trap_Read", 1) + section("SNMP_Trap_Write", 1) +
             "</x></SNMP_Trap>",
         "SNMP_Trap_Read", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The grids must be cleared even when loading stops early, so each case starts with
        // leftovers in both.
        scribble();
        const TableLoadReport loaded = load(c.bytes);
        // The XML itself is well formed, so the load status is a success, and the missing section
        // is reported in the separate text that is compared next.
        EXPECT_EQ(loaded.load.status, XmlLoadStatus::Loaded);
        EXPECT_EQ(loaded.malformed, "The file \"" + file().string() +
                                        "\" is malformed: it has no element \"" + c.section +
                                        "\".");
        EXPECT_EQ(changedRows(read_), c.readRows);
        // The write grid is empty in all cases, including the ones whose file has write rows,
        // because loading never gets as far as them.
        EXPECT_EQ(changedRows(write_), 0);
    }
}

TEST_F(SnmpFileTest, ABrokenFileGivesFreshTables) {
    scribble();
    // The root element is not closed, so the parser rejects the file as a whole. The complete read
    // section in it must not reach the grid.
    const TableLoadReport broken = load("<SNMP_Trap>" + section("SNMP_Trap_Read", 1));
    EXPECT_EQ(broken.load.status, XmlLoadStatus::Malformed);
    EXPECT_THAT(broken.load.message, HasSubstr(file().string()));
    // The message of the XML loader and the text about a missing section are separate. A file that
    // cannot be parsed fills just the first one.
    EXPECT_EQ(broken.malformed, "");
    expectFresh();

    scribble();
    // The file from the first half has to go, otherwise the load would find it again and report
    // broken XML instead of a missing file.
    fs::remove(file());
    EXPECT_EQ(loadSnmpTable(file(), read_, write_).load.status, XmlLoadStatus::Missing);
    expectFresh();
}

TEST(SnmpTableCheck, ARowFaultNamesTheColumnOfItsCell) {
    // The column belongs to the grid that has the edit; a fault carries no grid, so each case puts
    // its error in one grid alone.
    struct Case {
        const char* name;
        Edits read, write;
        int column;
    };
    // The time case has two cells that matter together: the timer flag makes the time necessary,
    // but the fault points at the time, which is the cell the user has to correct.
    const Case cases[] = {
        {"community", {{R_CommunityName, "a b"}}, {}, R_CommunityName},
        {"type", {{R_Type, "Float"}}, {}, R_Type},
        {"time", {{R_OnTimer, "Y"}, {R_Time, "0"}}, {}, R_Time},
        {"bit", {{R_Bit, "9"}}, {}, R_Bit},
        {"bits", {{R_NumBits, "33"}}, {}, R_NumBits},
        {"position", {{R_Position, "1024"}}, {}, R_Position},
        {"description", {{R_Description, "Bad"}}, {}, R_Description},
        {"address", {{R_IPAddress, "x"}}, {}, R_IPAddress},
        {"conversion", {{R_Conversion, "x"}}, {}, R_Conversion},
        {"a write row's position", {}, {{W_Position, ""}}, W_Position},
        {"a write row's conversion", {}, {{W_Conversion, ""}}, W_Conversion},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RowStore read = makeSnmpGrid(false);
        RowStore write = makeSnmpGrid(true);
        // The braces make a list with one row, so both grids get a valid row 1 even when the edits
        // are empty. The grid without edits therefore adds no fault of its own.
        fill(read, {c.read});
        fill(write, {c.write});
        const std::optional<TableFault> fault = checkSnmpTables(read, write);
        // Stops the test when nothing was found, because the next line dereferences the optional.
        ASSERT_TRUE(fault);
        // Row and column are compared as a pair, so a failure shows both parts of the cell's place
        // at once.
        EXPECT_EQ(std::pair(fault->row, fault->column), std::pair(1, c.column));
    }
}

} // namespace
} // namespace lintara
