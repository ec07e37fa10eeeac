/*
 * Checks on real files in a temporary folder that a write either replaces its target as a whole or
 * leaves it as it was. The usual test plants an old file, writes through the code under test, then
 * compares the target's bytes and the exact folder listing, where a forgotten temporary file would
 * show. Guard objects change state of the whole process, namely the umask, the file size limit and
 * the sync call, and put it back when their scope ends, so tests using them must not run at the
 * same time in one process.
 */
#include "core/common/AtomicFile.h"

#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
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
    // The length is given because the text holds a zero byte: built from the literal alone, the
    // string would stop after 15 of its 21 bytes.
    const std::string bytes("line 1\r\nline 2\n\0\xFF end", 21);
    const Outcome result = writeFileAtomically(file, bytes);
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(readBytes(file), bytes);
    EXPECT_EQ(treeOf(dir()), std::set<std::string>{"data.bin"});
}

TEST_F(AtomicFileTest, ReplacesALongerOldFileCompletely) {
    const fs::path file = dir() / "Lintara.xml";
    // The old file is longer than the new one, so overwriting it without cutting it would leave
    // 4093 old bytes behind the three new ones.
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
    // With a mask of 0 nothing is taken from the mode a file is created with, so the narrow rights
    // can come only from the writer.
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
        // By default SIGXFSZ ends the process on a write past the limit. Ignored, it lets the
        // write fail with EFBIG instead, so this comes before the limit is set.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        active_ = ::getrlimit(RLIMIT_FSIZE, &old_) == 0;
        if (!active_) return;
        rlimit limit = old_;
        // Only the soft limit goes down. A process without privileges can't raise a lowered hard
        // limit again, so the destructor could not undo that.
        limit.rlim_cur = bytes;
        active_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        // The limit goes back before the handler, so that no write can meet the lowered limit with
        // the signal's old action in force.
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
        // At most 64 of the 100000 bytes fit under the limit, so the write can't finish whatever
        // the size of its pieces.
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
    // The installed lambda holds this object's address, so the recorder must not move while it is
    // in use. Members are set up in the order they are declared, with previous_ last, so the hook
    // goes in when the others are ready. With failing at 0 no call fails, because calls.size() is
    // at least 1 when it is compared.
    explicit SyncRecorder(fs::path target, std::size_t failing = 0)
        : target_(std::move(target)), failing_(failing),
          previous_(replaceSyncCall([this](int fd) { return record(fd); })) {}
    ~SyncRecorder() { replaceSyncCall(std::move(previous_)); }
    SyncRecorder(const SyncRecorder&) = delete;
    SyncRecorder& operator=(const SyncRecorder&) = delete;

    std::vector<Synced> calls;

private:
    // Looks at the state during the sync itself: what fd refers to and what the target's name
    // leads to. The descriptor must be open for reading, or pread fails and held becomes
    // "(unread)".
    int record(int fd) {
        struct stat st {};
        struct stat folder {};
        if (::fstat(fd, &st) != 0 || ::stat(target_.parent_path().c_str(), &folder) != 0) {
            ADD_FAILURE() << "a sync of something that is not there";
            return -1;
        }
        Synced s;
        // Inode numbers are unique only within one file system, so the device is compared as well.
        s.folder = S_ISDIR(st.st_mode) && st.st_ino == folder.st_ino && st.st_dev == folder.st_dev;
        if (S_ISREG(st.st_mode)) {
            s.held.resize(static_cast<std::size_t>(st.st_size));
            if (::pread(fd, s.held.data(), s.held.size(), 0) != st.st_size) s.held = "(unread)";
        }
        s.target = fs::exists(target_) ? readBytes(target_) : "(none)";
        // Recorded before the comparison, so the first call counts as 1 and a failing call is in
        // the list too.
        calls.push_back(s);
        if (calls.size() == failing_) {
            // AFailedSyncIsReported looks for the text of EIO in the message, so errno is set
            // after the file calls above, which could overwrite it.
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
    {"bytes written piece by piece",
     [](const fs::path& file, const std::string& bytes) {
         FileReplacement replacement(file);
         for (const char c : bytes) replacement.write(std::string_view(&c, 1));
         return replacement.commit();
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
        // Exactly two syncs, in this order. During the first the target still holds the old bytes
        // while the synced file has the new ones; during the second, on the folder, the target has
        // the new ones, so the rename lies between them.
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

// What is not a regular file is never replaced by one: the writer refuses it; the output
// writer writes streams in place.
TEST_F(AtomicFileTest, ATargetThatIsNoRegularFileIsRefusedAndLeftAsItWas) {
    const fs::path fifo = dir() / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(dir() / "folder");
    for (const fs::path& target : {fifo, dir() / "folder"}) {
        SCOPED_TRACE(target.filename().string());
        // Nobody reads the pipe, so a writer that simply opened it for writing would wait here for
        // ever; the kind of the target has to be looked at first.
        const Outcome result = writeFileAtomically(target, "new");
        EXPECT_FALSE(result.ok);
        EXPECT_THAT(result.message, HasSubstr(target.string()));
        EXPECT_THAT(result.message, HasSubstr("not a regular file"));
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
    // The extra brackets keep the comma between the names from splitting the macro's arguments, as
    // braces don't protect it.
    EXPECT_EQ(treeOf(dir()), (std::set<std::string>{"pipe", "folder/"}));
}

TEST_F(AtomicFileTest, TheReplacedFileKeepsItsRights) {
    struct Case {
        const char* what;
        mode_t before;
        FileAccess access;
        mode_t after;
    };
    // Under the umask 022 a new file would usually get 0644, so 0600, 0660 and 0444 show that the
    // old rights were carried over. The read-only file can be replaced because a rename needs
    // write access to the folder, not to the file. OwnerOnly overrides the old rights: 0644
    // becomes 0600.
    const Case cases[] = {
        {"a private table", 0600, FileAccess::Normal, 0600},
        {"a group table", 0660, FileAccess::Normal, 0660},
        {"a read-only file", 0444, FileAccess::Normal, 0444},
        {"a secret that was readable by all", 0644, FileAccess::OwnerOnly, 0600},
    };
    const UmaskGuard mask(022);
    const fs::path file = dir() / "SNMP_Trap.xml";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The read-only case leaves a file that an ordinary user can't open for writing, so each
        // round makes a new one. A missing file is no error here.
        fs::remove(file);
        writeBytes(file, "old");
        ASSERT_EQ(::chmod(file.c_str(), c.before), 0);
        ASSERT_TRUE(writeFileAtomically(file, "new", c.access).ok);
        EXPECT_EQ(readBytes(file), "new");
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.after);
    }
}

TEST_F(AtomicFileTest, TheReplacedFileKeepsItsOwnerWhenRunAsRoot) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file away";
    const fs::path file = dir() / "ParGen.xml";
    writeBytes(file, "old");
    // A file made by root would belong to user 0, so 4321 is there after the rename only if the
    // writer hands the new file to the old owner.
    ASSERT_EQ(::chown(file.c_str(), 4321, 4322), 0);
    ASSERT_TRUE(writeFileAtomically(file, "new", FileAccess::OwnerOnly).ok);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4322u);
}

// A link is followed and stays a link; other hard links keep the old bytes, as the rename
// gives the file a new inode.
TEST_F(AtomicFileTest, ALinkIsFollowedAndAHardLinkKeepsTheOldFile) {
    const fs::path real = dir() / "real.csv";
    const fs::path link = dir() / "link.csv";
    const fs::path hard = dir() / "hard.csv";
    writeBytes(real, "old");
    fs::create_symlink(real, link);
    fs::create_hard_link(real, hard);
    ASSERT_TRUE(writeFileAtomically(link, "new").ok);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readBytes(real), "new");
    EXPECT_EQ(readBytes(hard), "old");
    EXPECT_EQ(treeOf(dir()), (std::set<std::string>{"real.csv", "link.csv", "hard.csv"}));

    // A link that leads nowhere yet: the file it names is made.
    const fs::path dangling = dir() / "dangling.csv";
    // A relative link is resolved from the folder of the link, not from the working directory, so
    // made.csv has to appear in dir().
    fs::create_symlink("made.csv", dangling);
    ASSERT_TRUE(writeFileAtomically(dangling, "made").ok);
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_EQ(readBytes(dir() / "made.csv"), "made");
}

TEST_F(AtomicFileTest, ANameOfTheLongestLegalLengthIsWritten) {
    // 251 letters and 4 for the ending make 255, the usual limit for one name. A temporary name
    // made by adding to the target's name would be too long.
    const fs::path file = dir() / (std::string(251, 'n') + ".csv");
    writeBytes(file, "old");
    const Outcome result = writeFileAtomically(file, "new");
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(readBytes(file), "new");
    EXPECT_EQ(fs::directory_iterator(dir())->path(), file);
}

// The temporary file of a run killed half-way stays until the same file is written again; a
// writer that is still at work keeps its own.
TEST_F(AtomicFileTest, TheLeftoverOfAKilledRunGoesWhenTheSameFileIsWrittenAgain) {
    const fs::path file = dir() / "points.csv";
    const fs::path other = dir() / "other.csv";
    for (const fs::path& target : {file, other}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Killed before the commit: nothing runs after the write.
            auto* replacement = new FileReplacement(target);
            replacement->write("half");
            // _Exit runs no destructors and no exit handlers, so the temporary file isn't tidied
            // up and the child doesn't go on with the tests.
            std::_Exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
    }
    std::set<std::string> leftovers;
    for (const auto& entry : fs::directory_iterator(dir())) {
        // Neither target exists yet, as nothing was committed, so each entry must be a leftover.
        EXPECT_TRUE(isLeftoverOfWrite(entry.path().filename().string())) << entry.path();
        leftovers.insert(entry.path().filename().string());
    }
    ASSERT_EQ(leftovers.size(), 2u);

    // Stays open during the next write to the same file, which must not take its temporary file
    // for a leftover.
    FileReplacement working(file);
    writeBytes(file, "old");
    ASSERT_TRUE(writeFileAtomically(file, "new").ok);
    EXPECT_EQ(readBytes(file), "new");
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir()))
        if (isLeftoverOfWrite(entry.path().filename().string()))
            left.insert(entry.path().filename().string());
    // The other file's leftover and the working writer's file remain.
    EXPECT_EQ(left.size(), 2u);
    working.write("mine");
    ASSERT_TRUE(working.commit().ok);
    EXPECT_EQ(readBytes(file), "mine");
    // Exactly one remaining name was there before, the leftover for other.csv. The second is new
    // and belongs to the working writer, so the leftover for points.csv is gone.
    EXPECT_EQ(std::count_if(left.begin(), left.end(),
                            [&](const std::string& n) { return leftovers.count(n) == 1; }),
              1);
}

