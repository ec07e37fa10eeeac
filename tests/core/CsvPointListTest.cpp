// Point lists through CSV: export, import, the cell rules and the import report.
#include "core/exports/CsvPointList.h"
#include "core/exports/PointListCheck.h"
#include "core/common/ReadLimits.h"
#include "core/language/TextId.h"
#include "core/tables/BacnetTable.h"
#include "core/tables/CellInput.h"
#include "core/tables/SnmpTable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace lintara::test {
namespace {

using namespace pointlist;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Expected messages are mostly built from this catalogue too, so a reworded text does not break
// those tests.
TextCatalogue english() {
    TextCatalogue c;
    c.loadEnglishDefaults();
    return c;
}

// Store columns count from 1, so cells[0] goes to column 1 and the seventh BACnet cell, the
// mnemonic, to column 7. A shorter list leaves the remaining columns as the grid made them.
void fillRow(RowStore& grid, int row, const std::vector<std::string>& cells) {
    for (std::size_t c = 0; c < cells.size(); ++c)
        grid.setCell(row, static_cast<int>(c) + 1, cells[c]);
}

// Both grids of a file with rows that need quoting, non-ASCII text and blanks at the ends.
struct Tables {
    RowStore read, write;
    PointTable readTable, writeTable;
    // One image covers both grids, so a comparison of two images sees a difference in either of
    // them.
    std::string xml() const {
        return isBacnetTable(readTable) ? bacnetTableXml(read, write) : snmpTableXml(read, write);
    }
};

Tables bacnetTables() {
    // The order is that of the members: read grid, write grid, then the table each one stands for.
    // The flag of makeBacnetGrid is true for the write grid.
    Tables t{makeBacnetGrid(false, 2000), makeBacnetGrid(true, 2000), PointTable::BacnetRead,
             PointTable::BacnetWrite};
    // The cells follow the columns Data_Type, Eng_Unit, Position, Bit, Length, Swap and Mnemonic.
    // The comma and the quotes in the last one force quoting in a comma-separated file.
    fillRow(t.read, 1, {"Analog Input", "62", "0", "", "4", "", "Temp, \"hall\""});
    fillRow(t.read, 2, {"Binary Input", "95", "4", "3", "1", "N", " Température salle "});
    fillRow(t.read, 3, {"Integer Value", "0", "10", "", "9", "Y", ""});
    // Stored by hand, read by the check and the image trimmed and in any case.
    fillRow(t.read, 4, {"analog input ", "62", "01", "", " 4", "", "x"});
    fillRow(t.write, 1, {"Binary Out", "95", "10", "3", "1", "", "Pump\t1"});
    return t;
}

Tables snmpTables() {
    Tables t{makeSnmpGrid(false), makeSnmpGrid(true), PointTable::SnmpRead, PointTable::SnmpWrite};
    // The read table has 14 columns and the write table 9. Description is the eleventh here and
    // the seventh there, which the test of shared descriptions builds on. The last cell holds a
    // line break and a quote, so its CSV record runs over two lines.
    fillRow(t.read, 1,
            {"Y", "Public", "Int", "Y", "N", "Y", "1000", "0", "3", "32", "temp1", "192.168.1.125",
             "Float * 10", "line one\r\nline \"two\""});
    fillRow(t.read, 2,
            {"N", "Private", "String", "N", "N", "N", "", "20", "0", "16", "name2", "10.0.0.1",
             "None", "a;b,c"});
    fillRow(t.write, 1, {"Y", "Public", "Int", "5", "0", "8", "set1", "Float / 10", "Ünïcode"});
    // Community names are case-sensitive; the other lists are read trimmed and in any case.
    fillRow(t.read, 3,
            {"y", "public", " int ", "N", "n", "N", "", "01", "0", "8", "t3", "10.0.0.2",
             " float / 10 ", ""});
    fillRow(t.write, 2, {"Y", "PRIVATE", "INT", "06", " 0", "8", "set2", "FLOAT", ""});
    return t;
}

// Every table: CSV export and a replacing import give back the same file, byte for byte.
class RoundTrip : public ::testing::TestWithParam<std::tuple<bool, HeaderNames>> {};

TEST_P(RoundTrip, ReproducesTheFileByteForByte) {
    const auto [bacnet, names] = GetParam();
    const TextCatalogue catalogue = english();
    const Tables original = bacnet ? bacnetTables() : snmpTables();
    // Starts out equal to the original, so it takes the extra row set in the loop to make an
    // import that does nothing fail.
    Tables copy = bacnet ? bacnetTables() : snmpTables();
    for (const bool write : {false, true}) {
        const PointTable table = write ? original.writeTable : original.readTable;
        const std::string csv =
            exportCsv(write ? original.write : original.read, table, names, catalogue);
        ASSERT_TRUE(csv.starts_with("\xEF\xBB\xBF"));
        const CsvRead read = readCsv(csv, table, catalogue);
        // The streamed part is evaluated only when the assertion fails, that is, when the list has
        // a first fault to show.
        ASSERT_THAT(read.faults, IsEmpty()) << faultMessage(read.faults.front(), catalogue);
        EXPECT_EQ(read.encoding, TextEncoding::Utf8WithBom);
        RowStore& target = write ? copy.write : copy.read;
        // Something to replace: a leftover row beyond the imported ones.
        target.setCell(5, keyColumn(table),
                       target.column(keyColumn(table)).items.empty()
                           ? "Public"
                           : target.column(keyColumn(table)).items.front());
        // false replaces the grid's rows and true appends to them. Only a replacement clears row 5
        // again.
        placeRows(target, table, read.rows, false);
    }
    // Compared after the loop, since the image needs both grids imported.
    EXPECT_EQ(copy.xml(), original.xml());
}

INSTANTIATE_TEST_SUITE_P(
    BothFilesBothHeaders, RoundTrip,
    ::testing::Combine(::testing::Bool(),
                       ::testing::Values(HeaderNames::Titles, HeaderNames::Attributes)),
    [](const auto& info) {
        // googletest allows only letters and digits here and wants each name once; the four
        // combinations give names such as BacnetTitles and SnmpAttributeNames.
        return std::string(std::get<0>(info.param) ? "Bacnet" : "Snmp") +
               (std::get<1>(info.param) == HeaderNames::Titles ? "Titles" : "AttributeNames");
    });

TEST(CsvExport, WritesCommaSeparatedCrLfLinesQuotedWhereNeeded) {
    const Tables t = bacnetTables();
    const std::string csv =
        exportCsv(t.write, PointTable::BacnetWrite, HeaderNames::Attributes, english());
    // The empty Swap cell shows as two commas in a row. The tab in the mnemonic needs no quotes,
    // because the separator is a comma. Only the filled row is written, none of the grid's empty
    // ones.
    EXPECT_EQ(csv, "\xEF\xBB\xBF"
                   "Data_Type,Eng_Unit,Position,Bit,Length,Swap,Mnemonic\r\n"
                   "Binary Out,95,10,3,1,,Pump\t1\r\n");
}

// One imported read row of the BACnet table, as text cells by store column.
std::vector<std::string> bacnetRow(const CsvRead& read, std::size_t i) {
    // Element 0 of an imported row is unused, so that the store column can serve as the index; it
    // is dropped here.
    return {read.rows[i].begin() + 1, read.rows[i].end()};
}

TEST(CsvImport, SemicolonsQuotedSeparatorsAndLineBreaksWithTitlesInAnyOrder) {
    // In the second data row the quoted field holds a line break and doubled quotes: it must come
    // out as one cell, with each pair of quotes read as one. The semicolon in "a;b" must not split
    // its field either.
    const std::string csv = "Mnemonic;Data Type;Eng. Unit;Position;Start Bit;Length\r\n"
                            "\"a;b\";analog input;62;0;;4\r\n"
                            "\"two\r\nlines \"\"q\"\"\";Binary Value;95;1;7;1\r\n"
                            ";;;;;\r\n"; // an empty spreadsheet row is skipped
    const CsvRead read = readCsv(csv, PointTable::BacnetRead, english());
    ASSERT_THAT(read.faults, IsEmpty());
    EXPECT_EQ(read.separator, ';');
    ASSERT_EQ(read.rows.size(), 2u);
    // List items stay as written; the missing Swap column takes the file default.
    EXPECT_THAT(bacnetRow(read, 0), ElementsAre("analog input", "62", "0", "", "4", "N", "a;b"));
    EXPECT_THAT(bacnetRow(read, 1),
                ElementsAre("Binary Value", "95", "1", "7", "1", "N", "two\r\nlines \"q\""));
    // Row numbers of the file, with the header as row 1, so the first data row is 2. Fault
    // messages count in the same way.
    EXPECT_THAT(read.csvRows, ElementsAre(2, 3));
}

TEST(CsvImport, TabSeparatedAttributeNamesAndDerivedWriteLength) {
    // There is no Length column. The write table can do without one, since the data type settles
    // the value: "Large Analog Value" gives 8 and "binary out " gives 1. In the read table a
    // missing Length is a fault, as a later test shows. The lines end in a bare line feed, which
    // is accepted too.
    const std::string csv = "Data_Type\tEng_Unit\tPosition\tBit\tMnemonic\n"
                            "Large Analog Value\t0\t8\t\tbig\n"
                            "binary out \t0\t16\t2\tbit\n";
    const CsvRead read = readCsv(csv, PointTable::BacnetWrite, english());
    ASSERT_THAT(read.faults, IsEmpty());
    EXPECT_EQ(read.separator, '\t');
    ASSERT_EQ(read.rows.size(), 2u);
    EXPECT_EQ(read.rows[0][bacnet::Length], "8");
    // The type as the check reads it gives the Length; the cell stays as written.
    EXPECT_EQ(read.rows[1][bacnet::Length], "1");
    EXPECT_EQ(read.rows[1][bacnet::DataType], "binary out ");
}

TEST(CsvImport, BlanksAroundColumnNamesAreIgnored) {
    // The header also mixes the two kinds of names, "Data Type" as a title and "Eng_Unit" as an
    // attribute name; each column is matched on its own.
    const std::string csv = " Data Type ; Eng_Unit;Position ;\tStart Bit\t; Length ;Mnemonic \r\n"
                            "Analog Input;1;0;;4;m\r\n";
    const CsvRead read = readCsv(csv, PointTable::BacnetRead, english());
    ASSERT_THAT(read.faults, IsEmpty()) << faultMessage(read.faults.front(), english());
    ASSERT_EQ(read.rows.size(), 1u);
    EXPECT_THAT(bacnetRow(read, 0), ElementsAre("Analog Input", "1", "0", "", "4", "N", "m"));
}

// A field goes into its cell as it stands, blanks and letter case included, and the tables'
// check judges it as it judges a stored cell; refused are only fields no table file can hold,
// its readers would refuse, or whose meaning would change on the way.
TEST(CsvImport, StoresFieldsAsTheyStandOrRefusesThem) {
    const TextCatalogue c = english();
    struct Case {
        const char* name;
        PointTable table;
        std::string header;
        std::string fields;
        // A store column, used directly as the index into the imported row.
        int column;
        std::string stored;            // what the cell holds when imported
        std::optional<TextId> refusal; // or why nothing is imported
    };
    // The columns shared by the cases of each table. A case appends the column it is about, or one
    // more to complete the row, and its fields must follow the same order.
    const std::string bacnet = "Data Type,Eng. Unit,Position,Start Bit,Length,";
    const std::string snmp = "Community Name,Type,Description,";
    // Exactly as many bytes as the readers accept. The case beyond the limit puts one more m in
    // front, which makes it a single byte too long.
    const std::string atLimit(kMaxXmlTextBytes, 'm');
    // The two cases of type CellTooLong use texts of 16 characters, one more than the 15 allowed.
    // The check box cases show that only "Y" or "N" in either case or nothing is taken: " Y" is
    // refused for its blank, while " float / 10 " keeps its blanks in a list column.
    const Case cases[] = {
        {"TrailingBlankInAList", PointTable::BacnetRead, bacnet + "Mnemonic",
         "Binary Input ,1,0,3,1,m", bacnet::DataType, "Binary Input ", std::nullopt},
        {"NumberWithLeadingZero", PointTable::BacnetRead, bacnet + "Mnemonic",
         "Analog Input,1,01,,4,m", bacnet::Position, "01", std::nullopt},
        {"ConversionInOtherCaseWithBlanks", PointTable::SnmpRead, snmp + "Conversion",
         "Public,Int,d,\" float / 10 \"", snmp::R_Conversion, " float / 10 ", std::nullopt},
        {"CommunityInLowerCase", PointTable::SnmpWrite, snmp + "Mnemonic", "public,Int,d,m",
         snmp::W_CommunityName, "public", std::nullopt},
        {"CommunityInUpperCase", PointTable::SnmpRead, snmp + "Mnemonic", "PRIVATE,Int,d,m",
         snmp::R_CommunityName, "PRIVATE", std::nullopt},
        {"TickedInLowerCase", PointTable::SnmpRead, snmp + "Enable", "Public,Int,d,y",
         snmp::R_Enable, "y", std::nullopt},
        {"NotTickedN", PointTable::SnmpRead, snmp + "On Timer", "Public,Int,d,N", snmp::R_OnTimer,
         "N", std::nullopt},
        {"NotTickedEmpty", PointTable::SnmpWrite, snmp + "Enable", "Public,Int,d,", snmp::W_Enable,
         "", std::nullopt},
        {"CheckBoxYes", PointTable::SnmpRead, snmp + "Enable", "Public,Int,d,yes", snmp::R_Enable,
         "", TextId::CsvCheckBoxText},
        {"CheckBoxOne", PointTable::SnmpWrite, snmp + "Enable", "Public,Int,d,1", snmp::W_Enable,
         "", TextId::CsvCheckBoxText},
        {"CheckBoxBlankBeforeY", PointTable::BacnetRead, bacnet + "Mnemonic,Swap",
         "Analog Input,1,0,,4,m,\" Y\"", bacnet::Swap, "", TextId::CsvCheckBoxText},
        {"TextAtTheReadersLimit", PointTable::BacnetWrite, bacnet + "Mnemonic",
         "Binary Out,1,0,0,1," + atLimit, bacnet::Mnemonic, atLimit, std::nullopt},
        {"TextBeyondTheReadersLimit", PointTable::BacnetRead, bacnet + "Mnemonic",
         "Analog Input,1,0,,4,m" + atLimit, bacnet::Mnemonic, "", TextId::CsvCellTooManyBytes},
        {"DescriptionBeyondItsLength", PointTable::SnmpRead, snmp + "Mnemonic",
         "Public,Int,sixteen_letters_,m", snmp::R_Description, "", TextId::CellTooLong},
        {"CommunityBeyondItsLength", PointTable::SnmpWrite, snmp + "Mnemonic",
         "sixteenLetters16,Int,d,m", snmp::W_CommunityName, "", TextId::CellTooLong},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const CsvRead read = readCsv(k.header + "\r\n" + k.fields + "\r\n", k.table, c);
        if (k.refusal) {
            ASSERT_EQ(read.faults.size(), 1u);
            // The full message also names the row and the column, so the catalogue text is looked
            // for as a part of it.
            EXPECT_THAT(faultMessage(read.faults[0], c), HasSubstr(c[*k.refusal]));
            // One bad field is enough to leave no rows at all, so callers never get part of a
            // file.
            EXPECT_THAT(read.rows, IsEmpty());
            continue;
        }
        ASSERT_THAT(read.faults, IsEmpty()) << faultMessage(read.faults.front(), c);
        ASSERT_EQ(read.rows.size(), 1u);
        EXPECT_EQ(read.rows[0][static_cast<std::size_t>(k.column)], k.stored);
    }
}

TEST(CsvImport, Encodings) {
    const TextCatalogue c = english();
    const std::string header = "Data Type,Eng. Unit,Position,Start Bit,Length,Mnemonic\r\n";
    struct Case {
        std::string bytes;
        TextEncoding encoding;
        std::string mnemonic;
        std::optional<TextId> faultEntry;
    };
    // UTF-8 is tried first, and Windows-1252 only if that fails: byte E9 followed by a blank is
    // not valid UTF-8, so it becomes an e with acute, and 80 becomes the euro sign. A file that
    // starts with the UTF-8 mark has declared its encoding, so a bad byte in it is a fault and
    // there is no second try.
    const Case cases[] = {
        {header + "Analog Input,1,0,,4,Caf\xC3\xA9\r\n", TextEncoding::Utf8, "Caf\xC3\xA9",
         std::nullopt},
        {"\xEF\xBB\xBF" + header + "Analog Input,1,0,,4,Caf\xC3\xA9\r\n", TextEncoding::Utf8WithBom,
         "Caf\xC3\xA9", std::nullopt},
        {header + "Analog Input,1,0,,4,Caf\xE9 \x80\r\n", TextEncoding::Windows1252,
         "Caf\xC3\xA9 \xE2\x82\xAC", std::nullopt},
        // Neither: 0x81 has no character in Windows-1252.
        {header + "Analog Input,1,0,,4,Caf\xE9\x81\r\n", TextEncoding::Utf8, "",
         TextId::CsvBadText},
        {"\xEF\xBB\xBF" + header + "Analog Input,1,0,,4,Caf\xE9\r\n", TextEncoding::Utf8, "",
         TextId::CsvBadBomText},
        {"\xFF\xFE"
         "D\0",
         TextEncoding::Utf8, "", TextId::CsvUtf16},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.bytes);
        const CsvRead read = readCsv(k.bytes, PointTable::BacnetRead, c);
        // The encoding given in a faulty case is not compared; it only fills the member.
        if (k.faultEntry) {
            ASSERT_EQ(read.faults.size(), 1u);
            EXPECT_EQ(read.faults[0].entry, *k.faultEntry);
            EXPECT_THAT(read.rows, IsEmpty());
            continue;
        }
        ASSERT_THAT(read.faults, IsEmpty());
        EXPECT_EQ(read.encoding, k.encoding);
        EXPECT_EQ(read.rows.at(0)[bacnet::Mnemonic], k.mnemonic);
    }
}

