#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lintara {

// Dotted text cut at its first three dots; the fourth part is all that follows, more dots
// included. A step that finds no dot gives an empty part and leaves the rest to the next step.
std::array<std::string_view, 4> splitIpv4(std::string_view text);

struct Ipv4Address {
    bool valid = true;
    std::array<int, 4> octets{};
};
// A table cell's address: four integers 0-255 as the tables read numbers (a sign and leading
// zeros pass). A bad part reads as 0 and makes it invalid; the others are still read, because
// the image takes a faulty address as far as it goes.
Ipv4Address parseIpv4(std::string_view text);

// An address as it may be handed to the network: exactly four parts of one to three decimal
// digits, each at most 255, nothing else (no blanks, signs or other notations).
std::optional<std::array<std::uint8_t, 4>> parsePlainIpv4(std::string_view text);

// "a.b.c.d" in plain decimal.
std::string formatIpv4(const std::array<std::uint8_t, 4>& address);

} // namespace lintara
