#include "core/common/AtomicFile.h"

#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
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
