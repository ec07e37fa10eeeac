// lintara-cli run as a separate program: exit codes, messages and the file it writes.
#include "support/CliRun.h"

#include "core/configuration/Configuration.h"
#include "core/exports/EdeFile.h"
#include "core/exports/EdeStandardFiles.h"
#include "core/exports/MibFile.h"
#include "core/image/Image.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace lintara::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Runs lintara-cli on small configurations written below dir() and checks the exit code, both
// output streams and the files left behind. Expected images and exports come from calling the core
// library in this process on the same folder, so a change in the core moves both sides of a
// comparison together. The tests hold the program to three exit codes: 0 for success, 1 for work
// that failed and 2 for a command line it cannot accept.
class CliTest : public CliRunTest {
protected:
    // The folder's own name ends up in the output: the EDE export expects Plant in its
    // PROJECT_NAME line and the 2.3 layout in its file names. Renaming it here means changing
    // those expectations too.
    fs::path conf() const { return dir() / "Plant"; }
};

TEST_F(CliTest, BuildWritesTheSameImageAsTheCoreAndSaysNothing) {
    writeBytes(conf() / "ParGen.xml",
               "<Par_Gen><BACnet_Type>1</BACnet_Type><BACnet_Ser_Baudrate>3</"
               "BACnet_Ser_Baudrate><BACnet_Ser_DEV_IDE>1234</BACnet_Ser_DEV_IDE></Par_Gen>");
    writeBytes(conf() / "SNMP_BACnet_SetAccess.xml",
               "<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Analog Input\" Eng_Unit=\"62\" "
               "Position=\"0\" Bit=\"\" Length=\"4\" Swap=\"\" Mnemonic=\"T1\"/></BACnet_in_Read>"
               "<BACnet_in_Write/></BACnet_to_Modbus>");
    const CliOutcome r = run({"build", conf().string()});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_THAT(r.out, IsEmpty());
    EXPECT_THAT(r.err, IsEmpty());

    // The ASSERT ends the test if the core cannot build this folder, so a failed build is not
    // mistaken for a reference image.
    ImageBuilder builder;
    ASSERT_TRUE(builder.build(loadConfiguration(ConfigurationFolder(conf()))).ok);
    const auto image = builder.image();
    // The image's length is passed along with the pointer, so zero bytes inside it do not cut the
    // string short.
    EXPECT_EQ(readBytes(conf() / "bin" / "bank1.bin"),
              std::string(reinterpret_cast<const char*>(image.data()), image.size()));
}

