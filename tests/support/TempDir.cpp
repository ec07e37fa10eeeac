/*
 * Gives a test a folder of its own on disk, with helpers to fill it, read files back and list a
 * tree. The constructor creates the folder and the destructor removes it, so paths into it hold
 * only while the TempDir lives. Failed set-up, writing or reading throws, while clean-up drops its
 * errors.
 */
#include "support/TempDir.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#ifndef _WIN32
#include <cstdlib>
#endif

namespace lintara::test {

namespace fs = std::filesystem;

TempDir::TempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string stem = "lintara-core";
    if (info != nullptr) stem += std::string("-") + info->name();
    // A parameterised test's name holds a slash, as in Reads/0, which would point into a folder
    // that does not exist; it becomes Reads_0.
    for (char& c : stem)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') c = '_';
#ifndef _WIN32
    std::string pattern = (fs::temp_directory_path() / (stem + "-XXXXXX")).string();
    // mkdtemp overwrites the six X in the string itself, so pattern holds the real path
    // afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
#else
    for (int n = 0;; ++n) {
        path_ = fs::temp_directory_path() / (stem + "-" + std::to_string(n));
        if (fs::create_directory(path_)) break;
    }
#endif
}

TempDir::~TempDir() {
    std::error_code ec;
    // Give back any rights a test took away so that everything can be removed.
    for (auto it = fs::recursive_directory_iterator(path_, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code ignored;
        // Setting rights follows links, so without this test a link's target outside the folder
        // would be changed.
        if (!it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(path_, ec);
}

void writeBytes(const fs::path& file, std::string_view bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write test file " + file.string());
}

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read test file " + file.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> treeOf(const fs::path& root) {
    std::set<std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        std::string name = entry.path().lexically_relative(root).generic_string();
        // is_directory follows links too; a link to a folder is not walked into and gets no slash.
        if (entry.is_directory() && !entry.is_symlink()) name += "/";
        tree.insert(name);
    }
    return tree;
}

fs::path u8path(std::string_view utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

} // namespace lintara::test
