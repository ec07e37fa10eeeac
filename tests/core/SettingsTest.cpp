/*
 * Checks that settings are read from and written to an XML file named Lintara.xml in a temporary
 * folder. The reading half is a table: each case puts one file text on disk, or none, and compares
 * what readSettings returns with the defaults plus the values that the text should have changed.
 * The writing half calls writeSettings, parses the bytes with pugixml to check their structure,
 * reads records back to show that nothing is lost, and makes writes fail to see that the folder
 * stays as it was. Comparisons of whole records rely on the operator and printer from
 * SettingsCompare.h.
 */
#include "core/shell/Settings.h"

#include "SettingsCompare.h"
#include "support/TempDir.h"

#include "support/CaseName.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace lintara {

namespace {

namespace fs = std::filesystem;
using test::readBytes;
using test::treeOf;
using test::writeBytes;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Builds the expected record from the defaults.
template <typename Change>
Settings defaultsWith(Change change) {
    return test::defaultsWith<Settings>(change);
}
// A change that does nothing gives the plain defaults, which is the expected record wherever the
// file offers nothing usable.
Settings defaults() {
    return defaultsWith([](Settings&) {});
}

// A complete file as the program writes it, with the given parts replaced.
std::string fileWith(const std::string& lastproj, const std::string& lastipadd,
                     const std::string& lastlang, const std::string& lastinternet) {
    // The parts are joined without blanks or line breaks, and an empty string leaves its element
    // out altogether. That is how the cases tell a missing element from an empty one.
    return "<Conf_Settings>" + lastproj + lastipadd + lastlang + lastinternet + "</Conf_Settings>";
}
const std::string kProj = "<lastproj><projectname>Plant A</projectname></lastproj>";
const std::string kIp = "<lastipadd><ipaddress>10.0.0.7</ipaddress></lastipadd>";
const std::string kLang = "<lastlang><language>Deutsch</language></lastlang>";
// The flags come as text and not as bool, so that a case can also write contents such as "true" or
// "01". The order is internet, update check, jump to the next field, column sizing by double
// click.
std::string internet(const std::string& a, const std::string& b, const std::string& c,
                     const std::string& d) {
    return "<lastinternet><enable_internet>" + a + "</enable_internet><enable_update>" + b +
           "</enable_update><enable_jump_field_tables>" + c +
           "</enable_jump_field_tables><Double_Click_Auto_Size>" + d +
           "</Double_Click_Auto_Size></lastinternet>";
}
const std::string kAllOn = internet("1", "1", "1", "1");
// Built from the constants above it, which are initialized first because they stand earlier in the
// same source file.
const std::string kComplete = fileWith(kProj, kIp, kLang, kAllOn);

// The record that kComplete must produce. Each value here has its counterpart in kProj, kIp, kLang
// or kAllOn, so a change to one of them needs a change here too.
Settings completeValues() {
    return defaultsWith([](Settings& s) {
        s.activeConfigurationName = "Plant A";
        s.lastIpAddress = "10.0.0.7";
        s.languageName = "Deutsch";
        s.internetEnabled = s.updateCheckEnabled = s.enterMovesToNextField =
            s.doubleClickSizesColumn = true;
    });
}

// One row of the reading table: the text of the file and the whole record expected from it, so
// that a value leaking into a wrong field fails as well.
struct ReadCase {
    const char* name;
    std::string file; // written as Lintara.xml unless empty
    Settings expected;
};

// Keeps the output to the case name; otherwise GoogleTest would have no better way to show this
// struct than its raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ReadSettingsTest : public ::testing::TestWithParam<ReadCase> {
protected:
    // GoogleTest makes a new fixture object for each case, so no case finds the file of another.
    test::TempDir temp_;
};

TEST_P(ReadSettingsTest, ReadsEachValueByItself) {
    const fs::path file = temp_.path() / "Lintara.xml";
    // With an empty text the path stays without a file, which is what the case "NoFile" is about.
    // A file of blanks only is a different case and is written.
    if (!GetParam().file.empty()) writeBytes(file, GetParam().file);
    EXPECT_EQ(readSettings(file), GetParam().expected);
}

