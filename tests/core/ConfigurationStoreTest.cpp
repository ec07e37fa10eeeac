/*
 * Checks which names a configuration may have, and how configurations are created, listed and
 * found in a projects folder. The naming rule is tested alone on a table of names, then through
 * creation, where a refused name must leave the disk as it was. Creation reports an outcome plus
 * an optional text entry for the user, and the entry is absent on success. Tests that expect a
 * refusal take the tree of the whole temporary folder before the call and compare it afterwards,
 * so a folder made outside the projects folder would show as well.
 */
#include "core/projects/ConfigurationStore.h"

#include "support/TempDir.h"

#include "support/CaseName.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace lintara {
namespace {

namespace fs = std::filesystem;
using test::treeOf;
using test::u8path;
using test::writeBytes;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// ---- the naming rule ------------------------------------------------------------------------

struct NameCase {
    std::string name;
    bool valid;
};

// googletest finds this function by its argument type and uses it in failure messages.
// PrintToString escapes control characters, so names with a tab or a NUL stay readable.
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(c.name) << (c.valid ? " valid" : " refused");
}

class ConfigurationNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(ConfigurationNameTest, FollowsTheWindowsRulesEverywhere) {
    EXPECT_EQ(isValidConfigurationName(GetParam().name), GetParam().valid);
}

// The NUL case passes its length of 8, since a plain literal would end at the NUL and leave "nul",
// which is refused as a device name and would hide the rule meant here. The literal with "d" on a
// line of its own is split because a hex escape takes in every hex digit that follows, and d is
// one. Of the numbered devices, 1 to 9 are reserved, so COM1 is refused while COM0 and COM10 pass.
INSTANTIATE_TEST_SUITE_P(
    Names, ConfigurationNameTest,
    ::testing::Values(NameCase{"", false}, NameCase{".", false}, NameCase{"..", false},
                      NameCase{"a<b", false}, NameCase{"a>b", false}, NameCase{"a:b", false},
                      NameCase{"a\"b", false}, NameCase{"a/b", false}, NameCase{"a\\b", false},
                      NameCase{"a|b", false}, NameCase{"a?b", false}, NameCase{"a*b", false},
                      NameCase{"../x", false}, NameCase{"..\\x", false},
                      NameCase{"tab\there", false}, NameCase{"line\nbreak", false},
                      NameCase{std::string("nul\0byte", 8), false}, NameCase{"\x1F", false},
                      NameCase{"Plant.", false}, NameCase{"Plant ", false},
                      NameCase{"Plant...", false},
                      // reserved device names, with or without an extension, in any case
                      NameCase{"CON", false}, NameCase{"con", false}, NameCase{"con.txt", false},
                      NameCase{"PRN", false}, NameCase{"AUX", false}, NameCase{"NUL", false},
                      NameCase{"Nul.tar.gz", false}, NameCase{"COM1", false},
                      NameCase{"com9", false}, NameCase{"LPT1", false}, NameCase{"LPT9.x", false},
                      // near misses of device names are ordinary names
                      NameCase{"COM0", true}, NameCase{"LPT0", true}, NameCase{"COM10", true},
                      NameCase{"CONSOLE", true}, NameCase{"CONFIG.x", true}, NameCase{"xCON", true},
                      NameCase{"AUXILIARY", true},
                      // ordinary names
                      NameCase{"Plant A", true}, NameCase{" leading blank", true},
                      NameCase{"a.b", true}, NameCase{".hidden", true}, NameCase{"...x", true},
                      NameCase{"Name (2) & co, #1 = 100%", true},
                      NameCase{"Geb\xC3\xA4ude S\xC3\xBC"
                               "d",
                               true},
                      NameCase{"\xE5\x90\x8D\xE5\x89\x8D", true}, NameCase{"x", true}),
    [](const auto& info) { return test::caseName(info.index, info.param.name); });

// ---- creating --------------------------------------------------------------------------------

class CreateConfigurationTest : public test::TempDirTest {
protected:
    // Lies one level below the temporary folder, so that a name such as "../Outside" would still
    // land inside the tree the tests compare.
    fs::path projects() const { return dir() / "PROJECTS"; }
    void SetUp() override { fs::create_directory(projects()); }
};

