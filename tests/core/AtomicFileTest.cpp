#include "core/common/AtomicFile.h"

#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace lintara {
namespace {

namespace fs = std::filesystem;
using test::readBytes;
using test::treeOf;
using test::writeBytes;
using ::testing::HasSubstr;

class AtomicFileTest : public test::TempDirTest {};

TEST_F(AtomicFileTest, WritesTheBytesUnchangedAndLeavesNoTemporaryFile) {
    const fs::path file = dir() / "data.bin";
    const std::string bytes("line 1\r\nline 2\n\0\xFF end", 21);
    const Outcome result = writeFileAtomically(file, bytes);
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(readBytes(file), bytes);
    EXPECT_EQ(treeOf(dir()), std::set<std::string>{"data.bin"});
}

TEST_F(AtomicFileTest, ReplacesALongerOldFileCompletely) {
    const fs::path file = dir() / "Lintara.xml";
    writeBytes(file, std::string(4096, 'o'));
    ASSERT_TRUE(writeFileAtomically(file, "new").ok);
    EXPECT_EQ(readBytes(file), "new");
    EXPECT_EQ(treeOf(dir()), std::set<std::string>{"Lintara.xml"});
}

TEST_F(AtomicFileTest, AnEmptyWriteGivesAnEmptyFile) {
    const fs::path file = dir() / "empty.txt";
    writeBytes(file, "old");
    ASSERT_TRUE(writeFileAtomically(file, "").ok);
    EXPECT_EQ(fs::file_size(file), 0u);
}

#ifndef _WIN32

// Sets the process umask for one test and puts the old one back.
class UmaskGuard {
public:
    explicit UmaskGuard(mode_t mask) : old_(::umask(mask)) {}
    ~UmaskGuard() { ::umask(old_); }

private:
    mode_t old_;
};

fs::perms permissionsOf(const fs::path& file) { return fs::status(file).permissions(); }

TEST_F(AtomicFileTest, OwnerOnlyFilesAreReadableByTheOwnerAlone) {
    const UmaskGuard mask(0);
    const fs::path fresh = dir() / "fresh.xml";
    ASSERT_TRUE(writeFileAtomically(fresh, "secret", FileAccess::OwnerOnly).ok);
    EXPECT_EQ(permissionsOf(fresh), fs::perms::owner_read | fs::perms::owner_write);

    // Rewriting a world-readable file must not keep its old rights.
    const fs::path old = dir() / "ParGen.xml";
    writeBytes(old, "public");
    fs::permissions(old, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                             fs::perms::others_read);
    ASSERT_TRUE(writeFileAtomically(old, "secret", FileAccess::OwnerOnly).ok);
    EXPECT_EQ(permissionsOf(old), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(AtomicFileTest, NormalFilesFollowTheUmask) {
    const UmaskGuard mask(022);
    const fs::path file = dir() / "Lintara.xml";
    ASSERT_TRUE(writeFileAtomically(file, "x").ok);
    EXPECT_EQ(permissionsOf(file), fs::perms::owner_read | fs::perms::owner_write |
                                       fs::perms::group_read | fs::perms::others_read);
}

// Limits the size of files this process may write, so that a write fails half-way.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        active_ = ::getrlimit(RLIMIT_FSIZE, &old_) == 0;
        if (!active_) return;
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        active_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        if (active_) ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    bool active() const { return active_; }

private:
    rlimit old_{};
    bool active_ = false;
    void (*oldHandler_)(int) = SIG_DFL;
};

TEST_F(AtomicFileTest, AWriteThatFailsHalfWayLeavesTheOldFileAsItWas) {
    const fs::path file = dir() / "Lintara.xml";
    writeBytes(file, "old content");
    Outcome result;
    {
        const FileSizeLimit limit(64);
        if (!limit.active()) GTEST_SKIP() << "cannot limit the file size here";
        result = writeFileAtomically(file, std::string(100000, 'n'));
    }
    EXPECT_FALSE(result.ok);
    EXPECT_THAT(result.message, HasSubstr(file.string()));
    EXPECT_EQ(readBytes(file), "old content");
    EXPECT_EQ(treeOf(dir()), std::set<std::string>{"Lintara.xml"});
}

// One call of the sync the writer made: whether it was the target's folder or else which bytes
// the synced file held, and what the target held at that moment.
struct Synced {
    bool folder = false;
    std::string held;
    std::string target;
    bool operator==(const Synced&) const = default;
};
void PrintTo(const Synced& s, std::ostream* os) {
    *os << (s.folder ? "{the folder" : "{a file holding \"" + s.held + "\"")
        << ", the target holding \"" << s.target << "\"}";
}

// Records every sync in place of the real one for the life of the recorder; the call numbered
// `failing` (from 1) fails as a disk that cannot write would.
class SyncRecorder {
public:
    explicit SyncRecorder(fs::path target, std::size_t failing = 0)
        : target_(std::move(target)), failing_(failing),
          previous_(replaceSyncCall([this](int fd) { return record(fd); })) {}
    ~SyncRecorder() { replaceSyncCall(std::move(previous_)); }
    SyncRecorder(const SyncRecorder&) = delete;
    SyncRecorder& operator=(const SyncRecorder&) = delete;

    std::vector<Synced> calls;

private:
    int record(int fd) {
        struct stat st {};
        struct stat folder {};
        if (::fstat(fd, &st) != 0 || ::stat(target_.parent_path().c_str(), &folder) != 0) {
            ADD_FAILURE() << "a sync of something that is not there";
            return -1;
        }
        Synced s;
        s.folder = S_ISDIR(st.st_mode) && st.st_ino == folder.st_ino && st.st_dev == folder.st_dev;
        if (S_ISREG(st.st_mode)) {
            s.held.resize(static_cast<std::size_t>(st.st_size));
            if (::pread(fd, s.held.data(), s.held.size(), 0) != st.st_size) s.held = "(unread)";
        }
        s.target = fs::exists(target_) ? readBytes(target_) : "(none)";
        calls.push_back(s);
        if (calls.size() == failing_) {
            errno = EIO;
            return -1;
        }
        return 0;
    }

    fs::path target_;
    std::size_t failing_;
    SyncCall previous_;
};

// The two ways a file is replaced: its bytes given, or a file that another writer finished.
struct Replacement {
    const char* what;
    std::function<Outcome(const fs::path& file, const std::string& bytes)> replace;
};
const std::vector<Replacement> kReplacements = {
    {"bytes written here",
     [](const fs::path& file, const std::string& bytes) {
         return writeFileAtomically(file, bytes);
     }},
    {"a file finished elsewhere",
     [](const fs::path& file, const std::string& bytes) {
         fs::path temporary = file;
         temporary += ".tmp";
         writeBytes(temporary, bytes);
         return replaceWithFinishedFile(temporary, file);
     }},
};

TEST_F(AtomicFileTest, SyncsTheNewFileBeforeTheRenameAndItsFolderAfterIt) {
    const fs::path file = dir() / "ParGen.xml";
    for (const Replacement& r : kReplacements) {
        SCOPED_TRACE(r.what);
        writeBytes(file, "old");
        SyncRecorder syncs(file);
        const Outcome result = r.replace(file, "new");
        ASSERT_TRUE(result.ok) << result.message;
        EXPECT_THAT(syncs.calls,
                    ::testing::ElementsAre(Synced{false, "new", "old"}, Synced{true, "", "new"}));
        EXPECT_EQ(treeOf(dir()), std::set<std::string>{"ParGen.xml"});
    }
}

TEST_F(AtomicFileTest, AFailedSyncIsReported) {
    struct Case {
        const char* what;
        std::size_t failing;
        const char* after; // what the target holds afterwards
    };
    // A failed sync of the new file leaves the old one; of the folder, the rename is done but
    // may not survive a power cut, which the user is told.
    const Case cases[] = {{"the new file", 1, "old"}, {"the folder", 2, "new"}};
    const fs::path file = dir() / "ParGen.xml";
    for (const Replacement& r : kReplacements) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(r.what) + ", failing sync of " + c.what);
            writeBytes(file, "old");
            Outcome result;
            {
                SyncRecorder syncs(file, c.failing);
                result = r.replace(file, "new");
            }
            EXPECT_FALSE(result.ok);
            EXPECT_THAT(result.message, HasSubstr(file.string()));
            EXPECT_THAT(result.message, HasSubstr(std::strerror(EIO)));
            EXPECT_EQ(readBytes(file), c.after);
            EXPECT_EQ(treeOf(dir()), std::set<std::string>{"ParGen.xml"});
        }
    }
}

