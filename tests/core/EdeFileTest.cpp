/*
 * Checks the CSV export of BACnet objects: a fixed heading, then one line per row of the table
 * file, read rows before write rows. The fixture writes small XML files into a temporary folder,
 * loads them as a configuration, exports it, and splits the written bytes back into lines for
 * comparison. The functions that turn a data type into a number and complete a file name are
 * tested directly. Faulty input must end in a message and leave the earlier output file as it was.
 */
#include "core/exports/EdeFile.h"
#include "core/configuration/Configuration.h"

#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lintara::exports {
namespace {

namespace fs = std::filesystem;
using test::readBytes;
using test::writeBytes;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// 09:05:07 on 03/02/2026.
std::tm fixedTime() {
    // tm counts months from 0 and years from 1900, so 1 is February and 126 is 2026.
    std::tm t{};
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 7;
    t.tm_mday = 3;
    t.tm_mon = 1;
    t.tm_year = 126;
    return t;
}

// The first line carries the configuration's name and the third the time of fixedTime(), so this
// heading fits only exports of "Plant" made with that time.
const std::vector<std::string> kHeading = {
    "PROJECT_NAME; Marvolt-GX30276-Plant;;;;;;",
    "VERSION_OF_REFERENCEFILE;1.0;;;;;;",
    "TIMESTAMP_OF_LAST_CHANGE;09:05:07 03/02/2026;;;;;;",
    "AUTHOR_OF_LAST_CHANGE;Marvolt;;;;;;",
    "VERSION_OF_LAYOUT;2;;;;;;",
    "# mandatory;mandatory;mandatory;mandatory;mandatory;optional;optional;",
    "# keyname;device obj.-instance;object-name;object-type;object-instance;description;unit-code;",
};

// Texts are pasted in unescaped, so a caller who wants a line break in a mnemonic passes "&#10;";
// an XML parser would read a raw one in an attribute as a space.
std::string row(const std::string& type, const std::string& mnemonic,
                const std::string& unit = "62") {
    return "<row Data_Type=\"" + type + "\" Eng_Unit=\"" + unit +
           "\" Position=\"0\" Bit=\"\" Length=\"4\" Swap=\"N\" Mnemonic=\"" + mnemonic + "\"/>";
}

// Both sections are written even for empty lists, because a table lacking one of them is refused.
std::string table(const std::vector<std::string>& read, const std::vector<std::string>& write) {
    std::string xml = "<BACnet_to_Modbus><BACnet_in_Read>";
    for (const std::string& r : read) xml += r;
    xml += "</BACnet_in_Read><BACnet_in_Write>";
    for (const std::string& w : write) xml += w;
    return xml + "</BACnet_in_Write></BACnet_to_Modbus><!--SW_VERSION = 1.303-->";
}

// The file's lines, split at CR LF; fails on a lone LF or a missing last line end.
std::vector<std::string> crlfLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // For "a\r\nb\r\n" start goes 0, 3, 6 and stops at the size, giving "a" and "b"; empty input
    // gives no lines.
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            ADD_FAILURE() << "text after the last CR LF: " << bytes.substr(start);
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        EXPECT_EQ(lines.back().find('\n'), std::string::npos) << "a line break without CR";
        start = end + 2;
    }
    return lines;
}

class EdeFileTest : public test::TempDirTest {
protected:
    fs::path parGen() const { return dir() / "ParGen.xml"; }
    fs::path access() const { return dir() / "SNMP_BACnet_SetAccess.xml"; }
    fs::path out() const { return dir() / "objects.csv"; }

    std::vector<std::string> exportLines() {
        const Outcome r = writeEdeFile(out(), "Plant",
                                       loadConfiguration(ConfigurationFolder(dir())), fixedTime());
        // EXPECT, not ASSERT: the fatal macros need a function returning void.
        EXPECT_TRUE(r.ok) << r.message;
        return crlfLines(readBytes(out()));
    }
    // The object lines only.
    std::vector<std::string> objectLines() {
        std::vector<std::string> lines = exportLines();
        // Too few lines end the comparison here: erasing the heading would run past the end.
        if (lines.size() < kHeading.size()) {
            ADD_FAILURE() << lines.size() << " lines, fewer than the heading's";
            return {};
        }
        // Seven heading lines go, so a file of eight lines leaves one. The heading's text is not
        // compared here.
        lines.erase(lines.begin(), lines.begin() + static_cast<long>(kHeading.size()));
        return lines;
    }
};

