// The image as a whole: sizes, defaults, repeatability, failures and the written file.
#include "ImageFixture.h"

#include "core/parameters/CommunicationSettings.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace lintara::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// The checksum follows from the other bytes in the table: 305 for 125000, 165 for 9600, 8, 567 for
// the address, 765 for the mask, 1020 for the gateway, 111 and 56 for the ports, 173 for the
// second serial port, 38 for the marker, then 125, 142 and 190, together 3665. Fields are
// little-endian, and their zero bytes aren't listed: 0x57800 begins at offset 248 with a zero
// byte. A changed default therefore needs two edits here, its own bytes and the checksum at 2044.
TEST_F(ImageTest, WithoutProjectFilesEveryByteIsZeroButTheBlockDefaults) {
    build();
    // Non-zero bytes of the parameter block, worked out by hand from its field table.
    const std::map<std::size_t, std::uint32_t> expected = {
        {0, 0x48},    {1, 0xE8},    {2, 0x01},                // 125000
        {12, 0x80},   {13, 0x25},                             // 9600 baud
        {16, 8},                                              // data bits
        {40, 192},    {41, 168},    {42, 2},     {43, 205},   // IP address
        {44, 255},    {45, 255},    {46, 255},                // mask
        {48, 255},    {49, 255},    {50, 255},   {51, 255},   // no gateway
        {52, 0x10},   {53, 0x27},   {54, 0x11},  {55, 0x27},  // 10000, 10001
        {56, 0x11},   {57, 0x27},                             // port 10001
        {60, 0x80},   {61, 0x25},   {64, 8},                  // second serial port
        {96, 0x26},                                           // marker
        {249, 0x78},  {250, 0x05},                            // 0x57800
        {425, 0x88},  {426, 0x06},  {429, 0xB8}, {430, 0x06}, // 0x68800, 0x6B800
        {2044, 0x51}, {2045, 0x0E},                           // checksum 3665
    };
    for (std::size_t i = 0; i < 94208; ++i) {
        // The block covers bytes 67584 to 69631, and the table is keyed by offset within it. A
        // byte outside the block, or one the table doesn't list, must be zero.
        const bool inBlock = i >= kBlock && i < kBlock + 2048;
        const auto it = inBlock ? expected.find(i - kBlock) : expected.end();
        const std::uint32_t want = it != expected.end() ? it->second : 0;
        if (u8(i) != want) {
            ADD_FAILURE() << "byte " << i << " is " << u8(i) << ", expected " << want;
            // Stops at the first difference, since one shifted field could otherwise report
            // thousands of bytes.
            break;
        }
    }
    EXPECT_EQ(u32(kBlock + 2044), 3665u);
    EXPECT_FALSE(builder.longNames());
}

// The sum is recomputed from the finished image, so no expected number has to be kept for these
// configurations. They differ in serial settings, text outside ASCII, SNMP version 3 fields and
// table rows.
TEST_F(ImageTest, ChecksumIsTheSumOfTheBlockBytesWhateverTheContent) {
    const std::vector<std::function<void()>> configurations = {
        [&] {
            writeCommunicationSettings({{"BACnet_Type", "1"},
                                        {"BACnet_Ser_Baudrate", "5"},
                                        {"SNMP_Contact", "\xC3\xBF\xC3\xBF"}});
        },
        [&] {
            writeCommunicationSettings({{"SNMP_VERSION3", "1"},
                                        {"SNMP_VER3_SECURITY_LEVEL", "Auth Priv"},
                                        {"SNMP_VER3_AUTHORITY", "zzzzzzzzzzzzzzzz"},
                                        {"BACnet_DEV_IDE", "4194303"}});
        },
        [&] {
            writeBacnet({{.type = "Octet String"}, {.type = "Accumulator"}},
                        {{.type = "Analog Out"}});
            writeSnmp({xmlRead({}), xmlRead({})}, {xmlWrite({})});
        },
    };
    for (std::size_t k = 0; k < configurations.size(); ++k) {
        SCOPED_TRACE("configuration " + std::to_string(k));
        // Without this the files of the previous configuration would stay in the folder, as each
        // set-up writes only the ones it needs.
        clearConfiguration();
        configurations[k]();
        build();
        std::uint32_t sum = 0;
        // The last four of the 2048 bytes hold the checksum itself and stay out of the sum. At
        // most 2044 * 255 = 521220 is reached, so 32 bits can't overflow.
        for (std::size_t i = 0; i < 2044; ++i) sum += u8(kBlock + i);
        EXPECT_EQ(u32(kBlock + 2044), sum);
    }
}

