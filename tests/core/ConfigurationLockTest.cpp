/*
 * Checks the lock on a configuration folder and the snapshots that tell whether a file's content
 * has changed, both on real files in a temporary folder. The lock tests set a held lock against a
 * second attempt, then turn to folders without a lock file, missing folders and lock paths that
 * are no regular files. An attempt carries an outcome and a lock, which answer different
 * questions: the outcome can be ok while no lock is held. A lock lasts until it is released or its
 * object dies, so the scope of an attempt matters in these tests.
 */
#include "core/projects/ConfigurationLock.h"

#include "core/common/Text.h"
#include "core/language/TextCatalogue.h"
#include "core/language/TextId.h"
#include "core/projects/ConfigurationStore.h"

#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace lintara {
namespace {

namespace fs = std::filesystem;
using test::treeOf;
using test::writeBytes;
using ::testing::HasSubstr;

constexpr std::chrono::milliseconds kNoWait{0};

class ConfigurationLockTest : public test::TempDirTest {
protected:
    ConfigurationLockTest() { texts.loadEnglishDefaults(); }
    // The caller must keep the returned attempt alive to keep the lock; as a temporary it lets go
    // at the end of the statement.
    LockAttempt lock(LockMode mode, std::chrono::milliseconds patience = kNoWait) const {
        return lockConfiguration(dir(), mode, texts, patience);
    }
    TextCatalogue texts;
};

TEST_F(ConfigurationLockTest, OnlyReadersShareTheFolder) {
    struct Case {
        LockMode held, asked;
        bool granted;
    };
    const Case cases[] = {{LockMode::Exclusive, LockMode::Exclusive, false},
                          {LockMode::Exclusive, LockMode::Shared, false},
                          {LockMode::Shared, LockMode::Exclusive, false},
                          {LockMode::Shared, LockMode::Shared, true}};
    const std::string refusal =
        texts[TextId::ConfigurationInUse] + "\"" + utf8FromPath(dir()) + "\"";
    // Without a lock file a shared attempt is ok but holds nothing, so the Shared cases would fail
    // at first.lock.held(). The temporary lets go at once, while the file stays for the loop.
    ASSERT_TRUE(lock(LockMode::Exclusive).lock.held()); // a writer has made the lock file
    for (const Case& c : cases) {
        // Shows both modes as two digits: a held mode of value 1 and an asked mode of value 0
        // print 10.
        SCOPED_TRACE(static_cast<int>(c.held) * 10 + static_cast<int>(c.asked));
        LockAttempt first = lock(c.held);
        ASSERT_TRUE(first.outcome.ok) << first.outcome.message;
        ASSERT_TRUE(first.lock.held());
        // Within the same program too: each lock is a file opened apart.
        const LockAttempt second = lock(c.asked, std::chrono::milliseconds(120));
        EXPECT_EQ(second.outcome.ok, c.granted);
        EXPECT_EQ(second.lock.held(), c.granted);
        if (!c.granted) {
            EXPECT_EQ(second.outcome.message, refusal);
        }
        first.lock.release();
        EXPECT_FALSE(first.lock.held());
        // Released, the first lock lets a writer in, unless the second reader still reads.
        EXPECT_EQ(lock(LockMode::Exclusive).lock.held(), !c.granted);
    }
}

TEST_F(ConfigurationLockTest, TheLockFileIsAFileNoListingTakesForAConfiguration) {
    fs::create_directories(dir() / "Plant" / "bin");
    // A reader leaves the folder as it found it: where no writer has been, none is to wait for.
    const LockAttempt reader = lockConfiguration(dir() / "Plant", LockMode::Shared, texts);
    // An ok outcome with no lock held is a regular result, so callers must not take held() for
    // success.
    EXPECT_TRUE(reader.outcome.ok) << reader.outcome.message;
    EXPECT_FALSE(reader.lock.held());
    EXPECT_EQ(treeOf(dir() / "Plant"), (std::set<std::string>{"bin/"}));
    ASSERT_TRUE(lockConfiguration(dir() / "Plant", LockMode::Exclusive, texts).lock.held());
    EXPECT_EQ(treeOf(dir() / "Plant"), (std::set<std::string>{"bin/", kLockFileName}));
    EXPECT_EQ(listConfigurations(dir()), std::vector<std::string>{"Plant"});
    // It stays, so that a writer waiting on it and the next one lock the same file.
    EXPECT_TRUE(fs::is_regular_file(dir() / "Plant" / kLockFileName));
}

TEST_F(ConfigurationLockTest, AMissingFolderIsLeftToTheCommandAndNothingIsMade) {
    for (const LockMode mode : {LockMode::Shared, LockMode::Exclusive}) {
        const LockAttempt attempt = lockConfiguration(dir() / "Gone", mode, texts);
        EXPECT_TRUE(attempt.outcome.ok) << attempt.outcome.message;
        EXPECT_FALSE(attempt.lock.held());
    }
    EXPECT_TRUE(treeOf(dir()).empty());
}

#ifndef _WIN32
TEST_F(ConfigurationLockTest, ALockPathThatIsNoRegularFileIsAFault) {
    const fs::path file = dir() / kLockFileName;
    const std::vector<std::pair<const char*, void (*)(const fs::path&)>> kinds = {
        {"folder", [](const fs::path& p) { fs::create_directory(p); }},
        {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"link", [](const fs::path& p) {
             // The target is a regular file, so a check that followed the link would accept it.
             // The refusal shows that the link itself is judged.
             writeBytes(p.parent_path() / "target", "");
             fs::create_symlink("target", p);
         }}};
    for (const auto& [kind, make] : kinds) {
        SCOPED_TRACE(kind);
        // Clears the previous kind, a folder included; on the first pass there is nothing to
        // remove, which is no error.
        fs::remove_all(file);
        make(file);
        for (const LockMode mode : {LockMode::Shared, LockMode::Exclusive}) {
            const LockAttempt attempt = lock(mode);
            EXPECT_FALSE(attempt.outcome.ok);
            EXPECT_FALSE(attempt.lock.held());
            EXPECT_THAT(attempt.outcome.message, HasSubstr("is not a regular file"));
            EXPECT_THAT(attempt.outcome.message, HasSubstr(utf8FromPath(dir())));
        }
    }
}
#endif

TEST_F(ConfigurationLockTest, ASnapshotSeesEveryChangeOfContent) {
    const fs::path file = dir() / "SNMP_Trap.xml";
    const FileSnapshot absent = snapshotFile(file);
    EXPECT_EQ(absent.state, FileSnapshot::State::Absent);
    writeBytes(file, "<SNMP_Trap>abc</SNMP_Trap>");
    const FileSnapshot loaded = snapshotFile(file);
    EXPECT_EQ(loaded.state, FileSnapshot::State::Read);
    EXPECT_NE(loaded, absent);
    EXPECT_EQ(snapshotFile(file), loaded) << "read twice, unchanged";

    // The same size and the same time stamp, another content.
    const fs::file_time_type stamp = fs::last_write_time(file);
    writeBytes(file, "<SNMP_Trap>abd</SNMP_Trap>");
    // Puts the old time back, so a snapshot that compared only size and time would miss the change
    // from abc to abd.
    fs::last_write_time(file, stamp);
    EXPECT_NE(snapshotFile(file), loaded);
    // Written again as it was: no change.
    writeBytes(file, "<SNMP_Trap>abc</SNMP_Trap>");
    // Equality rests on the content, whatever time the rewriting left on the file.
    EXPECT_EQ(snapshotFile(file), loaded);
    fs::remove(file);
    fs::create_directory(file);
    // A folder in the file's place exists but cannot be read as a file, which must stay distinct
    // from Absent.
    EXPECT_EQ(snapshotFile(file).state, FileSnapshot::State::Unreadable);
}

} // namespace
} // namespace lintara
