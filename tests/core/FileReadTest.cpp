#include "core/common/FileRead.h"

#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace lintara {
namespace {

namespace fs = std::filesystem;
using test::writeBytes;
using ::testing::HasSubstr;

class FileReadTest : public test::TempDirTest {};

TEST_F(FileReadTest, ReadsBinaryBytes) {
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
    for (const fs::path& file : {dir() / "missing.lng", dir() / "folder.lng"}) {
        SCOPED_TRACE(file.string());
        std::string read;
        Outcome outcome;
        EXPECT_NO_THROW(outcome = readWholeFile(file, read));
        EXPECT_FALSE(outcome.ok);
        EXPECT_THAT(outcome.message, HasSubstr(file.string()));
    }
}

} // namespace
} // namespace lintara
