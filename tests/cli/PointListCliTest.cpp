// lintara-cli export, import and workbook, run as separate programs; the workbook is read back
// with openpyxl.
#include "support/CliRun.h"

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

class PointListCliTest : public CliRunTest {
protected:
    fs::path conf() const { return dir() / "Plant"; }
    std::string bacnetFile() const { return (conf() / "SNMP_BACnet_SetAccess.xml").string(); }
    std::string snmpFile() const { return (conf() / "SNMP_Trap.xml").string(); }
};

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

TEST_F(PointListCliTest, ExportThenImportLeavesTheFileByteForByte) {
    writeBytes(bacnetFile(), kBacnetXml);
    // The file as the tool writes it, so that the comparison is with its own output.
    ASSERT_EQ(run({"export", conf().string(), "--table", "bacnet-read", (dir() / "r.csv").string()})
                  .exitCode,
              0);
    ASSERT_EQ(run({"import", conf().string(), "--table", "bacnet-read", (dir() / "r.csv").string()})
                  .exitCode,
              0);
    const std::string written = readBytes(bacnetFile());
    for (const char* table : {"bacnet-read", "bacnet-write"}) {
        const std::string csv = (dir() / (std::string(table) + ".csv")).string();
        const CliOutcome out =
            run({"export", conf().string(), "--table", table, csv, "--attribute-names"});
        ASSERT_EQ(out.exitCode, 0) << out.err;
        const CliOutcome in = run({"import", conf().string(), "--table", table, csv});
        ASSERT_EQ(in.exitCode, 0) << in.err;
        EXPECT_THAT(in.err, IsEmpty());
    }
    EXPECT_EQ(readBytes(bacnetFile()), written);
    EXPECT_THAT(written, HasSubstr("Mnemonic=\"Pump é\""));
}

TEST_F(PointListCliTest, ImportAppendsAndRefusesToWriteOnCheckFaultsListingAll) {
    writeBytes(bacnetFile(), kBacnetXml);
    const std::string before = readBytes(bacnetFile());
    writeBytes(dir() / "bad.csv", "Data Type;Eng. Unit;Position;Start Bit;Length;Mnemonic\r\n"
                                  "Access Door;1;0;;2;door\r\n"
                                  "Analog Input;1;1021;;4;end\r\n"
                                  "Binary Input;1;5;;1;nobit\r\n");
    const CliOutcome bad = run({"import", conf().string(), "--table", "bacnet-read",
                                (dir() / "bad.csv").string(), "--append"});
    EXPECT_EQ(bad.exitCode, 1);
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
    EXPECT_LT(after.find("Pump é"), after.find("Mnemonic=\"count\""));
}

TEST_F(PointListCliTest, BadUsageAndUnreadableInput) {
    EXPECT_EQ(run({"export", conf().string(), "--table", "modbus", "x.csv"}).exitCode, 2);
    EXPECT_EQ(run({"import", conf().string(), "x.csv"}).exitCode, 2);
    fs::create_directories(conf());
    fs::create_directories(dir() / "folder.csv");
    const CliOutcome r =
        run({"import", conf().string(), "--table", "snmp-read", (dir() / "folder.csv").string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_THAT(r.err, HasSubstr("folder.csv"));
}

TEST_F(PointListCliTest, AWorkbookThatCannotBeFinishedFailsAndLeavesOutAsItWas) {
    writeBytes(bacnetFile(), kBacnetXml);
    const fs::path book = dir() / "points.xlsx";
    // A folder where the workbook's temporary file would be made: only closing it fails.
    const fs::path inTheWay = dir() / "points.xlsx.tmp";
    fs::create_directories(inTheWay);
    for (const bool oldBook : {false, true}) {
        SCOPED_TRACE(oldBook ? "over an old workbook" : "no workbook before");
        if (oldBook) writeBytes(book, "old");
        const CliOutcome r = run({"workbook", conf().string(), book.string()});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_THAT(r.err, HasSubstr(book.string()));
        EXPECT_TRUE(fs::is_directory(inTheWay)) << "a folder that is not the tool's own stays";
        if (oldBook)
            EXPECT_EQ(readBytes(book), "old");
        else
            EXPECT_FALSE(fs::exists(book));
    }
}

TEST_F(PointListCliTest, WorkbookReadBackWithOpenpyxlMatchesTheTables) {
    writeBytes(bacnetFile(), kBacnetXml);
    writeBytes(snmpFile(), "<SNMP_Trap><SNMP_Trap_Read><row Enable=\"Y\" Community_Name=\"Public\" "
                           "Type=\"Int\" Position=\"0\" Bit=\"0\" NumBits=\"8\" Description=\"a1\" "
                           "IP_Address=\"10.0.0.1\" Mnemonic=\"0012\"/></SNMP_Trap_Read>"
                           "<SNMP_Trap_Write/></SNMP_Trap>");
    const fs::path book = dir() / "points.xlsx";
    const CliOutcome r = run({"workbook", conf().string(), book.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const fs::path script = dir() / "dump.py";
    writeBytes(script, "import sys, openpyxl\n"
                       "wb = openpyxl.load_workbook(sys.argv[1])\n"
                       "for ws in wb.worksheets:\n"
                       "    print('#', ws.title, ws.freeze_panes, ws.auto_filter.ref)\n"
                       "    for row in ws.iter_rows(values_only=True):\n"
                       "        print('|'.join('' if v is None else str(v) for v in row))\n");
    const CliOutcome dump =
        runCommand("\"" LINTARA_PYTHON3 "\" \"" + script.string() + "\" \"" + book.string() + "\"");
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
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

} // namespace
} // namespace lintara::test
