#include "core/update/DeviceAddress.h"

#include "core/common/Text.h"

namespace lintara {

std::optional<std::array<std::string, 4>> rememberedAddressParts(std::string_view text) {
    std::string_view rest = trimView(text);
    std::array<std::string, 4> parts;
    for (std::size_t i = 0; i < 4; ++i) {
        std::string_view part = rest;
        if (i < 3) {
            const std::size_t dot = rest.find('.');
            if (dot == std::string_view::npos) return std::nullopt;
            part = rest.substr(0, dot);
            rest.remove_prefix(dot + 1);
        }
        part = trimView(part);
        const std::optional<std::int64_t> value = parseInteger(part);
        if (!value || *value < 0 || *value > 255) return std::nullopt;
        parts[i] = std::string(part);
    }
    return parts;
}

std::optional<std::array<std::uint8_t, 4>> parseDeviceAddress(std::string_view text) {
    std::array<std::uint8_t, 4> address{};
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t dot = i < 3 ? text.find('.') : text.size();
        if (dot == std::string_view::npos || dot == 0 || dot > 3) return std::nullopt;
        int value = 0;
        for (char c : text.substr(0, dot)) {
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + (c - '0');
        }
        if (value > 255) return std::nullopt;
        address[i] = static_cast<std::uint8_t>(value);
        text.remove_prefix(i < 3 ? dot + 1 : dot);
    }
    return address;
}

std::string formatDeviceAddress(const std::array<std::uint8_t, 4>& address) {
    return std::to_string(address[0]) + '.' + std::to_string(address[1]) + '.' +
           std::to_string(address[2]) + '.' + std::to_string(address[3]);
}

} // namespace lintara
