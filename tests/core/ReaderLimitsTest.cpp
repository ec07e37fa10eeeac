#include "core/common/ReadLimits.h"
#include "core/configuration/Configuration.h"
#include "core/common/Xml.h"
#include "core/image/Image.h"
#include "core/language/LanguageFile.h"
#include "core/parameters/CommunicationSettings.h"
#include "core/shell/Settings.h"
#include "core/tables/BacnetTable.h"
#include "core/tables/SnmpTable.h"

#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace lintara {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

std::string nested(int levels) {
    std::string open, close;
    for (int i = 0; i < levels; ++i) {
        open += "<e>";
        close = "</e>" + close;
    }
    return open + close;
}

std::string withText(std::size_t bytes) { return "<r><t>" + std::string(bytes, 'x') + "</t></r>"; }
std::string withValue(std::size_t bytes) {
    return "<r><row a=\"" + std::string(bytes, 'x') + "\"/></r>";
}

// Every reader of XML goes through loadXmlFile; both of its ways of reading are covered.
class XmlLimitsTest : public test::TempDirTest {
protected:
    XmlLoad loadBoth(std::string_view text) {
        test::writeBytes(dir() / "doc.xml", text);
        pugi::xml_document doc;
        const XmlLoad owned = loadXmlFile(dir() / "doc.xml", doc);
        std::string buffer;
        const XmlLoad inPlace = loadXmlFile(dir() / "doc.xml", doc, buffer);
        EXPECT_EQ(owned.status, inPlace.status);
        EXPECT_EQ(owned.message, inPlace.message);
        return owned;
    }
};

TEST_F(XmlLimitsTest, AcceptsUpToEachLimitAndRefusesBeyondWithAMessage) {
    struct Case {
        const char* what;
        std::string atLimit, beyond;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"depth", nested(kMaxXmlDepth), nested(kMaxXmlDepth + 1), "nests elements deeper than 16"},
        {"element text", withText(kMaxXmlTextBytes), withText(kMaxXmlTextBytes + 1),
         "\"t\" holds a text longer than 65536 bytes"},
        {"attribute", withValue(kMaxXmlTextBytes), withValue(kMaxXmlTextBytes + 1),
         "\"row\" holds a text longer than 65536 bytes"},
        // Outside the root element the node itself is named, never an empty element name.
        {"comment", "<r/><!--" + std::string(kMaxXmlTextBytes, 'c') + "-->",
         "<r/><!--" + std::string(kMaxXmlTextBytes + 1, 'c') + "-->",
         "cannot be read: a comment outside the root element holds a text longer than 65536"},
        {"comment in an element", "<r><!--" + std::string(kMaxXmlTextBytes, 'c') + "--></r>",
         "<r><!--" + std::string(kMaxXmlTextBytes + 1, 'c') + "--></r>",
         "cannot be read: \"r\" holds a text longer than 65536"},
        {"processing instruction", "<?pi " + std::string(kMaxXmlTextBytes, 'p') + "?><r/>",
         "<?pi " + std::string(kMaxXmlTextBytes + 1, 'p') + "?><r/>",
         "cannot be read: the processing instruction \"pi\" holds a text longer than 65536"},
        {"document type", "<!DOCTYPE " + std::string(kMaxXmlTextBytes, 'd') + "><r/>",
         "<!DOCTYPE " + std::string(kMaxXmlTextBytes + 1, 'd') + "><r/>",
         "cannot be read: the document type declaration holds a text longer than 65536"},
        // The bytes are plain ASCII; the references decode to a surrogate, which no writer
        // could store again as UTF-8.
        {"reference in an attribute", "<r><row a=\"&#xFFFD;&#x10FFFF;\"/></r>",
         "<r><row a=\"x&#xD800;\"/></r>", "\"row\" holds a character reference that is not"},
        {"reference in a text", "<r><t>&#233;</t></r>", "<r><t>&#57343;</t></r>",
         "\"t\" holds a character reference that is not"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(loadBoth(c.atLimit).status, XmlLoadStatus::Loaded);
        const XmlLoad beyond = loadBoth(c.beyond);
        EXPECT_EQ(beyond.status, XmlLoadStatus::Malformed);
        EXPECT_THAT(beyond.message, HasSubstr(c.message));
        EXPECT_THAT(beyond.message, HasSubstr((dir() / "doc.xml").string()));
    }
}