// Cases that expect a mixture show that values are judged one by one: a bad or missing element
// costs its own value and leaves its neighbours alone. Cases that expect completeValues() vary
// only what surrounds the values, such as line breaks, a byte-order mark or the name of the root.
INSTANTIATE_TEST_SUITE_P(
    Files, ReadSettingsTest,
    ::testing::Values(
        ReadCase{"NoFile", "", defaults()}, ReadCase{"Complete", kComplete, completeValues()},
        ReadCase{"WrittenWithLineBreaksAndIndentation",
                 "<Conf_Settings>\r\n  <lastproj>\r\n    <projectname>Plant A</projectname>\r\n"
                 "  </lastproj>\r\n  <lastipadd>\r\n    <ipaddress>10.0.0.7</ipaddress>\r\n"
                 "  </lastipadd>\r\n  <lastlang>\r\n    <language>Deutsch</language>\r\n"
                 "  </lastlang>\r\n  <lastinternet>\r\n    <enable_internet>1</enable_internet>\r\n"
                 "    <enable_update>1</enable_update>\r\n"
                 "    <enable_jump_field_tables>1</enable_jump_field_tables>\r\n"
                 "    <Double_Click_Auto_Size>1</Double_Click_Auto_Size>\r\n  </lastinternet>\r\n"
                 "</Conf_Settings>\r\n",
                 completeValues()},
        ReadCase{"ByteOrderMarkIsNoNode", "\xEF\xBB\xBF" + kComplete, completeValues()},
        ReadCase{"RootOfAnyName", "<Whatever>" + kProj + kIp + kLang + kAllOn + "</Whatever>",
                 completeValues()},
        ReadCase{"EmptyRoot", "<Conf_Settings/>", defaults()},
        // flags: only exactly "1" sets one
        ReadCase{"FlagsTrueAndOthers",
                 fileWith(kProj, kIp, kLang, internet("true", "01", "", "yes")),
                 defaultsWith([](Settings& s) {
                     // Starts from the complete record because the texts in this file are good.
                     // Only the flags fall to false, as none of "true", "01", the empty text and
                     // "yes" is exactly "1".
                     s = completeValues();
                     s.internetEnabled = s.updateCheckEnabled = s.enterMovesToNextField =
                         s.doubleClickSizesColumn = false;
                 })},
        ReadCase{"EachFlagByItself", fileWith("", "", "", internet("0", "1", "0", "1")),
                 defaultsWith([](Settings& s) {
                     // The file holds 0, 1, 0, 1, so only the second and the fourth flag are set.
                     // The three texts are absent and keep their defaults.
                     s.updateCheckEnabled = s.doubleClickSizesColumn = true;
                 })},
        ReadCase{"FlagsWithoutTheirParent",
                 "<Conf_Settings><enable_internet>1</enable_internet></Conf_Settings>", defaults()},
        ReadCase{
            "FlagHoldingAnElement",
            fileWith("", "", "",
                     "<lastinternet><enable_internet><v>1</v></enable_internet></lastinternet>"),
            defaults()},
        // texts: empty is a value, missing is the default
        ReadCase{"EmptyTexts",
                 fileWith("<lastproj><projectname/></lastproj>",
                          "<lastipadd><ipaddress></ipaddress></lastipadd>",
                          "<lastlang><language/></lastlang>", ""),
                 defaultsWith([](Settings& s) {
                     // The project name needs no line of its own here: an empty projectname gives
                     // the same record value as the default.
                     s.lastIpAddress = "";
                     s.languageName = "";
                 })},
        ReadCase{"MissingLastIpAdd", fileWith(kProj, "", kLang, ""), defaultsWith([](Settings& s) {
                     // The address element is left out between two good ones, so the address keeps
                     // its default while the values before and after it are still read.
                     s.activeConfigurationName = "Plant A";
                     s.languageName = "Deutsch";
                 })},
        ReadCase{"ParentWithoutChild", fileWith("<lastproj/>", "<lastipadd/>", "<lastlang/>", ""),
                 defaults()},
        ReadCase{"ElementHoldingAnElement",
                 fileWith("<lastproj><projectname><x>Plant A</x></projectname></lastproj>",
                          "<lastipadd><ipaddress><b>10.0.0.7</b></ipaddress></lastipadd>",
                          "<lastlang><language>Deutsch<x/></language></lastlang>", ""),
                 defaults()},
        ReadCase{"FirstOfTwoElementsWins",
                 fileWith("<lastproj><projectname>First</projectname>"
                          "<projectname>Second</projectname></lastproj>",
                          "<lastipadd/><lastipadd><ipaddress>10.9.9.9</ipaddress></lastipadd>", "",
                          ""),
                 defaultsWith([](Settings& s) { s.activeConfigurationName = "First"; })},
        ReadCase{"NamesComparedWithCase",
                 fileWith("<LastProj><projectname>Plant A</projectname></LastProj>",
                          "<lastipadd><IpAddress>10.0.0.7</IpAddress></lastipadd>", "",
                          "<lastinternet><Enable_Internet>1</Enable_Internet>"
                          "<enable_update>1</enable_update></lastinternet>"),
                 defaultsWith([](Settings& s) { s.updateCheckEnabled = true; })},
        ReadCase{"TextsKeptAsWritten",
                 fileWith("<lastproj><projectname>Geb&#228;ude &amp; S\xC3\xBC"
                          "d</projectname></lastproj>",
                          "<lastipadd><ipaddress> 10.0.0.7 </ipaddress></lastipadd>", "", ""),
                 defaultsWith([](Settings& s) {
                     // The character reference 228 becomes the UTF-8 bytes C3 A4, and the escaped
                     // ampersand a plain one. The literal is split before the "d" because a
                     // hexadecimal escape takes in every hex digit that follows, and "d" is one.
                     s.activeConfigurationName = "Geb\xC3\xA4ude & S\xC3\xBC"
                                                 "d";
                     // The blanks around the address belong to the value; nothing trims them.
                     s.lastIpAddress = " 10.0.0.7 ";
                 })},
        // the root is the first element, whatever stands ahead of it
        ReadCase{"DeclarationAheadOfTheRoot",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + kComplete, completeValues()},
        ReadCase{"CommentAheadOfTheRoot", "<!-- settings -->\n" + kComplete, completeValues()},
        ReadCase{"DoctypeAheadOfTheRoot", "<!DOCTYPE Conf_Settings>\n" + kComplete,
                 completeValues()},
        ReadCase{"ProcessingInstructionAheadOfTheRoot", "<?style x?>\n" + kComplete,
                 completeValues()},
        // a file that is no XML counts as missing
        ReadCase{"Unparsable", "<Conf_Settings><lastproj><projectname>Plant A", defaults()},
        ReadCase{"NotXmlAtAll", "projectname=Plant A", defaults()},
        ReadCase{"OnlyBlanks", "   \r\n", defaults()}),
    test::kOwnName);

