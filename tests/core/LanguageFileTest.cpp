/*
 * Runs language files from raw bytes to a filled text catalogue and compares the outcome with the
 * built-in English texts plus the expected changes. The first part checks the line splitter alone.
 * The second writes the same kind of content in several encodings and applies it with
 * applyLanguageFile. The third goes through loadCatalogue, which picks a file by language name,
 * may rewrite that name to "English", and starts from the defaults again. The two entry points
 * differ on failure: loadCatalogue leaves the defaults behind, while applyLanguageFile leaves the
 * catalogue as it was. Files live in a temporary folder.
 */
#include "core/language/LanguageFile.h"

#include "CatalogueMatchers.h"
#include "support/TempDir.h"

#include "support/CaseName.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace lintara {
namespace {

namespace fs = std::filesystem;
using test::defaultCatalogue;
using test::sameCatalogue;
using test::writeBytes;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// ---- line splitting --------------------------------------------------------------------------

TEST(DecodeTextLinesTest, SplitsAtCrLfCrAndLf) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    // A line end closes a line rather than opening another, so "a\nb\n" gives two lines and not a
    // third empty one, while "\r\n" alone gives one empty line. Empty input gives no line at all.
    const std::vector<Case> cases = {
        {"", {}},
        {"one", {"one"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}}, // LF then CR: two line ends
        {"\r\n", {""}},
    };
    for (const Case& c : cases) {
        // PrintToString escapes the control characters, so a failing case shows its CR and LF
        // instead of breaking the output.
        SCOPED_TRACE(::testing::PrintToString(c.bytes));
        EXPECT_THAT(decodeTextLines(c.bytes), ElementsAreArray(c.lines));
    }
}

// ---- whole files in every encoding -----------------------------------------------------------

// UTF-16 code units of an ASCII/BMP text given as UTF-32, in the chosen byte order.
std::string utf16(std::u32string_view text, bool bigEndian, bool bom = true) {
    std::u16string units;
    // The mark goes through the same byte swap as the text, so it comes out as FF FE in
    // little-endian and FE FF in big-endian order.
    if (bom) units += u'\xFEFF';
    for (char32_t cp : text) {
        if (cp >= 0x10000) {
            // Characters above U+FFFF become a surrogate pair. U+1F600 less 0x10000 is 0xF600; its
            // upper ten bits, 0x3D, give 0xD83D and its lower ten, 0x200, give 0xDE00.
            cp -= 0x10000;
            units += static_cast<char16_t>(0xD800 + (cp >> 10));
            units += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            // A lone surrogate such as 0xD800 is below 0x10000 and passes through unchanged. The
            // tests for malformed UTF-16 depend on that to build their bytes.
            units += static_cast<char16_t>(cp);
        }
    }
    std::string bytes;
    for (const char16_t u : units) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        bytes += bigEndian ? hi : lo;
        bytes += bigEndian ? lo : hi;
    }
    return bytes;
}

// One file content and what it must do to the catalogue. The keys of changes are entry numbers and
// the texts are UTF-8 whatever the file's encoding; an empty map means the defaults stay as they
// are.
struct EncodingCase {
    const char* name;
    std::string bytes;
    std::map<int, std::string> changes;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EncodingCase. It prints the short name in place of the raw bytes.
void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.name; }

class LanguageFileEncodingTest : public ::testing::TestWithParam<EncodingCase> {
protected:
    test::TempDir temp_;
};

TEST_P(LanguageFileEncodingTest, AppliesEveryLine) {
    const EncodingCase& c = GetParam();
    const fs::path file = temp_.path() / "Deutsch.lng";
    writeBytes(file, c.bytes);

    TextCatalogue catalogue = defaultCatalogue();
    const Outcome result = applyLanguageFile(catalogue, file);
    EXPECT_TRUE(result.ok) << result.message;

    // The expectation starts from the same defaults, so the comparison also fails when an entry
    // outside the list was altered.
    TextCatalogue expected = defaultCatalogue();
    for (const auto& [entry, text] : c.changes) expected.setByNumber(entry, text);
    EXPECT_TRUE(sameCatalogue(catalogue, expected));
}

