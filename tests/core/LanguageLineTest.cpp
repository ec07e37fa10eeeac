#include "core/language/LanguageFile.h"

#include "CatalogueMatchers.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

namespace lintara {
namespace {

// A catalogue whose entries 5, 7 and 23 hold texts of an earlier file, so that "keeps its
// current text" can be told apart from "goes back to the default".
TextCatalogue startingCatalogue() {
    TextCatalogue c;
    c.loadEnglishDefaults();
    c.setByNumber(5, "current 5");
    c.setByNumber(7, "current 7");
    c.setByNumber(23, "current 23");
    return c;
}

struct LineCase {
    std::string line;
    std::map<int, std::string> changes; // empty: the line changes nothing
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << '"' << c.line << '"'; }

class LanguageLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LanguageLineTest, ChangesOnlyTheNamedEntry) {
    const LineCase& c = GetParam();
    TextCatalogue catalogue = startingCatalogue();
    const bool changed = applyLanguageLine(catalogue, c.line);

    TextCatalogue expected = startingCatalogue();
    for (const auto& [entry, text] : c.changes) expected.setByNumber(entry, text);
    EXPECT_EQ(changed, !c.changes.empty());
    EXPECT_TRUE(test::sameCatalogue(catalogue, expected));
}

const char* const kPilcrow = "\xC2\xB6";
std::string withPilcrows(std::string text) {
    for (std::size_t at; (at = text.find('|')) != std::string::npos;) text.replace(at, 1, kPilcrow);
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, LanguageLineTest,
    ::testing::Values(
        // the character before "=" separates and is not part of the number
        LineCase{"STR12 = Text", {{12, "Text"}}}, LineCase{"STR12=Text", {{1, "Text"}}},
        LineCase{"STR9=Text", {}}, LineCase{"STR123=Text", {{12, "Text"}}},
        LineCase{"STR12\t= Text", {{12, "Text"}}}, LineCase{"STR1=", {}}, LineCase{"STR = x", {}},
        LineCase{"STR=x", {}}, LineCase{"STR", {}}, LineCase{"STR12 x", {}},
        // the number: trimmed, decimal, within the catalogue
        LineCase{"STR 12 = x", {{12, "x"}}}, LineCase{"STR   12   = x", {{12, "x"}}},
        LineCase{"STR1 2 = x", {}}, LineCase{"STR012 = x", {{12, "x"}}},
        LineCase{"STR+12 = x", {{12, "x"}}}, LineCase{"STRx = y", {}}, LineCase{"STR12a = y", {}},
        LineCase{"STR0 = first", {{0, "first"}}}, LineCase{"STR2399 = x", {{2399, "x"}}},
        LineCase{"STR2400 = x", {}}, LineCase{"STR-1 = x", {}},
        LineCase{"STR4294967308 = x", {}}, // 2^32 + 12 must not wrap round to 12
        LineCase{"STR99999999999999999999 = x", {}},
        // only lines that begin with capital STR once trimmed
        LineCase{"str7 = x", {}}, LineCase{"Str7 = x", {}}, LineCase{"# STR7 = x", {}},
        LineCase{"XSTR7 = x", {}}, LineCase{"", {}},
        LineCase{" \t STR12 = padded line \t\r", {{12, "padded line"}}},
        // the text: everything after the first "=", trimmed; empty keeps the entry
        LineCase{"STR7 =", {}}, LineCase{"STR7 =    ", {}}, LineCase{"STR7 = \t ", {}},
        LineCase{"STR12 = a = b", {{12, "a = b"}}}, LineCase{"STR12 == b", {{12, "= b"}}},
        LineCase{"STR9 = Keine Konfiguration ge\xC3\xB6"
                 "ffnet",
                 {{9, "Keine Konfiguration ge\xC3\xB6"
                      "ffnet"}}},
        // comments
        LineCase{"STR5 =  Hello  /#/ greeting", {{5, "Hello"}}},
        LineCase{"STR12 = a /#/ b /#/ c", {{12, "a"}}}, LineCase{"STR12 = a/#/", {{12, "a"}}},
        LineCase{"STR12 = a /# b", {{12, "a /# b"}}}, LineCase{"STR5 = /#/ note", {}},
        LineCase{"STR5 = /#/", {}},
        // pilcrows keep blanks that trimming would remove
        LineCase{withPilcrows("STR23 = | |"), {{23, " "}}},
        LineCase{withPilcrows("STR10 = |  indented| tail"), {{10, "  indented"}}},
        LineCase{withPilcrows("STR7 = |"), {{7, ""}}},
        LineCase{withPilcrows("STR12 = ||"), {{12, ""}}},
        LineCase{withPilcrows("STR12 = x|y"), {{12, "x"}}},
        LineCase{withPilcrows("STR12 = | x /#/ comment|"), {{12, " x"}}},
        LineCase{withPilcrows("STR12 = a | b"), {{12, "a "}}}),
    [](const auto& info) { return test::caseName(info.index, info.param.line); });

TEST(LanguageLineTest, ALaterLineForTheSameEntryWins) {
    TextCatalogue catalogue = startingCatalogue();
    applyLanguageLine(catalogue, "STR12 = first");
    applyLanguageLine(catalogue, "STR12 = second");
    applyLanguageLine(catalogue, "STR12 =");
    TextCatalogue expected = startingCatalogue();
    expected.setByNumber(12, "second");
    EXPECT_TRUE(test::sameCatalogue(catalogue, expected));
}

} // namespace
} // namespace lintara
