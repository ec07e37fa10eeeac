#pragma once

// The property of every export: a file the writer made has only lines ending in CR LF and only
// bytes that Windows-1252 defines; a refusal says why and leaves no file behind.

#include "FuzzSupport.h"

#include "core/exports/ExportFiles.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace lintara::fuzz {

inline bool isWindows1252Byte(unsigned char c) {
    // The five codes the code page leaves undefined.
    return c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D;
}

inline void checkExport(const Outcome& result, const std::filesystem::path& out) {
    if (!result.ok) {
        require(!result.message.empty(), "a refused export says why");
        require(!std::filesystem::exists(out), "a refused export writes no file");
        return;
    }
    std::ifstream in(out, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    require(!bytes.empty() && bytes.ends_with("\r\n"), "an export ends in CR LF", bytes);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        require(isWindows1252Byte(c), "an export holds only Windows-1252 bytes", bytes);
        if (c == '\r') require(i + 1 < bytes.size() && bytes[i + 1] == '\n', "no lone CR", bytes);
        if (c == '\n') require(i > 0 && bytes[i - 1] == '\r', "no lone LF", bytes);
    }
    std::filesystem::remove(out);
}

} // namespace lintara::fuzz
