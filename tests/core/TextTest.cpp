/*
 * Pins down the text helpers byte by byte: integer parsing, trimming, conversion between
 * Windows-1252, UTF-16 and UTF-8, case folding and path names. Integer parsing runs as a
 * parameterised suite, while the other tests check short tables or single values inside their
 * bodies. Non-ASCII text is spelled as hex escapes, so the expected bytes do not depend on the
 * encoding this source is saved in. The tests share no state and can run in any order.
 */
#include "core/common/Text.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace lintara {
namespace {

// ---- integer parsing -------------------------------------------------------------------------

struct IntegerCase {
    std::string text;
    // Empty means the text must be refused, which keeps a refusal distinct from a parsed 0.
    std::optional<std::int64_t> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// IntegerCase. Without it a failure would show the struct as raw bytes.
void PrintTo(const IntegerCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ParseIntegerTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(ParseIntegerTest, ReadsOnlyASignAndDecimalDigitsWithin64Bits) {
    EXPECT_EQ(parseInteger(GetParam().text), GetParam().expected);
}

// The negative range reaches one further than the positive one, so a parser that collects the
// digits as a positive int64 and negates at the end would overflow on kMin.
constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
constexpr auto kMin = std::numeric_limits<std::int64_t>::min();

// GoogleTest requires unique test names made of letters, digits and underscores. Texts such as "+"
// and "-" offer none of these, so the index goes into the name as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseIntegerTest,
    ::testing::Values(IntegerCase{"0", 0}, IntegerCase{"12", 12}, IntegerCase{"007", 7},
                      IntegerCase{"+5", 5}, IntegerCase{"-5", -5}, IntegerCase{"-0", 0},
                      IntegerCase{"9223372036854775807", kMax},
                      IntegerCase{"-9223372036854775808", kMin},
                      IntegerCase{"+9223372036854775807", kMax},
                      // overflow, just past each limit and far beyond
                      IntegerCase{"9223372036854775808", std::nullopt},
                      IntegerCase{"-9223372036854775809", std::nullopt},
                      IntegerCase{"18446744073709551616", std::nullopt},
                      IntegerCase{"99999999999999999999999", std::nullopt},
                      // not an integer at all
                      IntegerCase{"", std::nullopt}, IntegerCase{"+", std::nullopt},
                      IntegerCase{"-", std::nullopt}, IntegerCase{"--1", std::nullopt},
                      IntegerCase{"+-1", std::nullopt}, IntegerCase{" 12", std::nullopt},
                      IntegerCase{"12 ", std::nullopt}, IntegerCase{"1 2", std::nullopt},
                      IntegerCase{"- 1", std::nullopt}, IntegerCase{"\t7", std::nullopt},
                      IntegerCase{"1.0", std::nullopt}, IntegerCase{"1e3", std::nullopt},
                      IntegerCase{"0x10", std::nullopt}, IntegerCase{"$10", std::nullopt},
                      IntegerCase{"12a", std::nullopt},
                      IntegerCase{"\xD9\xA1", std::nullopt} /* Arabic-Indic digit one */),
    [](const auto& info) { return test::caseName(info.index, info.param.text); });

// ---- trimming
// ------------------------------------------------------------------------------------

TEST(TrimTest, RemovesBlanksAndControlCharactersAtBothEndsOnly) {
    struct Case {
        std::string in, out;
    };
    // Bytes from 0x80 up are negative where char is signed, so a plain comparison with ' ' would
    // wrongly strip 0xC3 or 0xC2. The no-break space, C2 A0, also has to stay.
    const std::vector<Case> cases = {
        {"", ""},
        {"   ", ""},
        {" \t\r\n\x01x y\x1F ", "x y"},
        {"a  b", "a  b"},
        // bytes of multi-byte UTF-8 characters are not control characters
        {"\xC3\xA4 ", "\xC3\xA4"},
        {"\xC2\xA0x\xC2\xA0", "\xC2\xA0x\xC2\xA0"},
        {"\xC2\xB6 \xC2\xB6", "\xC2\xB6 \xC2\xB6"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(trim(c.in), c.out) << "input \"" << c.in << '"';
        EXPECT_EQ(trimView(c.in), c.out) << "input \"" << c.in << '"';
    }
}

// ---- character sets -----------------------------------------------------------------------------

TEST(Windows1252Test, DecodesSingleBytes) {
    struct Case {
        std::string bytes, utf8;
    };
    // Between 0x80 and 0x9F the code page differs from Latin-1, so 0x80 becomes U+20AC and not
    // U+0080. Literals are split before an "e" because a hex escape swallows every hex digit that
    // follows it.
    const std::vector<Case> cases = {
        {"A", "A"},
        {"\xE4", "\xC3\xA4"},     // ä
        {"\x80", "\xE2\x82\xAC"}, // €
        {"\x8C", "\xC5\x92"},     // Œ
        {"\x97", "\xE2\x80\x94"}, // em dash
        {"\x9F", "\xC5\xB8"},     // Ÿ
        {"\xA0", "\xC2\xA0"},     // no-break space
        {"\xB6", "\xC2\xB6"},     // pilcrow
        {"\xFF", "\xC3\xBF"},     // ÿ
        {"Gr\xFC\xDF"
         "e",
         "Gr\xC3\xBC\xC3\x9F"
         "e"},
    };
    for (const Case& c : cases) EXPECT_EQ(windows1252ToUtf8(c.bytes), c.utf8);
}

TEST(Windows1252Test, EveryDefinedByteSurvivesTheRoundTripThroughUtf8) {
    for (int b = 1; b <= 0xFF; ++b) {
        // Windows-1252 assigns no character to these five bytes, so no round trip is demanded of
        // them.
        if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) continue; // undefined
        const std::string byte(1, static_cast<char>(b));
        EXPECT_EQ(utf8ToWindows1252(windows1252ToUtf8(byte)), byte) << "byte " << b;
    }
}

TEST(Windows1252Test, WritesQuestionMarkForWhatItCannotHold) {
    struct Case {
        std::string utf8, bytes;
    };
    const std::vector<Case> cases = {
        {"Gr\xC3\xBC\xC3\x9F"
         "e \xE2\x82\xAC",
         "Gr\xFC\xDF"
         "e \x80"},
        {"\xE6\x97\xA5\xE6\x9C\xAC", "??"}, // two CJK characters: one "?" each
        {"a\xF0\x9F\x98\x80"
         "b",
         "a?b"},           // a character outside the BMP
        {"\xCE\xA9", "?"}, // Greek capital omega
        {"\xFF", "?"},     // not UTF-8 at all
        {"x\xC3", "x?"},   // cut-off sequence
    };
    for (const Case& c : cases) EXPECT_EQ(utf8ToWindows1252(c.utf8), c.bytes);
}

TEST(Utf16Test, DecodesBothByteOrdersAndSurrogatePairs) {
    // "Aä€😀" in both byte orders
    const std::string le("A\0\xE4\0\xAC\x20\x3D\xD8\x00\xDE", 10);
    // The explicit length is needed because the text contains zero bytes; without it this string
    // would end before its first byte.
    const std::string be("\0A\0\xE4\x20\xAC\xD8\x3D\xDE\x00", 10);
    const std::string expected = "A\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80";
    // The flag selects big-endian. The pair D83D DE00 combines to 0x10000 + 0x3D * 0x400 + 0x200 =
    // U+1F600, which takes four bytes in UTF-8.
    EXPECT_EQ(utf16ToUtf8(le, false), expected);
    EXPECT_EQ(utf16ToUtf8(be, true), expected);
}

TEST(Utf16Test, ALoneSurrogateBecomesTheReplacementCharacter) {
    // D83D is followed by 0041, which is no low surrogate. The "A" must still come out and not be
    // consumed as the second half of a pair.
    const std::string loneHigh("\x3D\xD8"
                               "A\0",
                               4);
    EXPECT_EQ(utf16ToUtf8(loneHigh, false), "\xEF\xBF\xBD"
                                            "A");
}

TEST(FoldCaseTest, FoldsAsciiAndLatin1LettersOnly) {
    struct Case {
        std::string in, out;
    };
    // Upper and lower case lie 0x20 apart here, as in U+00C4 and U+00E4. Applying that to the
    // whole range would turn × (U+00D7) into ÷ (U+00F7).
    const std::vector<Case> cases = {
        {"ABC xyz 123", "abc xyz 123"},
        {"\xC3\x84\xC3\x96\xC3\x9C", "\xC3\xA4\xC3\xB6\xC3\xBC"}, // ÄÖÜ -> äöü
        {"\xC3\x80\xC3\x9E", "\xC3\xA0\xC3\xBE"},                 // À Þ
        {"\xC3\x97", "\xC3\x97"},                                 // × is no letter
        {"\xC3\x9F", "\xC3\x9F"},                                 // ß stays
    };
    for (const Case& c : cases) EXPECT_EQ(foldCase(c.in), c.out);
    EXPECT_EQ(foldCase("Stra\xC3\x9F"
                       "E"),
              foldCase("STRA\xC3\x9F"
                       "e"));
}

TEST(PathTextTest, Utf8NamesRoundTripThroughPaths) {
    const std::string name = "Geb\xC3\xA4ude S\xC3\xBC"
                             "d";
    // On Windows a path built directly from a narrow string is read in the active code page, so
    // UTF-8 names need both conversions to survive.
    EXPECT_EQ(utf8FromPath(pathFromUtf8(name)), name);
}

} // namespace
} // namespace lintara
