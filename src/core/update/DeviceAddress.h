#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lintara {

// The remembered device address split for the four address edits. After trimming, the text is
// cut at its first three dots; each part, trimmed, must be an integer from 0 to 255 (so a fifth
// part spoils the fourth). Nothing when the text is not such an address.
std::optional<std::array<std::string, 4>> rememberedAddressParts(std::string_view text);

// A dotted IPv4 address as it may be handed to the network: exactly four parts of one to three
// decimal digits, each at most 255, nothing else (no blanks, signs or other notations).
std::optional<std::array<std::uint8_t, 4>> parseDeviceAddress(std::string_view text);

// "a.b.c.d" in plain decimal.
std::string formatDeviceAddress(const std::array<std::uint8_t, 4>& address);

} // namespace lintara
