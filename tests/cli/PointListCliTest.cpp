// lintara-cli export, import and workbook, run as separate programs; the workbook is read back
// with openpyxl.
#include "support/CliRun.h"

#include "support/XmlText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace lintara::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

// Drives export, import and workbook over a scratch folder "Plant": a test writes the XML tables
// and a CSV file, runs the command, and then looks at the exit code, the message and the bytes of
// the table file. Two rules run through the import tests: an import replaces or extends its own
// half of the file and keeps the rest, and a refused import leaves the file byte for byte as it
// was. Workbooks are read back by small Python scripts, so the check does not rest on the code
// that wrote them. The cases of a loop share one folder, so each sets its files afresh before
// running.
class PointListCliTest : public CliRunTest {
protected:
    fs::path conf() const { return dir() / "Plant"; }
    std::string bacnetFile() const { return (conf() / "SNMP_BACnet_SetAccess.xml").string(); }
    std::string snmpFile() const { return (conf() / "SNMP_Trap.xml").string(); }
};

// The texts are chosen to strain the round trip: a comma and quotes, which CSV has to quote and
// XML has to escape, a letter outside ASCII, empty and filled Bit cells, and a comment after the
// root element.
const char* const kBacnetXml =
    "<BACnet_to_Modbus>\n"
    "\t<BACnet_in_Read>\n"
    "\t\t<row Data_Type=\"Analog Input\" Eng_Unit=\"62\" Position=\"0\" Bit=\"\" Length=\"4\" "
    "Swap=\"\" Mnemonic=\"Temp, &quot;hall&quot;\" />\n"
    "\t\t<row Data_Type=\"Binary Input\" Eng_Unit=\"95\" Position=\"4\" Bit=\"3\" Length=\"1\" "
    "Swap=\"N\" Mnemonic=\"Pump é\" />\n"
    "\t</BACnet_in_Read>\n"
    "\t<BACnet_in_Write>\n"
    "\t\t<row Data_Type=\"Binary Out\" Eng_Unit=\"95\" Position=\"10\" Bit=\"3\" Length=\"1\" "
    "Swap=\"\" Mnemonic=\"Valve\" />\n"
    "\t</BACnet_in_Write>\n"
    "</BACnet_to_Modbus>\n"
    "<!--SW_VERSION = 1.303-->\n";

// As a hand or another tool writes it: a declaration, a comment, an element and attributes the
// tool does not know, and texts the check and the image read trimmed and in any case.
const char* const kSnmpXml =
    "<?xml version=\"1.0\"?>\n"
    "<SNMP_Trap Site=\"north\">\n"
    "  <!-- kept by hand -->\n"
    "  <SNMP_Trap_Read>\n"
    "    <row Enable=\"Y\" Community_Name=\"public\" Type=\" int \" On_Change=\"Y\" "
    "On_Command=\"N\" On_Timer=\"N\" Time=\"\" Position=\"01\" Bit=\"0\" NumBits=\"8\" "
    "Description=\"temp1\" IP_Address=\"10.0.0.1\" Conversion=\" float / 10 \" Mnemonic=\"\"/>\n"
    "  </SNMP_Trap_Read>\n"
    "  <SNMP_Trap_Write>\n"
    "    <row Enable=\"y\" Community_Name=\"PRIVATE\" Type=\"Int\" Position=\"5\" Bit=\"0\" "
    "NumBits=\"8\" Description=\"set1\" Conversion=\"FLOAT\" Mnemonic=\"m\"/>\n"
    "  </SNMP_Trap_Write>\n"
    "  <Extra note=\"kept\"/>\n"
    "</SNMP_Trap>\n";