// The path exists here but cannot be read as a file, and the result must be the same as for a path
// that does not exist.
TEST(ReadSettingsFolderTest, AFolderNamedLikeTheFileCountsAsMissing) {
    test::TempDir temp;
    fs::create_directory(temp.path() / "Lintara.xml");
    EXPECT_EQ(readSettings(temp.path() / "Lintara.xml"), defaults());
}

// ---- writing ---------------------------------------------------------------------------------

class WriteSettingsTest : public test::TempDirTest {
protected:
    // Only names the path. The file comes into being when a test writes to it.
    fs::path file() const { return dir() / "Lintara.xml"; }
};

// Element name and text of every element, depth first, with its depth.
std::vector<std::string> walk(const pugi::xml_node& node, int depth = 0) {
    std::vector<std::string> out;
    for (const pugi::xml_node& child : node.children()) {
        // Text gets no line of its own, because it already stands behind the "=" on the line of
        // its parent.
        if (child.type() == pugi::node_pcdata) continue;
        // Two blanks per level: projectname lies at depth 2 and so starts with four, as in the
        // expected list of the test below.
        std::string line(depth * 2, ' ');
        // Comments, declarations and processing instructions are shown rather than skipped, so
        // that an unexpected one makes the comparison fail.
        line += child.type() == pugi::node_element ? child.name() : "(not an element)";
        // For an element without children first_child() is a null node with another type, so an
        // empty element is listed without a "=".
        if (child.first_child().type() == pugi::node_pcdata)
            line += "=" + std::string(child.child_value());
        if (child.attributes_begin() != child.attributes_end()) line += " (with attributes)";
        out.push_back(line);
        // The lines of the children follow directly behind their parent, which keeps the list in
        // document order.
        for (std::string& inner : walk(child, depth + 1)) out.push_back(std::move(inner));
    }
    return out;
}

