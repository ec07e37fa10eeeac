/*
 * Checks the steps that turn a folder into pages of language names. listLanguageFiles gives sorted
 * file names, withBuiltInEnglish adds English where no file stands for it, and languagePage cuts a
 * list into pages of six and drops the extensions. The tests feed each step by hand-made lists or
 * a temporary folder, and the last one joins listing and paging.
 */
#include "core/language/LanguageList.h"

#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace lintara {
namespace {

namespace fs = std::filesystem;
using test::writeBytes;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// ---- the chooser's pages --------------------------------------------------------------------

std::vector<std::string> languageFiles(int count) {
    std::vector<std::string> files;
    // Adding 100 keeps each number at three digits for the counts used here, so alphabetical and
    // numerical order agree: Lang102 comes before Lang110.
    for (int i = 1; i <= count; ++i) files.push_back("Lang" + std::to_string(100 + i) + ".lng");
    return files;
}

// A list length and a page number, counted from 1, with the page they must give. The names in
// shown carry no extension.
struct PageCase {
    int files;
    int page;
    int pages;
    bool previous;
    std::optional<bool> next; // unset: not settled, not checked
    std::vector<std::string> shown;
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.files << " files, page " << c.page; }

class LanguagePageTest : public ::testing::TestWithParam<PageCase> {};

TEST_P(LanguagePageTest, ShowsSixSlotsAPage) {
    const PageCase& c = GetParam();
    // The file names go in with ".lng" and must come out without it.
    const LanguagePage p = languagePage(languageFiles(c.files), c.page);
    EXPECT_EQ(p.page, c.page);
    EXPECT_EQ(p.pages, c.pages);
    EXPECT_EQ(p.previousShown, c.previous);
    if (c.next) {
        EXPECT_EQ(p.nextShown, *c.next);
    }
    EXPECT_EQ(p.slotsShown, static_cast<int>(c.shown.size()));
    EXPECT_EQ(p.languages, c.shown);
}

// Both ends are included, so names(7, 7) is the single name "Lang107".
std::vector<std::string> names(int first, int last) {
    std::vector<std::string> out;
    for (int i = first; i <= last; ++i) out.push_back("Lang" + std::to_string(100 + i));
    return out;
}

// The counts sit on both sides of a full page: 6 files fill one page and 7 need a second. With 13
// files, page 3 skips (3 - 1) * 6 = 12 names and shows only the thirteenth. No files still make
// one page, so the page count never drops to 0.
INSTANTIATE_TEST_SUITE_P(
    Pages, LanguagePageTest,
    ::testing::Values(
        // no files: one empty page, nothing to turn to
        PageCase{0, 1, 1, false, false, {}}, PageCase{1, 1, 1, false, false, names(1, 1)},
        PageCase{6, 1, 1, false, false, names(1, 6)}, PageCase{7, 1, 2, false, true, names(1, 6)},
        PageCase{7, 2, 2, true, false, names(7, 7)}, PageCase{12, 2, 2, true, false, names(7, 12)},
        PageCase{13, 1, 3, false, true, names(1, 6)}, PageCase{13, 2, 3, true, true, names(7, 12)},
        PageCase{13, 3, 3, true, false, names(13, 13)}),
    [](const auto& info) {
        // GoogleTest needs test names that are unique and free of blanks, so the text from PrintTo
        // would not do here.
        return "Files" + std::to_string(info.param.files) + "Page" +
               std::to_string(info.param.page);
    });

TEST(BuiltInEnglishTest, IsOfferedInItsPlaceUnlessAFileHasItsName) {
    struct Case {
        const char* name;
        std::vector<std::string> files;
        std::vector<std::string> offered;
    };
    // The comparison with "English.lng" ignores case: "ENGLISH.LNG" already stands for English and
    // keeps its spelling, with no second entry added.
    const Case cases[] = {
        {"no files", {}, {"English.lng"}},
        {"between others",
         {"Deutsch.lng", "Italiano.lng"},
         {"Deutsch.lng", "English.lng", "Italiano.lng"}},
        {"first", {"Francais.lng"}, {"English.lng", "Francais.lng"}},
        {"a file of its own", {"Deutsch.lng", "English.lng"}, {"Deutsch.lng", "English.lng"}},
        {"a file in other case", {"ENGLISH.LNG"}, {"ENGLISH.LNG"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(withBuiltInEnglish(c.files), c.offered);
    }
}

TEST(LanguageNameTest, DropsTheLastFourCharacters) {
    EXPECT_EQ(languageNameOf("Deutsch.lng"), "Deutsch");
    EXPECT_EQ(languageNameOf("ENGLISH.LNG"), "ENGLISH");
    EXPECT_EQ(languageNameOf("Fran\xC3\xA7"
                             "ais.lng"),
              "Fran\xC3\xA7"
              "ais");
    // The cut is made by length from the end, so dots inside the name survive.
    EXPECT_EQ(languageNameOf("my.own.lng"), "my.own");
}

// ---- the language folder --------------------------------------------------------------------

class ListLanguageFilesTest : public test::TempDirTest {};

TEST_F(ListLanguageFilesTest, ListsPlainLanguageFilesSortedWithoutRegardToCase) {
    // The suffix may be in any case, and so may the names. The list is made out of order so that
    // sorting has work to do.
    for (const char* name : {"english.lng", "Deutsch.lng", "ITALIANO.lng", "Espa\xC3\xB1ol.LNG",
                             "Zulu.lng", "Polski.Lng"})
        writeBytes(dir() / test::u8path(name), "STR9 = x");
    // not language files
    for (const char* name :
         {"English.bmp", "DefaultFlag.bmp", "Deutsch.lng.bak", "Deutsch.lngx", "readme.txt", "lng"})
        writeBytes(dir() / name, "x");
    fs::create_directory(dir() / "Folder.lng");
    // The link leads to a valid language file and is still left out, so the entry itself is judged
    // and not its target. The broken link must not raise an error either.
    fs::create_symlink(dir() / "Zulu.lng", dir() / "Link.lng");
    fs::create_symlink(dir() / "missing", dir() / "Broken.lng");
    writeBytes(dir() / "ReadOnly.lng", "STR9 = x");
    // A file without write permission is expected to be absent from the list, although it could be
    // read.
    fs::permissions(dir() / "ReadOnly.lng",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    // Case is ignored in sorting but kept in the result. By byte value "english.lng" would come
    // last, since lower-case letters follow the capitals; here it precedes "Español" because "n"
    // comes before "s".
    EXPECT_THAT(listLanguageFiles(dir()),
                ElementsAre("Deutsch.lng", "english.lng", "Espa\xC3\xB1ol.LNG", "ITALIANO.lng",
                            "Polski.Lng", "Zulu.lng"));
}

TEST_F(ListLanguageFilesTest, AnEmptyOrMissingFolderListsNothing) {
    EXPECT_THAT(listLanguageFiles(dir()), IsEmpty());
    // A missing folder gives an empty list just as an empty one does, so callers need no separate
    // check.
    EXPECT_THAT(listLanguageFiles(dir() / "missing"), IsEmpty());
}

TEST_F(ListLanguageFilesTest, ThirteenFilesMakeThreePages) {
    // Written from the highest number down, so creation order cannot pass for sorted order. The
    // files are empty, which shows that listing does not depend on content.
    for (int i = 13; i >= 1; --i) {
        std::string name = "L";
        name += std::to_string(100 + i);
        writeBytes(dir() / (name + ".lng"), "");
    }
    const std::vector<std::string> files = listLanguageFiles(dir());
    // Stops here on a wrong count, as the page checks would say nothing useful then.
    ASSERT_EQ(files.size(), 13u);
    const LanguagePage last = languagePage(files, 3);
    EXPECT_EQ(last.pages, 3);
    EXPECT_THAT(last.languages, ElementsAre("L113"));
}

} // namespace
} // namespace lintara
