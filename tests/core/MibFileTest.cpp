/*
 * Builds SNMP_Trap.xml tables as text, loads them as a configuration and checks the MIB module
 * made from them. Data runs from the XML through loadConfiguration to readMibPoints, which picks
 * and checks the enabled rows, then to mibLines for the text; writeMibFile covers the whole path
 * to the file. The access file has to be in place before the configuration is loaded. Refused
 * tables must leave an earlier output file untouched.
 */
#include "core/exports/MibFile.h"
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
using ::testing::HasSubstr;

// The arguments go into the XML without escaping, so a caller can pass "&quot;" to get a quote
// mark into the parsed description, and must not pass a bare one.
std::string readRow(const char* enable, const char* description, const char* type) {
    return std::string("<row Enable=\"") + enable + "\" Community_Name=\"public\" Type=\"" + type +
           "\" On_Change=\"N\" On_Command=\"N\" On_Timer=\"N\" Time=\"\" Position=\"0\" "
           "Bit=\"0\" Num_Bits=\"16\" Description=\"" +
           description + "\" IP_Address=\"127.0.0.1\" Conversion=\"None\" Mnemonic=\"\"/>";
}
std::string writeRow(const char* enable, const char* description, const char* type) {
    return std::string("<row Enable=\"") + enable + "\" Community_Name=\"private\" Type=\"" + type +
           "\" Position=\"0\" Bit=\"0\" Num_Bits=\"16\" Description=\"" + description +
           "\" Conversion=\"None\" Mnemonic=\"\"/>";
}
// Both sections are written even when a list is empty, so an empty list means a table without
// rows, which differs from a missing element.
std::string table(const std::vector<std::string>& read, const std::vector<std::string>& write) {
    std::string xml = "<SNMP_Trap><SNMP_Trap_Read>";
    for (const std::string& r : read) xml += r;
    xml += "</SNMP_Trap_Read><SNMP_Trap_Write>";
    for (const std::string& w : write) xml += w;
    return xml + "</SNMP_Trap_Write></SNMP_Trap><!--SW_VERSION = 1.303-->";
}

// Splits at CR LF only. A bare LF stays inside its line and then shows up as a difference in the
// comparison.
std::vector<std::string> splitCrLf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    // After the loop, start lies behind the last CR LF found. If it is not the end of the bytes,
    // text without a line end is left over, which would otherwise be dropped silently.
    EXPECT_EQ(start, bytes.size()) << "the last line does not end with CR LF";
    return lines;
}

// The export reads its table from the same temporary folder it writes to. A test that writes no
// access file gets a configuration without that table.
class MibFileTest : public test::TempDirTest {
protected:
    fs::path access() const { return dir() / "SNMP_Trap.xml"; }
    fs::path out() const { return dir() / "gateway.mib"; }
    std::vector<std::string> exportLines() {
        // The configuration is loaded afresh on each call, so it reflects the access file as it
        // stands at that moment.
        const Outcome r = writeMibFile(out(), loadConfiguration(ConfigurationFolder(dir())));
        EXPECT_TRUE(r.ok) << r.message;
        return splitCrLf(readBytes(out()));
    }
};

// A small table: a disabled row between two enabled ones, empty descriptions, both types.
TEST_F(MibFileTest, SmallTableLineForLine) {
    writeBytes(access(), table({readRow("Y", "temp", "Int"), readRow("N", "off", "Int"),
                                readRow("Y", "", "String")},
                               {writeRow("y", "", "String"), writeRow("Y", "setp", "int")}));
    const std::vector<std::string> expected =
        splitCrLf(readBytes(fs::path(LINTARA_FIXTURES) / "exports" / "small.mib"));
    const std::vector<std::string> actual = exportLines();
    // The sizes have to match before the loop, because it indexes both lists with one counter.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(actual[i], expected[i]) << "line " << i + 1;
}