// Text in a wider encoding: each character as `unitBytes` bytes (2 or 4) in the byte order asked.
std::string wide(std::u32string_view text, std::size_t unitBytes, bool bigEndian) {
    // Writes the plain code value without surrogate pairs, so with 2 bytes the text must stay
    // within U+FFFF, as the texts here do.
    std::string out;
    for (const char32_t ch : text)
        for (std::size_t k = 0; k < unitBytes; ++k) {
            // Big-endian puts the highest byte first. For U+00E9 in 2 bytes the shifts are 8 and
            // then 0, giving 00 E9; little-endian has 0 and then 8, giving E9 00.
            const std::size_t shift = 8 * (bigEndian ? unitBytes - 1 - k : k);
            out += static_cast<char>((ch >> shift) & 0xFF);
        }
    return out;
}

// Whatever cannot be read as UTF-8 or Windows-1252 is named as what it is, never guessed.
TEST(CsvImport, OtherEncodingsAndMixedFilesAreRefusedNamingTheirFault) {
    const TextCatalogue c = english();
    const std::u32string header = U"Data Type,Eng. Unit,Position,Start Bit,Length,Mnemonic\r\n";
    const std::u32string row = U"Analog Input,1,0,,4,Caf\u00E9\r\n";
    const std::string utf8Header = "Data Type,Eng. Unit,Position,Start Bit,Length,Mnemonic\r\n";
    const std::string utf8Row = "Analog Input,1,0,,4,Caf\xC3\xA9\r\n";
    // The lone byte E9 makes this row invalid as UTF-8 and valid as Windows-1252. Next to a UTF-8
    // row neither encoding fits the whole file.
    const std::string latin1Row = "Analog Input,1,4,,4,Caf\xE9\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        TextId entry;
        // 0 stands for a fault of the file as a whole; only the mixed files name a row.
        int csvRow = 0;
    };
    // The marks with NUL bytes are built with their length, or the string would end at the first
    // NUL. The UTF-32 little-endian mark FF FE 00 00 begins with the UTF-16 one, FF FE, so the
    // longer mark has to be recognised first. In the non-Latin case the two last characters have
    // no zero byte, and the ASCII around them must still give the encoding away.
    const Case cases[] = {
        {"Utf16BeWithBom", "\xFE\xFF" + wide(header + row, 2, true), TextId::CsvUtf16},
        {"Utf32LeWithBom", std::string("\xFF\xFE\0\0", 4) + wide(header + row, 4, false),
         TextId::CsvUtf32},
        {"Utf32BeWithBom", std::string("\0\0\xFE\xFF", 4) + wide(header + row, 4, true),
         TextId::CsvUtf32},
        {"Utf16LeWithoutBom", wide(header + row, 2, false), TextId::CsvUtf16WithoutBom},
        {"Utf16BeWithoutBom", wide(header + row, 2, true), TextId::CsvUtf16WithoutBom},
        {"Utf32LeWithoutBom", wide(header + row, 4, false), TextId::CsvUtf32},
        {"Utf32BeWithoutBom", wide(header + row, 4, true), TextId::CsvUtf32},
        {"Utf16LeWithoutBomNonLatin",
         wide(header + U"Analog Input,1,0,,4,\u540D\u524D\r\n", 2, false),
         TextId::CsvUtf16WithoutBom},
        {"Windows1252RowAfterUtf8", utf8Header + utf8Row + latin1Row, TextId::CsvRowNotUtf8, 3},
        {"Windows1252RowBeforeUtf8", utf8Header + latin1Row + utf8Row, TextId::CsvRowNotUtf8, 2},
        // 0x81 is a UTF-8 continuation byte ("\xC3\x81" is an A with acute), not the
        // Windows-1252 fault of the whole file.
        {"Windows1252RowAfterUtf8RowWith0x81",
         utf8Header + "Analog Input,1,0,,4,\xC3\x81rea\r\n" + latin1Row, TextId::CsvRowNotUtf8, 3},
        {"Windows1252HeaderOfUtf8Rows",
         "Data Type,Eng. Unit,Position,Start Bit,Length,Mnemonic\xA0\r\n" + utf8Row,
         TextId::CsvRowNotUtf8, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const CsvRead read = readCsv(k.bytes, PointTable::BacnetRead, c);
        ASSERT_EQ(read.faults.size(), 1u);
        EXPECT_EQ(read.faults[0].entry, k.entry);
        EXPECT_EQ(read.faults[0].csvRow, k.csvRow);
        EXPECT_THAT(read.rows, IsEmpty());
    }
    // Here the wording itself is pinned, with the row number: header 1, UTF-8 row 2, Windows-1252
    // row 3.
    EXPECT_EQ(
        faultMessage(
            readCsv(utf8Header + utf8Row + latin1Row, PointTable::BacnetRead, c).faults.at(0), c),
        "CSV row 3: the row is not UTF-8 text like the rest of the file; save the file "
        "again as CSV in UTF-8");
    // Windows-1252 throughout, and a NUL byte that is no pattern of a wider encoding, stay as
    // they were read.
    const CsvRead latin1 = readCsv(utf8Header + latin1Row + latin1Row, PointTable::BacnetRead, c);
    ASSERT_THAT(latin1.faults, IsEmpty());
    EXPECT_EQ(latin1.encoding, TextEncoding::Windows1252);
    EXPECT_EQ(latin1.rows.at(1)[bacnet::Mnemonic], "Caf\xC3\xA9");
    // The length of 25 keeps the NUL and what follows it in the string; without it the row would
    // end after "a".
    const CsvRead nul = readCsv(utf8Header + std::string("Analog Input,1,0,,4,a\0b\r\n", 25),
                                PointTable::BacnetRead, c);
    ASSERT_EQ(nul.faults.size(), 1u);
    EXPECT_EQ(nul.faults[0].entry, TextId::ColumnSeparator); // the cell's control character
}

