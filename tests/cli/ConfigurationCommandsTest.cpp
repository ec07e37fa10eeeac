// lintara-cli check, map and inspect, run as a separate program over small fixtures.
#include "support/CliRun.h"
#include "core/configuration/Configuration.h"

#include "core/image/Image.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace lintara::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Runs lintara-cli as a separate process over small configuration folders and compares its exit
// code, both output streams and the files it leaves with expected text. Tests that just read point
// the command at kFixtures; tests that edit or build files take a copy with copyOf first, so the
// fixtures stay the same for the next test. The exit code carries the verdict: 0 for a pass, even
// with notes, 1 for faults or input that cannot be used, 2 for bad usage. The inspect test builds
// its image in process, then damages those bytes in several ways and expects each damage to be
// named.
const fs::path kFixtures = LINTARA_FIXTURES;

class ConfigurationCommandsTest : public CliRunTest {
protected:
    // A configuration folder holding a copy of a fixture.
    fs::path copyOf(const char* fixture) const {
        // The copy takes the fixture's name, so a test can hold one copy of each. fs::copy throws
        // when a file is already at the target: a test that copies the same fixture again has to
        // remove the first copy before.
        const fs::path to = dir() / fixture;
        fs::copy(kFixtures / fixture, to, fs::copy_options::recursive);
        return to;
    }
};

