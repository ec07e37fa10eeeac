/*
 * Exercises readWholeFile against files in a temporary folder: binary content must come back byte
 * for byte, and anything that isn't a readable regular file must give a failed Outcome naming the
 * path. The refusal cases also require that no exception escapes. On POSIX systems the FIFO cases
 * run in child processes, because a read that blocks can't be stopped from within the test.
 */
#include "core/common/FileRead.h"

#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace lintara {
namespace {

namespace fs = std::filesystem;
using test::writeBytes;
using ::testing::HasSubstr;

class FileReadTest : public test::TempDirTest {};

TEST_F(FileReadTest, ReadsBinaryBytes) {
    // The literal is split because a hex escape takes every hex digit that follows, so "\xBFa"
    // would be one escape. The explicit length 8 keeps the zero byte and the "b" after it.
    const std::string bytes("\xEF\xBB\xBF"
                            "a\r\n\0b",
                            8);
    writeBytes(dir() / "f", bytes);
    std::string read;
    const Outcome outcome = readWholeFile(dir() / "f", read);
    ASSERT_TRUE(outcome.ok) << outcome.message;
    EXPECT_EQ(read, bytes);
}

TEST_F(FileReadTest, ReportsWhatCannotBeRead) {
    fs::create_directory(dir() / "folder.lng");
    fs::create_symlink(dir() / "gone.lng", dir() / "dangling.lng");
    for (const fs::path& file :
         {dir() / "missing.lng", dir() / "folder.lng", dir() / "dangling.lng"}) {
        SCOPED_TRACE(file.string());
        std::string read;
        Outcome outcome;
        EXPECT_NO_THROW(outcome = readWholeFile(file, read));
        EXPECT_FALSE(outcome.ok);
        EXPECT_THAT(outcome.message, HasSubstr(file.string()));
    }
}

#ifndef _WIN32
using FileReadDeathTest = FileReadTest;

// In a child process: a reader that waited on the FIFO would hang the whole run; there the
// alarm ends it and the test fails instead.
TEST_F(FileReadDeathTest, AFifoIsRefusedWithoutWaitingOnIt) {
    const fs::path fifo = dir() / "points.csv";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto readInChild = [&fifo](bool withWriter) {
        ::alarm(60);
        if (withWriter) {
            // Bytes waiting and a writer that never closes: read to its end, it never ends.
            const int writer = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
            if (writer < 0 || ::write(writer, "a,b\r\n", 5) != 5) std::_Exit(3);
        }
        std::string bytes;
        const Outcome r = readWholeFile(fifo, bytes);
        const bool refused = !r.ok && r.message.find(fifo.string()) != std::string::npos &&
                             r.message.find("not a regular file") != std::string::npos;
        // Code 1 means not refused, 3 that the set-up failed.
        std::_Exit(refused ? 0 : 1);
    };
    EXPECT_EXIT(readInChild(false), ::testing::ExitedWithCode(0), "") << "no writer";
    EXPECT_EXIT(readInChild(true), ::testing::ExitedWithCode(0), "") << "a writer";
}
#endif

} // namespace
} // namespace lintara