TEST_F(AtomicFileTest, AFinishedFileThatIsNoRegularFileIsLeftAlone) {
    const fs::path file = dir() / "points.xlsx";
    const fs::path temporary = dir() / "points.xlsx.tmp";
    writeBytes(file, "old");
    fs::create_directory(temporary);
    const Outcome result = replaceWithFinishedFile(temporary, file);
    EXPECT_FALSE(result.ok);
    EXPECT_THAT(result.message, HasSubstr(file.string()));
    EXPECT_EQ(readBytes(file), "old");
    EXPECT_TRUE(fs::is_directory(temporary));
}

#endif // _WIN32

TEST_F(AtomicFileTest, FailsWithAMessageNamingTheFileAndChangesNothing) {
    struct Case {
        const char* what;
        fs::path target;
    };
    // The target is a folder holding a file; the target's folder does not exist.
    writeBytes(dir() / "taken" / "inside.txt", "keep");
    const std::vector<Case> cases = {
        {"target is a folder", dir() / "taken"},
        {"folder missing", dir() / "missing" / "Lintara.xml"},
    };
    const auto before = treeOf(dir());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome result = writeFileAtomically(c.target, "new");
        EXPECT_FALSE(result.ok);
        EXPECT_THAT(result.message, HasSubstr(c.target.string()));
        EXPECT_EQ(treeOf(dir()), before);
    }
    EXPECT_EQ(readBytes(dir() / "taken" / "inside.txt"), "keep");
}

} // namespace
} // namespace lintara