TEST_F(WriteSettingsTest, WritesTheTreeInItsOrderWithTheRootFirst) {
    Settings s;
    s.activeConfigurationName = "Plant A";
    s.lastIpAddress = "10.0.0.7";
    s.languageName = "Deutsch";
    // The flags alternate between true and false, so two neighbouring flags written in each
    // other's place would show up.
    s.internetEnabled = true;
    s.updateCheckEnabled = false;
    s.enterMovesToNextField = true;
    s.doubleClickSizesColumn = false;
    const Outcome result = writeSettings(file(), s);
    // Stops here on failure, since the checks below need a written file.
    ASSERT_TRUE(result.ok) << result.message;

    const std::string bytes = readBytes(file());
    EXPECT_THAT(bytes, StartsWith("<Conf_Settings")) << "no declaration, no byte-order mark";

    pugi::xml_document doc;
    // By default pugixml drops comments, declarations and processing instructions without a word.
    // The added options keep them in the tree, where walk() reports them. Text made of blanks only
    // is still dropped, so indentation in the file does not matter.
    ASSERT_TRUE(doc.load_string(bytes.c_str(), pugi::parse_default | pugi::parse_comments |
                                                   pugi::parse_declaration | pugi::parse_pi));
    const std::vector<std::string> expected = {
        "Conf_Settings",
        "  lastproj",
        "    projectname=Plant A",
        "  lastipadd",
        "    ipaddress=10.0.0.7",
        "  lastlang",
        "    language=Deutsch",
        "  lastinternet",
        "    enable_internet=1",
        "    enable_update=0",
        "    enable_jump_field_tables=1",
        "    Double_Click_Auto_Size=0",
    };
    // The document node is itself the parent of the root, so the root is listed at depth 0 and
    // anything standing beside it would appear there too.
    EXPECT_EQ(walk(doc), expected);
}

TEST_F(WriteSettingsTest, EveryValueSurvivesARoundTrip) {
    const std::vector<Settings> records = {
        defaults(),
        completeValues(),
        defaultsWith([](Settings& s) {
            // Holds the characters that XML gives a meaning, both kinds of quotes, and letters of
            // two bytes each. They must be escaped on writing and restored on reading.
            s.activeConfigurationName = "Geb\xC3\xA4ude <S\xC3\xBC"
                                        "d> & \"Nord\" 'Ost'";
            s.lastIpAddress = "";
            s.languageName = "Fran\xC3\xA7"
                             "ais";
            s.updateCheckEnabled = true;
        }),
        defaultsWith([](Settings& s) {
            // Blanks at both ends would be lost if either the writer or the reader trimmed its
            // texts.
            s.activeConfigurationName = "  blanks kept  ";
            s.lastIpAddress = " 192.168.2.205 ";
            s.enterMovesToNextField = true;
        }),
        defaultsWith([](Settings& s) {
            // Looks like the end of a CDATA section and like a comment, yet has to come back as
            // plain text.
            s.activeConfigurationName = "]]> <!-- not a comment -->";
            s.doubleClickSizesColumn = true;
            s.internetEnabled = true;
        }),
    };
    for (const Settings& s : records) {
        // Names the record in the failure message, because the loop runs the same checks for each
        // one.
        SCOPED_TRACE(::testing::PrintToString(s));
        const Outcome result = writeSettings(file(), s);
        ASSERT_TRUE(result.ok) << result.message;
        // All records go to the same path, so from the second one on the write also has to replace
        // an existing file.
        EXPECT_EQ(readSettings(file()), s);
        EXPECT_EQ(treeOf(dir()), std::set<std::string>{"Lintara.xml"}) << "temporary file left";
    }
}

TEST_F(WriteSettingsTest, AFailedWriteIsReportedAndTheOldFileStays) {
    // This good file lies beside the failing targets and must come through both attempts unharmed.
    writeBytes(file(), kComplete);
    struct Case {
        const char* what;
        fs::path target;
    };
    // The target name is taken by a folder that is not empty, so no file can take its place.
    fs::create_directories(dir() / "occupied" / "Lintara.xml" / "inside");
    const std::vector<Case> cases = {
        {"folder missing", dir() / "missing" / "Lintara.xml"},
        {"target is a folder", dir() / "occupied" / "Lintara.xml"},
    };
    // Taken after the good file and the occupied folder are in place, so that only the effects of
    // the failed writes can make a difference.
    const auto before = treeOf(dir());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome result = writeSettings(c.target, defaults());
        EXPECT_FALSE(result.ok);
        // The message has to name the path that could not be written, so that a user can tell
        // which file is meant.
        EXPECT_THAT(result.message, HasSubstr(c.target.string()));
        // Neither a temporary file nor the missing folder may have been created along the way.
        EXPECT_EQ(treeOf(dir()), before);
    }
    EXPECT_EQ(readBytes(file()), kComplete);
}

} // namespace
} // namespace lintara
