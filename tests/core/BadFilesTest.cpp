// Files that are not what they seem: a prologue before the root, something that is no regular
// file, numbers at the edge of the 64-bit range, bytes that are not UTF-8. Every reader either
// takes the file as meant or says what is wrong with it, naming the file; none guesses.
#include "ImageFixture.h"
#include "core/configuration/Configuration.h"

#include "core/parameters/CommunicationSettings.h"
#include "core/shell/Settings.h"
#include "core/tables/BacnetTable.h"
#include "core/tables/SnmpTable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace lintara::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// The readers below look for values from these documents: Ops here, T1 in the BACnet rows, point
// in the SNMP rows. A change to one of them needs the same change in the lambda that checks it.
const std::string kParGen = "<Par_Gen><BACnet_Type>1</BACnet_Type>"
                            "<SNMP_Contact>Ops</SNMP_Contact></Par_Gen>";
const std::string kBacnet = "<BACnet_to_Modbus><BACnet_in_Read>" +
                            xml(BacnetRow{.mnemonic = "T1"}) +
                            "</BACnet_in_Read><BACnet_in_Write/></BACnet_to_Modbus>";
const std::string kSnmp = "<SNMP_Trap><SNMP_Trap_Read>" + xmlRead(SnmpRow{}) +
                          "</SNMP_Trap_Read><SNMP_Trap_Write/></SNMP_Trap>";
const std::string kSettings =
    "<Conf_Settings><lastproj><projectname>Plant A</projectname></lastproj></Conf_Settings>";

// What each reader makes of one file: its load status and message, and whether it read the
// values of the files above.
struct Reading {
    XmlLoadStatus status;
    std::string message;
    // Kept apart from the status, so that a file reported as Loaded while its values were not
    // taken up still fails a test.
    bool readValues;
};

struct Reader {
    const char* file;
    // Points at one of the strings above, which live as long as the program; nothing is owned
    // here.
    const std::string* content;
    std::function<Reading(const fs::path&)> read;
};

const std::vector<Reader>& readers() {
    // Built on the first call and shared by the tests after that. Each lambda brings its reader's
    // own report into a Reading, so the tests can loop over the three files without knowing their
    // types.
    static const std::vector<Reader> all = {
        {"ParGen.xml", &kParGen,
         [](const fs::path& f) {
             const CommunicationSettingsLoad r = readCommunicationSettings(f);
             return Reading{r.load.status, r.load.message, r.record.snmpContact == "Ops"};
         }},
        {"SNMP_BACnet_SetAccess.xml", &kBacnet,
         [](const fs::path& f) {
             // The loader takes both grids, but only the first row of the read grid is looked at,
             // since the document above leaves the write section empty.
             RowStore read = makeBacnetGrid(false, 2000), write = makeBacnetGrid(true, 2000);
             const TableLoadReport r = loadBacnetTable(f, read, write);
             // A table can have a fault in its load or in its content. Both texts are joined, so a
             // check on the message finds either one, and readValues demands that the content had
             // no fault.
             return Reading{r.load.status, r.load.message + r.malformed,
                            r.malformed.empty() && read.cell(1, bacnet::Mnemonic) == "T1"};
         }},
        {"SNMP_Trap.xml", &kSnmp,
         [](const fs::path& f) {
             RowStore read = makeSnmpGrid(false), write = makeSnmpGrid(true);
             const TableLoadReport r = loadSnmpTable(f, read, write);
             return Reading{r.load.status, r.load.message + r.malformed,
                            r.malformed.empty() && read.cell(1, snmp::R_Description) == "point"};
         }},
    };
    return all;
}

class BadFilesTest : public ImageTest {
protected:
    // Copies the bytes into a vector of its own, so an image kept from one build can be compared
    // with that of a later build.
    std::vector<unsigned char> imageBytes() {
        const auto image = builder.image();
        return {image.begin(), image.end()};
    }
};