TEST_F(CliTest, AFailedBuildExitsWithOneAndKeepsTheOlderImage) {
    // Position holds the word "ten", which is no number. It sits in the first row of
    // BACnet_in_Write, and that is where the :BACnet_in_Write:1: in the expected message comes
    // from.
    writeBytes(conf() / "SNMP_BACnet_SetAccess.xml",
               "<BACnet_to_Modbus><BACnet_in_Read/><BACnet_in_Write><row Data_Type=\"Analog Out\" "
               "Eng_Unit=\"62\" Position=\"ten\" Bit=\"\" Length=\"4\" Swap=\"\" Mnemonic=\"\"/>"
               "</BACnet_in_Write></BACnet_to_Modbus>");
    // These five bytes stand in for an earlier image. Finding them unchanged afterwards shows that
    // a failed build neither empties nor deletes the file.
    writeBytes(conf() / "bin" / "bank1.bin", "older");
    const CliOutcome r = run({"build", conf().string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_THAT(r.out, IsEmpty());
    EXPECT_THAT(r.err, HasSubstr("SNMP_BACnet_SetAccess.xml"));
    EXPECT_THAT(r.err, HasSubstr("SNMP_BACnet_SetAccess.xml:BACnet_in_Write:1: error:"));
    EXPECT_THAT(r.err, HasSubstr("Position"));
    EXPECT_EQ(readBytes(conf() / "bin" / "bank1.bin"), "older");

    // A folder that does not exist must fail without being created, which making its bin folder
    // for the output could do by accident.
    const CliOutcome missing = run({"build", (dir() / "Nowhere").string()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_THAT(missing.err, HasSubstr("Nowhere"));
    EXPECT_FALSE(fs::exists(dir() / "Nowhere"));
}

TEST_F(CliTest, AConfigurationFileThatIsAFolderFailsTheBuild) {
    // A folder under the file's name exists but cannot be read as a file. That has to count as an
    // error and not as an absent ParGen.xml, which the exports further down accept.
    fs::create_directories(conf() / "ParGen.xml");
    writeBytes(conf() / "bin" / "bank1.bin", "older");
    const CliOutcome r = run({"build", conf().string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_THAT(r.err, HasSubstr((conf() / "ParGen.xml").string()));
    EXPECT_EQ(readBytes(conf() / "bin" / "bank1.bin"), "older");
}

TEST_F(CliTest, BadUsageShowsTheUsageAndExitsWithTwo) {
    // In turn: no command at all, an unknown command, a missing folder, one operand too many, and
    // a known command in capitals, since command names are matched by letter case.
    const std::vector<std::vector<std::string>> cases = {
        {}, {"compile", "x"}, {"build"}, {"build", "a", "b"}, {"BUILD", "a"}};
    for (const auto& arguments : cases) {
        SCOPED_TRACE(testing::PrintToString(arguments));
        const CliOutcome r = run(arguments);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_THAT(r.out, IsEmpty());
        EXPECT_THAT(r.err, HasSubstr("Usage: lintara-cli"));
        EXPECT_THAT(r.err, HasSubstr("build CONFDIR"));
    }
    EXPECT_FALSE(fs::exists(dir() / "a" / "bin"));

    // Help that was asked for is a success and goes to standard output. The same text after a
    // mistake goes to standard error with code 2, so it cannot end up in redirected output.
    const CliOutcome help = run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_THAT(help.out, HasSubstr("build CONFDIR"));
    EXPECT_THAT(help.out, HasSubstr("ede CONFDIR OUT [--force]"));
    EXPECT_THAT(help.out, HasSubstr("mib CONFDIR OUT [--force]"));
    EXPECT_THAT(help.err, IsEmpty());
}

// ---- exports -----------------------------------------------------------------------------------

// Tables that pass the check: the exports are written only from such.
const char* const kBacnetTable =
    "<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Analog Input\" Eng_Unit=\"62\" "
    "Position=\"0\" Bit=\"\" Length=\"4\" Swap=\"\" Mnemonic=\"Room temp 1\"/>"
    "</BACnet_in_Read><BACnet_in_Write><row Data_Type=\"Analog Out\" Eng_Unit=\"98\" "
    "Position=\"4\" Bit=\"\" Length=\"4\" Swap=\"\" Mnemonic=\"SP\"/></BACnet_in_Write>"
    "</BACnet_to_Modbus>";
// The Description values turn into names in the MIB file, so they must stay clear of those the
// file defines itself. ExportFailuresNameTheFileAndTheReason shows such a name, countin, being
// refused.
const char* const kSnmpTable =
    "<SNMP_Trap><SNMP_Trap_Read><row Enable=\"Y\" Community_Name=\"public\" Type=\"Int\" "
    "On_Change=\"N\" On_Command=\"N\" On_Timer=\"N\" Time=\"\" Position=\"4\" Bit=\"0\" "
    "NumBits=\"32\" Description=\"temp\" IP_Address=\"127.0.0.1\" Conversion=\"None\" "
    "Mnemonic=\"\"/></SNMP_Trap_Read><SNMP_Trap_Write><row Enable=\"Y\" "
    "Community_Name=\"public\" Type=\"String\" Position=\"8\" Bit=\"0\" NumBits=\"4\" "
    "Description=\"text\" Conversion=\"None\" Mnemonic=\"\"/></SNMP_Trap_Write></SNMP_Trap>";

// The EDE file without its time stamp line, which differs from one second to the next.
std::string withoutTimestamp(const std::string& ede) {
    // Cuts from the key up to the line end but leaves the line end in place:
    // "A\r\nTIMESTAMP_OF_LAST_CHANGE;x\r\nB" has the key at 3 and becomes "A\r\n\r\nB". Both sides
    // of a comparison are cut the same way, so the empty line does no harm.
    const std::size_t start = ede.find("TIMESTAMP_OF_LAST_CHANGE;");
    // Text without the line comes back whole, which lets the 2.3 test pass each file of a set
    // through here without asking which of them carry a stamp.
    if (start == std::string::npos) return ede;
    return ede.substr(0, start) + ede.substr(ede.find("\r\n", start));
}

TEST_F(CliTest, ExportsWriteWhatTheCoreWritersWrite) {
    // This device number comes back in the expected object line, both as a field and as the start
    // of the key 47808_SP_0.
    writeBytes(conf() / "ParGen.xml", "<Par_Gen><BACnet_DEV_IDE>47808</BACnet_DEV_IDE></Par_Gen>");
    writeBytes(conf() / "SNMP_BACnet_SetAccess.xml", kBacnetTable);
    writeBytes(conf() / "SNMP_Trap.xml", kSnmpTable);

    // The configuration's name is the folder's, however the folder is written.
    const CliOutcome ede = run({"ede", conf().string() + "/", (dir() / "objects").string()});
    EXPECT_EQ(ede.exitCode, 0) << ede.err;
    EXPECT_THAT(ede.out, IsEmpty());
    EXPECT_THAT(ede.err, IsEmpty());
    // The core is told the name Plant outright, while the program has to find it in a path ending
    // in a slash, for which std::filesystem's filename() is empty. Equal files show that it did.
    ASSERT_TRUE(exports::writeEdeFile(dir() / "core.csv", "Plant",
                                      loadConfiguration(ConfigurationFolder(conf())))
                    .ok);
    // The command was given "objects" without an extension; ede adds the .csv.
    const std::string written = readBytes(dir() / "objects.csv");
    EXPECT_EQ(withoutTimestamp(written), withoutTimestamp(readBytes(dir() / "core.csv")));
    EXPECT_THAT(written, testing::StartsWith("PROJECT_NAME; Marvolt-GX30276-Plant;;;;;;\r\n"));
    // The stamp is cut out of the comparison above, so its form is checked here: time first, then
    // day, month and a four-digit year. Seconds may start with 6, which lets a leap second pass.
    EXPECT_THAT(written, testing::ContainsRegex(
                             "\r\nTIMESTAMP_OF_LAST_CHANGE;[0-2][0-9]:[0-5][0-9]:[0-6][0-9] "
                             "[0-3][0-9]/[01][0-9]/[0-9][0-9][0-9][0-9];;;;;;\r\n"));
    // SP and 98 are the Mnemonic and Eng_Unit of the table's write row. The line ends on both
    // sides make this match one complete line and not a part of a longer one.
    EXPECT_THAT(written, HasSubstr("\r\n47808_SP_0;47808;SP;1;0;SP;98;\r\n"));

    const CliOutcome mib = run({"mib", conf().string(), (dir() / "gateway").string()});
    EXPECT_EQ(mib.exitCode, 0) << mib.err;
    EXPECT_THAT(mib.err, IsEmpty());
    ASSERT_TRUE(
        exports::writeMibFile(dir() / "core.mib", loadConfiguration(ConfigurationFolder(conf())))
            .ok);
    // Nothing is cut from the MIB files before comparing, so this writer's output must not depend
    // on the time of the run.
    EXPECT_EQ(readBytes(dir() / "gateway"), readBytes(dir() / "core.mib"))
        << "the name is used as given";
}

TEST_F(CliTest, AnExistingFileIsReplacedOnlyWithForce) {
    // There is no ParGen.xml and no BACnet table here; both exports must manage with the SNMP
    // table alone.
    writeBytes(conf() / "SNMP_Trap.xml", kSnmpTable);
    for (const char* command : {"ede", "mib"}) {
        SCOPED_TRACE(command);
        // The capitals in out.CSV are deliberate: ede must recognise the extension in either case.
        // If it added .csv, the old file would not be in its way and the expected refusal would
        // not come.
        const fs::path out = dir() / (std::string(command) == "ede" ? "out.CSV" : "out.mib");
        writeBytes(out, "old");
        const CliOutcome refused = run({command, conf().string(), out.string()});
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_THAT(refused.err, HasSubstr(out.string()));
        EXPECT_THAT(refused.err, HasSubstr("--force"));
        EXPECT_EQ(readBytes(out), "old");

        // The option stands before the folder here and after the operands in other tests; both
        // places have to work.
        const CliOutcome forced = run({command, "--force", conf().string(), out.string()});
        EXPECT_EQ(forced.exitCode, 0) << forced.err;
        EXPECT_NE(readBytes(out), "old");
    }
}

TEST_F(CliTest, EdeLayoutTwoThreeWritesTheCoresSetAndKeepsAnExistingOneWithoutForce) {
    writeBytes(conf() / "ParGen.xml", "<Par_Gen><BACnet_DEV_IDE>47808</BACnet_DEV_IDE></Par_Gen>");
    // Neither row has a Swap attribute, unlike the tables above, and the export still has to
    // succeed.
    writeBytes(conf() / "SNMP_BACnet_SetAccess.xml",
               "<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Binary Input\" Eng_Unit=\"95\" "
               "Position=\"2\" Bit=\"6\" Length=\"\" Mnemonic=\"run\"/></BACnet_in_Read>"
               "<BACnet_in_Write><row Data_Type=\"Analog Out\" Eng_Unit=\"98\" Position=\"4\" "
               "Bit=\"\" Length=\"4\" Mnemonic=\"SP\"/></BACnet_in_Write></BACnet_to_Modbus>");
    const fs::path out = dir() / "out";
    fs::create_directories(out);
    const CliOutcome r =
        run({"ede", conf().string(), (out / "Plant.csv").string(), "--layout", "2.3"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_THAT(r.err, IsEmpty());
    const fs::path core = dir() / "core";
    fs::create_directories(core);
    // The set's file names are built from a base without extension, but the command was given
    // Plant.csv. The files match only if the program drops the .csv before building its names.
    const exports::EdeFileSet coreSet = exports::edeFileSet(core / "Plant");
    ASSERT_TRUE(
        exports::writeEdeFileSet(coreSet, "Plant", loadConfiguration(ConfigurationFolder(conf())))
            .ok);
    const exports::EdeFileSet written = exports::edeFileSet(out / "Plant");
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(withoutTimestamp(readBytes(written.all()[i])),
                  withoutTimestamp(readBytes(coreSet.all()[i])))
            << written.all()[i];
    // The same object as in the default layout, with its fields moved: the unit 98 is the seventh
    // field there and the fifteenth here.
    EXPECT_THAT(readBytes(written.objects),
                HasSubstr("\r\n47808_SP_0;47808;SP;1;0;SP;;;;Y;;;;;98;4.0,4\r\n"));
    EXPECT_FALSE(fs::exists(out / "Plant.csv")) << "today's file is not written";

    // One file of the set is enough to refuse; nothing is touched.
    for (const fs::path& f : written.all()) fs::remove(f);
    // Only the units file is put back, so the refusal can come from nothing else. That the objects
    // file is still absent afterwards shows the whole set is checked before the first file is
    // written.
    writeBytes(written.units, "old");
    const CliOutcome refused =
        run({"ede", "--layout", "2.3", conf().string(), (out / "Plant").string()});
    EXPECT_EQ(refused.exitCode, 1);
    // The message must name the file that is in the way, which is not the name given on the
    // command line.
    EXPECT_THAT(refused.err, HasSubstr("Plant_Units.csv"));
    EXPECT_THAT(refused.err, HasSubstr("--force"));
    EXPECT_EQ(readBytes(written.units), "old");
    EXPECT_FALSE(fs::exists(written.objects));

    const CliOutcome forced =
        run({"ede", "--layout", "2.3", conf().string(), (out / "Plant").string(), "--force"});
    EXPECT_EQ(forced.exitCode, 0) << forced.err;
    EXPECT_THAT(readBytes(written.units), testing::StartsWith("#Unit-Code;Unit-Text\r\n"));

    // Layout 2 is today's file.
    const CliOutcome today =
        run({"ede", conf().string(), (out / "today").string(), "--layout", "2"});
    EXPECT_EQ(today.exitCode, 0) << today.err;
    EXPECT_THAT(readBytes(out / "today.csv"), testing::StartsWith("PROJECT_NAME; Marvolt-"));
}

TEST_F(CliTest, ExportFailuresNameTheFileAndTheReason) {
    // The description countin clashes with a name of the MIB file's own. The clash depends on the
    // table's contents, so it is a failed export with code 1, not bad usage, and no partial file
    // may remain.
    writeBytes(conf() / "SNMP_Trap.xml",
               "<SNMP_Trap><SNMP_Trap_Read><row Enable=\"Y\" Community_Name=\"public\" "
               "Type=\"Int\" On_Change=\"N\" On_Command=\"N\" On_Timer=\"N\" Time=\"\" "
               "Position=\"0\" Bit=\"0\" NumBits=\"8\" Description=\"countin\" "
               "IP_Address=\"127.0.0.1\" Conversion=\"None\" Mnemonic=\"\"/>"
               "</SNMP_Trap_Read><SNMP_Trap_Write/></SNMP_Trap>");
    const CliOutcome reserved = run({"mib", conf().string(), (dir() / "g.mib").string()});
    EXPECT_EQ(reserved.exitCode, 1);
    EXPECT_THAT(reserved.err, HasSubstr("SNMP_Trap.xml"));
    EXPECT_THAT(reserved.err, HasSubstr("a name the MIB file defines itself: countin"));
    EXPECT_FALSE(fs::exists(dir() / "g.mib"));

    // The folder "gone" does not exist and is not created for the output; the system's own reason
    // has to reach the user.
    const CliOutcome unwritable =
        run({"ede", conf().string(), (dir() / "gone" / "o.csv").string()});
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_THAT(unwritable.err, HasSubstr("o.csv"));
    EXPECT_THAT(unwritable.err, HasSubstr("No such file or directory"));

    const CliOutcome noFolder =
        run({"ede", (dir() / "Nowhere").string(), (dir() / "o.csv").string()});
    EXPECT_EQ(noFolder.exitCode, 1);
    EXPECT_THAT(noFolder.err, HasSubstr("Nowhere"));
    EXPECT_FALSE(fs::exists(dir() / "o.csv"));
}

TEST_F(CliTest, ExportBadUsageExitsWithTwo) {
    // The less obvious cases: 3 is no known layout; the 2.3 after --layout is the option's value
    // and does not count as OUT; --layout at the end lacks its value; --force does not count as an
    // operand either; and build does not take --force.
    const std::vector<std::vector<std::string>> cases = {{"ede"},
                                                         {"ede", "a"},
                                                         {"ede", "a", "b", "--layout", "3"},
                                                         {"ede", "a", "--layout", "2.3"},
                                                         {"ede", "a", "b", "--layout"},
                                                         {"ede", "a", "b", "c", "--layout", "2.3"},
                                                         {"mib", "a", "b", "c"},
                                                         {"mib", "--force", "a"},
                                                         {"build", "a", "--force"}};
    for (const auto& arguments : cases) {
        SCOPED_TRACE(testing::PrintToString(arguments));
        const CliOutcome r = run(arguments);
        EXPECT_EQ(r.exitCode, 2);
        // The mib line is looked for after the ede and build mistakes too, so the usage shown
        // covers all commands and not just the one that was mistyped.
        EXPECT_THAT(r.err, HasSubstr("mib CONFDIR OUT"));
    }
}

} // namespace
} // namespace lintara::test
