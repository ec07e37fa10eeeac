#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace lintara::test {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Test fixture with its own temporary folder.
class TempDirTest : public ::testing::Test {
protected:
    const std::filesystem::path& dir() const { return temp_.path(); }

private:
    TempDir temp_;
};

// Writes `bytes` exactly as given, creating missing parent folders.
void writeBytes(const std::filesystem::path& file, std::string_view bytes);
std::string readBytes(const std::filesystem::path& file);

// Every path below `root`, relative to it, folders marked with a trailing "/".
std::set<std::string> treeOf(const std::filesystem::path& root);

// A record of defaults with `change` applied: the expected value of a case in a table.
template <typename Record, typename Change>
Record defaultsWith(Change change) {
    Record r;
    change(r);
    return r;
}

// A path from UTF-8 text (test literals are UTF-8).
std::filesystem::path u8path(std::string_view utf8);

} // namespace lintara::test