TEST_F(BadFilesTest, ARootAfterADeclarationCommentInstructionOrDoctypeIsRead) {
    // The doctypes name Any, which is not the root of these documents, so a differing name must
    // not matter. The last prologue puts a byte order mark, a declaration, a comment and a doctype
    // in a row; the doctype's inner part contains a '>' of its own, so skipping to the first '>'
    // would stop too early.
    const std::vector<std::string> prologues = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", "<!-- saved by hand -->\n",
        "<?xml-stylesheet href=\"a.xsl\"?>", "<!DOCTYPE Any>\n",
        "\xEF\xBB\xBF<?xml version=\"1.0\"?><!--a--><!DOCTYPE Any [<!ENTITY e \"x\">]>\n"};
    for (const Reader& reader : readers()) {
        writeBytes(conf() / reader.file, *reader.content);
    }
    // The image built from the files without a prologue is the yardstick for each build below.
    build();
    const std::vector<unsigned char> plain = imageBytes();
    for (const std::string& prologue : prologues) {
        SCOPED_TRACE(prologue);
        for (const Reader& reader : readers()) {
            SCOPED_TRACE(reader.file);
            writeBytes(conf() / reader.file, prologue + *reader.content);
            const Reading r = reader.read(conf() / reader.file);
            EXPECT_EQ(r.status, XmlLoadStatus::Loaded) << r.message;
            EXPECT_TRUE(r.readValues) << r.message;
        }
        // By now all three files carry the same prologue, so one build covers them together.
        build();
        EXPECT_EQ(imageBytes(), plain) << "the image is built from the values, not from defaults";
        // The settings file lies in dir() instead of conf() and has its own reader, so it is
        // checked apart from the loop over readers().
        writeBytes(dir() / "Lintara.xml", prologue + kSettings);
        EXPECT_EQ(readSettings(dir() / "Lintara.xml").activeConfigurationName, "Plant A");
    }
}

TEST_F(BadFilesTest, AnEntityFromTheDoctypeIsNotExpanded) {
    writeBytes(conf() / "ParGen.xml", "<!DOCTYPE Par_Gen [<!ENTITY who \"Someone Else\">]>"
                                      "<Par_Gen><SNMP_Contact>&who;</SNMP_Contact></Par_Gen>");
    // The reference stays in the text as written, five characters from '&' to ';', and the
    // declared replacement appears neither in the record nor in the image.
    EXPECT_EQ(readCommunicationSettings(conf() / "ParGen.xml").record.snmpContact, "&who;");
    build();
    const auto image = builder.image();
    const std::string text(reinterpret_cast<const char*>(image.data()), image.size());
    EXPECT_EQ(text.find("Someone"), std::string::npos);
}

#ifndef _WIN32
TEST_F(BadFilesTest, OnlyAnAbsentFileIsMissingAnythingElseThatIsNoRegularFileIsAFault) {
    struct Case {
        const char* name;
        // Returns void because ASSERT_EQ can only be used in such a function. A failed assertion
        // leaves just this call; the test itself goes on.
        std::function<void(const fs::path&)> make;
    };
    // Opening a FIFO to read blocks until someone writes to it, so a reader that opens before it
    // looks at the file type would hang here. A dangling link looks absent to a check that follows
    // links, yet its name is there and must not count as missing.
    const std::vector<Case> cases = {
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }},
        {"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }},
        {"a dangling link",
         [](const fs::path& f) { fs::create_symlink(f.parent_path() / "gone.xml", f); }},
    };
    const std::string older = "an older image";
    for (const Case& c : cases) {
        for (const Reader& reader : readers()) {
            SCOPED_TRACE(std::string(c.name) + " named " + reader.file);
            clearConfiguration();
            const fs::path file = conf() / reader.file;
            // Making a folder, FIFO or link fails if the name is taken. For a link, remove_all
            // removes the link itself and not its target.
            fs::remove_all(file);
            c.make(file);
            const Reading r = reader.read(file);
            EXPECT_EQ(r.status, XmlLoadStatus::Unreadable);
            EXPECT_THAT(r.message, HasSubstr(file.string()));

            // An older image is put in place first, to show that a refused build leaves it byte
            // for byte as it was.
            writeBytes(bank(), older);
            const Outcome built =
                compileConfiguration(loadConfiguration(ConfigurationFolder(conf())));
            EXPECT_FALSE(built.ok);
            EXPECT_THAT(built.message, HasSubstr(file.string()));
            EXPECT_EQ(readBytes(bank()), older);
            fs::remove_all(file);
        }
    }
}
#endif

