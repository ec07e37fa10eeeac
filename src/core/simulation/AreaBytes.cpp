/*
 * Reads and writes bit fields in a byte area held once per direction, and converts between raw
 * bits and the numbers they stand for. Bit 0 is the lowest bit of byte 0, and a field's low bits
 * come first, so a field may start and end inside a byte. snmpIntegerFromBits and
 * bitsFromSnmpInteger are opposites, apart from rounding and limits.
 */
#include "core/simulation/AreaBytes.h"

#include "core/tables/CellReading.h"
#include "core/tables/SnmpColumns.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace lintara::simulation {

std::uint64_t AreaBytes::readBits(Direction d, std::int64_t firstBit, int count) const {
    const auto& b = bytes_[static_cast<std::size_t>(d)];
    std::uint64_t v = 0;
    // A byte at a time; bits outside the area read as 0.
    const int n = std::min(count, 64);
    for (int i = 0; i < n;) {
        const std::int64_t bit = firstBit + i;
        if (bit < 0 || bit >= std::int64_t{kBytes} * 8) {
            // One bit at a time, so the bits inside the area keep their position in the result.
            ++i;
            continue;
        }
        const int offset = static_cast<int>(bit % 8);
        // Up to the end of the byte or of the field. Four bits from bit 6 take two from byte 0,
        // then two from byte 1, which land at bits 2 and 3.
        const int take = std::min(8 - offset, n - i);
        const std::uint64_t chunk =
            (b[static_cast<std::size_t>(bit / 8)] >> offset) & ((1u << take) - 1u);
        v |= chunk << i;
        i += take;
    }
    return v;
}

void AreaBytes::writeBits(Direction d, std::int64_t firstBit, int count, std::uint64_t value) {
    auto& b = bytes_[static_cast<std::size_t>(d)];
    for (int i = 0; i < count && i < 64; ++i) {
        const std::int64_t bit = firstBit + i;
        // Bits outside the area are dropped; the others are still written, and neighbours in a
        // shared byte are kept.
        if (bit < 0 || bit >= std::int64_t{kBytes} * 8) continue;
        auto& cell = b[static_cast<std::size_t>(bit / 8)];
        const auto mask = static_cast<std::uint8_t>(1u << (bit % 8));
        cell = ((value >> i) & 1) != 0 ? static_cast<std::uint8_t>(cell | mask)
                                       : static_cast<std::uint8_t>(cell & ~mask);
    }
}

std::uint8_t AreaBytes::byte(Direction d, int index) const {
    if (index < 0 || index >= kBytes) return 0;
    return bytes_[static_cast<std::size_t>(d)][static_cast<std::size_t>(index)];
}

float floatFromBits(std::uint64_t bits) {
    return std::bit_cast<float>(static_cast<std::uint32_t>(bits));
}
double doubleFromBits(std::uint64_t bits) { return std::bit_cast<double>(bits); }
std::uint64_t bitsOfFloat(float value) { return std::bit_cast<std::uint32_t>(value); }
std::uint64_t bitsOfDouble(double value) { return std::bit_cast<std::uint64_t>(value); }

std::int64_t signedFromBits(std::uint64_t bits, int count) {
    if (count <= 0) return 0;
    // Handled apart, because shifting a 64-bit value by 64 is undefined.
    if (count >= 64) return static_cast<std::int64_t>(bits);
    const std::uint64_t sign = std::uint64_t{1} << (count - 1);
    const std::uint64_t mask = (std::uint64_t{1} << count) - 1;
    bits &= mask;
    // Fills the bits above the field with the sign: for 4 bits, 14 has bit 3 set and becomes -2.
    return (bits & sign) != 0 ? static_cast<std::int64_t>(bits | ~mask)
                              : static_cast<std::int64_t>(bits);
}

std::optional<Conversion> conversionOf(std::string_view cell) {
    for (std::size_t i = 0; i < snmp::kConversions.size(); ++i)
        if (cell::isItem(cell, snmp::kConversions[i])) return static_cast<Conversion>(i);
    return std::nullopt;
}

namespace {

// The factor from the stored float to the SNMP integer; writing divides by it. With Times100 a
// stored 12.34 is sent as 1234, and 1234 is stored as 12.34.
double scale(Conversion c) {
    switch (c) {
    case Conversion::Times10:
        return 10;
    case Conversion::Times100:
        return 100;
    case Conversion::Div10:
        return 0.1;
    case Conversion::Div100:
        return 0.01;
    default:
        return 1;
    }
}

} // namespace

std::int64_t snmpIntegerFromBits(Conversion c, std::uint64_t bits, int count) {
    if (c == Conversion::None) {
        const std::uint64_t mask =
            count >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
        return static_cast<std::int64_t>(bits & mask);
    }
    const double scaled = static_cast<double>(floatFromBits(bits)) * scale(c);
    // SNMP integers are 32-bit: a value beyond them, or not a number, shows the nearest end.
    if (std::isnan(scaled)) return 0;
    if (scaled >= 2147483647.0) return 2147483647;
    if (scaled <= -2147483648.0) return -2147483648LL;
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    return static_cast<std::int64_t>(std::llround(scaled));
}

std::optional<std::uint64_t> bitsFromSnmpInteger(Conversion c, std::int64_t value, int count) {
    if (c == Conversion::None) {
        // The value must leave nothing above the field: 12 bits take 4095, but 4096 >> 12 is 1 and
        // is refused.
        if (value < 0 || (count < 64 && static_cast<std::uint64_t>(value) >> count != 0))
            return std::nullopt;
        return static_cast<std::uint64_t>(value);
    }
    // Every other conversion stores a float, which needs 32 bits.
    if (count < 32) return std::nullopt;
    // A float keeps 24 significant bits, so a large integer may read back slightly changed.
    return bitsOfFloat(static_cast<float>(static_cast<double>(value) / scale(c)));
}

} // namespace lintara::simulation
