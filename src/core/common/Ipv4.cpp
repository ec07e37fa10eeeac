/*
 * Turns dotted text into four numbers and back. Both parsers cut the text with the same splitter
 * and read each part under their own rule, so the lenient one can keep the good parts of a faulty
 * address while the strict one gives all or nothing.
 */
#include "core/common/Ipv4.h"

#include "core/common/Text.h"

namespace lintara {

namespace {

enum class OctetRule { Integer, PlainDigits };

std::optional<int> readOctet(std::string_view part, OctetRule rule) {
    // Checked first because parseInteger alone takes a sign and any number of leading zeros: "+1"
    // and "0001" pass as Integer but not here.
    if (rule == OctetRule::PlainDigits) {
        if (part.empty() || part.size() > 3) return std::nullopt;
        for (const char c : part)
            if (c < '0' || c > '9') return std::nullopt;
    }
    const std::optional<std::int64_t> n = parseInteger(part);
    if (!n || *n < 0 || *n > 255) return std::nullopt;
    return static_cast<int>(*n);
}

// Both rules read the same four parts and differ only in what a part may hold.
Ipv4Address parseWith(std::string_view text, OctetRule rule) {
    Ipv4Address ip;
    const std::array<std::string_view, 4> parts = splitIpv4(text);
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const std::optional<int> octet = readOctet(parts[k], rule);
        ip.octets[k] = octet.value_or(0);
        if (!octet) ip.valid = false;
    }
    return ip;
}

} // namespace

std::array<std::string_view, 4> splitIpv4(std::string_view text) {
    std::array<std::string_view, 4> parts;
    std::string_view rest = text;
    for (std::size_t k = 0; k + 1 < parts.size(); ++k) {
        const std::size_t dot = rest.find('.');
        // The rest stays whole for the last part: "10.20" gives "10", "", "", "20", and the empty
        // parts make the address invalid.
        if (dot == std::string_view::npos) continue;
        parts[k] = rest.substr(0, dot);
        rest.remove_prefix(dot + 1);
    }
    // Surplus dots end up here: "1.2.3.4.5" leaves "4.5", which neither rule reads as a number.
    parts.back() = rest;
    return parts;
}

Ipv4Address parseIpv4(std::string_view text) { return parseWith(text, OctetRule::Integer); }

std::optional<std::array<std::uint8_t, 4>> parsePlainIpv4(std::string_view text) {
    const Ipv4Address ip = parseWith(text, OctetRule::PlainDigits);
    if (!ip.valid) return std::nullopt;
    std::array<std::uint8_t, 4> address{};
    for (std::size_t k = 0; k < address.size(); ++k)
        address[k] = static_cast<std::uint8_t>(ip.octets[k]);
    return address;
}

std::string formatIpv4(const std::array<std::uint8_t, 4>& address) {
    return std::to_string(address[0]) + '.' + std::to_string(address[1]) + '.' +
           std::to_string(address[2]) + '.' + std::to_string(address[3]);
}

} // namespace lintara