TEST_F(BadFilesTest, TextThatIsNotUtf8IsMalformedWithFileAndLine) {
    // The cut sequence is followed by the first dash of the closing "-->", which cannot continue
    // it. The overlong entries spell a slash in more bytes than it needs.
    const std::vector<std::pair<const char*, std::string>> badBytes = {
        {"overlong slash", "\xC0\xAF"},     {"overlong three-byte", "\xE0\x80\xAF"},
        {"surrogate", "\xED\xA0\x80"},      {"past U+10FFFF", "\xF4\x90\x80\x80"},
        {"lone continuation byte", "\x80"}, {"cut sequence", "\xC3"},
    };
    for (const auto& [name, bytes] : badBytes) {
        for (const Reader& reader : readers()) {
            SCOPED_TRACE(std::string(name) + " in " + reader.file);
            clearConfiguration();
            std::string content = *reader.content;
            // Third line: after the root's start tag and one more line break.
            const std::size_t tagEnd = content.find('>');
            // The bytes go into an XML comment, where no value is read, so the whole file has to
            // be checked and not just the texts that are used. The documents start with their root
            // tag, which is why the first '>' is its end.
            content.insert(tagEnd + 1, "\n<!--\n" + bytes + "-->");
            const fs::path file = conf() / reader.file;
            writeBytes(file, content);
            const Reading r = reader.read(file);
            EXPECT_EQ(r.status, XmlLoadStatus::Malformed);
            EXPECT_THAT(r.message, HasSubstr(file.string()));
            EXPECT_THAT(r.message, HasSubstr("line 3"));

            writeBytes(bank(), "older");
            const Outcome built =
                compileConfiguration(loadConfiguration(ConfigurationFolder(conf())));
            EXPECT_FALSE(built.ok);
            EXPECT_THAT(built.message, HasSubstr("line 3"));
            EXPECT_EQ(readBytes(bank()), "older");
        }
    }
    // Well-formed UTF-8 up to four bytes, U+FFFD itself included, is read as it stands.
    const std::string good = "\xC3\xA9\xE2\x82\xAC\xEF\xBF\xBD\xF0\x9F\x98\x80";
    writeBytes(conf() / "ParGen.xml",
               "<Par_Gen><SNMP_Contact>" + good + "</SNMP_Contact></Par_Gen>");
    const CommunicationSettingsLoad loaded = readCommunicationSettings(conf() / "ParGen.xml");
    EXPECT_EQ(loaded.load.status, XmlLoadStatus::Loaded) << loaded.load.message;
    // The text comes back byte for byte. U+FFFD often stands in for undecodable bytes, so finding
    // it in the text must not be taken as proof of bad input.
    EXPECT_EQ(loaded.record.snmpContact, good);
}

TEST_F(BadFilesTest, NumbersAtTheEdgeOfTheRangeCannotOverflowAnEndCheck) {
    struct Case {
        const char* position;
        const char* length;
        bool endFits; // the row's end lies within the area
    };
    // The area ends at 1024: 5 + 1019 = 1024 still fits, 5 + 1020 = 1025 does not. For 5 +
    // 9223372036854775807 and 1023 + 9223372036854775806 the sum itself exceeds the signed 64-bit
    // range; wrapped round, it would be negative and seem to fit.
    const std::vector<Case> cases = {
        {"5", "1019", true},
        {"5", "1020", false},
        {"5", "2000", false},
        {"5", "9223372036854775807", false},
        {"0", "9223372036854775807", false},
        {"1023", "9223372036854775806", false},
        {"0", "-9223372036854775808", true}, // ends before the area: as any negative Length
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.position) + " + " + c.length);
        RowStore read = makeBacnetGrid(false, 2000), write = makeBacnetGrid(true, 2000);
        // Type and unit are the same in each case, so only Position and Length decide which fault
        // is reported.
        write.cell(1, bacnet::DataType) = "Integer Value";
        write.cell(1, bacnet::EngUnit) = "95";
        write.cell(1, bacnet::Position) = c.position;
        write.cell(1, bacnet::Length) = c.length;
        // Lengths other than the type's are refused all the same, after the end check.
        const std::optional<TableFault> fault = checkBacnetTables(read, write, 2000);
        // Each case ends in some fault, so its mere presence proves nothing; which entry it
        // carries tells whether the end check or a later one refused the row. It has to be there
        // before it is dereferenced.
        ASSERT_TRUE(fault);
        EXPECT_EQ(fault->entry != TextId::BacnetWriteTooManyBytes, c.endFits);
    }

    // A String point's byte count becomes bits in a 16-bit field; a huge count wraps like the
    // field instead of overflowing on the way.
    for (const char* numBits :
         {"9223372036854775807", "1152921504606846977", "-9223372036854775808"}) {
        SCOPED_TRACE(numBits);
        SnmpRow row{.type = "String"};
        row.numBits = numBits;
        writeSnmp({xmlRead(row)}, {});
        build();
        // Multiplying as unsigned makes the wrap well defined. The three counts give 65528, 8 and
        // 0: for example 1152921504606846977 is 2^60 + 1, times 8 is 2^63 + 8, and the low 16 bits
        // of that are 8.
        const auto expected =
            static_cast<std::uint16_t>(static_cast<std::uint64_t>(std::stoll(numBits)) * 8u);
        EXPECT_EQ(u16(kSnmpRead + 4), expected);
    }
}

} // namespace
} // namespace lintara::test