// The literal is split because a hex escape takes in every hex digit after it: "\x9Fe" would be
// read as one escape, swallowing the "e". The same reason splits the other literals where a hex
// digit follows an escape.
const std::string kGruesse = "Gr\xC3\xBC\xC3\x9F"
                             "e \xE2\x82\xAC"; // "Grüße €" in UTF-8

// The line-end cases work at byte level: U+010A is stored little-endian as 0A 01, and U+0D0A
// big-endian as 0D 0A, exactly the bytes of an 8-bit CR LF. Splitting before decoding would cut
// these characters apart. In "LaterLineWins" the third line has no text, so it leaves "second" in
// place. "MixedLineEnds" has empty lines between entries, which must neither stop the reading nor
// shift the entries.
INSTANTIATE_TEST_SUITE_P(
    Encodings, LanguageFileEncodingTest,
    ::testing::Values(
        EncodingCase{"Utf8Bom",
                     "\xEF\xBB\xBFSTR9 = " + kGruesse + "\r\nSTR10 = b\r\n",
                     {{9, kGruesse}, {10, "b"}}},
        EncodingCase{"Utf16LeBom",
                     utf16(U"STR9 = Grüße €\r\nSTR10 = b\r\n", false),
                     {{9, kGruesse}, {10, "b"}}},
        EncodingCase{
            "Utf16BeBom", utf16(U"STR9 = Grüße €\nSTR10 = b", true), {{9, kGruesse}, {10, "b"}}},
        // code units whose bytes look like CR and LF must not end a line
        EncodingCase{"Utf16LeLineEndBytesInsideCharacters",
                     utf16(U"STR9 = \u010A\u0D0A\U0001F600\r\nSTR10 = b", false),
                     {{9, "\xC4\x8A\xE0\xB4\x8A\xF0\x9F\x98\x80"}, {10, "b"}}},
        EncodingCase{"Utf16BeLineEndBytesInsideCharacters",
                     utf16(U"STR9 = \u0A0D\u0D0A\nSTR10 = b", true),
                     {{9, "\xE0\xA8\x8D\xE0\xB4\x8A"}, {10, "b"}}},
        EncodingCase{"Windows1252",
                     "STR9 = Gr\xFC\xDF"
                     "e \x80\r\nSTR10 = \xE4\r\n",
                     {{9, kGruesse}, {10, "\xC3\xA4"}}},
        EncodingCase{"Windows1252Pilcrows", "STR23 = \xB6 \xB6\r\n", {{23, " "}}},
        // without a mark, UTF-8 bytes are read as two Windows-1252 characters
        EncodingCase{"Utf8WithoutBomIsWindows1252", "STR10 = \xC3\xA4", {{10, "\xC3\x83\xC2\xA4"}}},
        EncodingCase{
            "LfLineEnds", "STR9 = a\nSTR10 = b\nSTR11 = c\n", {{9, "a"}, {10, "b"}, {11, "c"}}},
        EncodingCase{
            "CrLineEnds", "STR9 = a\rSTR10 = b\rSTR11 = c\r", {{9, "a"}, {10, "b"}, {11, "c"}}},
        EncodingCase{"MixedLineEnds",
                     "STR9 = a\r\n\r\nSTR10 = b\n\rSTR11 = c\rSTR12 = d",
                     {{9, "a"}, {10, "b"}, {11, "c"}, {12, "d"}}},
        EncodingCase{"LastLineWithoutLineEnd", "STR9 = a\r\nSTR10 = b", {{9, "a"}, {10, "b"}}},
        EncodingCase{
            "LaterLineWins", "STR9 = first\r\nSTR9 = second\r\nSTR9 =\r\n", {{9, "second"}}},
        EncodingCase{"HeadingsAndCommentsIgnored",
                     "[Deutsch]\r\n# comment\r\n\r\n   \r\nSTR9 = a\r\n",
                     {{9, "a"}}},
        EncodingCase{"Empty", "", {}}, EncodingCase{"BomOnly", "\xEF\xBB\xBF", {}}),
    test::kOwnName);

// ---- loading by name -------------------------------------------------------------------------

