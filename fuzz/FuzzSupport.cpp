/*
 * Turns raw fuzz input into text parts and files, and ends the process when a property fails.
 * Every file lands in one folder created on first use, so a later input under the same name
 * replaces the earlier one.
 */
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

namespace lintara::fuzz {

namespace fs = std::filesystem;

namespace {

struct Scratch {
    fs::path path;
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "lintara-fuzz-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so pattern then holds the real path.
        if (!::mkdtemp(pattern.data())) propertyFailed("cannot create the scratch folder");
        path = pattern;
    }
    ~Scratch() {
        // The overload with an error code reports failure without throwing, as a destructor must
        // not throw.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

} // namespace

std::string_view asText(const std::uint8_t* data, std::size_t size) {
    return size == 0 ? std::string_view()
                     : std::string_view(reinterpret_cast<const char*>(data), size);
}

const fs::path& scratchFolder() {
    // Static destruction removes the folder at normal exit; an abort skips it, so the files of a
    // failed property stay on disk.
    static const Scratch scratch;
    return scratch.path;
}

fs::path inputFile(std::string_view name, std::string_view bytes, std::string_view subfolder,
                   bool absentWhenEmpty) {
    fs::path folder = scratchFolder();
    if (!subfolder.empty()) {
        folder /= std::string(subfolder);
        fs::create_directories(folder);
    }
    const fs::path file = folder / std::string(name);
    if (absentWhenEmpty && bytes.empty()) {
        std::error_code ignored;
        fs::remove(file, ignored);
        return file;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing brings write errors to light before the path is handed to a reader.
    if (!out.flush()) propertyFailed("cannot write the input file", file.string());
    return file;
}

std::vector<std::string_view> splitInput(std::string_view input, std::size_t count) {
    std::vector<std::string_view> parts;
    // With a count of 3, "a", a separator and "b" give "a", "b" and an empty part: the search
    // stops at the missing separator and resize adds the rest.
    while (parts.size() + 1 < count) {
        const std::size_t at = input.find(kFileSeparator);
        if (at == std::string_view::npos) break;
        parts.push_back(input.substr(0, at));
        input.remove_prefix(at + kFileSeparator.size());
    }
    parts.push_back(input);
    parts.resize(count);
    return parts;
}

bool isValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t min = 0;
        char32_t cp = 0;
        if (b0 < 0x80) {
            ++i;
            continue;
        }
        // C0 and C1 could only start overlong forms of ASCII, so two-byte sequences begin at C2.
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            length = 2, min = 0x80, cp = b0 & 0x1F;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            length = 3, min = 0x800, cp = b0 & 0x0F;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            length = 4, min = 0x10000, cp = b0 & 0x07;
        } else {
            return false;
        }
        // Checked before the inner loop, so a sequence cut off at the end is refused without
        // reading past the text.
        if (text.size() - i < length) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            if ((b & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (b & 0x3F);
        }
        // E0 80 80 decodes to 0, below the three-byte minimum 0x800; ED A0 80 decodes to the
        // surrogate 0xD800. Both are refused.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

void propertyFailed(std::string_view what, std::string_view detail) {
    std::fprintf(stderr, "\n*** property failed: %.*s\n", static_cast<int>(what.size()),
                 what.data());
    if (!detail.empty())
        std::fprintf(stderr, "%.*s\n", static_cast<int>(detail.size()), detail.data());
    std::abort();
}

} // namespace lintara::fuzz