// A configuration that touches every section.
class ImageFullTest : public ImageTest {
protected:
    // The name goes into the settings and into both lists of both tables, so its length changes
    // the text in several places at once. The Binary Input row sets Length to empty because
    // BacnetRow would otherwise supply "4".
    void writeFull(const std::string& name) {
        writeCommunicationSettings({{"BACnet_EN_GAT", "1"},
                                    {"BACnet_NAME_STA", name},
                                    {"SNMP_VERSION3", "1"},
                                    {"SNMP_VER3_SECURITY_LEVEL", "Auth Priv"},
                                    {"SNMP_VER3_USER", name}});
        writeBacnet({{.mnemonic = name}, {.type = "Binary Input", .bit = "3", .length = ""}},
                    {{.type = "Analog Out", .mnemonic = name + "w"}});
        writeSnmp({xmlRead({.community = name, .ipAddress = "10.0.0.1"})},
                  {xmlWrite({.description = name})});
    }
};

TEST_F(ImageFullTest, TwoBuildsOfTheSameConfigurationWriteIdenticalFiles) {
    writeFull("boiler");
    // configuration() reads the folder again for each call, so loading is covered by the
    // comparison as well as building.
    ASSERT_TRUE(compileConfiguration(configuration()).ok);
    const std::string first = readBytes(bank());
    ASSERT_TRUE(compileConfiguration(configuration()).ok);
    EXPECT_EQ(readBytes(bank()), first);
    EXPECT_EQ(first.size(), 94208u);
}

TEST_F(ImageFullTest, NothingOfAnEarlierBuildReachesTheNextImage) {
    // One builder: first a long configuration, then a short one; the second image must equal
    // that of a fresh builder.
    writeFull("averyveryverylongname");
    // The order matters: the 21-character name has to come first, so that bytes left behind it
    // would show after the one-character name.
    build();
    clearConfiguration();
    writeFull("b");
    build();
    // Copies the bytes out of the shared builder before they are compared with the fresh one.
    const std::string reused = bytes(0, 94208);

    ImageBuilder fresh;
    ASSERT_TRUE(fresh.build(configuration()).ok);
    const auto image = fresh.image();
    EXPECT_EQ(reused, std::string(reinterpret_cast<const char*>(image.data()), image.size()));
}

// One broken configuration. setUp receives the fixture because the captureless lambdas have no
// other access to it, and each entry of messageParts must occur somewhere in the error message, in
// any order.
struct FailureCase {
    const char* name;
    std::function<void(ImageTest&)> setUp;
    std::vector<std::string> messageParts;
};

std::vector<std::string> manyRows(std::size_t count, const std::string& row) {
    return std::vector<std::string>(count, row);
}