class InitLanguageTest : public test::TempDirTest {
protected:
    // The language folder sits one level below the temporary folder, which leaves room for files
    // just outside it that a name like "../Outside" could reach.
    fs::path languageDir() const { return dir() / "LANGUAGE"; }
    void writeLanguage(const std::string& name, std::string_view bytes) const {
        // The names are UTF-8, so the path is built through u8path; a plain std::string would be
        // taken in the native narrow encoding, which need not be UTF-8 on Windows.
        writeBytes(languageDir() / test::u8path(name + ".lng"), bytes);
    }
    // Runs before each test, so the folder exists but is empty. Tests of an absent folder
    // therefore have to name another path.
    void SetUp() override { fs::create_directory(languageDir()); }
};

// Falling back counts as success, and "English" itself needs no file. The catalogue is passed in
// without defaults loaded, so loadCatalogue has to fill it.
TEST_F(InitLanguageTest, AMissingLanguageFallsBackToTheBuiltInEnglish) {
    for (const std::string initial : {"Klingon", "", "English"}) {
        SCOPED_TRACE("language \"" + initial + "\"");
        // The name is both input and output: loadCatalogue overwrites it with the language it
        // really used, hence the copy of the loop value.
        std::string name = initial;
        TextCatalogue catalogue;
        const Outcome result = loadCatalogue(catalogue, languageDir(), name);
        EXPECT_TRUE(result.ok) << result.message;
        EXPECT_EQ(name, "English");
        EXPECT_TRUE(sameCatalogue(catalogue, defaultCatalogue()));
    }
}

TEST_F(InitLanguageTest, AStoredNameThatLeavesTheFolderIsNoLanguage) {
    // This file really exists at LANGUAGE/../Outside.lng. Without a check of the name it would
    // load and entry 9 would read "Outside", so the fallback cannot be put down to a missing file.
    writeBytes(dir() / "Outside.lng", "STR9 = Outside\r\n");
    writeLanguage("Deep/Inside", "STR9 = Inside\r\n");
    // "CON" is a reserved device name on Windows, where opening it would reach the console rather
    // than a file.
    for (const std::string initial : {"../Outside", "Deep/Inside", "..", "CON"}) {
        SCOPED_TRACE(initial);
        std::string name = initial;
        TextCatalogue catalogue;
        EXPECT_TRUE(loadCatalogue(catalogue, languageDir(), name).ok);
        EXPECT_EQ(name, "English");
        EXPECT_TRUE(sameCatalogue(catalogue, defaultCatalogue()));
    }
}

#ifndef _WIN32
TEST_F(InitLanguageTest, AFolderOrFifoNamedLikeALanguageFileIsReportedNotOpened) {
    fs::create_directory(languageDir() / "Folder.lng");
    // Opening a FIFO for reading blocks until a writer appears, and there is none here. A loader
    // that opened the path before looking at its type would hang this test instead of failing it.
    // mkfifo is POSIX, hence the guard around the test.
    ASSERT_EQ(::mkfifo((languageDir() / "Piped.lng").c_str(), 0600), 0);
    for (const std::string initial : {"Folder", "Piped"}) {
        SCOPED_TRACE(initial);
        std::string name = initial;
        TextCatalogue catalogue;
        const Outcome result = loadCatalogue(catalogue, languageDir(), name);
        // Unlike a missing file, something that exists but is no regular file is an error, though
        // the catalogue still ends up with usable English texts.
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.message.find(initial + ".lng"), std::string::npos) << result.message;
        EXPECT_TRUE(sameCatalogue(catalogue, defaultCatalogue()));
    }
}
#endif

TEST_F(InitLanguageTest, AMissingLanguageFolderFallsBackToTheBuiltInEnglish) {
    std::string name = "Deutsch";
    TextCatalogue catalogue;
    // A folder that does not exist is treated like one without the wanted file, not as a failure.
    EXPECT_TRUE(loadCatalogue(catalogue, dir() / "nowhere", name).ok);
    EXPECT_EQ(name, "English");
    EXPECT_TRUE(sameCatalogue(catalogue, defaultCatalogue()));
}