TEST_F(EdeFileTest, TwoObjectsLineForLineWithNamesCutAndWholeKeynames) {
    writeBytes(parGen(),
               "<Par_Gen><BACnet_Type>0</BACnet_Type><BACnet_DEV_IDE>47808</BACnet_DEV_IDE>"
               "<BACnet_Ser_DEV_IDE>9</BACnet_Ser_DEV_IDE></Par_Gen>");
    writeBytes(access(), table({row("Analog Input", "Room temperature 1", "62")},
                               {row("Analog Out", "SP", "98")}));
    std::vector<std::string> expected = kHeading;
    // The keyname joins device instance, whole mnemonic and object instance with underscores. Name
    // and description are both cut to 16 characters, which drops the " 1" of "Room temperature 1".
    // BACnet_Type 0 selects 47808, not 9.
    expected.push_back(
        "47808_Room temperature 1_0;47808;Room temperature;0;0;Room temperature;62;");
    expected.push_back("47808_SP_0;47808;SP;1;0;SP;98;");
    EXPECT_THAT(exportLines(), ElementsAreArray(expected));
}

TEST_F(EdeFileTest, InstancesCountPerTypeReadRowsFirst) {
    writeBytes(access(), table({row("Multi State Value", "a"), row("Binary Input", "b"),
                                row("Multi State Value", "c")},
                               {row("Binary Input", "d"), row("Analog Out", "e")}));
    // Counters start at 0 for each object type and run on from the read rows into the write rows:
    // of type 3, b gets instance 0 and d gets 1, though c of type 19 stands between them. With no
    // ParGen.xml the device instance is empty and the keyname begins with an underscore.
    EXPECT_THAT(objectLines(),
                ElementsAre("_a_0;;a;19;0;a;62;", "_b_0;;b;3;0;b;62;", "_c_1;;c;19;1;c;62;",
                            "_d_1;;d;3;1;d;62;", "_e_0;;e;1;0;e;62;"));
}

TEST_F(EdeFileTest, ObjectTypeNumbersByDataType) {
    struct Case {
        const char* dataType;
        int number;
    };
    // Upper and lower case are treated alike and blanks around the text are dropped, so "  Binary
    // Out \t" gives 4. Incomplete or empty text falls back to 0, the number of Analog Input, so a
    // 0 does not show that the type was recognised.
    const Case cases[] = {
        {"Analog Input", 0},
        {"ANALOG OUT", 1},
        {"analog value", 2},
        {"Binary Input", 3},
        {"Binary Out", 4},
        {"Binary Value", 5},
        {"Multi State Input", 13},
        {"Multi State Output", 14},
        {"Multi State Value", 19},
        {"Life Safety Point", 21},
        {"Life Safety Zone", 22},
        {"Accumulator", 23},
        {"Access Door", 30},
        {"CharacterString Value", 40},
        {"DateTime Value", 44},
        {"Integer Value", 45},
        {"Large Analog Value", 46},
        {"Octet String", 47},
        {"Positive Integer Value", 48},
        {"  Binary Out \t", 4},
        {"Analog", 0},
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bacnetObjectTypeNumber(c.dataType), c.number) << '"' << c.dataType << '"';
}

TEST_F(EdeFileTest, UnknownTypesShareTheAnalogInputCounter) {
    writeBytes(access(), table({row("Analog Input", "a"), row("Thermostat", "b")}, {}));
    // The counter belongs to the number, not to the text. Counted by text, both rows would become
    // object 0 of type 0.
    EXPECT_THAT(objectLines(), ElementsAre("_a_0;;a;0;0;a;62;", "_b_1;;b;0;1;b;62;"));
}

TEST_F(EdeFileTest, RowsAfterARowWithoutDataTypeAreListedInTheirPlace) {
    // The editors would end the table at the empty row; the file holds the rows after it.
    writeBytes(access(),
               table({row("", "gap"), row("Binary Input", "b")}, {row("Analog Out", "e")}));
    EXPECT_THAT(objectLines(),
                ElementsAre("_gap_0;;gap;0;0;gap;62;", "_b_0;;b;3;0;b;62;", "_e_0;;e;1;0;e;62;"));
}

