#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace lintara {

// The remembered device address split for the four address edits. After trimming, the text is
// cut at its first three dots; each part, trimmed, must be an integer from 0 to 255 (so a fifth
// part spoils the fourth). Nothing when the text is not such an address.
std::optional<std::array<std::string, 4>> rememberedAddressParts(std::string_view text);

} // namespace lintara