// Shows the middle step of the fallback: the requested file is missing, so English.lng is applied
// over the built-in texts. Entry 9 comes from that file and the rest stay built-in.
TEST_F(InitLanguageTest, AMissingLanguageFallsBackToEnglishLng) {
    writeLanguage("English", "STR9 = No configuration open\r\n");
    std::string name = "Klingon";
    TextCatalogue catalogue;
    EXPECT_TRUE(loadCatalogue(catalogue, languageDir(), name).ok);
    EXPECT_EQ(name, "English");
    TextCatalogue expected = defaultCatalogue();
    expected.setByNumber(9, "No configuration open");
    EXPECT_TRUE(sameCatalogue(catalogue, expected));
}

TEST_F(InitLanguageTest, ThePresentLanguageFileAppliesAndTheNameStays) {
    // English.lng is present only to show that it is not laid underneath the chosen language.
    // Entry 10 must keep its built-in text, since the expectation changes entry 9 alone.
    writeLanguage("English", "STR10 = from English.lng\r\n");
    writeLanguage("Fran\xC3\xA7"
                  "ais",
                  "STR9 = Aucune configuration ouverte \r\n");
    std::string name = "Fran\xC3\xA7"
                       "ais";
    TextCatalogue catalogue;
    EXPECT_TRUE(loadCatalogue(catalogue, languageDir(), name).ok);
    EXPECT_EQ(name, "Fran\xC3\xA7"
                    "ais");
    TextCatalogue expected = defaultCatalogue();
    expected.setByNumber(9, "Aucune configuration ouverte");
    EXPECT_TRUE(sameCatalogue(catalogue, expected));
}

TEST_F(InitLanguageTest, SwitchingLanguagesKeepsNothingOfThePreviousOne) {
    writeLanguage("Deutsch", "STR9 = Keine\r\nSTR10 = Schritt 1 benutzen\r\n");
    writeLanguage("Italiano", "STR9 = Nessuna\r\n");
    TextCatalogue catalogue;
    std::string name = "Deutsch";
    ASSERT_TRUE(loadCatalogue(catalogue, languageDir(), name).ok);
    // Proves that entry 10 was really replaced. Without it, the check after the switch would also
    // pass if the first file had never been applied.
    ASSERT_EQ(catalogue.byNumber(10), "Schritt 1 benutzen");

    name = "Italiano";
    EXPECT_TRUE(loadCatalogue(catalogue, languageDir(), name).ok);
    // Italiano.lng does not mention entry 10, so the German text has to give way to the default;
    // each load starts from the defaults instead of adding to what is there.
    TextCatalogue expected = defaultCatalogue();
    expected.setByNumber(9, "Nessuna");
    EXPECT_TRUE(sameCatalogue(catalogue, expected));

    name = "Klingon"; // and back to plain English
    EXPECT_TRUE(loadCatalogue(catalogue, languageDir(), name).ok);
    EXPECT_TRUE(sameCatalogue(catalogue, defaultCatalogue()));
}

// A folder named like a language file cannot be read as one.
TEST_F(InitLanguageTest, AnUnreadableLanguageFileIsReportedAndLeavesTheDefaults) {
    fs::create_directory(languageDir() / "Deutsch.lng");
    std::string name = "Deutsch";
    TextCatalogue catalogue;
    catalogue.loadEnglishDefaults();
    // A text from before the load makes the last check meaningful: the failed load must still have
    // reset entry 9.
    catalogue.setByNumber(9, "left over from an earlier language");
    Outcome result;
    // Reading a directory can surface as a filesystem exception, but callers must get it as an
    // Outcome.
    ASSERT_NO_THROW(result = loadCatalogue(catalogue, languageDir(), name));
    EXPECT_FALSE(result.ok);
    EXPECT_THAT(result.message, HasSubstr("Deutsch.lng"));
    EXPECT_TRUE(sameCatalogue(catalogue, defaultCatalogue()));
}