TEST_F(EdeFileTest, DeviceInstanceAndNameLengthFromTheSelectedMode) {
    const std::string mnemonic = "A name of thirty-four characters..";
    struct Case {
        const char* parGen;
        const char* expected;
    };
    // The 16-character cut gives "A name of thirty"; the 32-character cut drops only the two dots
    // at the end. A missing BACnet_Type acts like 0 and selects BACnet_DEV_IDE, while 1 selects
    // BACnet_Ser_DEV_IDE and does not fall back to the other when it is absent.
    const Case cases[] = {
        {"<Par_Gen><BACnet_DEV_IDE>12</BACnet_DEV_IDE><BACnet_Ser_DEV_IDE>34</BACnet_Ser_DEV_IDE>"
         "</Par_Gen>",
         "12_A name of thirty-four characters.._0;12;A name of thirty;0;0;A name of thirty;62;"},
        {"<Par_Gen><BACnet_Type>1</BACnet_Type><BACnet_DEV_IDE>12</BACnet_DEV_IDE>"
         "<BACnet_Ser_DEV_IDE>34</BACnet_Ser_DEV_IDE><BACnet_Desc_Chars_Limit>1"
         "</BACnet_Desc_Chars_Limit></Par_Gen>",
         "34_A name of thirty-four characters.._0;34;A name of thirty-four characters;0;0;"
         "A name of thirty-four characters;62;"},
        // Only exactly "1" switches to 32 characters; an element missing leaves the instance empty.
        {"<Par_Gen><BACnet_Type>1</BACnet_Type><BACnet_DEV_IDE>12</BACnet_DEV_IDE>"
         "<BACnet_Desc_Chars_Limit> 1</BACnet_Desc_Chars_Limit></Par_Gen>",
         "_A name of thirty-four characters.._0;;A name of thirty;0;0;A name of thirty;62;"},
        // A type that is no integer counts as 0.
        {"<Par_Gen><BACnet_Type>x</BACnet_Type><BACnet_DEV_IDE>12</BACnet_DEV_IDE></Par_Gen>",
         "12_A name of thirty-four characters.._0;12;A name of thirty;0;0;A name of thirty;62;"},
    };
    writeBytes(access(), table({row("Analog Input", mnemonic)}, {}));
    // The table stays while ParGen.xml is overwritten; each objectLines() call loads the
    // configuration again, so the new settings take effect.
    for (const Case& c : cases) {
        writeBytes(parGen(), c.parGen);
        EXPECT_THAT(objectLines(), ElementsAre(c.expected)) << c.parGen;
    }
}

TEST_F(EdeFileTest, MissingFilesGiveAnEmptyInstanceOrTheHeadingAlone) {
    writeBytes(access(), table({row("Analog Input", "T1")}, {}));
    EXPECT_THAT(objectLines(), ElementsAre("_T1_0;;T1;0;0;T1;62;")); // no ParGen.xml
    // Removed only now, because the export above needs the table. A missing table is no error,
    // unlike one that lacks a section.
    fs::remove(access());
    EXPECT_THAT(exportLines(), ElementsAreArray(kHeading)); // no table file
}

TEST_F(EdeFileTest, WindowsCodePageAndCharactersCut) {
    // 17 characters, 3 of them outside ASCII: the name keeps 16 characters, not 16 bytes.
    writeBytes(access(), table({row("Analog Input", "Température €ñ 20")}, {}));
    ASSERT_TRUE(
        writeEdeFile(out(), "Zürich", loadConfiguration(ConfigurationFolder(dir())), fixedTime())
            .ok);
    const std::vector<std::string> lines = crlfLines(readBytes(out()));
    // Seven heading lines and one object; a shorter result must stop the test before lines[7] is
    // read.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "PROJECT_NAME; Marvolt-GX30276-Z\xFCrich;;;;;;");
    // In Windows-1252 each of é, € and ñ is one byte: E9, 80 and F1. The cut drops just the final
    // 0 from name and description; 16 bytes of the UTF-8 text would already end after the €.
    EXPECT_EQ(lines[7], "_Temp\xE9rature \x80\xF1 20_0;;Temp\xE9rature \x80\xF1 2;0;0;"
                        "Temp\xE9rature \x80\xF1 2;62;");
    // A character Windows-1252 cannot hold becomes "?".
    writeBytes(access(), table({row("Analog Input", "Δ pressure")}, {}));
    EXPECT_THAT(objectLines(), ElementsAre("_? pressure_0;;? pressure;0;0;? pressure;62;"));
}

