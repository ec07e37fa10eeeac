#pragma once

#include "core/common/Xml.h"
#include "core/image/ImageResult.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// Byte-level helpers shared by the image sections. Integers are stored little-endian in their
// width, keeping the low bits of the value.
namespace lintara::image {

inline void putU8(std::uint8_t* at, std::uint64_t value) {
    at[0] = static_cast<std::uint8_t>(value);
}

inline void putU16(std::uint8_t* at, std::uint64_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

inline void putU32(std::uint8_t* at, std::uint64_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
    at[2] = static_cast<std::uint8_t>(value >> 16);
    at[3] = static_cast<std::uint8_t>(value >> 24);
}

inline std::uint32_t getU32(const std::uint8_t* at) {
    return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 |
           std::uint32_t(at[3]) << 24;
}

// The device keeps one byte per character: the low 8 bits of each UTF-16 code unit of the text
// (a character above U+FFFF is two units). Writes at most `maxUnits` bytes from UTF-8 `text`
// and returns how many; nothing is written after them.
std::size_t encodeText(std::uint8_t* out, std::string_view text, std::size_t maxUnits);

// A text field: the encoded text cut to `maxUnits` (at most the width), zero-filled to `width`.
void putText(std::uint8_t* field, std::size_t width, std::string_view text, std::size_t maxUnits);
inline void putText(std::uint8_t* field, std::size_t width, std::string_view text) {
    putText(field, width, text, width);
}

// A zero-terminated attribute name equals `literal`; inline, as it runs for every attribute.
template <std::size_t N>
inline bool nameIs(const char* name, const char (&literal)[N]) {
    for (std::size_t i = 0; i < N; ++i) // the terminator included
        if (name[i] != literal[i]) return false;
    return true;
}
// The same for a name from the shared column tables, whose length the compiler also knows.
inline bool nameIs(const char* name, std::string_view expected) {
    for (std::size_t i = 0; i < expected.size(); ++i) // stops at the name's terminator
        if (name[i] != expected[i]) return false;
    return name[expected.size()] == '\0';
}

// The opening of every build failure message about one of the configuration's files.
std::string fileFault(const std::filesystem::path& file);

// Loads a table file, parsed in place in `buffer`, and finds its two sections under the root.
// A missing file is no fault and leaves both nodes empty; a file that is not a regular file, not
// well-formed or that lacks a section fails with a message naming the file.
ImageResult loadTableSections(const std::filesystem::path& file, pugi::xml_document& doc,
                              std::string& buffer, const std::array<const char*, 2>& names,
                              std::array<pugi::xml_node, 2>& sections);

} // namespace lintara::image