TEST_F(XmlLimitsTest, SiblingsAfterADeepBranchAreStillWalked) {
    // The walk climbs back out of a branch at the limit and goes on with the next one.
    const std::string deepThenLong = "<r>" + nested(kMaxXmlDepth - 1) + "<t>" +
                                     std::string(kMaxXmlTextBytes + 1, 'x') + "</t></r>";
    EXPECT_EQ(loadBoth(deepThenLong).status, XmlLoadStatus::Malformed);
    EXPECT_EQ(loadBoth("<r>" + nested(kMaxXmlDepth - 1) + "<t>x</t></r>").status,
              XmlLoadStatus::Loaded);
}

// A file one byte over the limit, made sparse so that the test writes almost nothing.
void writeOversized(const fs::path& file, std::string_view start) {
    test::writeBytes(file, start);
    fs::resize_file(file, kMaxFileBytes + 1);
}

TEST_F(XmlLimitsTest, EveryReaderRefusesAFileOverTheSizeLimitWithAMessage) {
    const std::string tooLarge = "is too large to read: 16777217 bytes, at most 16777216";
    struct Case {
        const char* file;
        std::function<std::string(const fs::path&)> read; // the message the reader gives
    };
    const std::vector<Case> cases = {
        {"doc.xml",
         [](const fs::path& f) {
             pugi::xml_document doc;
             return loadXmlFile(f, doc).message;
         }},
        {"ParGen.xml", [](const fs::path& f) { return readCommunicationSettings(f).load.message; }},
        {"SNMP_BACnet_SetAccess.xml",
         [](const fs::path& f) {
             RowStore read = makeBacnetGrid(false, 10), write = makeBacnetGrid(true, 10);
             return loadBacnetTable(f, read, write).load.message;
         }},
        {"SNMP_Trap.xml",
         [](const fs::path& f) {
             RowStore read = makeSnmpGrid(false), write = makeSnmpGrid(true);
             return loadSnmpTable(f, read, write).load.message;
         }},
        {"English.lng",
         [](const fs::path& f) {
             TextCatalogue catalogue;
             catalogue.loadEnglishDefaults();
             return applyLanguageFile(catalogue, f).message;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        writeOversized(dir() / c.file, "<r/>");
        EXPECT_THAT(c.read(dir() / c.file), HasSubstr(tooLarge));
    }
    // The image is built from the same three files of a configuration folder, one at a time.
    for (const char* file : {"ParGen.xml", "SNMP_BACnet_SetAccess.xml", "SNMP_Trap.xml"}) {
        SCOPED_TRACE(file);
        const fs::path conf = dir() / "conf" / file;
        fs::create_directories(conf);
        writeOversized(conf / file, "<r/>");
        const Outcome r = compileConfiguration(loadConfiguration(ConfigurationFolder(conf)));
        EXPECT_FALSE(r.ok);
        EXPECT_THAT(r.message, HasSubstr(tooLarge));
        EXPECT_FALSE(fs::exists(ConfigurationFolder(conf).imageFile()));
    }
    // Lintara.xml has no message to give: it falls back to its defaults.
    writeOversized(dir() / "Lintara.xml", "<Conf_Settings><lastlang><language>x</language>");
    EXPECT_EQ(readSettings(dir() / "Lintara.xml").languageName, "English");
}

TEST_F(XmlLimitsTest, AFileAtTheSizeLimitIsRead) {
    // Blanks after the root are allowed, so the largest file accepted is still a document.
    EXPECT_EQ(loadBoth("<r/>" + std::string(kMaxFileBytes - 4, ' ')).status, XmlLoadStatus::Loaded);
}

} // namespace
} // namespace lintara
