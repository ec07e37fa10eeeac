/*
 * Runs the check of a configuration folder on XML files written by each test and compares the
 * reported faults, by table, row, level or text, with a list in the expected order. Row elements
 * are built as strings and written into a temporary folder; loadConfiguration reads the folder
 * back and checkConfiguration turns it into faults, which a filter cuts down to those under test.
 * The last test goes one step further to checkBeforeWriting, where the errors become the refusal
 * of an output. Expected messages come from the same TextCatalogue that the check is given, so its
 * defaults must be loaded before either side is built.
 */
#include "core/area/ConfigurationCheck.h"

#include "core/parameters/ParGenSchema.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <tuple>
#include <vector>

namespace lintara::area {
namespace {

namespace fs = std::filesystem;
using test::writeBytes;

// Values go into the attributes unescaped, so an argument must not hold quotes, ampersands or
// angle brackets. Every row gets the name "m"; a table with several of these rows can therefore
// carry name warnings too, and a test using them has to filter by level or by message opening.
std::string bacnetRow(const char* type, const char* unit, const char* position, const char* bit,
                      const char* length) {
    return std::string("<row Data_Type=\"") + type + "\" Eng_Unit=\"" + unit + "\" Position=\"" +
           position + "\" Bit=\"" + bit + "\" Length=\"" + length + "\" Swap=\"\" Mnemonic=\"m\"/>";
}
// Type, bit and width are fixed to a valid eight-bit integer, so only the enable flag, the
// position or the description can make such a row faulty. The On_Timer and IP_Address attributes
// that snmpRows gives to read rows are left out here.
std::string snmpWriteRow(const char* enable, const char* position, const char* description) {
    return std::string("<row Enable=\"") + enable +
           "\" Community_Name=\"public\" Type=\"Int\" Position=\"" + position +
           "\" Bit=\"0\" NumBits=\"8\" Description=\"" + description + "\" Conversion=\"None\"/>";
}

using Line = std::tuple<std::string, int, Level, std::string>; // table, row, level, message start

// The editors' messages, by their opening; the area findings left out.
std::vector<Line> editorLinesOf(const ConfigurationCheck& check) {
    // Faults keep the order in which the check reported them, because the caller compares whole
    // vectors. The message is cut to 30 characters, so the expected texts must be cut to the same
    // length; a shorter message stays whole.
    std::vector<Line> out;
    for (const ConfigurationFault& f : check.faults)
        if (f.message.starts_with("!!") || f.message.starts_with("Error"))
            out.emplace_back(f.table, f.row, f.level, f.message.substr(0, 30));
    return out;
}

// A test writes just the files it needs into dir(). The tests that count errors over the whole
// check rely on an absent file adding none.
class ConfigurationCheckTest : public test::TempDirTest {
protected:
    // Loads the folder again at each call, so a test that rewrites a file inside a loop gets the
    // content of the current case. Call it after the files are written.
    Configuration loaded() const { return loadConfiguration(ConfigurationFolder(dir())); }
};

// The editors stop at their first fault; the whole check goes on through every row and ends with
// the faults of the whole table.
TEST_F(ConfigurationCheckTest, FindsEveryRowFaultThenTheTableFaults) {
    TextCatalogue texts;
    texts.loadEnglishDefaults();
    writeBytes(dir() / "ParGen.xml",
               "<Par_Gen><BACnet_Desc_Chars_Limit>1</BACnet_Desc_Chars_Limit></Par_Gen>");
    std::string read;
    // A thousand rows without a row fault come first, so that the two faulty ones land at 1001 and
    // 1002. This shows both that the row check goes on past the request limit and that the table
    // as a whole is over it.
    for (int i = 0; i < 1000; ++i) read += bacnetRow("Integer Value", "0", "0", "", "1");
    read += bacnetRow("Analog Input", "70000", "0", "", "4"); // 1001: unit
    read += bacnetRow("Analog Input", "1", "0", "", "5");     // 1002: length
    // The write half starts its own numbering: its single row is reported as row 1, not 1003. An
    // empty Bit is refused for a Binary Out, while the analog rows in these tests leave it empty
    // without a fault.
    writeBytes(dir() / "SNMP_BACnet_SetAccess.xml",
               "<BACnet_to_Modbus><BACnet_in_Read>" + read + "</BACnet_in_Read><BACnet_in_Write>" +
                   bacnetRow("Binary Out", "1", "3", "", "1") + // 1: no start bit
                   "</BACnet_in_Write></BACnet_to_Modbus>");
    // Row 2 fails on position 1024. Row 3 lies far further out at 5000 but is disabled, so it
    // brings no range fault. Rows 1 and 4 are both enabled and share the description "same", which
    // is enough for the table fault even without row 3.
    writeBytes(dir() / "SNMP_Trap.xml",
               "<SNMP_Trap><SNMP_Trap_Read/><SNMP_Trap_Write>" + snmpWriteRow("Y", "1", "same") +
                   snmpWriteRow("Y", "1024", "bad") + snmpWriteRow("N", "5000", "same") +
                   snmpWriteRow("Y", "2", "same") + "</SNMP_Trap_Write></SNMP_Trap>");

    const ConfigurationCheck check = checkConfiguration(loaded(), texts);
    const std::vector<Line> editorLines = editorLinesOf(check);
    // The order is part of the expectation: row faults of both BACnet halves, then the fault of
    // the whole BACnet table, then the same sequence for SNMP. An empty table name with row 0
    // marks a fault that belongs to no single row.
    const std::vector<Line> expected = {
        {"BACnet_in_Read", 1001, Level::Error, texts[TextId::BacnetReadEngUnitRange].substr(0, 30)},
        {"BACnet_in_Read", 1002, Level::Error,
         texts[TextId::BacnetReadAnalogInputLength].substr(0, 30)},
        {"BACnet_in_Write", 1, Level::Error, texts[TextId::BacnetWriteBitRange].substr(0, 30)},
        {"", 0, Level::Error, texts[TextId::TooManyRequests].substr(0, 30)},
        {"SNMP_Trap_Write", 2, Level::Error, texts[TextId::SnmpWritePositionRange].substr(0, 30)},
        {"", 0, Level::Error, texts[TextId::DescriptionsNotDistinct].substr(0, 30)},
    };
    EXPECT_EQ(editorLines, expected);
    // The index is into the unfiltered list, so this also needs the first four faults to be editor
    // messages, with no area finding ahead of them. The message ends in 1000 although the two
    // halves hold 1003 rows together.
    EXPECT_EQ(check.faults[3].message, texts[TextId::TooManyRequests] + "1000");
}

// A name a spreadsheet would run as a formula, when it opens the CSV point list or the EDE file,
// is a warning wherever it stands; the texts are kept as they are.
TEST_F(ConfigurationCheckTest, WarnsOfNamesASpreadsheetWouldTakeForAFormula) {
    TextCatalogue texts;
    texts.loadEnglishDefaults();
    // The folder's own name serves as the configuration's name, so it has to begin with a formula
    // character as well to be warned of.
    const fs::path conf = dir() / "=Plant";
    fs::create_directories(conf);
    // The element name is taken from the schema, so the test writes the same parameter that the
    // expected warning names below.
    writeBytes(conf / "ParGen.xml", std::string("<Par_Gen><") + pargen::name(pargen::DeviceName) +
                                        ">@device</" + pargen::name(pargen::DeviceName) +
                                        "></Par_Gen>");
    // Each row is valid apart from its name. The positions passed in are 4 apart to match Length
    // 4, so the points lie side by side: bytes 0 to 3, 4 to 7 and so on.
    const auto row = [](const char* position, const char* name) {
        return std::string("<row Data_Type=\"Analog Input\" Eng_Unit=\"62\" Position=\"") +
               position + "\" Bit=\"\" Length=\"4\" Swap=\"\" Mnemonic=\"" + name + "\"/>";
    };
    // Only the first character decides. "a=b" has its equals sign inside and " =x" begins with a
    // space, so read rows 2 and 4 bring no warning, while "=1+1", "+49" and "-2" do.
    writeBytes(conf / "SNMP_BACnet_SetAccess.xml",
               "<BACnet_to_Modbus><BACnet_in_Read>" + row("0", "=1+1") + row("4", "a=b") +
                   row("8", "+49") + row("12", " =x") + "</BACnet_in_Read><BACnet_in_Write>" +
                   row("0", "-2") + "</BACnet_in_Write></BACnet_to_Modbus>");
    writeBytes(conf / "SNMP_Trap.xml", "<SNMP_Trap><SNMP_Trap_Read/><SNMP_Trap_Write>" +
                                           snmpWriteRow("Y", "1", "@SUM(A1)") +
                                           snmpWriteRow("N", "2", "plain") +
                                           "</SNMP_Trap_Write></SNMP_Trap>");

    std::vector<std::tuple<std::string, std::string, int, std::string>> warnings;
    // The loop refers to a member of the returned temporary, which keeps the whole check result
    // alive until the loop ends. Testing the ending first also guarantees that the message is at
    // least as long as the text cut off it, so the subtraction of sizes cannot wrap round.
    for (const ConfigurationFault& f :
         checkConfiguration(loadConfiguration(ConfigurationFolder(conf)), texts).faults)
        if (f.level == Level::Warning && f.message.ends_with(texts[TextId::FormulaLikeText]))
            warnings.emplace_back(
                f.file, f.table, f.row,
                f.message.substr(0, f.message.size() - texts[TextId::FormulaLikeText].size()));
    // The warning about the configuration's name carries that name in the file field, since it
    // belongs to none of the three files. It and the parameter warning have no table and row 0.
    const std::vector<std::tuple<std::string, std::string, int, std::string>> expected = {
        {"=Plant", "", 0, "The configuration's name \"=Plant\" "},
        {"ParGen.xml", "", 0, std::string(pargen::name(pargen::DeviceName)) + " \"@device\" "},
        {"SNMP_BACnet_SetAccess.xml", "BACnet_in_Read", 1, "Mnemonic \"=1+1\" "},
        {"SNMP_BACnet_SetAccess.xml", "BACnet_in_Read", 3, "Mnemonic \"+49\" "},
        {"SNMP_BACnet_SetAccess.xml", "BACnet_in_Write", 1, "Mnemonic \"-2\" "},
        {"SNMP_Trap.xml", "SNMP_Trap_Write", 1, "Description \"@SUM(A1)\" "},
    };
    EXPECT_EQ(warnings, expected);
    // A folder named with a trailing separator is the same configuration.
    const ConfigurationCheck again =
        checkConfiguration(loadConfiguration(ConfigurationFolder(conf.string() + "/")), texts);
    // std::filesystem returns an empty filename for a path that ends in a separator. A name taken
    // that way would be empty and lose its warning, so the fault must still be found under
    // "=Plant".
    EXPECT_TRUE(std::any_of(again.faults.begin(), again.faults.end(),
                            [](const ConfigurationFault& f) { return f.file == "=Plant"; }));
}

// Rows after an empty one reach the image, so they are checked as well; an object name the
// device would hold twice is a warning at the later row, naming the earlier one.
TEST_F(ConfigurationCheckTest, ChecksRowsAfterAnEmptyOneAndWarnsOfNamesHeldTwice) {
    TextCatalogue texts;
    texts.loadEnglishDefaults();
    const auto row = [](const char* type, const char* unit, const char* position,
                        const char* name) {
        return std::string("<row Data_Type=\"") + type + "\" Eng_Unit=\"" + unit +
               "\" Position=\"" + position + "\" Bit=\"\" Length=\"4\" Swap=\"\" Mnemonic=\"" +
               name + "\"/>";
    };
    // Read row 2 is empty and row 3 has a unit out of range, so both must be reported. In the
    // write half, row 2 repeats "flow" from the read half and row 3 repeats "set" from write row
    // 1, which covers a name held twice across the halves and within one.
    writeBytes(dir() / "SNMP_BACnet_SetAccess.xml",
               "<BACnet_to_Modbus><BACnet_in_Read>" + row("Analog Input", "62", "0", "flow") +
                   row("", "", "", "") + row("Analog Input", "99999", "4", "late") +
                   "</BACnet_in_Read><BACnet_in_Write>" + row("Analog Out", "62", "0", "set") +
                   row("Analog Out", "62", "4", "flow") + row("Analog Out", "62", "8", "set") +
                   "</BACnet_in_Write></BACnet_to_Modbus>");

    const ConfigurationCheck check = checkConfiguration(loaded(), texts);
    std::vector<std::tuple<std::string, int, Level, std::string>> bacnet;
    // Notes are left out, so that remarks which are neither errors nor warnings do not disturb the
    // comparison.
    for (const ConfigurationFault& f : check.faults)
        if (f.file == "SNMP_BACnet_SetAccess.xml" && f.level != Level::Note)
            bacnet.emplace_back(f.table, f.row, f.level, f.message);
    // The empty row itself gets the error about rows following it, and the late row keeps its own
    // number 3, so the empty row still counts in the numbering. A repeated name is reported once,
    // at the later row, with the half and row of its first holder.
    const std::vector<std::tuple<std::string, int, Level, std::string>> expected = {
        {"BACnet_in_Read", 2, Level::Error, texts[TextId::BacnetReadRowsAfterEmpty]},
        {"BACnet_in_Read", 3, Level::Error, texts[TextId::BacnetReadEngUnitRange]},
        {"BACnet_in_Write", 2, Level::Warning,
         "\"flow\": " + texts[TextId::BacnetNameNotUnique] + "BACnet_in_Read row 1"},
        {"BACnet_in_Write", 3, Level::Warning,
         "\"set\": " + texts[TextId::BacnetNameNotUnique] + "BACnet_in_Write row 1"},
    };
    EXPECT_EQ(bacnet, expected);
    // The count covers the whole check. It stays at the two errors above because warnings are not
    // counted and because the parameter and SNMP files, which this test does not write, add no
    // error.
    EXPECT_EQ(check.errorCount(), 2);
}

// The names the image holds are 16 characters long, 32 with long descriptions.
TEST_F(ConfigurationCheckTest, NameLengthFollowsTheStoredDescriptionLimit) {
    TextCatalogue texts;
    texts.loadEnglishDefaults();
    // Twenty characters lie between the two limits: too long for 16, short enough for 32. Doubled
    // to 40, the name exceeds the longer limit as well.
    const std::string twenty = "ABCDEFGHIJKLMNOPQRST";
    const struct {
        const char* limit;
        std::string name;
        std::vector<std::string> messages;
    } cases[] = {
        {"0", twenty, {texts[TextId::BacnetReadMnemonicTooLong] + "16"}},
        {"1", twenty, {}},
        {"1", twenty + twenty, {texts[TextId::BacnetReadMnemonicTooLong] + "32"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " with limit " + c.limit);
        // Both files are written anew for each case, since the same name passes or fails depending
        // on the limit stored in the other file.
        writeBytes(dir() / "ParGen.xml", std::string("<Par_Gen><BACnet_Desc_Chars_Limit>") +
                                             c.limit + "</BACnet_Desc_Chars_Limit></Par_Gen>");
        writeBytes(dir() / "SNMP_BACnet_SetAccess.xml",
                   "<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Analog Input\" "
                   "Eng_Unit=\"62\" Position=\"0\" Bit=\"\" Length=\"4\" Swap=\"\" Mnemonic=\"" +
                       c.name + "\"/></BACnet_in_Read><BACnet_in_Write/></BACnet_to_Modbus>");
        std::vector<std::string> messages;
        // Errors from every file are collected, so a case with an empty list also proves that
        // nothing else in the configuration is refused.
        for (const ConfigurationFault& f : checkConfiguration(loaded(), texts).faults)
            if (f.level == Level::Error) messages.push_back(f.message);
        EXPECT_EQ(messages, c.messages);
    }
}

// `count` valid one-bit points, each in its own bit, described "<prefix><n>".
std::string snmpRows(int count, const char* prefix, bool readRows) {
    // Point i takes byte i / 8 and bit i % 8: point 10 sits at position 1, bit 2, and the last of
    // 257 at position 32, bit 0. No two points of one call overlap and their descriptions differ,
    // so the number of rows is the only thing that can be wrong. A count of zero gives an empty
    // string.
    std::string xml;
    for (int i = 0; i < count; ++i)
        xml += std::string("<row Enable=\"Y\" Community_Name=\"public\" Type=\"Int\" ") +
               (readRows ? "On_Timer=\"N\" IP_Address=\"127.0.0.1\" " : "") + "Position=\"" +
               std::to_string(i / 8) + "\" Bit=\"" + std::to_string(i % 8) +
               "\" NumBits=\"1\" Description=\"" + prefix + std::to_string(i) +
               "\" Conversion=\"None\"/>";
    return xml;
}

// What the image would hold otherwise than the file says is an error of the SNMP table, and
// so is a row the tables cannot take.
TEST_F(ConfigurationCheckTest, RefusesSnmpRowsTheOutputsWouldChangeOrLose) {
    TextCatalogue texts;
    texts.loadEnglishDefaults();
    using Error = std::tuple<std::string, int, std::string>; // table, row, message
    // The two strings fill the read and write halves; an empty one leaves its half without rows.
    struct Case {
        const char* name;
        std::string read, write;
        std::vector<Error> errors;
    };
    // The number is how many rows would be lost: 257 rows against room for 256 leaves 1. Each half
    // has that room for itself.
    const std::string dropped = texts[TextId::RowsDroppedByOk] + "1";
    // The element is left open on purpose, and each case that uses it must add Description and
    // Conversion and close it. The attributes given here are valid, so a reported error can come
    // only from what the case adds.
    const std::string one = "<row Enable=\"Y\" Community_Name=\"public\" Type=\"Int\" "
                            "On_Timer=\"N\" Position=\"600\" Bit=\"0\" NumBits=\"8\" "
                            "IP_Address=\"127.0.0.1\" ";
    // The pairs of 256 and 257 rows pin the limit from both sides. "temperature12345" has 16
    // characters and is already too long. A community name of one space counts as empty: after two
    // good rows it stands at row 3, and the 1 in its message is the single row behind it. "yes" is
    // not "Y", so that row counts as disabled and its faulty type and missing fields bring no
    // error.
    const std::vector<Case> cases = {
        {"256 read rows", snmpRows(256, "r", true), "", {}},
        {"257 read rows", snmpRows(257, "r", true), "", {{"", 0, dropped}}},
        {"256 write rows", "", snmpRows(256, "w", false), {}},
        {"257 write rows", "", snmpRows(257, "w", false), {{"", 0, dropped}}},
        {"a conversion not in the list",
         one + "Description=\"a\" Conversion=\"foo\"/>",
         "",
         {{"SNMP_Trap_Read", 1, texts[TextId::SnmpReadConversionUnknown]}}},
        {"a description the image would cut",
         one + "Description=\"temperature12345\"/>",
         "",
         {{"SNMP_Trap_Read", 1, texts[TextId::SnmpReadDescriptionTooLong]}}},
        {"rows after an empty community name",
         snmpRows(2, "r", true) + "<row Community_Name=\" \"/>" + snmpRows(1, "x", true),
         "",
         {{"SNMP_Trap_Read", 3, texts[TextId::SnmpReadRowsAfterEmpty] + "1"}}},
        {"a faulty row not enabled by yes",
         std::string("<row Enable=\"yes\" Community_Name=\"public\" Type=\"Integer\"/>"),
         "",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both halves are replaced in each pass, so no row of an earlier case can add an error to
        // a later one.
        writeBytes(dir() / "SNMP_Trap.xml", "<SNMP_Trap><SNMP_Trap_Read>" + c.read +
                                                "</SNMP_Trap_Read><SNMP_Trap_Write>" + c.write +
                                                "</SNMP_Trap_Write></SNMP_Trap>");
        std::vector<Error> errors;
        for (const ConfigurationFault& f : checkConfiguration(loaded(), texts).faults)
            if (f.file == "SNMP_Trap.xml" && f.level == Level::Error)
                errors.emplace_back(f.table, f.row, f.message);
        EXPECT_EQ(errors, c.errors);
    }
}

} // namespace
} // namespace lintara::area

namespace lintara::area {
namespace {

// Rows a file holds after its table's last filled key are read by the image (an enabled SNMP
// row becomes a point without a community, an empty BACnet row moves the numbers of the rows
// after it), so the check refuses them; a disabled SNMP row is left alone.
TEST_F(ConfigurationCheckTest, RowsAfterTheLastFilledKeyThatTheImageReadsAreRefused) {
    TextCatalogue texts;
    texts.loadEnglishDefaults();
    struct Case {
        const char* name;
        std::string bacnet, snmp;
        std::vector<std::pair<std::string, int>> errors; // section, row
    };
    const std::string valid = bacnetRow("Analog Input", "62", "0", "", "4");
    // The Community_Name attribute is missing altogether rather than empty. The other fields are
    // valid, so the missing key is the only ground for refusing the row.
    const std::string keyless = "<row Enable=\"Y\" Type=\"Int\" Position=\"0\" Bit=\"0\" "
                                "NumBits=\"8\" Description=\"temp\" Conversion=\"None\"/>";
    // Nothing filled follows the offending row within its half, which sets these cases apart from
    // an empty row in the middle of a table. In the first case the write half still follows, so
    // the empty read row lies ahead of a row that is in use. The row reported is the keyless one
    // itself, number 2.
    const Case cases[] = {
        {"an empty BACnet row at the end of the read half",
         "<BACnet_in_Read>" + valid + bacnetRow("", "", "", "", "") +
             "</BACnet_in_Read><BACnet_in_Write>" + bacnetRow("Analog Out", "62", "8", "", "4") +
             "</BACnet_in_Write>",
         "<SNMP_Trap_Read/><SNMP_Trap_Write/>",
         {{"BACnet_in_Read", 2}}},
        {"an enabled SNMP row without a community",
         "<BACnet_in_Read/><BACnet_in_Write/>",
         "<SNMP_Trap_Read/><SNMP_Trap_Write>" + snmpWriteRow("Y", "0", "temp") + keyless +
             "</SNMP_Trap_Write>",
         {{"SNMP_Trap_Write", 2}}},
        {"a disabled one",
         "<BACnet_in_Read/><BACnet_in_Write/>",
         "<SNMP_Trap_Read/><SNMP_Trap_Write>" + snmpWriteRow("N", "0", "temp") +
             "<row Enable=\"N\" Description=\"off\"/></SNMP_Trap_Write>",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases bring their own section elements, and only the root is added here.
        writeBytes(dir() / "SNMP_BACnet_SetAccess.xml",
                   "<BACnet_to_Modbus>" + c.bacnet + "</BACnet_to_Modbus>");
        writeBytes(dir() / "SNMP_Trap.xml", "<SNMP_Trap>" + c.snmp + "</SNMP_Trap>");
        std::vector<std::pair<std::string, int>> errors;
        // No filter by file is needed: each case leaves at most one of the two tables faulty, and
        // the section name tells which.
        for (const ConfigurationFault& f : checkConfiguration(loaded(), texts).faults)
            if (f.level == Level::Error) errors.emplace_back(f.table, f.row);
        EXPECT_EQ(errors, c.errors);
    }
}

using ParGenLine = std::pair<Level, std::string>;

// All levels are kept, notes included, so a case fails on any additional finding about the
// parameters and not just on an additional error.
std::vector<ParGenLine> parGenLinesOf(const ConfigurationCheck& check) {
    std::vector<ParGenLine> out;
    for (const ConfigurationFault& f : check.faults)
        if (f.file == "ParGen.xml") out.emplace_back(f.level, f.message);
    return out;
}

// Every parameter fault at once, each with its own message, whatever else is wrong beside it.
TEST_F(ConfigurationCheckTest, ListsEveryParameterFaultAndTheWarnings) {
    TextCatalogue texts;
    texts.loadEnglishDefaults();
    // The faults are expected in the order of the checks, not of the elements: BACnet_Type stands
    // first in its file, yet its list error comes after the gateway range error. The gateway cases
    // set BACnet_EN_GAT to 1, so the gateway address is in use. A Max Master of 12 below a MAC
    // address of 20 is only a warning, whereas a device name of 17 characters is an error.
    const struct {
        const char* name;
        std::string file;
        std::vector<ParGenLine> expected;
    } cases[] = {
        {"gateway octet beside an address octet",
         "<Par_Gen><BACnet_IP2>256</BACnet_IP2><BACnet_EN_GAT>1</BACnet_EN_GAT>"
         "<BACnet_GAT4>300</BACnet_GAT4></Par_Gen>",
         {{Level::Error, texts[TextId::IpAddress2Range]},
          {Level::Error, texts[TextId::Gateway4Range]}}},
        {"gateway octet beside a type outside the list",
         "<Par_Gen><BACnet_Type>7</BACnet_Type><BACnet_EN_GAT>1</BACnet_EN_GAT>"
         "<BACnet_GAT4>-1</BACnet_GAT4></Par_Gen>",
         {{Level::Error, texts[TextId::Gateway4Range]},
          {Level::Error, texts[TextId::ParGenValueNotInList] + "BACnet_Type = \"7\""}}},
        {"another root",
         "<Other><BACnet_IP1>10</BACnet_IP1></Other>",
         {{Level::Error, texts[TextId::ParGenRootName] + "Other"}}},
        {"Max Master below the MAC address",
         "<Par_Gen><BACnet_Type>1</BACnet_Type><BACnet_Ser_Baudrate>3</BACnet_Ser_Baudrate>"
         "<BACnet_Ser_DEV_IDE>1</BACnet_Ser_DEV_IDE><BACnet_Ser_ID>20</BACnet_Ser_ID>"
         "<BACnet_Ser_Max_Master>12</BACnet_Ser_Max_Master></Par_Gen>",
         {{Level::Warning, texts[TextId::MaxMasterBelowMacAddress] +
                               "BACnet_Ser_Max_Master = \"12\", BACnet_Ser_ID = \"20\""}}},
        {"device name the image would cut",
         "<Par_Gen><BACnet_NAME_STA>" + std::string(17, 'd') + "</BACnet_NAME_STA></Par_Gen>",
         {{Level::Error, texts[TextId::ParGenTextTooLong] + "BACnet_NAME_STA (1)"}}},
        {"no faults", "<Par_Gen><BACnet_IP1>10</BACnet_IP1></Par_Gen>", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(dir() / "ParGen.xml", c.file);
        const ConfigurationCheck check = checkConfiguration(loaded(), texts);
        EXPECT_EQ(parGenLinesOf(check), c.expected);
        // The total must equal the number of expected lines at error level, so the Max Master case
        // has one line but a count of 0. This also shows that the tables, which are not written
        // here, add no errors.
        EXPECT_EQ(check.errorCount(), static_cast<int>(std::count_if(
                                          c.expected.begin(), c.expected.end(),
                                          [](const auto& l) { return l.first == Level::Error; })));
    }
}

} // namespace
} // namespace lintara::area

namespace lintara::area {
namespace {

// A window lists the first errors and how many more there are; the command line lists them all.
TEST_F(ConfigurationCheckTest, TheGateListsTheErrorsOfTheFilesAnOutputReads) {
    TextCatalogue texts;
    texts.loadEnglishDefaults();
    std::string rows;
    // The 25 rows take positions 0, 4, up to 96, so they do not overlap, and each has one fault, a
    // unit out of range. Rows and errors therefore match one to one.
    for (int i = 0; i < 25; ++i)
        rows += bacnetRow("Analog Input", "99999", std::to_string(4 * i).c_str(), "", "4");
    writeBytes(dir() / "SNMP_BACnet_SetAccess.xml",
               "<BACnet_to_Modbus><BACnet_in_Read>" + rows +
                   "</BACnet_in_Read><BACnet_in_Write/></BACnet_to_Modbus>");
    const auto lines = [](const std::string& text) {
        return std::count(text.begin(), text.end(), '\n');
    };
    // Without a fourth argument the list is not shortened, as the command line needs it.
    const Outcome all = checkBeforeWriting(loaded(), Output::Image, texts);
    ASSERT_FALSE(all.ok);
    // Each error is preceded by a line break and the text does not end in one, so the number of
    // breaks equals the number of errors, with the heading standing before the first.
    EXPECT_EQ(lines(all.message), 25);
    EXPECT_THAT(all.message, testing::StartsWith(texts[TextId::OutputRefusedByCheck] +
                                                 "\nSNMP_BACnet_SetAccess.xml:BACnet_in_Read:1: "
                                                 "error: "));
    const Outcome shown = checkBeforeWriting(loaded(), Output::EdeFile, texts, 20);
    // With a limit of 20 there are 20 breaks for the errors shown and one for the closing line,
    // which gives the rest: 25 - 20 = 5.
    EXPECT_EQ(lines(shown.message), 21);
    EXPECT_THAT(shown.message, testing::EndsWith(texts[TextId::FurtherErrors] + "5"));
    // The MIB reads only the SNMP table.
    EXPECT_TRUE(checkBeforeWriting(loaded(), Output::MibFile, texts).ok);
}

} // namespace
} // namespace lintara::area