TEST_F(AtomicFileTest, LeftoverNames) {
    // The accepted name has eight lower-case hex digits between the dashes and six characters
    // after them. The others each miss something: only five characters at the end, upper-case
    // digits, no dot at the front although the length is the same 24, an x in place of the second
    // dash, or the whole pattern.
    const std::pair<const char*, bool> cases[] = {
        {".lintara-0123abcd-Xy12Zq", true},  {".lintara-0123abcd-Xy12Z", false},
        {".lintara-0123ABCD-Xy12Zq", false}, {"lintara-0123abcd-Xy12Zqq", false},
        {".lintara-0123abcdxXy12Zq", false}, {"Plant", false},
    };
    for (const auto& [name, leftover] : cases) EXPECT_EQ(isLeftoverOfWrite(name), leftover) << name;
}

// Streams are written in place; standard output through the process's own descriptor.
TEST_F(AtomicFileTest, OutputsToStreamsAreWrittenInPlace) {
    const fs::path fifo = dir() / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    // Opening a pipe waits for the other end, so reading and writing it in one thread would block
    // for ever.
    std::thread reader([&] { received = readBytes(fifo); });
    const Outcome piped = writeOutputFile(fifo, "through the pipe");
    // The reader fills received until the pipe is closed. Looking at the string before the join
    // would let two threads use it at once.
    reader.join();
    EXPECT_TRUE(piped.ok) << piped.message;
    EXPECT_EQ(received, "through the pipe");
    EXPECT_TRUE(fs::is_fifo(fifo));

    EXPECT_TRUE(writeOutputFile("/dev/null", "gone").ok);
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    // Each write to /dev/full fails with ENOSPC, which imitates a full disk without filling one.
    const Outcome full = writeOutputFile("/dev/full", "no room");
    EXPECT_FALSE(full.ok);
    EXPECT_THAT(full.message, HasSubstr("/dev/full"));
    EXPECT_THAT(full.message, HasSubstr(std::strerror(ENOSPC)));

    // A regular file is replaced as ever.
    const fs::path file = dir() / "out.csv";
    EXPECT_FALSE(isStreamOutput(file));
    ASSERT_TRUE(writeOutputFile(file, "file").ok);
    EXPECT_EQ(readBytes(file), "file");
    EXPECT_TRUE(isStreamOutput(fifo));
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
    // Taken after the setup, so an equal tree at the end shows that neither the missing folder nor
    // a temporary file was made.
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