TEST_F(CreateConfigurationTest, CreatesTheFolderAndItsBinFolderAndNoFile) {
    for (const std::string name : {"Plant A",
                                   "Geb\xC3\xA4ude S\xC3\xBC"
                                   "d",
                                   " lead"}) {
        SCOPED_TRACE(name);
        const CreateResult result = createConfiguration(projects(), name);
        EXPECT_EQ(result.outcome, CreateOutcome::Created);
        EXPECT_EQ(result.entry, std::nullopt);
        // The name is UTF-8, and u8path converts it as such; a path built from a plain string
        // would be read in the system's code page on Windows.
        EXPECT_EQ(treeOf(projects() / u8path(name)), std::set<std::string>{"bin/"});
    }
    // Order is left open here; the sorting has its own test below.
    EXPECT_THAT(listConfigurations(projects()), UnorderedElementsAre(" lead", "Plant A",
                                                                     "Geb\xC3\xA4ude S\xC3\xBC"
                                                                     "d"));
}

TEST_F(CreateConfigurationTest, AnEmptyNameIsRefusedWithEntry32) {
    const auto before = treeOf(dir());
    const CreateResult result = createConfiguration(projects(), "");
    // An empty name has its own outcome, apart from Refused, as well as its own text.
    EXPECT_EQ(result.outcome, CreateOutcome::EmptyName);
    EXPECT_EQ(result.entry, TextId::ProjectNameEmpty);
    EXPECT_EQ(treeOf(dir()), before);
}

TEST_F(CreateConfigurationTest, AnExistingNameInAnyCaseIsRefusedWithEntry31) {
    // Only the file is named here, so the test relies on writeBytes to make the missing folder
    // "Plant A".
    writeBytes(projects() / "Plant A" / "ParGen.xml", "<keep/>");
    fs::create_directory(projects() / u8path("\xC3\x84rger")); // Ärger
    const auto before = treeOf(dir());
    // The last name differs from the existing folder only in a letter outside ASCII, bytes C3 A4
    // against C3 84, so folding A to Z alone would not find the clash.
    for (const std::string name : {"Plant A", "plant a", "PLANT A", "\xC3\xA4rger" /* ärger */}) {
        SCOPED_TRACE(name);
        const CreateResult result = createConfiguration(projects(), name);
        EXPECT_EQ(result.outcome, CreateOutcome::AlreadyExists);
        EXPECT_EQ(result.entry, TextId::ProjectNameFolderExists);
        EXPECT_EQ(treeOf(dir()), before);
    }
    // The tree lists names only, so the content of the existing file is compared separately.
    EXPECT_EQ(test::readBytes(projects() / "Plant A" / "ParGen.xml"), "<keep/>");
}

TEST_F(CreateConfigurationTest, RefusedNamesCreateNothingAnywhere) {
    const auto before = treeOf(dir());
    // "." and ".." name folders that do exist, yet the outcome must be Refused and not
    // AlreadyExists: the naming rule comes before the look at the disk.
    for (const std::string name : {"a:b", "what?", "../Outside", "sub/dir", "..", ".", "CON",
                                   "lpt3.txt", "Plant.", "Plant ", "tab\tname", "a*"}) {
        SCOPED_TRACE(name);
        const CreateResult result = createConfiguration(projects(), name);
        EXPECT_EQ(result.outcome, CreateOutcome::Refused);
        EXPECT_EQ(result.entry, TextId::ProjectNameNotValid);
        EXPECT_EQ(treeOf(dir()), before);
    }
}

// The folder's name heads the EDE file in a semicolon-separated line; line breaks are refused
// with the other control characters.
TEST_F(CreateConfigurationTest, ANameThatWouldSplitTheEdeLineIsRefused) {
    const auto before = treeOf(dir());
    struct Case {
        std::string name;
        TextId entry;
    };
    // The outcome is the same for all four names, so the entry alone tells the user whether a
    // semicolon or a control character is to blame.
    for (const Case& c : {Case{"Plant;B", TextId::ProjectNameSplitsEdeLine},
                          Case{";", TextId::ProjectNameSplitsEdeLine},
                          Case{"Plant\nB", TextId::ProjectNameNotValid},
                          Case{"Plant\rB", TextId::ProjectNameNotValid}}) {
        SCOPED_TRACE(c.name);
        const CreateResult result = createConfiguration(projects(), c.name);
        EXPECT_EQ(result.outcome, CreateOutcome::Refused);
        EXPECT_EQ(result.entry, c.entry);
        EXPECT_EQ(treeOf(dir()), before);
    }
}