TEST_F(ConfigurationCommandsTest, CheckListsEveryFaultOfTheThreeFilesInOrder) {
    const CliOutcome r = run({"check", (kFixtures / "faulty").string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_THAT(r.err, IsEmpty());
    // The whole text is compared, so the order counts: faults of single values come first, file by
    // file, then what the ranges show together, as error, warning and notes. A fault without a
    // table or row has "-" in their place. Ranges read byte.bit: "edge" starts at bit 1023*8+7 =
    // 8191 and ends at 1027*8+6 = 8222, so it has 32 bits and just the first of them lies inside
    // the area.
    EXPECT_EQ(r.out,
              "ParGen.xml:-:-: error: Error BACnet!! IP Address 1 must be between 0 and 255\n"
              "ParGen.xml:-:-: error: Error BACnet!! PORT must be between 0 and 65535, and "
              "different from 10000 and 10001\n"
              "SNMP_BACnet_SetAccess.xml:BACnet_in_Read:1: error: !! [BACnet in Read] Length "
              "with variable \"Analog Input\" must be between 1 and 4\n"
              "SNMP_BACnet_SetAccess.xml:BACnet_in_Write:1: error: !! [BACnet in Write] Position "
              "must be between 0 and 1023\n"
              "SNMP_Trap.xml:SNMP_Trap_Read:1: error: !! [SNMP Read] Too many bits to save "
              "starting from the Position and Start Bit indicated: the exchange area ends at byte "
              "1023\n"
              "SNMP_Trap.xml:SNMP_Trap_Write:2: error: !! [SNMP Write] Descrtiption is not "
              "correct (allowed characters are \"a\"..\"z\", \"A\"..\"Z\" and \"0\"..\"9\"). "
              "First character must be a letter and must be lowercase\n"
              "SNMP_Trap.xml:SNMP_Trap_Read:1: error: \"edge\" 1023.7-1027.6: runs past the end "
              "of the exchange area (byte 1023)\n"
              "SNMP_BACnet_SetAccess.xml:BACnet_in_Read:1: warning: \"tooLong\" 0.0-8.7: is only "
              "partly covered by its writer: SNMP_Trap_Write row 1 \"pump\" 4.3\n"
              "SNMP_Trap.xml:SNMP_Trap_Read:1: note: \"edge\" 1023.7-1027.6: is fed by no "
              "writer: its value never changes\n"
              "SNMP_Trap.xml:SNMP_Trap_Write:2: note: \"Bad\" 20.0-20.7: is read by no reader\n");

    // The same findings as JSON: the "-" of the text form becomes null, and quotes inside a
    // message are escaped. The first and last entries are pinned with the brackets around them, so
    // a lost end of the array would show.
    const CliOutcome json = run({"check", "--json", (kFixtures / "faulty").string()});
    EXPECT_EQ(json.exitCode, 1);
    EXPECT_THAT(json.out, testing::StartsWith("[\n  {\"file\": \"ParGen.xml\", \"table\": null, "
                                              "\"row\": null, \"level\": \"error\""));
    EXPECT_THAT(json.out, HasSubstr("{\"file\": \"SNMP_BACnet_SetAccess.xml\", \"table\": "
                                    "\"BACnet_in_Read\", \"row\": 1, \"level\": \"error\", "
                                    "\"message\": \"!! [BACnet in Read] Length with variable "
                                    "\\\"Analog Input\\\" must be between 1 and 4\"}"));
    EXPECT_THAT(json.out, testing::EndsWith("\"message\": \"\\\"Bad\\\" 20.0-20.7: is read by no "
                                            "reader\"}\n]\n"));
}

TEST_F(ConfigurationCommandsTest, ACleanConfigurationPassesWithItsNotes) {
    const CliOutcome r = run({"check", (kFixtures / "clean").string()});
    EXPECT_EQ(r.exitCode, 0);
    // A note alone leaves the exit code at 0. The range 12.0-13.7 is the two bytes of "spare",
    // which no SNMP write point covers.
    EXPECT_EQ(r.out, "SNMP_BACnet_SetAccess.xml:BACnet_in_Read:3: note: \"spare\" 12.0-13.7: is "
                     "fed by no writer: its value never changes\n");

    writeBytes(dir() / "Empty" / "SNMP_Trap.xml",
               "<SNMP_Trap><SNMP_Trap_Read/><SNMP_Trap_Write/></SNMP_Trap>");
    // One file with two empty tables is enough for a configuration: the absent ParGen.xml and
    // BACnet file are no faults, and no findings still give a valid JSON array.
    const CliOutcome empty = run({"check", "--json", (dir() / "Empty").string()});
    EXPECT_EQ(empty.exitCode, 0);
    EXPECT_EQ(empty.out, "[]\n");
}

TEST_F(ConfigurationCommandsTest, CheckSpeaksTheLanguageAsked) {
    // The language file holds a single text. It replaces the ending of the note, while the level
    // word "note" stays English, so scripts can go on matching it.
    writeBytes(dir() / "Deutsch.lng", "STR1503 = wird von niemandem beschrieben\r\n");
    const CliOutcome r = run(
        {"check", (kFixtures / "clean").string(), "--language", (dir() / "Deutsch.lng").string()});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_THAT(r.out, HasSubstr(": note: \"spare\" 12.0-13.7: wird von niemandem beschrieben\n"));
}

TEST_F(ConfigurationCommandsTest, BadUsageExitsWithTwo) {
    const std::string clean = (kFixtures / "clean").string();
    // The folder and its content are good, so the arguments alone can cause the refusal: a missing
    // path, an option without its value, a language file that does not exist, an unknown option, a
    // second folder, and an option that belongs to another command.
    const std::vector<std::vector<std::string>> cases = {
        {"check"},
        {"check", clean, "--language"},
        {"check", clean, "--language", (dir() / "Nowhere.lng").string()},
        {"check", clean, "--frobnicate"},
        {"check", clean, clean},
        {"map", clean, "--json"},
        {"inspect"},
    };
    for (const auto& arguments : cases) {
        SCOPED_TRACE(testing::PrintToString(arguments));
        const CliOutcome r = run(arguments);
        EXPECT_EQ(r.exitCode, 2);
        // The usage text goes to standard error, so a caller that redirects the output never takes
        // it for a result.
        EXPECT_THAT(r.out, IsEmpty());
        EXPECT_THAT(r.err, HasSubstr("Usage: lintara-cli"));
    }
}

TEST_F(ConfigurationCommandsTest, MapListsTheRangesWithTheirRows) {
    const CliOutcome r = run({"map", (kFixtures / "clean").string()});
    EXPECT_EQ(r.exitCode, 0);
    // Rows are wired by the bits they share, not by name: "flowTemp" and "flowtemp" meet because
    // both cover 0.0-3.7, four bytes. A single bit such as 4.3 prints without an end, and bytes
    // that no row uses are left out.
    EXPECT_EQ(r.out,
              "SNMP -> BACnet (SNMP Write points write, BACnet Read objects read)\n"
              "  0.0-3.7  wired: BACnet_in_Read row 1 \"flowTemp\"; SNMP_Trap_Write row 1 "
              "\"flowtemp\"\n"
              "  4.3  wired: BACnet_in_Read row 2 \"pumpRun\"; SNMP_Trap_Write row 2 \"pumprun\"\n"
              "  12.0-13.7  read only: BACnet_in_Read row 3 \"spare\"\n"
              "\n"
              "BACnet -> SNMP (BACnet Write objects write, SNMP Read points read)\n"
              "  8.0-11.7  wired: BACnet_in_Write row 1 \"setpoint\"; SNMP_Trap_Read row 1 "
              "\"setpoint\"\n");
}

TEST_F(ConfigurationCommandsTest, MapDrawsThePictureOnlyInBuildsWithTheWindows) {
    const fs::path png = dir() / "map.png";
    const CliOutcome r = run({"map", (kFixtures / "clean").string(), "--png", png.string()});
#ifdef LINTARA_WITH_AREA_PICTURE
    EXPECT_EQ(r.exitCode, 0) << r.err; // Qt may add notices of its own on standard error
    // These eight bytes are the PNG signature. The escape \x89 ends before the P, which is no
    // hexadecimal digit.
    EXPECT_EQ(readBytes(png).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
#else
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_THAT(r.err, HasSubstr("draws no pictures"));
    // The refusal has to come before the output file is opened, or an empty picture would stay
    // behind.
    EXPECT_FALSE(fs::exists(png));
#endif
}

// The check is the gate of every output: an error in a file an output reads keeps that output
// from being written (the older file stays); an error elsewhere does not.
TEST_F(ConfigurationCommandsTest, OutputsAreWrittenOnlyFromFilesThatPassTheCheck) {
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* faultLine; // as `check` prints it
        // Which outputs read the broken file: build reads all three files, ede reads ParGen.xml
        // and the BACnet tables, mib reads the SNMP tables.
        bool buildRefused, edeRefused, mibRefused;
    };
    // Each case breaks one value: a port above 65535, a unit out of range, and a description that
    // starts with a capital. The second search text includes Position="0" so that it hits row 1,
    // the row the expected fault line names.
    const Case cases[] = {
        {"ParGen.xml", "<BACnet_PORT>47809<", "<BACnet_PORT>70000<",
         "ParGen.xml:-:-: error: ", true, true, false},
        {"SNMP_BACnet_SetAccess.xml", "Eng_Unit=\"62\" Position=\"0\"",
         "Eng_Unit=\"99999\" Position=\"0\"",
         "SNMP_BACnet_SetAccess.xml:BACnet_in_Read:1: error: ", true, true, false},
        {"SNMP_Trap.xml", "Description=\"pumprun\"", "Description=\"PumpRun\"",
         "SNMP_Trap.xml:SNMP_Trap_Write:2: error: ", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        // Without this the second copyOf would throw on the files already there, and the fault of
        // the case before would still be in the folder.
        fs::remove_all(dir() / "clean");
        const fs::path conf = copyOf("clean");
        std::string text = readBytes(conf / c.file);
        const std::size_t at = text.find(c.from);
        // If the fixture no longer holds the text, the case stops here; replace would otherwise
        // throw on npos.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string(c.from).size(), c.to);
        writeBytes(conf / c.file, text);

        const fs::path image = conf / "bin" / "bank1.bin";
        const fs::path ede = dir() / "out.csv";
        const fs::path mib = dir() / "out.mib";
        // A known content tells a refused output from a written one. It is renewed in each case
        // because out.csv and out.mib lie outside the folder that was removed and may hold the
        // output of the case before.
        for (const fs::path& older : {image, ede, mib}) writeBytes(older, "older");
        // ede and mib need --force because their output already exists; build replaces its image
        // without it.
        const std::pair<std::vector<std::string>, bool> commands[] = {
            {{"build", conf.string()}, c.buildRefused},
            {{"ede", "--force", conf.string(), ede.string()}, c.edeRefused},
            {{"mib", "--force", conf.string(), mib.string()}, c.mibRefused},
        };
        for (std::size_t k = 0; k < std::size(commands); ++k) {
            const auto& [arguments, refused] = commands[k];
            SCOPED_TRACE(arguments[0]);
            const CliOutcome r = run(arguments);
            // The position in commands picks the output, so the two orders have to stay in step.
            const fs::path output = k == 0 ? image : k == 1 ? ede : mib;
            if (refused) {
                EXPECT_EQ(r.exitCode, 1);
                EXPECT_THAT(r.err, HasSubstr("has errors, so nothing was written"));
                EXPECT_THAT(r.err, HasSubstr(c.faultLine));
                EXPECT_EQ(readBytes(output), "older");
            } else {
                EXPECT_EQ(r.exitCode, 0) << r.err;
                EXPECT_NE(readBytes(output), "older");
            }
        }
    }
}

TEST_F(ConfigurationCommandsTest, InspectShowsTheImageAndFlagsACorruptedOne) {
    const fs::path conf = copyOf("clean");
    // Compiling in process keeps the build command out of this test; a failure further down then
    // belongs to inspect.
    ASSERT_TRUE(compileConfiguration(loadConfiguration(ConfigurationFolder(conf))).ok);
    const fs::path image = conf / "bin" / "bank1.bin";

    const CliOutcome r = run({"inspect", image.string()});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_THAT(r.err, IsEmpty());
    // Objects are numbered on from the read table into the write table: three read rows, so the
    // first write row is #4. The checksum line is matched without its line end, which leaves room
    // for details after "ok".
    for (const char* line :
         {"  ipAddress = 10.1.2.3\n", "  udpPort = 47809\n", "  deviceName = boiler\n",
          "  ipDeviceInstance = 4711\n", "  objectTableAddress = 0x57800\n",
          "  snmpFlags = 0x3 (v1 v2c)\n", "  snmpSystemName = plantroom\n", "  ANALOG INPUT = 1\n",
          "  #1 ANALOG INPUT \"flowTemp\" position 0 bit 0 length 4 unit 62 read\n",
          "  #4 ANALOG OUT \"setpoint\" position 8 bit 0 length 4 unit 62 write\n",
          "  \"setpoint\" community \"public\" position 8 bit 0 bits 32 conversion 4 flags 9 time "
          "0 "
          "ip 192.168.1.20\n",
          "Objects (4)\n", "SNMP write points (2)\n", "  checksum: ok",
          "  snmpWriteTableAddress: ok"})
        EXPECT_THAT(r.out, HasSubstr(line));

    const CliOutcome json = run({"inspect", "--json", image.string()});
    EXPECT_EQ(json.exitCode, 0);
    EXPECT_THAT(json.out, HasSubstr("\"udpPort\": 47809"));
    EXPECT_THAT(json.out, HasSubstr("\"ipAddress\": \"10.1.2.3\""));
    EXPECT_THAT(json.out, HasSubstr("\"name\": \"pumpRun\""));
    EXPECT_THAT(json.out, HasSubstr("\"longNames\": false,"));
    EXPECT_THAT(json.out, testing::EndsWith("\"ok\": true\n}\n"));

    // The first object's position one past the area, under a checksum that fits.
    const std::string built = readBytes(image);
    std::string moved = built;
    // The position is stored low byte first at the start of the record. It was 0, so setting the
    // second byte to 4 makes it 4*256 = 1024, while the last valid position is 1023.
    moved[1] = 0x04;
    std::uint32_t sum = 0;
    // The sum runs over the 2044 bytes from 67584 and is kept in the four bytes after them. Byte 1
    // lies outside that range, so the checksum cannot show this fault and the check of the records
    // has to. The cast keeps bytes from 0x80 up from being added as negative numbers where char is
    // signed.
    for (std::size_t i = 67584; i < 67584 + 2044; ++i) sum += static_cast<unsigned char>(moved[i]);
    for (std::size_t k = 0; k < 4; ++k) moved[67584 + 2044 + k] = static_cast<char>(sum >> (8 * k));
    writeBytes(image, moved);
    const CliOutcome farOut = run({"inspect", image.string()});
    EXPECT_EQ(farOut.exitCode, 1);
    EXPECT_THAT(farOut.out, HasSubstr("  #1 ANALOG INPUT \"flowTemp\" position 1024 bit 0"));
    EXPECT_THAT(farOut.out, HasSubstr("  checksum: ok"));
    EXPECT_THAT(farOut.out, HasSubstr("  objectRecords: WRONG (1 fault in 4 records)\n"
                                      "  object 1 position: WRONG (ANALOG INPUT row 1: 1024, past "
                                      "the exchange area's 1024 bytes)\n"));
    const CliOutcome farOutJson = run({"inspect", "--json", image.string()});
    EXPECT_EQ(farOutJson.exitCode, 1);
    EXPECT_THAT(farOutJson.out,
                HasSubstr("{\"what\": \"object 1 position\", \"ok\": false, \"table\": "
                          "\"objects\", \"record\": 1, \"field\": \"position\", \"detail\": "));
    EXPECT_THAT(farOutJson.out, testing::EndsWith("\"ok\": false\n}\n"));

    // One flipped byte of the stored checksum.
    std::string bytes = built;
    // Starts again from the built image, so the moved position is gone and the checksum is the one
    // fault. The stored bytes are not part of the sum, so the computed value stays and differs
    // from the stored one by 1.
    bytes[67584 + 2044] = static_cast<char>(bytes[67584 + 2044] ^ 0x01);
    writeBytes(image, bytes);
    const CliOutcome flipped = run({"inspect", image.string()});
    EXPECT_EQ(flipped.exitCode, 1);
    EXPECT_THAT(flipped.out, HasSubstr("  checksum: WRONG"));
    // A wrong checksum does not stop the listing: the fields are still shown, so a damaged image
    // can be examined.
    EXPECT_THAT(flipped.out, HasSubstr("  deviceName = boiler\n"));

    // The size is checked before anything is decoded, so a cut image gives no partial listing,
    // just the message with both sizes.
    writeBytes(image, bytes.substr(0, 1000));
    const CliOutcome shortFile = run({"inspect", image.string()});
    EXPECT_EQ(shortFile.exitCode, 1);
    EXPECT_THAT(shortFile.out, IsEmpty());
    EXPECT_THAT(shortFile.err, HasSubstr("1000 bytes instead of 94208"));

    const CliOutcome folder = run({"inspect", conf.string()});
    EXPECT_EQ(folder.exitCode, 1);
    EXPECT_THAT(folder.err, HasSubstr("not a regular file"));
}

} // namespace
} // namespace lintara::test
