#pragma once

#include "core/image/ImageLayout.h"
#include "core/tables/BacnetObjectTypes.h"

#include <cstddef>
#include <cstdint>

// The records of the image's tables, field by field, shared by the builder's serialisers and the
// inspection. Integers are little-endian in their width; texts are zero-filled byte fields.
namespace lintara::image::record {

struct Field {
    std::size_t offset;
    std::size_t width;
    constexpr std::size_t end() const { return offset + width; }
};

// Stores the low bytes of `value` in an integer field (at most 4 bytes) of the record at `record`.
inline void put(std::uint8_t* record, Field field, std::uint64_t value) {
    for (std::size_t i = 0; i < field.width; ++i)
        record[field.offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The value of an integer field (at most 4 bytes).
inline std::uint32_t get(const std::uint8_t* record, Field field) {
    std::uint32_t value = 0;
    for (std::size_t i = field.width; i-- > 0;) value = value << 8 | record[field.offset + i];
    return value;
}

// The fields lie one after the other from offset 0 and fill the record.
template <std::size_t N>
constexpr bool tiles(const Field (&fields)[N], std::size_t size) {
    std::size_t at = 0;
    for (const Field& f : fields) {
        if (f.offset != at || f.width == 0) return false;
        at = f.end();
    }
    return at == size;
}

// One BACnet object of the object table.
namespace object {

inline constexpr std::size_t kRecordSize = 16;
inline constexpr Field kPosition{0, 4}; // byte in the exchange area
inline constexpr Field kEngUnit{4, 2};
inline constexpr Field kLength{6, 1};
inline constexpr Field kDirection{7, 1};   // 0 read, 1 write
inline constexpr Field kNameAddress{8, 4}; // device address of the name in the pool
inline constexpr Field kRowNumber{12, 2};  // place over the read rows followed by the write rows
inline constexpr Field kBit{14, 1};
inline constexpr Field kReserved{15, 1}; // always 0

inline constexpr Field kFields[] = {kPosition,    kEngUnit,   kLength, kDirection,
                                    kNameAddress, kRowNumber, kBit,    kReserved};
static_assert(tiles(kFields, kRecordSize));

inline constexpr std::uint8_t kRead = 0;
inline constexpr std::uint8_t kWrite = 1;

// Record slots that reach the image; with 32-character names the pool takes the upper half.
inline constexpr std::size_t kSlots = 2047;
inline constexpr std::size_t kSlotsLong = 1023;
inline constexpr std::size_t kNameChars = bacnet::kNameChars;
inline constexpr std::size_t kNameCharsLong = bacnet::kNameCharsLong;

// The zero-terminated names lie right behind the slots; pool byte 0 is the empty text.
inline constexpr std::size_t kPoolSize = 0x8800; // 34 816
inline constexpr std::size_t poolOffset(bool longNames) {
    return (longNames ? kSlotsLong : kSlots) * kRecordSize;
}
inline constexpr std::uint32_t poolBase(bool longNames) {
    return deviceAddress(kObjectTableOffset + poolOffset(longNames));
}
static_assert(poolBase(false) == 0x5F7F0 && poolBase(true) == 0x5B7F0);
static_assert(poolOffset(false) + kPoolSize <= kObjectTableSize);

} // namespace object

// One SNMP point of the read or the write table.
namespace snmp {

inline constexpr std::size_t kRecordSize = 48;
inline constexpr std::size_t kSlots = 256;
inline constexpr Field kPosition{0, 2};
inline constexpr Field kBit{2, 2};
inline constexpr Field kSizeInBits{4, 2};
inline constexpr Field kConversion{6, 1};
inline constexpr Field kFlags{7, 1};
inline constexpr Field kTime{8, 4}; // read points only
inline constexpr Field kCommunity{12, 16};
inline constexpr Field kDescription{28, 16};
inline constexpr Field kIpAddress{44, 4}; // read points only; first octet in the high byte

inline constexpr Field kFields[] = {kPosition, kBit,       kSizeInBits,  kConversion, kFlags,
                                    kTime,     kCommunity, kDescription, kIpAddress};
static_assert(tiles(kFields, kRecordSize));
static_assert(kSlots * kRecordSize == kSnmpTableSize);

// 0 none, 1 float, 2 float × 10, 3 float × 100, 4 float / 10, 5 float / 100.
inline constexpr std::uint8_t kLastConversion = 5;

inline constexpr std::uint8_t kOnChange = 0x01;
inline constexpr std::uint8_t kOnCommand = 0x02;
inline constexpr std::uint8_t kOnTimer = 0x04;
inline constexpr std::uint8_t kInteger = 0x08;
inline constexpr std::uint8_t kReadFlags = kOnChange | kOnCommand | kOnTimer | kInteger;
inline constexpr std::uint8_t kWriteFlags = kInteger;

// The sizes a point may have: bits of an integer, whole bytes of a string.
inline constexpr std::uint16_t kMaxIntegerBits = 32;
inline constexpr std::uint16_t kMaxStringBytes = 16;

} // namespace snmp

} // namespace lintara::image::record
