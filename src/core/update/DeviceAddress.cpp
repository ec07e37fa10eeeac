/*
 * Splits a remembered address text into four trimmed pieces, giving back all four or nothing.
 */
#include "core/update/DeviceAddress.h"

#include "core/common/Ipv4.h"
#include "core/common/Text.h"

namespace lintara {

std::optional<std::array<std::string, 4>> rememberedAddressParts(std::string_view text) {
    const std::array<std::string_view, 4> cut = splitIpv4(trimView(text));
    std::array<std::string, 4> parts;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string_view part = trimView(cut[i]);
        const std::optional<std::int64_t> value = parseInteger(part);
        if (!value || *value < 0 || *value > 255) return std::nullopt;
        // Keeps the text rather than the parsed number, so the part stays as it was written.
        parts[i] = std::string(part);
    }
    return parts;
}

} // namespace lintara
