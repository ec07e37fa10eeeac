#pragma once

#include <cstddef>
#include <cstdint>

namespace lintara {

// Where the converter keeps its configuration area; the image holds device addresses based on it.
inline constexpr std::uint32_t kImageLoadAddress = 0x57800;

namespace image {

// The sections of bank1.bin, at fixed offsets; the image has no header.
inline constexpr std::size_t kObjectTableOffset = 0;
inline constexpr std::size_t kObjectTableSize = 0x10800;      // 67 584
inline constexpr std::size_t kParameterBlockOffset = 0x10800; // 67 584
inline constexpr std::size_t kParameterBlockSize = 0x800;     // 2 048
inline constexpr std::size_t kSnmpReadTableOffset = 0x11000;  // 69 632
inline constexpr std::size_t kSnmpWriteTableOffset = 0x14000; // 81 920
inline constexpr std::size_t kSnmpTableSize = 0x3000;         // 12 288
inline constexpr std::size_t kImageSize = 0x17000;            // 94 208

static_assert(kObjectTableOffset + kObjectTableSize == kParameterBlockOffset);
static_assert(kParameterBlockOffset + kParameterBlockSize == kSnmpReadTableOffset);
static_assert(kSnmpReadTableOffset + kSnmpTableSize == kSnmpWriteTableOffset);
static_assert(kSnmpWriteTableOffset + kSnmpTableSize == kImageSize);

inline constexpr std::uint32_t deviceAddress(std::size_t imageOffset) {
    return kImageLoadAddress + static_cast<std::uint32_t>(imageOffset);
}

} // namespace image
} // namespace lintara
