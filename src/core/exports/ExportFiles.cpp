#include "core/exports/ExportFiles.h"

#include "core/common/AtomicFile.h"
#include "core/common/Text.h"
#include "core/common/Xml.h"

#include <algorithm>

namespace lintara::exports {

std::string inputFault(const std::filesystem::path& file) {
    return "The export cannot be made from \"" + utf8FromPath(file) + "\": ";
}

namespace {

bool isAscii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

} // namespace

bool isValidUtf8(std::string_view text) {
    if (isAscii(text)) return true;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        // A malformed sequence decodes to U+FFFD and moves on by one byte; the real character
        // takes three.
        if (decodeUtf8(text, i) == 0xFFFD && i - start != 3) return false;
    }
    return true;
}

std::string joinLinesWindows1252(const std::vector<std::string>& lines) {
    std::size_t size = 0;
    for (const std::string& line : lines) size += line.size() + 2;
    std::string text;
    text.reserve(size);
    // Lines are mostly ASCII, which is the same in both encodings.
    for (const std::string& line : lines) {
        text += isAscii(line) ? line : utf8ToWindows1252(line);
        text += "\r\n";
    }
    return text;
}

Outcome writeLines(const std::filesystem::path& file, const std::vector<std::string>& lines) {
    return writeOutputFile(file, joinLinesWindows1252(lines));
}

} // namespace lintara::exports