// Text marked as UTF-8 that is not is reported with its line, never taken in part.
TEST_F(InitLanguageTest, MalformedUtf8IsReportedWithItsLineAndChangesNothing) {
    writeLanguage("Deutsch", "\xEF\xBB\xBFSTR9 = gut\r\nSTR10 = \xC0\xAF\r\nSTR11 = x\r\n");
    TextCatalogue catalogue = defaultCatalogue();
    const Outcome result = applyLanguageFile(catalogue, languageDir() / "Deutsch.lng");
    EXPECT_FALSE(result.ok);
    EXPECT_THAT(result.message, HasSubstr("Deutsch.lng"));
    EXPECT_THAT(result.message, HasSubstr("line 2"));
    EXPECT_TRUE(sameCatalogue(catalogue, defaultCatalogue()));
}

// Malformed text under a byte-order mark is refused with its line, in each marked encoding,
// never decoded with U+FFFD in its place.
TEST_F(InitLanguageTest, MalformedMarkedTextIsRefusedWithItsLine) {
    // The text is taken by value, so each call alters its own copy and the calls can be nested.
    const auto withUnit = [](std::u32string text, std::size_t at, char32_t unit) {
        text.insert(at, 1, unit);
        return text;
    };
    const std::u32string good = U"STR9 = gut\r\nSTR10 = b\r\nSTR11 = c\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    };
    const Case cases[] = {
        {"Utf8TruncatedSequence", "\xEF\xBB\xBFSTR9 = gut\r\nSTR10 = \xC3\r\n", "line 2"},
        {"Utf8EncodedSurrogate", "\xEF\xBB\xBFSTR9 = \xED\xA0\x80\r\n", "line 1"},
        {"Utf8BeyondU10FFFF", "\xEF\xBB\xBFSTR9 = a\nSTR10 = b\nSTR11 = \xF4\x90\x80\x80\n",
         "line 3"},
        {"Utf16LeLoneHighSurrogate", utf16(withUnit(good, 17, 0xD800), false), "line 2"},
        {"Utf16BeLoneLowSurrogate", utf16(withUnit(good, 7, 0xDC00), true), "line 1"},
        {"Utf16LeHighSurrogateAtTheEnd", utf16(withUnit(good, good.size(), 0xDBFF), false),
         "line 4"},
        {"Utf16BeReversedPair", utf16(withUnit(withUnit(good, 7, 0xD800), 7, 0xDC00), true),
         "line 1"},
        {"Utf16LeOddByteCount", utf16(good, false) + "S", "line 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the same file and starts with a fresh catalogue, so no case can
        // profit from the one before.
        writeLanguage("Deutsch", c.bytes);
        TextCatalogue catalogue = defaultCatalogue();
        const Outcome result = applyLanguageFile(catalogue, languageDir() / "Deutsch.lng");
        EXPECT_FALSE(result.ok);
        EXPECT_THAT(result.message, HasSubstr("Deutsch.lng"));
        EXPECT_THAT(result.message, HasSubstr(c.says));
        EXPECT_TRUE(sameCatalogue(catalogue, defaultCatalogue()));
    }
    // A well-formed pair is one character.
    writeLanguage("Deutsch", utf16(U"STR9 = \U0001F600\r\n", false));
    TextCatalogue catalogue = defaultCatalogue();
    // The counterpart to the refusals: surrogates in the right order must still be accepted.
    ASSERT_TRUE(applyLanguageFile(catalogue, languageDir() / "Deutsch.lng").ok);
    EXPECT_EQ(catalogue.byNumber(9), "\xF0\x9F\x98\x80");
}

TEST_F(InitLanguageTest, LoadLangFileOnAMissingFileChangesNothing) {
    TextCatalogue catalogue = defaultCatalogue();
    // The entry differs from its default, so the test can tell an untouched catalogue from one
    // reset to English.
    catalogue.setByNumber(9, "kept");
    const TextCatalogue before = catalogue;
    const fs::path file = languageDir() / "Missing.lng";
    const Outcome result = applyLanguageFile(catalogue, file);
    EXPECT_FALSE(result.ok);
    // The message must hold the full path, not just the file name.
    EXPECT_THAT(result.message, HasSubstr(file.string()));
    EXPECT_TRUE(sameCatalogue(catalogue, before));
}

} // namespace
} // namespace lintara