TEST_F(MibFileTest, MissingTableFileGivesTheFixedLinesOnly) {
    // No table file is written, and the export still succeeds.
    const std::vector<std::string> lines = exportLines();
    ASSERT_EQ(lines.size(), 56u); // 62 of the small table less its 6 point lines
    // The indexes count from 0, so 55 is the last of the 56 lines. Each "val" heading is followed
    // directly by the next section, which shows that no point line was placed between them.
    EXPECT_EQ(lines[42], " bufferinval OBJECT IDENTIFIER::= { bufferin 9 }");
    EXPECT_EQ(lines[43], "bufferout OBJECT IDENTIFIER::= { data 5 }");
    EXPECT_EQ(lines[52], " bufferoutval OBJECT IDENTIFIER::= { bufferout 9 }");
    EXPECT_EQ(lines[53], "traps OBJECT IDENTIFIER::= { application 2 }");
    EXPECT_EQ(lines[54], " trapsval OBJECT IDENTIFIER::= { traps 1 }");
    EXPECT_EQ(lines[55], "END");
}

TEST_F(MibFileTest, EnabledRowsAreNumberedAmongTheEnabledRows) {
    // Only "Y" in either case enables a row: "yes" does not, so "c" drops out along with "b". That
    // leaves a, d, e and f. The type ignores case and outer blanks, but "Integer" is not taken for
    // "Int".
    writeBytes(access(), table({readRow("Y", "a", "INT"), readRow("N", "b", "INT"),
                                readRow("yes", "c", "INT"), readRow("y", "d", "Int"),
                                readRow("Y", "e", " int "), readRow("Y", "f", "Integer")},
                               {}));
    const MibPoints points = readMibPoints(loadConfiguration(ConfigurationFolder(dir())));
    ASSERT_TRUE(points.outcome.ok) << points.outcome.message;
    // Has to stop the test on a wrong count, since the checks below index up to 3.
    ASSERT_EQ(points.read.size(), 4u);
    EXPECT_EQ(points.read[0].description, "a");
    EXPECT_EQ(points.read[1].description, "d");
    EXPECT_TRUE(points.read[2].integer) << "the type is read trimmed, as the image reads it";
    EXPECT_FALSE(points.read[3].integer);
    const std::vector<std::string> lines = mibLines(points.read, points.write);
    // "d" is the fourth row of the table but the second enabled one, so both its object and its
    // trap get the number 2.
    EXPECT_THAT(lines, ::testing::Contains(
                           "d OBJECT-TYPE SYNTAX INTEGER MAX-ACCESS read-only STATUS current "
                           "DESCRIPTION \"d\" ::= { bufferinval 2 }"));
    EXPECT_THAT(lines,
                ::testing::Contains("trapval2 NOTIFICATION-TYPE OBJECTS { d } STATUS current "
                                    "DESCRIPTION \"d\" ::= { trapsval 2 }"));
}

TEST_F(MibFileTest, NamesTheModuleDefinesItself) {
    // Numbered names are reserved by pattern: the blocks run only to 8, while the value names go
    // beyond the 256 rows a table may hold, as "bufferinval300" shows.
    for (const char* name :
         {"identity",      "marvolt",      "gateway",        "application",    "data",
          "hellostring",   "countin",      "countout",       "bufferin",       "bufferinblk1",
          "bufferinblk8",  "bufferinval",  "bufferinval1",   "bufferinval300", "bufferout",
          "bufferoutblk3", "bufferoutval", "bufferoutval12", "traps",          "trapsval",
          "trapval1",      "trapval256",   "enterprises"})
        EXPECT_TRUE(isMibModuleName(name)) << name;
    // The match is on the whole name and respects case, so "datas" and "Data" are free. "trapval"
    // without a number is free as well.
    for (const char* name : {"", "temp", "datas", "bufferinblk9", "bufferinblk10", "bufferinvalx",
                             "trapval", "trapvalue1", "Data", "countin2"})
        EXPECT_FALSE(isMibModuleName(name)) << name;
}

