#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lintara {

// Removes blanks and control characters (every byte up to 0x20) from both ends.
std::string_view trimView(std::string_view text);
std::string trim(std::string_view text);

// ASCII-only case mapping; other bytes stay as they are.
std::string toUpperAscii(std::string_view text);
bool equalsIgnoreCaseAscii(std::string_view a, std::string_view b);

// Optional sign and decimal digits, nothing else, within the 64-bit range.
std::optional<std::int64_t> parseInteger(std::string_view text);

// Character set conversions; text inside the program is UTF-8.
std::string windows1252ToUtf8(std::string_view bytes);
std::string utf16ToUtf8(std::string_view bytes, bool bigEndian);
// A character that Windows-1252 cannot hold becomes "?".
std::string utf8ToWindows1252(std::string_view text);

// Decodes the UTF-8 sequence at text[i] and moves i past it; a malformed byte gives U+FFFD
// and moves on by one.
// Overlong forms, surrogates and values past U+10FFFF count as malformed.
char32_t decodeUtf8(std::string_view text, std::size_t& i);

// The offset of the first byte that does not begin a well-formed UTF-8 sequence; npos when the
// whole text is well-formed.
std::size_t invalidUtf8At(std::string_view text);

// Lower-cases ASCII and the Latin-1 range of UTF-8 text, for comparisons without regard to case.
std::string foldCase(std::string_view utf8);

// File names travel as UTF-8 inside the program.
std::filesystem::path pathFromUtf8(std::string_view utf8);
std::string utf8FromPath(const std::filesystem::path& path);

} // namespace lintara