TEST_F(PointListCliTest, ExportThenImportKeepsEachTableFilesMeaningAndItsOwnBytes) {
    struct File {
        std::string path;
        const char* xml;
        std::vector<std::string> tables;
    };
    const File files[] = {{bacnetFile(), kBacnetXml, {"bacnet-read", "bacnet-write"}},
                          {snmpFile(), kSnmpXml, {"snmp-read", "snmp-write"}}};
    // Exports one table and returns the CSV bytes. --force is needed because the same CSV path is
    // written more than once. The exit code is checked with EXPECT, since an ASSERT cannot be used
    // in a function that returns a value.
    const auto exportTable = [&](const std::string& table, const std::string& csv,
                                 bool attributes) {
        std::vector<std::string> arguments = {"export", conf().string(), "--table", table,
                                              csv,      "--force"};
        if (attributes) arguments.push_back("--attribute-names");
        const CliOutcome out = run(arguments);
        EXPECT_EQ(out.exitCode, 0) << out.err;
        return readBytes(csv);
    };
    for (const File& f : files) {
        SCOPED_TRACE(f.path);
        writeBytes(f.path, f.xml);
        std::vector<std::string> before;
        for (const std::string& table : f.tables) {
            const std::string csv = (dir() / (table + ".csv")).string();
            // Each table is exported just before its own import, so the second half is taken from
            // a file the first import has already rewritten. The comparison below therefore also
            // shows that importing one half leaves the cells of the other alone.
            before.push_back(exportTable(table, csv, false));
            const CliOutcome in = run({"import", conf().string(), "--table", table, csv});
            ASSERT_EQ(in.exitCode, 0) << in.err;
            EXPECT_THAT(in.err, IsEmpty());
        }
        // The cells are what they were, byte for byte.
        for (std::size_t i = 0; i < f.tables.size(); ++i)
            EXPECT_EQ(exportTable(f.tables[i], (dir() / "again.csv").string(), false), before[i]);
        // The file as the tool writes it now stays as it is, byte for byte.
        const std::string written = readBytes(f.path);
        // The first import may lay out a file written by hand in its own way, so bytes can be
        // compared only from here on. This pass also uses the attribute names as the header, which
        // shows that import accepts that form too.
        for (const std::string& table : f.tables) {
            const std::string csv = (dir() / (table + ".csv")).string();
            exportTable(table, csv, true);
            const CliOutcome in = run({"import", conf().string(), "--table", table, csv});
            ASSERT_EQ(in.exitCode, 0) << in.err;
        }
        EXPECT_EQ(readBytes(f.path), written);
    }
    // The values survive as they were spelled. Spaces, capitals and the leading zero of "01" would
    // be lost if the import wrote back parsed values instead of the texts.
    const std::string snmp = readBytes(snmpFile());
    for (const char* kept :
         {"Site=\"north\"", "<!-- kept by hand -->", "<Extra note=\"kept\"",
          "Community_Name=\"public\"", "Community_Name=\"PRIVATE\"", "Type=\" int \"",
          "Position=\"01\"", "Conversion=\" float / 10 \"", "Enable=\"y\""})
        EXPECT_THAT(snmp, HasSubstr(kept));
    EXPECT_THAT(readBytes(bacnetFile()), HasSubstr("Mnemonic=\"Pump é\""));
}

