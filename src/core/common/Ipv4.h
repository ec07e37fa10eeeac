#pragma once

#include <array>
#include <string_view>

namespace lintara {

struct Ipv4Address {
    bool valid = true;
    std::array<int, 4> octets{};
};
// Dotted IPv4 text: four decimal octets 0-255; a bad octet reads as 0 and makes it invalid.
Ipv4Address parseIpv4(std::string_view text);

} // namespace lintara