TEST_F(EdeFileTest, FaultyInputIsReportedAndLeavesTheOldFile) {
    struct Case {
        const char* name;
        std::string access;
        const char* says;
        std::string configuration = "Plant";
    };
    // Semicolons part the fields and line ends part the lines, so either one inside a text would
    // break the layout. Row numbers start at 1 within their own section and good rows count too,
    // which makes the faulty second write row "row 2 of BACnet_in_Write".
    const Case cases[] = {
        {"not well-formed", "<BACnet_to_Modbus><BACnet_in_Read>", "SNMP_BACnet_SetAccess.xml"},
        {"a section missing", "<BACnet_to_Modbus><BACnet_in_Read/></BACnet_to_Modbus>",
         "BACnet_in_Write"},
        {"a semicolon in a mnemonic", table({row("Analog Input", "a;b")}, {}),
         "row 1 of BACnet_in_Read"},
        {"a line break in a mnemonic",
         table({}, {row("Analog Out", "ok"), row("Analog Out", "a&#10;b")}),
         "row 2 of BACnet_in_Write"},
        {"a carriage return in a mnemonic", table({row("Analog Input", "a&#13;b")}, {}),
         "row 1 of BACnet_in_Read"},
        // The loader refuses the whole file, naming the line, before any row is looked at.
        {"not UTF-8", table({row("Analog Input", "caf\xE9")}, {}), "line 1 is not valid UTF-8"},
        // The configuration's name stands in the PROJECT_NAME line.
        {"a semicolon in the configuration's name", table({row("Analog Input", "ok")}, {}),
         "configuration's name \"Plant;B\"", "Plant;B"},
        {"a line break in the configuration's name", table({row("Analog Input", "ok")}, {}),
         "configuration's name", "Plant\nB"},
        {"a carriage return in the configuration's name", table({row("Analog Input", "ok")}, {}),
         "configuration's name", "Plant\rB"},
    };
    for (const Case& c : cases) {
        // Put back for each case, so that damage done by one failure does not carry over to the
        // next.
        writeBytes(out(), "old");
        writeBytes(access(), c.access);
        const Outcome r = writeEdeFile(out(), c.configuration,
                                       loadConfiguration(ConfigurationFolder(dir())), fixedTime());
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_THAT(r.message, HasSubstr(c.says)) << c.name;
        EXPECT_EQ(readBytes(out()), "old") << c.name;
    }
}

TEST_F(EdeFileTest, AFileThatCannotBeWrittenIsNamedWithTheReason) {
    // The temporary folder holds no table file, which by itself exports the heading without error,
    // so the failure comes from the missing target folder.
    const fs::path into = dir() / "no such folder" / "objects.csv";
    const Outcome r =
        writeEdeFile(into, "Plant", loadConfiguration(ConfigurationFolder(dir())), fixedTime());
    EXPECT_FALSE(r.ok);
    EXPECT_THAT(r.message, HasSubstr("no such folder"));
    EXPECT_THAT(r.message, HasSubstr("No such file or directory"));
}

TEST(EdeFileNameTest, CsvAddedUnlessTheNameEndsInIt) {
    // The ending is compared without regard to case and the typed name is kept. Other endings are
    // extended, not replaced. The dot is part of the ending: "csv" becomes "csv.csv" but ".csv"
    // stays.
    const std::pair<const char*, const char*> cases[] = {
        {"objects", "objects.csv"},
        {"objects.CSV", "objects.CSV"},
        {"objects.Csv", "objects.Csv"},
        {"objects.txt", "objects.txt.csv"},
        {"csv", "csv.csv"},
        {".csv", ".csv"},
        {"/p/a.csv.bak", "/p/a.csv.bak.csv"},
    };
    for (const auto& [chosen, expected] : cases) EXPECT_EQ(edeFileName(chosen), expected) << chosen;
}

} // namespace
} // namespace lintara::exports