// Each case starts from an empty folder and writes only the file that is to fail. Two paths are
// checked: compileConfiguration, which must leave the file on disk alone, and the fixture's own
// builder, which must drop the image it held.
TEST_F(ImageTest, AFailedBuildSaysWhyAndLeavesTheOlderImageAsItWas) {
    const std::vector<FailureCase> cases = {
        {"Position with letters",
         [](ImageTest& t) {
             // Rows are counted from 1 in messages: the valid default row comes first, so the bad
             // one is row 2.
             t.writeBacnet({{}, {.position = "abc"}}, {});
         },
         {"SNMP_BACnet_SetAccess.xml", "row 2 of the table BACnet in Read", "Position", "\"abc\""}},
        {"Position with a blank inside",
         [](ImageTest& t) { t.writeBacnet({{.position = "1 5"}}, {}); },
         {"row 1 of the table BACnet in Read", "Position"}},
        {"empty Position",
         [](ImageTest& t) {
             t.writeBacnet({}, {{}, {}, {.position = ""}});
         },
         {"row 3 of the table BACnet in Write", "has no Position."}},
        {"blank Eng_Unit",
         [](ImageTest& t) { t.writeBacnet({{.engUnit = "  "}}, {}); },
         {"row 1 of the table BACnet in Read", "has no Eng_Unit."}},
        // A missing attribute is refused where the file is loaded, as the check refuses it.
        {"missing Eng_Unit",
         [](ImageTest& t) {
             // The valid row in front makes the faulty one row 2. Errors found while loading name
             // the XML element, BACnet_in_Write, whereas errors in a value name "the table BACnet
             // in Write".
             t.writeBacnet({xml({})}, {xml({}), xmlElement("row", {{"Data_Type", "Analog Out"},
                                                                   {"Position", "1"},
                                                                   {"Length", "4"}})});
         },
         {"SNMP_BACnet_SetAccess.xml", "row 2 of BACnet_in_Write",
          "has no attribute \"Eng_Unit\""}},
        {"Eng_Unit that is a word",
         [](ImageTest& t) { t.writeBacnet({{.engUnit = "degrees"}}, {}); },
         {"row 1 of the table BACnet in Read", "Eng_Unit", "\"degrees\""}},
        {"missing Bit",
         [](ImageTest& t) {
             // xmlElement is used directly because xml() writes every attribute, if need be as an
             // empty one, and so can't leave Bit out.
             t.writeBacnet({xmlElement("row", {{"Data_Type", "Analog Input"},
                                               {"Eng_Unit", "1"},
                                               {"Position", "2"},
                                               {"Length", "4"},
                                               {"Mnemonic", "a"}})},
                           {});
         },
         {"row 1 of BACnet_in_Read", "has no attribute \"Bit\""}},
        {"missing Position",
         [](ImageTest& t) {
             t.writeBacnet({xmlElement("row", {{"Data_Type", "Binary Input"}, {"Eng_Unit", "95"}})},
                           {});
         },
         {"SNMP_BACnet_SetAccess.xml", "row 1 of BACnet_in_Read", "has no attribute \"Position\""}},
        {"Length that is not a number",
         [](ImageTest& t) { t.writeBacnet({{.length = "4 bytes"}}, {}); },
         {"row 1 of the table BACnet in Read", "Length", "\"4 bytes\""}},
        {"2048 objects",
         [](ImageTest& t) {
             // The limit of 2047 applies to both lists together: 1024 + 1024 = 2048 is one too
             // many, although each list is far below its own limit of 2000. The case with 2001
             // write rows is the reverse, over the list limit but within the total.
             t.writeBacnet(manyRows(1024, xml({})), manyRows(1024, xml({.type = "Analog Out"})));
         },
         {"SNMP_BACnet_SetAccess.xml", "2048", "2047"}},
        {"1024 objects with long names",
         [](ImageTest& t) {
             // With this setting at 1, names take 32 characters and the object limit falls from
             // 2047 to 1023, so 1024 rows that would fit with normal names are refused.
             t.writeCommunicationSettings({{"BACnet_Desc_Chars_Limit", "1"}});
             t.writeBacnet(manyRows(1024, xml({})), {});
         },
         {"1024", "1023", "32 characters"}},
        {"257 enabled SNMP read rows",
         [](ImageTest& t) { t.writeSnmp(manyRows(257, xmlRead({})), {}); },
         {"SNMP_Trap.xml", "SNMP_Trap_Read holds 257 rows", "256"}},
        {"257 SNMP read rows, one of them disabled",
         [](ImageTest& t) {
             // 256 enabled rows alone would be within the limit. The disabled row, put in the
             // middle, brings the total to 257, which shows that disabled rows count too.
             std::vector<std::string> rows = manyRows(256, xmlRead({}));
             rows.insert(rows.begin() + 100, xmlRead({.enable = "N"}));
             t.writeSnmp(rows, {});
         },
         {"SNMP_Trap.xml", "SNMP_Trap_Read holds 257 rows", "256"}},
        {"2001 BACnet write rows",
         [](ImageTest& t) { t.writeBacnet({}, manyRows(2001, xml({.type = "Analog Out"}))); },
         {"SNMP_BACnet_SetAccess.xml", "BACnet_in_Write holds 2001 rows", "2000"}},
        {"257 enabled SNMP write rows",
         [](ImageTest& t) { t.writeSnmp({}, manyRows(257, xmlWrite({}))); },
         {"SNMP_Trap.xml", "SNMP_Trap_Write holds 257 rows", "256"}},
        {"ParGen.xml not well-formed",
         [](ImageTest& t) {
             // BACnet_Type is never closed, so the end tag doesn't match.
             writeBytes(t.conf() / "ParGen.xml", "<Par_Gen><BACnet_Type>1</Par_Gen>");
         },
         {"ParGen.xml", "not well-formed"}},
        {"BACnet table not well-formed",
         [](ImageTest& t) {
             writeBytes(t.conf() / "SNMP_BACnet_SetAccess.xml", "<BACnet_to_Modbus>");
         },
         {"SNMP_BACnet_SetAccess.xml", "not well-formed"}},
        {"SNMP table not well-formed",
         [](ImageTest& t) { writeBytes(t.conf() / "SNMP_Trap.xml", "<SNMP_Trap><"); },
         {"SNMP_Trap.xml", "not well-formed"}},
        {"BACnet table without its write list",
         [](ImageTest& t) {
             // This file is well-formed but lacks a list. A list that is present and empty is
             // accepted, as other tests write them; one that is absent is an error.
             writeBytes(t.conf() / "SNMP_BACnet_SetAccess.xml",
                        "<BACnet_to_Modbus><BACnet_in_Read/></BACnet_to_Modbus>");
         },
         {"SNMP_BACnet_SetAccess.xml", "BACnet_in_Write"}},
        {"SNMP table without its read list",
         [](ImageTest& t) {
             writeBytes(t.conf() / "SNMP_Trap.xml", "<SNMP_Trap><SNMP_Trap_Write/></SNMP_Trap>");
         },
         {"SNMP_Trap.xml", "SNMP_Trap_Read"}},
    };
    const std::string older = "an older image";
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        clearConfiguration();
        build(); // a good image first: the failed build must not leave it to be written
        c.setUp(*this);
        // Must follow clearConfiguration(), which deletes the bin folder and the image in it.
        writeBytes(bank(), older);

        // Works apart from the member builder, which still holds the good image until tryBuild()
        // below replaces it with nothing.
        const Outcome result = compileConfiguration(configuration());
        EXPECT_FALSE(result.ok);
        for (const std::string& part : c.messageParts) EXPECT_THAT(result.message, HasSubstr(part));
        EXPECT_EQ(readBytes(bank()), older);
        EXPECT_FALSE(tryBuild().ok);
        EXPECT_EQ(builder.imageLength(), 0u) << "a failed build holds no image";
        // Had the failed build kept the earlier image, this call would put it over the older file.
        EXPECT_FALSE(builder.write(ConfigurationFolder(conf())).ok)
            << "nothing to write after a failed build";
        EXPECT_EQ(readBytes(bank()), older);
    }
}

