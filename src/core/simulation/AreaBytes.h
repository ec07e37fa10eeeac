#pragma once

#include "core/area/ExchangeArea.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// The two 1024-byte directions of the virtual converter's exchange area and the one encoding
// of values in it, shared by the BACnet objects and the SNMP points:
// - bits are numbered byte * 8 + bit, bit 0 the least significant bit of its byte;
// - a value of several bytes is little-endian: its least significant byte at its Position;
// - a field of bits (an SNMP "Int" point) is read the same way, its bit 0 at Start Bit of the
//   byte at Position, so a 32-bit field from Start Bit 0 is the 4-byte value at Position.
namespace lintara::simulation {

using area::Direction;

class AreaBytes {
public:
    static constexpr int kBytes = area::kAreaBytes;

    // `count` bits from `firstBit` (0 .. 64); bits past the area read as 0 and are not written.
    std::uint64_t readBits(Direction d, std::int64_t firstBit, int count) const;
    void writeBits(Direction d, std::int64_t firstBit, int count, std::uint64_t value);

    std::uint8_t byte(Direction d, int index) const;
    const std::array<std::uint8_t, kBytes>& bytes(Direction d) const {
        return bytes_[static_cast<std::size_t>(d)];
    }

private:
    std::array<std::array<std::uint8_t, kBytes>, area::kDirectionCount> bytes_{};
};

// IEEE-754 single and double precision as the area holds them (little-endian bit patterns).
float floatFromBits(std::uint64_t bits);
double doubleFromBits(std::uint64_t bits);
std::uint64_t bitsOfFloat(float value);
std::uint64_t bitsOfDouble(double value);
// The two's complement value of `count` bits.
std::int64_t signedFromBits(std::uint64_t bits, int count);

// An SNMP point's Conversion: None takes its bits as an unsigned integer; Float takes the
// IEEE-754 single at the point's place and shows it rounded to an integer, "Float * 10" ten
// times it (one decimal kept), "Float / 10" a tenth of it, and so on.
enum class Conversion { None, Float, Times10, Times100, Div10, Div100 };
std::optional<Conversion> conversionOf(std::string_view cell);
// The integer an SNMP manager sees for the bits an SNMP point takes (`count` of them).
std::int64_t snmpIntegerFromBits(Conversion c, std::uint64_t bits, int count);
// The bits an SNMP integer written by a manager puts into the area; nothing when it does not fit.
std::optional<std::uint64_t> bitsFromSnmpInteger(Conversion c, std::int64_t value, int count);

} // namespace lintara::simulation