TEST_F(MibFileTest, DescriptionsThatWouldBreakTheModuleAreRefused) {
    struct Case {
        std::string access;
        const char* says;
    };
    // Names must be unique across both directions, as the "temp" case shows with one row in each.
    // "temperature12345" has 16 characters, one over the limit. The last two cases concern the
    // file itself: a section missing from well-formed XML, and XML that breaks off.
    const std::vector<Case> cases = {
        {table({readRow("Y", "countin", "Int")}, {}),
         "row 1 of SNMP_Trap_Read has the description \"countin\", a name the MIB module defines "
         "itself"},
        {table({}, {writeRow("Y", "a", "Int"), writeRow("Y", "trapval2", "Int")}),
         "row 2 of SNMP_Trap_Write has the description \"trapval2\""},
        {table({readRow("Y", "temp", "Int")}, {writeRow("Y", "temp", "Int")}),
         "which an earlier enabled row has too"},
        {table({readRow("Y", "te&quot;mp", "Int")}, {}), "which is no name"},
        {table({readRow("Y", "Temp", "Int")}, {}), "which is no name"},
        {table({}, {writeRow("Y", "temperature12345", "Int")}),
         "row 1 of SNMP_Trap_Write has the description \"temperature12345\", longer than the 15 "
         "characters"},
        {"<SNMP_Trap><SNMP_Trap_Read/></SNMP_Trap>", "it has no element \"SNMP_Trap_Write\""},
        {"<SNMP_Trap><SNMP_Trap_Read>", "SNMP_Trap.xml"},
    };
    for (const Case& c : cases) {
        // Text from an earlier export stands in the output file before each case. Finding it
        // unchanged afterwards shows that the table is checked before the output is replaced.
        writeBytes(out(), "old");
        writeBytes(access(), c.access);
        const Outcome r = writeMibFile(out(), loadConfiguration(ConfigurationFolder(dir())));
        EXPECT_FALSE(r.ok) << c.says;
        EXPECT_THAT(r.message, HasSubstr(c.says));
        EXPECT_EQ(readBytes(out()), "old");
    }
}

TEST_F(MibFileTest, DisabledRowsAreNotChecked) {
    // Each description would be refused in an enabled row: a name the module uses, one with a
    // blank and one starting with a capital. Switched off, they add no line, so only the 56 fixed
    // lines remain.
    writeBytes(access(), table({readRow("N", "countin", "Int"), readRow("N", "a b", "Int")},
                               {writeRow("N", "Bad", "Int")}));
    EXPECT_EQ(exportLines().size(), 56u);
}

TEST_F(MibFileTest, AtMost256RowsOfADirection) {
    std::vector<std::string> rows;
    // The descriptions are empty, which is allowed any number of times; the rule against repeated
    // names does not apply to them.
    for (int i = 0; i < 256; ++i) rows.push_back(readRow("Y", "", "Int"));
    // Both directions are full at once, so the limit holds for each on its own and not for their
    // sum.
    writeBytes(access(), table(rows, rows));
    ASSERT_TRUE(writeMibFile(out(), loadConfiguration(ConfigurationFolder(dir()))).ok);
    // A row beyond the table is refused, also a disabled one, as the check refuses it: the
    // tables would drop it.
    rows.push_back(readRow("N", "", "Int"));
    // The read table is emptied so that the 257 rows of the write table are the only reason for
    // refusal.
    writeBytes(access(), table({}, rows));
    const Outcome r = writeMibFile(out(), loadConfiguration(ConfigurationFolder(dir())));
    EXPECT_FALSE(r.ok);
    EXPECT_THAT(r.message, HasSubstr("SNMP_Trap.xml"));
    EXPECT_THAT(r.message, HasSubstr("SNMP_Trap_Write holds 257 rows, more than the 256"));
}

TEST_F(MibFileTest, AFileThatCannotBeWrittenIsNamedWithTheReason) {
    // A directory under the output's name makes the write fail. No table is present, which is no
    // error in itself, so the failure can only come from the output path.
    fs::create_directories(dir() / "taken.mib");
    const Outcome r =
        writeMibFile(dir() / "taken.mib", loadConfiguration(ConfigurationFolder(dir())));
    EXPECT_FALSE(r.ok);
    EXPECT_THAT(r.message, HasSubstr("taken.mib"));
}

} // namespace
} // namespace lintara::exports
