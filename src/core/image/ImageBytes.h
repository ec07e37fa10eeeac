#pragma once

#include "core/common/Outcome.h"
#include "core/tables/RowStore.h"
#include "core/tables/TableLoadReport.h"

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

// The opening of every build failure message about one of the configuration's files.
std::string fileFault(const std::filesystem::path& file);

} // namespace lintara::image
