/*
 * Small XML texts are written to a temporary folder and read back with loadXmlFile(), to pin down
 * how a failed load is reported, which node counts as the root and when an element has a text. The
 * fixture's load() takes a text through the file into doc_ and returns the root. That node belongs
 * to doc_, so it must not be used after the next load().
 */
#include "core/common/Xml.h"

#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace lintara {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

class XmlTest : public test::TempDirTest {
protected:
    pugi::xml_node load(std::string_view text) {
        test::writeBytes(dir() / "doc.xml", text);
        const XmlLoad result = loadXmlFile(dir() / "doc.xml", doc_);
        // ASSERT cannot be used in a function that returns a value, so after a failed load the
        // caller goes on with an empty node.
        EXPECT_EQ(result.status, XmlLoadStatus::Loaded) << result.message;
        return documentRoot(doc_);
    }

private:
    pugi::xml_document doc_;
};

TEST_F(XmlTest, LoadTellsMissingFromMalformed) {
    pugi::xml_document doc;
    EXPECT_EQ(loadXmlFile(dir() / "none.xml", doc).status, XmlLoadStatus::Missing);

    // A file that exists but is empty counts as malformed, not as missing. The others have a
    // wrongly closed element and no element at all.
    for (const char* text : {"", "<a><b></a>", "not xml"}) {
        SCOPED_TRACE(text);
        test::writeBytes(dir() / "bad.xml", text);
        const XmlLoad result = loadXmlFile(dir() / "bad.xml", doc);
        EXPECT_EQ(result.status, XmlLoadStatus::Malformed);
        EXPECT_THAT(result.message, HasSubstr((dir() / "bad.xml").string()));
        EXPECT_FALSE(documentRoot(doc)) << "a failed load leaves no document behind";
    }
}

TEST_F(XmlTest, TheRootIsTheFirstElement) {
    // Declaration, comments, processing instruction and DOCTYPE may all stand before the root, so
    // taking the document's first node would not do.
    for (const char* text :
         {"<Any><x>1</x></Any>", "<?xml version=\"1.0\"?><Any/>", "<!-- note --><Any/>",
          "<?xml version=\"1.0\"?>\n<!-- a -->\n<?pi b?>\n<!DOCTYPE Any>\n<!-- c --><Any/>"}) {
        SCOPED_TRACE(text);
        EXPECT_STREQ(load(text).name(), "Any");
    }
}

TEST_F(XmlTest, ElementTextReadsOnlyElementsHoldingASingleText) {
    const pugi::xml_node root =
        load("<r><a>text</a><b/><c><d>x</d></c><e>t<!--c--></e><f><![CDATA[<cd>]]></f>"
             "<g> padded </g><a>second</a><h>&lt;&amp;&gt;</h></r>");
    struct Case {
        std::vector<const char*> path;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {{"a"}, "text"},       // the first of two wins
        {{"b"}, ""},           // empty element: empty text, not missing
        {{"c"}, std::nullopt}, // holds an element
        {{"c", "d"}, "x"},
        {{"e"}, std::nullopt}, // text plus a comment
        {{"f"}, "<cd>"},
        {{"g"}, " padded "}, // text as written
        {{"h"}, "<&>"},
        {{"z"}, std::nullopt},
        {{"A"}, std::nullopt}, // names compared with case
        {{"c", "d", "q"}, std::nullopt},
        {{"a", "z"}, std::nullopt},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const char* name : c.path) shown += std::string("/") + name;
        SCOPED_TRACE(shown);
        std::optional<std::string> text;
        // The braced list of names needs its length in the source, so each path length has its own
        // call. A case must have one to three names: a longer path would be cut to its first
        // three.
        switch (c.path.size()) {
        case 1:
            text = elementText(root, {c.path[0]});
            break;
        case 2:
            text = elementText(root, {c.path[0], c.path[1]});
            break;
        default:
            text = elementText(root, {c.path[0], c.path[1], c.path[2]});
            break;
        }
        // An empty text and nullopt are different here, which is what separates <b/> from an
        // element that is not there.
        EXPECT_EQ(text, c.expected);
    }
}

} // namespace
} // namespace lintara
