/*
 * Checks where the data folder is placed: the program's own folder when it counts as writable,
 * otherwise a folder under XDG_DATA_HOME, or under HOME's .local/share when that variable is
 * unset, empty or relative. The fixture gives each test a temporary folder with an empty program
 * folder in it. Both variables are passed as arguments rather than set in the environment. The
 * chosen folder, the message and the files on disk are compared, then the writability probe is
 * tested directly.
 */
#include "core/shell/DataFolder.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace lintara {
namespace {

namespace fs = std::filesystem;
using test::readBytes;
using test::treeOf;
using test::writeBytes;

class DataFolderTest : public test::TempDirTest {
protected:
    void SetUp() override { fs::create_directory(program()); }
    fs::path program() const { return dir() / "program"; }
    // "@" at the start of a value stands for the test's temporary folder.
    std::optional<std::string> expand(const std::optional<std::string>& value) const {
        // Testing for empty first keeps front() off an empty string. Unset, empty and relative
        // values pass through unchanged, because the cases need all three; "@/xdg" becomes the
        // temporary folder's path followed by "/xdg".
        if (!value || value->empty() || value->front() != '@') return value;
        return dir().string() + value->substr(1);
    }
};

TEST_F(DataFolderTest, ProgramFolderWhenWritableElseTheUserDataFolder) {
    struct Case {
        const char* what;
        bool programWritable;
        std::optional<std::string> xdgDataHome, home;
        const char* existingFile; // relative to the temporary folder, made before the choice
        const char* expected;     // relative to the temporary folder; empty: an error
        const char* messagePart;  // for an error
    };
    const Case cases[] = {
        {"portable: beside the program", true, "@/xdg", "@/home", nullptr, "program", ""},
        {"portable without any environment", true, std::nullopt, std::nullopt, nullptr, "program",
         ""},
        {"system: XDG_DATA_HOME", false, "@/xdg", "@/home", nullptr, "xdg/lintara-lt30276", ""},
        {"system: no XDG_DATA_HOME", false, std::nullopt, "@/home", nullptr,
         "home/.local/share/lintara-lt30276", ""},
        {"system: empty XDG_DATA_HOME", false, "", "@/home", nullptr,
         "home/.local/share/lintara-lt30276", ""},
        {"system: relative XDG_DATA_HOME is ignored", false, "xdg", "@/home", nullptr,
         "home/.local/share/lintara-lt30276", ""},
        {"system: existing data folder is kept", false, "@/xdg", "@/home",
         "xdg/lintara-lt30276/PROJECTS/Plant/ParGen.xml", "xdg/lintara-lt30276", ""},
        {"system: no usable variable", false, std::nullopt, std::nullopt, nullptr, "",
         "neither XDG_DATA_HOME nor HOME"},
        {"system: relative HOME", false, std::nullopt, "home", nullptr, "",
         "neither XDG_DATA_HOME nor HOME"},
        {"system: data folder is a file", false, "@/xdg", "@/home", "xdg/lintara-lt30276", "",
         "exists but is not a folder"},
        {"system: XDG_DATA_HOME is a file", false, "@/xdg", "@/home", "xdg", "",
         "cannot be created"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one temporary folder, so each starts without the folders of the one
        // before. The last case needs xdg to be a file, while the case before it leaves xdg as a
        // folder.
        fs::remove_all(dir() / "xdg");
        fs::remove_all(dir() / "home");
        if (c.existingFile) writeBytes(dir() / c.existingFile, "kept");

        fs::path folder;
        // Writability is handed in, not probed here, so the system cases run although the program
        // folder can in fact be written.
        const Outcome result = chooseDataFolder(program(), c.programWritable,
                                                {expand(c.xdgDataHome), expand(c.home)}, folder);

        if (*c.expected) {
            EXPECT_TRUE(result.ok) << result.message;
            EXPECT_EQ(folder, dir() / c.expected);
            EXPECT_TRUE(fs::is_directory(folder));
        } else {
            EXPECT_FALSE(result.ok) << folder;
            EXPECT_NE(result.message.find(c.messagePart), std::string::npos) << result.message;
        }
        // Checked after failures as well: a file standing where the folder should go must keep its
        // bytes.
        if (c.existingFile) {
            EXPECT_EQ(readBytes(dir() / c.existingFile), "kept");
        }
        EXPECT_TRUE(fs::is_empty(program())) << "nothing is made beside the program";
    }
}

TEST_F(DataFolderTest, CreatedDataFolderIsOpenToItsOwnerOnly) {
    fs::path folder;
    const Outcome result =
        chooseDataFolder(program(), false, {std::nullopt, dir().string()}, folder);
    ASSERT_TRUE(result.ok) << result.message;
    // HOME is the temporary folder, which has no .local yet, so each level made on the way is
    // checked and not just the last. The mask drops bits such as set-group-ID, which a parent
    // folder can pass on.
    for (const fs::path& made : {dir() / ".local", dir() / ".local" / "share", folder})
        EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
    EXPECT_EQ(treeOf(dir()), (std::set<std::string>{".local/", ".local/share/",
                                                    ".local/share/lintara-lt30276/", "program/"}));
}

TEST_F(DataFolderTest, WritableFolderProbe) {
    writeBytes(dir() / "file", "x");
    EXPECT_TRUE(isWritableFolder(program()));
    EXPECT_FALSE(isWritableFolder(dir() / "missing"));
    EXPECT_FALSE(isWritableFolder(dir() / "file"));
#ifndef _WIN32
    // The superuser may write anywhere; the read-only case needs an ordinary user.
    if (::geteuid() != 0) {
        // Without the write bit the folder can still be listed and entered, but no file can be
        // made in it.
        fs::permissions(program(), fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(isWritableFolder(program()));
        fs::permissions(program(), fs::perms::owner_all);
    }
#endif
}

} // namespace
} // namespace lintara