TEST_F(PointListCliTest, ImportRewritesItsOwnHalfAndKeepsTheRestOfTheFile) {
    writeBytes(snmpFile(), kSnmpXml);
    // Some columns of the SNMP write table, such as Enable, Conversion and Mnemonic, are absent,
    // so a list may leave these out.
    writeBytes(dir() / "w.csv",
               "Community Name,Type,Position,Start Bit,Num Bits/Bytes,Description\r\n"
               "Public,Int,7,0,8,neww\r\n");
    const CliOutcome r =
        run({"import", conf().string(), "--table", "snmp-write", (dir() / "w.csv").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string after = readBytes(snmpFile());
    EXPECT_THAT(after, HasSubstr("Description=\"neww\""));
    // Without --append the old rows of the half are replaced, so the former write row must be
    // gone.
    EXPECT_EQ(after.find("set1"), std::string::npos);
    // The read row is matched as one run of attributes, so a changed order or trimmed spaces in
    // the other half would fail here as well.
    for (const char* kept : {"Site=\"north\"", "<!-- kept by hand -->", "<Extra note=\"kept\"",
                             "Type=\" int \" On_Change=\"Y\" On_Command=\"N\" On_Timer=\"N\" "
                             "Time=\"\" Position=\"01\""})
        EXPECT_THAT(after, HasSubstr(kept));
}

TEST_F(PointListCliTest, ImportNeverDropsTheOtherHalfsRowsAfterAnEmptyRow) {
    // Row 2 has no data type and counts as empty, yet a filled row follows it. A reader that stops
    // at the first empty row would not see "afterTheGap", and writing back what it saw would
    // delete that row.
    writeBytes(bacnetFile(),
               "<BACnet_to_Modbus><BACnet_in_Read>"
               "<row Data_Type=\"Analog Input\" Eng_Unit=\"1\" Position=\"0\" Bit=\"\" "
               "Length=\"4\" Mnemonic=\"a\"/>"
               "<row Data_Type=\"\" Eng_Unit=\"1\" Position=\"0\" Bit=\"\" Length=\"4\" "
               "Mnemonic=\"\"/>"
               "<row Data_Type=\"Analog Input\" Eng_Unit=\"1\" Position=\"8\" Bit=\"\" "
               "Length=\"4\" Mnemonic=\"afterTheGap\"/>"
               "</BACnet_in_Read><BACnet_in_Write/></BACnet_to_Modbus>");
    writeBytes(dir() / "w.csv", "Data Type,Eng. Unit,Position,Start Bit,Mnemonic\r\n"
                                "Binary Out,1,0,0,newWrite\r\n");
    const CliOutcome r =
        run({"import", conf().string(), "--table", "bacnet-write", (dir() / "w.csv").string()});
    // Written with the row kept, or refused with the check's word on it.
    EXPECT_THAT(readBytes(bacnetFile()), HasSubstr("Mnemonic=\"afterTheGap\""));
    // Either outcome is accepted as long as the row survives: a success must contain the new write
    // row too, and a refusal must name row 2 and say that the rows after it are filled.
    if (r.exitCode == 0)
        EXPECT_THAT(readBytes(bacnetFile()), HasSubstr("Mnemonic=\"newWrite\""));
    else
        EXPECT_THAT(r.err, ::testing::ContainsRegex("[Rr]ow 2.*rows after it are filled"));
}

TEST_F(PointListCliTest, ImportRefusesWhatItWouldLose) {
    // Holds two things an import could lose: an attribute the tool does not know in row 1, and a
    // filled row after row 2, whose data type is a single space and counts as empty.
    const std::string own =
        "<BACnet_to_Modbus><BACnet_in_Read>"
        "<row Data_Type=\"Analog Input\" Eng_Unit=\"1\" Position=\"0\" Bit=\"\" Length=\"4\" "
        "Mnemonic=\"first\" Colour=\"red\"/>"
        "<row Data_Type=\" \" Eng_Unit=\"1\" Position=\"0\" Bit=\"\" Length=\"4\" Mnemonic=\"\"/>"
        "<row Data_Type=\"Analog Input\" Eng_Unit=\"1\" Position=\"8\" Bit=\"\" Length=\"4\" "
        "Mnemonic=\"afterTheGap\"/>"
        "</BACnet_in_Read><BACnet_in_Write/></BACnet_to_Modbus>";
    writeBytes(dir() / "r.csv", "Data Type,Eng. Unit,Position,Start Bit,Length,Mnemonic\r\n"
                                "Analog Input,1,20,,4,new\r\n");
    // 70 cells within the readers' limit make a file beyond it: "&" is written "&amp;".
    // Rows that pass the check, added to a file the readers just take: the result would not be.
    std::string big = "Data Type,Eng. Unit,Position,Start Bit,Length,Mnemonic\r\n";
    // Positions run from 0 to 276 in steps of 4, so each four-byte value fits the area and the
    // rows pass the check. Just the size of the resulting file can then be the reason for the
    // refusal.
    for (int i = 0; i < 70; ++i)
        big += "Analog Input,1," + std::to_string(4 * i) + ",,4,point" + std::to_string(i) + "\r\n";
    writeBytes(dir() / "big.csv", big);
    std::string nearTheLimit = kBacnetXml;
    // The filler goes in before the closing tag, inside the root element. Comments there are kept
    // by an import, so the file stays as large after it.
    const std::size_t end = nearTheLimit.rfind("</BACnet_to_Modbus>");
    std::string comments;
    // Leaves the file 2000 bytes under the limit of 16777216, so it can still be read. The 70 new
    // rows take more than 90 bytes each, over 6000 together, which is far more than the room left,
    // even with the two old rows gone.
    const std::size_t room = 16777216 - nearTheLimit.size() - 2000;
    while (comments.size() + 60007 <= room) comments += "<!--" + std::string(60000, 'c') + "-->";
    // Fills the remainder exactly; the 7 is the length of the comment marks. The remainder must be
    // at least 7, or the unsigned subtraction would wrap round. Here more than 30000 bytes are
    // left after the full pieces.
    comments += "<!--" + std::string(room - comments.size() - 7, 'c') + "-->";
    nearTheLimit.insert(end, comments);
    struct Case {
        const char* name;
        std::string csv;
        bool append;
        const char* message;
    };
    // The first two cases use the same table file. Replacing would drop row 1 with its unknown
    // attribute; appending keeps row 1, but would put the new row at the empty row 2 and so run
    // into the filled row behind it.
    const Case cases[] = {
        {"ReplacingARowWithAnUnknownAttribute", "r.csv", false, "the attribute \"Colour\""},
        {"AppendingOverRowsAfterAnEmptyRow", "r.csv", true,
         "Appending would overwrite the filled rows after the table's empty row 2"},
        {"AFileBeyondTheReadersLimit", "big.csv", false, "bytes, more than the 16777216"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::string file = own;
        if (std::string(k.csv) == "big.csv") file = nearTheLimit;
        writeBytes(bacnetFile(), file);
        std::vector<std::string> arguments = {"import", conf().string(), "--table", "bacnet-read",
                                              (dir() / k.csv).string()};
        if (k.append) arguments.push_back("--append");
        const CliOutcome r = run(arguments);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_THAT(r.err, HasSubstr(k.message));
        // The refusal has to come before the first byte is written, so the file is compared whole
        // and not just searched for the old rows.
        EXPECT_EQ(readBytes(bacnetFile()), file);
    }
}

TEST_F(PointListCliTest, AFileReadAsLatin1KeepsItsTextsWhenHalfOfItIsImported) {
    // The byte E9 is é in Latin-1 but not valid UTF-8 on its own, so the text can be read only by
    // following the declaration.
    writeBytes(bacnetFile(), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                             "<BACnet_to_Modbus><BACnet_in_Read>"
                             "<row Data_Type=\"Analog Input\" Eng_Unit=\"1\" Position=\"0\" "
                             "Bit=\"\" Length=\"4\" Mnemonic=\"Caf\xE9\"/>"
                             "</BACnet_in_Read><BACnet_in_Write/></BACnet_to_Modbus>");
    writeBytes(dir() / "w.csv", "Data Type,Eng. Unit,Position,Start Bit,Mnemonic\r\n"
                                "Binary Out,1,0,0,caf\xC3\xA9\r\n");
    const CliOutcome in =
        run({"import", conf().string(), "--table", "bacnet-write", (dir() / "w.csv").string()});
    ASSERT_EQ(in.exitCode, 0) << in.err;
    // The export reads the rewritten file again. If the declaration still said Latin-1 over text
    // now stored as UTF-8, é would come back as two characters.
    const CliOutcome out = run({"export", conf().string(), "--table", "bacnet-read",
                                (dir() / "r.csv").string(), "--attribute-names"});
    ASSERT_EQ(out.exitCode, 0) << out.err;
    EXPECT_THAT(readBytes(dir() / "r.csv"), HasSubstr(",Caf\xC3\xA9\r\n"));
    // The new half is stored as the two bytes C3 A9, so the import has written the file as UTF-8
    // and both halves share one encoding.
    EXPECT_THAT(readBytes(bacnetFile()), HasSubstr("Mnemonic=\"caf\xC3\xA9\""));
}

TEST_F(PointListCliTest, AppendingKeepsTheRowsBeforeAsTheyStand) {
    writeBytes(bacnetFile(),
               "<BACnet_to_Modbus><BACnet_in_Read>"
               "<row Data_Type=\"analog input\" Eng_Unit=\"1\" Position=\"0\" Bit=\"\" "
               "Length=\"4\" Mnemonic=\"first\" Colour=\"red\"/>"
               "</BACnet_in_Read><BACnet_in_Write/></BACnet_to_Modbus>");
    writeBytes(dir() / "r.csv", "Data Type,Eng. Unit,Position,Start Bit,Length,Mnemonic\r\n"
                                "Analog Input,1,20,,4,new\r\n");
    const CliOutcome r = run({"import", conf().string(), "--table", "bacnet-read",
                              (dir() / "r.csv").string(), "--append"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string after = readBytes(bacnetFile());
    // The lower-case type and the unknown attribute stay because appending does not build this row
    // anew. The one difference is the space before the closing "/>".
    EXPECT_THAT(after, HasSubstr("<row Data_Type=\"analog input\" Eng_Unit=\"1\" Position=\"0\" "
                                 "Bit=\"\" Length=\"4\" Mnemonic=\"first\" Colour=\"red\" />"));
    EXPECT_LT(after.find("first"), after.find("Mnemonic=\"new\""));
}

TEST_F(PointListCliTest, ImportAppendsAndRefusesToWriteOnCheckFaultsListingAll) {
    writeBytes(bacnetFile(), kBacnetXml);
    const std::string before = readBytes(bacnetFile());
    // Semicolons separate the cells here and commas in the good list below, so both separators are
    // covered. Each row has a fault of its own: a length of 2 for an Access Door, four bytes from
    // 1021 that would end at 1024, one past the area, and a Binary Input without a bit.
    writeBytes(dir() / "bad.csv", "Data Type;Eng. Unit;Position;Start Bit;Length;Mnemonic\r\n"
                                  "Access Door;1;0;;2;door\r\n"
                                  "Analog Input;1;1021;;4;end\r\n"
                                  "Binary Input;1;5;;1;nobit\r\n");
    const CliOutcome bad = run({"import", conf().string(), "--table", "bacnet-read",
                                (dir() / "bad.csv").string(), "--append"});
    EXPECT_EQ(bad.exitCode, 1);
    // Row numbers count in the resulting table, not in the CSV: two rows are already there, so the
    // three new ones are 3, 4 and 5. All three must be reported in one run, which spares the user
    // a run for each fault.
    EXPECT_THAT(bad.err,
                HasSubstr("Error row 3!! [BACnet in Read] Length with variable \"Access Door\""));
    EXPECT_THAT(bad.err, HasSubstr("Error row 4!! [BACnet in Read] Too many bytes"));
    EXPECT_THAT(bad.err, HasSubstr("Error row 5!! [BACnet in Read] Bit must be"));
    EXPECT_EQ(readBytes(bacnetFile()), before);

    writeBytes(dir() / "good.csv", "Data Type,Eng. Unit,Position,Start Bit,Length,Mnemonic\r\n"
                                   "Accumulator,1,20,,4,count\r\n");
    const CliOutcome good = run({"import", conf().string(), "--table", "bacnet-read",
                                 (dir() / "good.csv").string(), "--append"});
    EXPECT_EQ(good.exitCode, 0) << good.err;
    const std::string after = readBytes(bacnetFile());
    // The new row comes after the last row that was there, so the old rows keep their numbers.
    EXPECT_LT(after.find("Pump é"), after.find("Mnemonic=\"count\""));
}

// A table holds as many rows as the editor gives it: 1000 BACnet objects with 32-character
// descriptions, 2000 without, 256 SNMP points a half. A file with more is refused rather than
// cut, and an import is refused rather than placing rows the editor could not show.
TEST_F(PointListCliTest, TheTablesHoldAsManyRowsAsTheEditorGivesThem) {
    // The rows are all alike and lie on the same position: just their number matters, and the
    // overlap must not get in the way of the capacity check.
    const auto bacnetRows = [](int n) {
        std::string rows;
        for (int i = 0; i < n; ++i)
            rows += "<row Data_Type=\"Analog Input\" Eng_Unit=\"1\" Position=\"0\" Bit=\"\" "
                    "Length=\"4\" Mnemonic=\"p\"/>";
        return "<BACnet_to_Modbus><BACnet_in_Read>" + rows +
               "</BACnet_in_Read><BACnet_in_Write/></BACnet_to_Modbus>";
    };
    std::string snmpRows;
    // One more than the 256 rows a half can hold, so the message has to say that 1 row is too
    // many.
    for (int i = 0; i < 257; ++i)
        snmpRows += "<row Enable=\"Y\" Community_Name=\"public\" Type=\"Int\" Position=\"0\" "
                    "Bit=\"0\" NumBits=\"8\" Description=\"d\" Conversion=\"None\"/>";
    const std::string snmp257 = "<SNMP_Trap><SNMP_Trap_Read>" + snmpRows +
                                "</SNMP_Trap_Read><SNMP_Trap_Write/></SNMP_Trap>";
    writeBytes(dir() / "r.csv", "Data Type,Eng. Unit,Position,Start Bit,Length,Mnemonic\r\n"
                                "Analog Input,1,20,,4,new\r\n");
    // A table text left empty means that the file is not written at all. The import flag chooses
    // between appending one row and exporting.
    struct Case {
        const char* name;
        bool longDescriptions;
        std::string bacnet, snmp;
        bool import;
        int exitCode;
        const char* message;
    };
    // The same 1001 rows are refused with long descriptions and accepted with short ones, which
    // shows that the limit follows the setting in ParGen.xml. In the last case 1000 rows just fit,
    // and the appended one would be the 1001st.
    const Case cases[] = {
        {"ARowBeyondTheThousandthWithLongDescriptions", true, bacnetRows(1001), "", false, 1,
         "holds 1 rows more than its tables can hold"},
        {"AThousandAndOneRowsWithShortDescriptions", false, bacnetRows(1001), "", false, 0, ""},
        {"AnSnmpRowBeyondTheLast", false, "", snmp257, false, 1,
         "holds 1 rows more than its tables can hold"},
        {"AppendingBeyondTheThousandthRowWithLongDescriptions", true, bacnetRows(1000), "", true, 1,
         "Rows beyond the table's capacity, refused: 1"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Removes the table file of the case before; an oversized BACnet file left here would make
        // the SNMP case fail for the wrong reason.
        fs::remove_all(conf());
        fs::create_directories(conf());
        // This setting decides the capacity of the BACnet tables: 1 allows long descriptions and
        // 1000 rows, 0 allows 2000 rows.
        writeBytes(conf() / "ParGen.xml", std::string("<Par_Gen><BACnet_Desc_Chars_Limit>") +
                                              (k.longDescriptions ? "1" : "0") +
                                              "</BACnet_Desc_Chars_Limit></Par_Gen>");
        if (!k.bacnet.empty()) writeBytes(bacnetFile(), k.bacnet);
        if (!k.snmp.empty()) writeBytes(snmpFile(), k.snmp);
        // The export asks for bacnet-read in the SNMP case too. It is refused all the same, so a
        // table that is too long stops the command even when another table is wanted.
        const CliOutcome r = k.import ? run({"import", conf().string(), "--table", "bacnet-read",
                                             (dir() / "r.csv").string(), "--append"})
                                      : run({"export", conf().string(), "--table", "bacnet-read",
                                             (dir() / "out.csv").string(), "--force"});
        EXPECT_EQ(r.exitCode, k.exitCode) << r.err;
        EXPECT_THAT(r.err, HasSubstr(k.message));
        if (!k.bacnet.empty()) {
            EXPECT_EQ(readBytes(bacnetFile()), k.bacnet);
        }
    }
}

TEST_F(PointListCliTest, BadUsageAndUnreadableInput) {
    // No file has been written yet, so the folder does not exist at this point. The result is
    // still 2 and not 1: the arguments are judged before the folder is looked at.
    EXPECT_EQ(run({"export", conf().string(), "--table", "modbus", "x.csv"}).exitCode, 2);
    EXPECT_EQ(run({"import", conf().string(), "x.csv"}).exitCode, 2);
    writeBytes(snmpFile(), kSnmpXml);
    // A folder with the name of a CSV file passes as an argument but cannot be read as a list.
    // That is a failure at work, exit code 1, and not bad usage.
    fs::create_directories(dir() / "folder.csv");
    const CliOutcome r =
        run({"import", conf().string(), "--table", "snmp-read", (dir() / "folder.csv").string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_THAT(r.err, HasSubstr("folder.csv"));
}

TEST_F(PointListCliTest, AWorkbookThatCannotBeFinishedFailsAndLeavesOutAsItWas) {
    writeBytes(bacnetFile(), kBacnetXml);
    const fs::path book = dir() / "points.xlsx";
    // Files may not grow past one block: the workbook cannot be written whole.
    const std::string limited = "trap '' XFSZ; ulimit -f 1; \"" LINTARA_CLI "\" workbook \"" +
                                conf().string() + "\" \"" + book.string() + "\" --force";
    // The order matters: the first round needs a folder without a workbook, and the second puts an
    // old one there.
    for (const bool oldBook : {false, true}) {
        SCOPED_TRACE(oldBook ? "over an old workbook" : "no workbook before");
        if (oldBook) writeBytes(book, "old");
        // Ignoring XFSZ turns the size limit into a failed write; by default the signal would kill
        // the program before it could report anything. The parentheses run this in a subshell, so
        // the trap and the limit end with it.
        const CliOutcome r = runCommand("(" + limited + ")");
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_THAT(r.err, HasSubstr(book.string()));
        // The library's own lines stay off the terminal: the tool's message says it all.
        EXPECT_THAT(r.err, Not(HasSubstr("[ERROR]")));
        EXPECT_THAT(r.err, StartsWith("lintara-cli: "));
        if (oldBook)
            EXPECT_EQ(readBytes(book), "old");
        else
            EXPECT_FALSE(fs::exists(book));
        // A workbook begun under a temporary name has to be removed after the failure, not just
        // kept from replacing the old one.
        for (const auto& entry : fs::directory_iterator(dir()))
            EXPECT_THAT(entry.path().filename().string(), Not(HasSubstr(".lintara-")));
    }
}

TEST_F(PointListCliTest, WorkbookReadBackWithOpenpyxlMatchesTheTables) {
    writeBytes(bacnetFile(), kBacnetXml);
    // The mnemonic "0012" must be stored as text, since a number would read back as 12. The row
    // leaves out the On_ attributes and Conversion, which come out below as N and None.
    writeBytes(snmpFile(), "<SNMP_Trap><SNMP_Trap_Read><row Enable=\"Y\" Community_Name=\"Public\" "
                           "Type=\"Int\" Position=\"0\" Bit=\"0\" NumBits=\"8\" Description=\"a1\" "
                           "IP_Address=\"10.0.0.1\" Mnemonic=\"0012\"/></SNMP_Trap_Read>"
                           "<SNMP_Trap_Write/></SNMP_Trap>");
    const fs::path book = dir() / "points.xlsx";
    const CliOutcome r = run({"workbook", conf().string(), book.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const fs::path script = dir() / "dump.py";
    // Prints the title, the frozen pane and the filter range of each sheet, then its rows. None,
    // which openpyxl gives for an empty cell, becomes an empty text, so empty cells can be
    // compared too.
    writeBytes(script, "import sys, openpyxl\n"
                       "wb = openpyxl.load_workbook(sys.argv[1])\n"
                       "for ws in wb.worksheets:\n"
                       "    print('#', ws.title, ws.freeze_panes, ws.auto_filter.ref)\n"
                       "    for row in ws.iter_rows(values_only=True):\n"
                       "        print('|'.join('' if v is None else str(v) for v in row))\n");
    const CliOutcome dump =
        runCommand("\"" LINTARA_PYTHON3 "\" \"" + script.string() + "\" \"" + book.string() + "\"");
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    // The filter covers the header and the filled rows: A1:G3 is seven columns with two rows under
    // the header. The empty SNMP write table still gets its sheet and header, hence A1:I1. A2 as
    // the frozen pane keeps the header in view.
    EXPECT_EQ(dump.out,
              "# BACnet Read A2 A1:G3\n"
              "Data Type|Eng. Unit|Position|Start Bit|Length|Swap|Mnemonic\n"
              "Analog Input|62|0||4||Temp, \"hall\"\n"
              "Binary Input|95|4|3|1|N|Pump é\n"
              "# BACnet Write A2 A1:G2\n"
              "Data Type|Eng. Unit|Position|Start Bit|Length|Swap|Mnemonic\n"
              "Binary Out|95|10|3|1||Valve\n"
              "# SNMP Read A2 A1:N2\n"
              "Enable|Community Name|Type|On Change|On CMD|On Timer|Time (ms)|Position|Start Bit|"
              "Num Bits/Bytes|Description|IP Address|Conversion|Mnemonic\n"
              "Y|Public|Int|N|N|N||0|0|8|a1|10.0.0.1|None|0012\n"
              "# SNMP Write A2 A1:I1\n"
              "Enable|Community Name|Type|Position|Start Bit|Num Bits/Bytes|Description|"
              "Conversion|Mnemonic\n");
}

// Turns each byte into two digits, the high half first, so é (C3 A9) becomes "c3a9". Texts with
// line breaks, tabs or outer spaces can then stand one to a line in a file the script splits at
// white space.
std::string hexOf(std::string_view bytes) {
    static const char* const digits = "0123456789abcdef";
    std::string out;
    for (const char c : bytes) {
        out += digits[(static_cast<unsigned char>(c) >> 4) & 0xF];
        out += digits[static_cast<unsigned char>(c) & 0xF];
    }
    return out;
}

// Every cell reads back as the table holds it: texts that look like the format's own escapes,
// formulas, control characters, long and non-ASCII texts.
TEST_F(PointListCliTest, WorkbookCellsReadBackAsTheTablesTexts) {
    // 3000 characters but 6000 bytes in UTF-8. It lies under the 32767 characters a cell can hold
    // and must therefore come back uncut.
    std::string longText;
    for (int i = 0; i < 3000; ++i) longText += "\xC3\xA9"; // é
    // "_x0041_" would be read as "A" unless its first underscore is escaped; the third text has
    // forms that come close but are no escapes. The next ones start like formulas and must stay
    // text. In the text with Chinese characters the e is written \x65, because a plain e would be
    // taken as another digit of \x9F. No text may be empty: the script would skip its line and the
    // rest would shift.
    const std::vector<std::string> names = {
        "_x0041_",
        "_x00e9_x0041_",
        "a_X0041_b_x41_c_x004G_",
        "__x0041__",
        "=1+1",
        "+49",
        "-2",
        "@SUM(A1)",
        "a\rb\nc\td",
        "\r\n",
        " lead",
        "trail\t",
        "\xE5\x90\x8D\xE5\x89\x8D Gr\xC3\xBC\xC3\x9F\x65 \xF0\x9F\x98\x80",
        longText,
        "<tag attr=\"1\"> & more",
    };
    std::string rows;
    // The names sit in attributes, where an XML reader turns a raw tab or line break into a space,
    // so they are escaped before they are put in. Four-byte steps keep the rows apart.
    for (std::size_t i = 0; i < names.size(); ++i)
        rows += "<row Data_Type=\"Analog Input\" Eng_Unit=\"62\" Position=\"" +
                std::to_string(4 * i) + "\" Bit=\"\" Length=\"4\" Swap=\"\" Mnemonic=\"" +
                xmlEscaped(names[i]) + "\"/>";
    writeBytes(bacnetFile(), "<BACnet_to_Modbus><BACnet_in_Read>" + rows +
                                 "</BACnet_in_Read><BACnet_in_Write/></BACnet_to_Modbus>");
    const fs::path book = dir() / "points.xlsx";
    const CliOutcome r = run({"workbook", conf().string(), book.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_THAT(r.err, IsEmpty());

    std::string expected;
    for (const std::string& name : names) expected += hexOf(name) + "\n";
    writeBytes(dir() / "expected.txt", expected);
    // This openpyxl undoes "_x005F_" but leaves the control characters' "_x000D_" escapes as
    // they are written; they are decoded here as a spreadsheet does.
    const fs::path script = dir() / "compare.py";
    // Column 6, counted from 0, is the mnemonic, and row 2 is the first under the header. The
    // pattern decodes just the codes 00 to 1F, so a literal "_x0041_" is left alone. zip stops at
    // the shorter list, which is why the number of cells is printed along with the differences.
    writeBytes(
        script,
        "import re, sys, openpyxl\n"
        "wb = openpyxl.load_workbook(sys.argv[1])\n"
        "ws = wb['BACnet Read']\n"
        "cells = [r[6] for r in ws.iter_rows(min_row=2, values_only=True)]\n"
        "cells = [re.sub('_x00([01][0-9A-Fa-f])_', lambda m: chr(int(m.group(1), 16)), c)"
        " for c in cells]\n"
        "want = [bytes.fromhex(l).decode('utf-8') for l in open(sys.argv[2]).read().split()]\n"
        "bad = [(i + 2, repr(w), repr(c)) for i, (w, c) in enumerate(zip(want, cells))"
        " if w != c]\n"
        "print(len(cells), bad)\n");
    const CliOutcome compared =
        runCommand("\"" LINTARA_PYTHON3 "\" \"" + script.string() + "\" \"" + book.string() +
                   "\" \"" + (dir() / "expected.txt").string() + "\"");
    ASSERT_EQ(compared.exitCode, 0) << compared.err;
    // Both parts are needed: the count shows that no row is missing, and the empty list that no
    // text differs. For the 15 names this is "15 []".
    EXPECT_EQ(compared.out, std::to_string(names.size()) + " []\n");
}

// A text the workbook format cannot hold fails in the tool's words.
TEST_F(PointListCliTest, AWorkbookCellBeyondTheFormatsLimitFailsInTheToolsWords) {
    // 40000 characters are more than the 32767 a cell can hold. The text must not be cut without a
    // word, so the command has to fail.
    writeBytes(bacnetFile(), "<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Analog Input\" "
                             "Eng_Unit=\"62\" Position=\"0\" Bit=\"\" Length=\"4\" Swap=\"\" "
                             "Mnemonic=\"" +
                                 std::string(40000, 'm') +
                                 "\"/></BACnet_in_Read><BACnet_in_Write/></BACnet_to_Modbus>");
    const fs::path book = dir() / "points.xlsx";
    const CliOutcome r = run({"workbook", conf().string(), book.string()});
    EXPECT_EQ(r.exitCode, 1);
    // The message starts with the tool's name and the workbook's path, and the two checks after it
    // keep the library's own log lines out.
    EXPECT_THAT(r.err, StartsWith("lintara-cli: The file \"" + book.string()));
    EXPECT_THAT(r.err, Not(HasSubstr("[ERROR]")));
    EXPECT_THAT(r.err, Not(HasSubstr("[WARNING]")));
    EXPECT_FALSE(fs::exists(book));
}

// A file with nothing but its header would empty the table: only when asked for.
TEST_F(PointListCliTest, AHeaderOnlyFileEmptiesATableOnlyWhenAllowed) {
    writeBytes(dir() / "header.csv", "Data Type,Eng. Unit,Position,Start Bit,Length,Mnemonic\r\n");
    // emptied says whether the old rows are gone after the run. It is checked in each case, so a
    // refusal that still changed the table would fail.
    struct Case {
        const char* name;
        std::vector<std::string> flags;
        int exitCode;
        bool emptied;
    };
    // Appending nothing loses nothing, so it succeeds without --allow-empty and the old rows stay.
    // The last case repeats the permission with the option placed before --table, to show that the
    // order of options does not matter.
    const Case cases[] = {
        {"Refused", {}, 1, false},
        {"Appended", {"--append"}, 0, false},
        {"Allowed", {"--allow-empty"}, 0, true},
        {"AllowedBeforeTheTable", {"--allow-empty"}, 0, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Puts the rows back for each case, since an allowed import before it has emptied the
        // table.
        writeBytes(bacnetFile(), kBacnetXml);
        std::vector<std::string> arguments = {"import", conf().string()};
        // The case name decides where the flags go, so renaming that case in the list means
        // changing both comparisons here.
        if (std::string(k.name) == "AllowedBeforeTheTable")
            arguments.insert(arguments.end(), k.flags.begin(), k.flags.end());
        arguments.insert(arguments.end(),
                         {"--table", "bacnet-read", (dir() / "header.csv").string()});
        if (std::string(k.name) != "AllowedBeforeTheTable")
            arguments.insert(arguments.end(), k.flags.begin(), k.flags.end());
        const CliOutcome r = run(arguments);
        EXPECT_EQ(r.exitCode, k.exitCode) << r.err;
        if (k.exitCode != 0) {
            EXPECT_THAT(r.err, HasSubstr("holds no rows: importing it would empty the table"));
            EXPECT_THAT(r.err, HasSubstr("--allow-empty"));
        }
        // The first read row stands for the table. It is searched in its escaped form, as the file
        // holds it, and its absence has to agree with emptied.
        EXPECT_EQ(readBytes(bacnetFile()).find("Temp, &quot;hall&quot;") == std::string::npos,
                  k.emptied);
    }
}

} // namespace
} // namespace lintara::test