TEST_F(CreateConfigurationTest, AFileOfThatNameIsNotReplacedByAFolder) {
    writeBytes(projects() / "Plant A", "not a folder");
    const CreateResult result = createConfiguration(projects(), "Plant A");
    // Which refusal it is stays open; what counts is that nothing is reported as created, that
    // there is a text to show and that the file survives.
    EXPECT_NE(result.outcome, CreateOutcome::Created);
    EXPECT_NE(result.entry, std::nullopt);
    EXPECT_TRUE(fs::is_regular_file(projects() / "Plant A"));
}

TEST_F(CreateConfigurationTest, AMissingProjectsFolderIsRefusedWithEntry30) {
    const fs::path missing = dir() / "NoProjects";
    const CreateResult result = createConfiguration(missing, "Plant A");
    EXPECT_EQ(result.outcome, CreateOutcome::Refused);
    // A missing parent folder gets the same entry as a bad name, and creation does not make that
    // parent on the way.
    EXPECT_EQ(result.entry, TextId::ProjectNameNotValid);
    EXPECT_FALSE(fs::exists(missing));
}

// ---- listing and finding ---------------------------------------------------------------------

TEST_F(CreateConfigurationTest, ListsFoldersOnlySortedWithoutRegardToCase) {
    // Made out of order and in mixed case: sorting by bytes would put GAMMA before beta, where the
    // expected list has it last.
    for (const char* name : {"beta", "Alpha", "GAMMA", "delta"})
        fs::create_directory(projects() / name);
    writeBytes(projects() / "notes.txt", "x");
    writeBytes(projects() / "Lintara.xml", "x");
    writeBytes(projects() / "beta" / "ParGen.xml", "x"); // inner files and folders are not listed
    fs::create_directory(projects() / "beta" / "bin");
    // What a killed writer left behind, whatever it is, is no configuration.
    writeBytes(projects() / ".lintara-0123abcd-Ab12Cd", "half");
    // This leftover is a folder, so the folders-only rule does not drop it; its name has to.
    fs::create_directory(projects() / ".lintara-89abcdef-Xy34Zw");
    EXPECT_THAT(listConfigurations(projects()), ElementsAre("Alpha", "beta", "delta", "GAMMA"));
}

TEST_F(CreateConfigurationTest, AnEmptyOrMissingProjectsFolderListsNothing) {
    EXPECT_THAT(listConfigurations(projects()), IsEmpty());
    writeBytes(projects() / "only-a-file.xml", "x");
    EXPECT_THAT(listConfigurations(projects()), IsEmpty());
    // A missing folder gives an empty list as an empty one does, so callers need no check of their
    // own first.
    EXPECT_THAT(listConfigurations(dir() / "missing"), IsEmpty());
}

TEST(SearchOpenConfTest, FindsTheFirstEntryEqualWithoutRegardToCase) {
    // "beta" and "BETA" are equal to the search. Asking for "BETA" must give 1, the first of them,
    // although the entry at 2 matches letter for letter.
    const std::vector<std::string> list = {"Alpha", "beta", "BETA", "Geb\xC3\xA4ude", "Plant A"};
    struct Case {
        std::string name;
        int position;
    };
    // Positions count from 0, and -1 means not found. "Alp" and "Plant" show that a beginning is
    // no match, and "Alpha " that blanks are not trimmed.
    const std::vector<Case> cases = {
        {"Alpha", 0},          {"ALPHA", 0},   {"Beta", 1},   {"BETA", 1},
        {"GEB\xC3\x84UDE", 3}, {"plant a", 4}, {"Alp", -1},   {"Alpha ", -1},
        {"Plant", -1},         {"", -1},       {"Gamma", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(findConfiguration(list, c.name), c.position) << c.name;
    EXPECT_EQ(findConfiguration({}, "Alpha"), -1);
}

} // namespace
} // namespace lintara