TEST_F(ImageTest, WritingCreatesTheBinFolderAndAFileOnlyTheOwnerCanRead) {
    // The folder must be absent at first, or the test wouldn't show that writing creates it.
    ASSERT_FALSE(fs::exists(conf() / "bin"));
    ASSERT_TRUE(compileConfiguration(configuration()).ok);
    EXPECT_EQ(fs::file_size(bank()), 94208u);
#ifndef _WIN32
    // The mask keeps the permission bits for owner, group and others and drops special bits such
    // as set-user-ID. The rest must be exactly 0600.
    EXPECT_EQ(fs::status(bank()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
#endif
    // Replacing an existing image keeps no trace of it.
    writeBytes(bank(), std::string(100000, 'x'));
    ASSERT_TRUE(compileConfiguration(configuration()).ok);
    // The old file was 100000 bytes long, so overwriting it in place without truncation would
    // leave 5792 of them at the end.
    EXPECT_EQ(fs::file_size(bank()), 94208u);
    // Comparing the whole tree also catches a temporary file left beside the image.
    EXPECT_EQ(treeOf(conf()), (std::set<std::string>{"bin/", "bin/bank1.bin"}));
}

TEST_F(ImageTest, AnImageThatCannotBeWrittenIsReportedWithTheFileAndTheReason) {
    build();
    // A regular file with the folder's name keeps bin from being created, which makes the write
    // fail after a successful build.
    writeBytes(conf() / "bin", "a file where the folder belongs");
    const Outcome written = builder.write(ConfigurationFolder(conf()));
    EXPECT_FALSE(written.ok);
    EXPECT_THAT(written.message, HasSubstr((conf() / "bin" / "bank1.bin").string()));
    EXPECT_THAT(written.message, HasSubstr("could not be written: "));
    EXPECT_FALSE(compileConfiguration(configuration()).ok) << "so the update dialog stays closed";

    // A folder that doesn't exist is an error, unlike an existing folder without project files,
    // which builds an image of defaults.
    const Outcome missing = compileConfiguration(
        loadConfiguration(ConfigurationFolder(conf() / "no such configuration")));
    EXPECT_FALSE(missing.ok);
    EXPECT_THAT(missing.message, HasSubstr("no such configuration"));
    // The failed attempt must not create the folder it was asked to read.
    EXPECT_FALSE(fs::exists(conf() / "no such configuration"));
}

TEST_F(ImageTest, NoImageIsWrittenBeforeABuild) {
    // The builder is new for each test and nothing has been built, so there is no image to write.
    const Outcome r = builder.write(ConfigurationFolder(conf()));
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(fs::exists(bank()));
}

// Only a value that reads as the number 1 gives type 1, and a leading zero is allowed. Everything
// else falls back to 0: other numbers, words, a leading blank, a value too large for 32 bits, a
// missing element or file. The last case holds a complete BACnet_Type of 1, but its root element
// isn't closed, so the value isn't used.
TEST_F(ImageTest, BACnetTypeForTheUpdateDialog) {
    const fs::path file = conf() / "ParGen.xml";
    EXPECT_EQ(static_cast<int>(bacnetMode(readCommunicationSettings(file).record)), 0) << "no file";
    const struct {
        const char* content;
        int type;
    } cases[] = {
        {"<Par_Gen><BACnet_Type>1</BACnet_Type></Par_Gen>", 1},
        {"<Par_Gen><BACnet_Type>01</BACnet_Type></Par_Gen>", 1},
        // Outside the editor's list: BACnet/IP, as the editor, the image and the EDE take it.
        {"<Par_Gen><BACnet_Type>2</BACnet_Type></Par_Gen>", 0},
        {"<Par_Gen><BACnet_Type>0</BACnet_Type></Par_Gen>", 0},
        {"<Par_Gen><BACnet_PORT>1</BACnet_PORT></Par_Gen>", 0},
        {"<Par_Gen><BACnet_Type>MS/TP</BACnet_Type></Par_Gen>", 0},
        {"<Par_Gen><BACnet_Type> 1</BACnet_Type></Par_Gen>", 0},
        {"<Par_Gen><BACnet_Type>99999999999</BACnet_Type></Par_Gen>", 0},
        {"<Par_Gen><BACnet_Type>1</BACnet_Type>", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        writeBytes(file, c.content);
        EXPECT_EQ(static_cast<int>(bacnetMode(readCommunicationSettings(file).record)), c.type);
    }
}

} // namespace
} // namespace lintara::test