TEST(CsvImport, ListsEveryFaultOfTheFileAndImportsNothing) {
    const TextCatalogue c = english();
    // The header alone is enough to be refused, and the fault carries the number of the header
    // row, 1.
    const std::string csv = "Enable,Community Name,Type,Description,Colour\r\n";
    const CsvRead header = readCsv(csv, PointTable::SnmpRead, c);
    ASSERT_EQ(header.faults.size(), 1u);
    EXPECT_EQ(faultMessage(header.faults[0], c),
              "CSV row 1: Unknown column in the first line: Colour");

    // The data row has faults of its own, "maybe" in a check box and a description of 17 letters,
    // yet only one fault comes back: rows are not judged under a header that is wrong.
    const std::string cells = "Enable,Community Name,Type,Description,Type\r\n"
                              "maybe,Public,Float,abcdefghijklmnopq,Int\r\n";
    EXPECT_EQ(readCsv(cells, PointTable::SnmpRead, c).faults.size(), 1u); // Type twice

    // Four rows give five faults, in the order of the file. Row 2 has two of them: the check box
    // and the 17 letters where 15 are allowed. Its type "Float" is not in the list either, but
    // that is left to the table's check and not reported here. Row 3 lacks its key, row 4 has five
    // fields under four columns, and row 5 holds the control character 01.
    const std::string rows = "Enable,Community_Name,Type,Description\r\n"
                             "maybe,Public,Float,abcdefghijklmnopq\r\n"
                             "Y,,Int,ok\r\n"
                             "Y,Public,Int,ok,extra\r\n"
                             "Y,Pub\x01lic,Int,ok\r\n";
    const CsvRead read = readCsv(rows, PointTable::SnmpRead, c);
    std::vector<std::string> messages;
    for (const CsvFault& f : read.faults) messages.push_back(faultMessage(f, c));
    EXPECT_THAT(messages,
                ElementsAre(HasSubstr("CSV row 2, column Enable: a check box"),
                            HasSubstr("CSV row 2, column Description: too long, the most "
                                      "characters allowed are 15"),
                            HasSubstr("CSV row 3: the row has no Community Name"),
                            HasSubstr("CSV row 4: more fields"),
                            HasSubstr("CSV row 5, column Community Name: holds a control")));
    EXPECT_THAT(read.rows, IsEmpty());

    const CsvRead missing = readCsv("Mnemonic,Position\r\n", PointTable::BacnetRead, c);
    // Swap is missing as well but has a default, so it is not counted.
    EXPECT_EQ(missing.faults.size(), 4u); // Data Type, Eng. Unit, Start Bit, Length
}

TEST(CsvImport, MissingOptionalColumnsTakeTheFileDefaults) {
    const CsvRead read =
        readCsv("Community Name,Description\r\nPublic,abc\r\n", PointTable::SnmpWrite, english());
    ASSERT_THAT(read.faults, IsEmpty());
    const std::vector<std::string>& row = read.rows.at(0);
    EXPECT_EQ(row[snmp::W_Enable], "Y");
    EXPECT_EQ(row[snmp::W_Conversion], "None");
    // Type has no default to take, so the cell stays empty and the import still goes through.
    EXPECT_EQ(row[snmp::W_Type], "");
}

TEST(CellInput, FitsTextsToTheColumnsEditor) {
    // fitCellText needs the definition of a column only, so the grid stays empty and serves as the
    // source of those definitions.
    const RowStore snmp = makeSnmpGrid(false);
    struct Case {
        int column;
        std::string text;
        bool accepted;
        std::string stored;
    };
    // Unlike the CSV import, which stores a field as it stands, typed text is brought into the
    // column's own form: "string" becomes "String" and " 012 " becomes "12". A check box is more
    // generous as well: "yes", "TRUE" and "0" are taken here, while the import refuses "yes".
    // Empty text is accepted for a list column and clears the cell. The 16 characters of
    // "sixteen_letters_" are one too many, the 15 of "fifteen_chars__" just fit.
    const Case cases[] = {
        {snmp::R_Type, "string", true, "String"},
        {snmp::R_Type, "Float", false, ""},
        {snmp::R_Type, "", true, ""},
        {snmp::R_Conversion, "FLOAT * 10", true, "Float * 10"},
        // A community is free text: its letter case is part of it.
        {snmp::R_CommunityName, "private", true, "private"},
        {snmp::R_CommunityName, "PUBLIC", true, "PUBLIC"},
        {snmp::R_CommunityName, "own", true, "own"},
        {snmp::R_CommunityName, "sixteen_letters_", false, ""},
        {snmp::R_OnChange, "yes", true, "Y"},
        {snmp::R_OnChange, "TRUE", true, "Y"},
        {snmp::R_OnChange, "0", true, "N"},
        {snmp::R_OnChange, "x", false, ""},
        {snmp::R_Description, "fifteen_chars__", true, "fifteen_chars__"},
        {snmp::R_Description, "\xC3\xA9t\xC3\xA9", true, "\xC3\xA9t\xC3\xA9"},
        {snmp::R_Mnemonic, "two\nlines", true, "two\nlines"},
        {snmp::R_Mnemonic, "bell\a", false, ""},
        // A number list reads numbers as the check does and takes its range only.
        {snmp::R_Position, " 012 ", true, "12"},
        {snmp::R_Position, "1023", true, "1023"},
        {snmp::R_Position, "1024", false, ""},
        {snmp::R_Position, "5000", false, ""},
        {snmp::R_Position, "-1", false, ""},
        {snmp::R_Position, "x1", false, ""},
        {snmp::R_Bit, "7", true, "7"},
        {snmp::R_Bit, "8", false, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        const CellInput fit = fitCellText(snmp.column(k.column), k.text);
        EXPECT_EQ(fit.accepted, k.accepted);
        // A refusal must name a text to show, so its entry has to differ from a default TextId.
        if (k.accepted)
            EXPECT_EQ(fit.text, k.stored);
        else
            EXPECT_NE(fit.refusalEntry, TextId{});
    }
    // The refusal names the range rather than the list.
    const CellInput outside = fitCellText(snmp.column(snmp::R_Position), "99999");
    EXPECT_EQ(outside.refusalEntry, TextId::CellOutOfRange);
    // The suffix is the highest number the column takes, to be put after the message: 1023 for a
    // position and 7 for a bit.
    EXPECT_EQ(outside.refusalSuffix, "1023");
    EXPECT_EQ(fitCellText(snmp.column(snmp::R_Bit), "9").refusalSuffix, "7");
}

TEST(ImportPlacement, RowsBeyondCapacityAreRefusedAndCounted) {
    RowStore grid = makeSnmpGrid(true);
    // Fills the key column of 250 rows, and with it marks them as taken: appending starts after
    // the last of them.
    for (int r = 1; r <= 250; ++r) grid.setCell(r, snmp::W_CommunityName, "Public");
    // Ten equal rows, with the unused element 0 in front. They stop at the third column, so
    // placeRows must cope with rows shorter than the table.
    const std::vector<std::vector<std::string>> rows(
        10, std::vector<std::string>{"", "Y", "Private", "Int"});
    const Placement appended = placeRows(grid, PointTable::SnmpWrite, rows, true);
    EXPECT_EQ(appended.firstRow, 251);
    // The grid ends at row 256, so rows 251 to 256 take six of the ten and four are refused. The
    // refused ones are counted and not written over earlier rows.
    EXPECT_EQ(appended.placed, 6);
    EXPECT_EQ(appended.refused, 4);
    EXPECT_EQ(grid.cell(256, snmp::W_CommunityName), "Private");
    EXPECT_EQ(grid.cell(250, snmp::W_CommunityName), "Public");

    // Replacing starts again at row 1, so the full grid from the step before has room for all ten.
    const Placement replaced = placeRows(grid, PointTable::SnmpWrite, rows, false);
    EXPECT_EQ(replaced.placed, 10);
    EXPECT_EQ(replaced.refused, 0);
    // Row 11 held "Public" before. A row beyond the imported ones goes back to its defaults, an
    // empty community and a ticked Enable, and is not simply blanked.
    EXPECT_EQ(grid.cell(11, snmp::W_CommunityName), "");
    EXPECT_EQ(grid.cell(11, snmp::W_Enable), "Y");
}

TEST(ImportReport, ListsEveryRowTheCheckRefuses) {
    const TextCatalogue c = english();
    Tables t = bacnetTables();
    // Takes the place of the fourth row of the sample, which is valid, with an Access Door whose
    // Length of 2 is refused.
    fillRow(t.read, 4, {"Access Door", "1", "0", "", "2", "", "d"});
    // Position 1021 with Length 4 takes the bytes 1021 to 1024, which runs past the end of the
    // data.
    fillRow(t.read, 5, {"Analog Input", "1", "1021", "", "4", "", "e"});
    // The Eng_Unit is empty, and the write table reports that as out of range.
    fillRow(t.write, 2, {"Analog Out", "", "0", "", "4", "", "f"});
    // Faults of the read grid come before those of the write grid. With 2000 objects allowed the
    // limit plays no part here; the last check lowers it to 3, which the four read rows and one
    // write row of the sample exceed, and expects that fault at the end of the list.
    const std::vector<RowFault> faults = bacnetFaults(t.read, t.write, 2000, c);
    std::string listed;
    for (const RowFault& f : faults) listed += f.message + "\n";
    // Row 2's name is longer than the 16 characters the image holds without long descriptions.
    ASSERT_EQ(faults.size(), 4u) << listed;
    // Its mnemonic has 17 characters even without the blanks around it, counted as characters and
    // not as UTF-8 bytes.
    EXPECT_EQ(faults[0].row, 2);
    EXPECT_THAT(faults[0].message, testing::StartsWith(c[TextId::BacnetErrorRow] + "2" +
                                                       c[TextId::BacnetReadMnemonicTooLong]));
    EXPECT_EQ(faults[1].row, 4);
    EXPECT_EQ(faults[1].message,
              c[TextId::BacnetErrorRow] + "4" + c[TextId::BacnetReadAccessDoorLength]);
    EXPECT_EQ(faults[2].message,
              c[TextId::BacnetErrorRow] + "5" + c[TextId::BacnetReadTooManyBytes]);
    // Row numbers start again in each grid, so a fault needs its table to be found: this row 2 is
    // not the one of the first fault.
    EXPECT_EQ(faults[3].table, PointTable::BacnetWrite);
    EXPECT_EQ(faults[3].message,
              c[TextId::BacnetErrorRow] + "2" + c[TextId::BacnetWriteEngUnitRange]);

    // The object limit spans both grids.
    EXPECT_EQ(bacnetFaults(bacnetTables().read, bacnetTables().write, 3, c).back().message,
              c[TextId::TooManyRequests] + "3");
}

TEST(ImportReport, NamesEveryEnabledRowSharingADescription) {
    const TextCatalogue c = english();
    Tables t = snmpTables();
    // Read row 1 already has this description and both rows are enabled, so the clash runs across
    // the two grids.
    t.write.setCell(1, snmp::W_Description, "temp1");
    t.read.setCell(2, snmp::R_Enable, "Y"); // name2 stays unique
    // The blank inside the name makes the community invalid, a fault of another kind that must
    // take its place in row order.
    t.read.setCell(3, snmp::R_CommunityName, "Bad name");
    const std::vector<RowFault> faults = snmpFaults(t.read, t.write, c);
    // Read row 1, read row 3 and write row 1. Both rows that share the description are listed, not
    // just the second one, so the user can choose which to change.
    ASSERT_EQ(faults.size(), 3u);
    EXPECT_EQ(faults[0].row, 1);
    EXPECT_THAT(faults[0].message, HasSubstr("used by another enabled row: temp1"));
    EXPECT_EQ(faults[1].message,
              c[TextId::SnmpErrorRow] + "3" + c[TextId::SnmpReadCommunityInvalid]);
    EXPECT_EQ(faults[2].table, PointTable::SnmpWrite);
}

} // namespace
} // namespace lintara::test
