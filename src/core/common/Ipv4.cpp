#include "core/common/Ipv4.h"

#include "core/common/Text.h"

#include <cstdint>
#include <optional>

namespace lintara {

Ipv4Address parseIpv4(std::string_view text) {
    Ipv4Address ip;
    if (text.empty()) {
        ip.valid = false;
        return ip;
    }
    std::string_view rest = text;
    for (std::size_t k = 0; k < ip.octets.size(); ++k) {
        const bool last = k + 1 == ip.octets.size();
        const std::size_t dot = rest.find('.');
        // Without a dot the first three steps read an empty octet and leave the rest for later.
        const std::string_view part =
            last ? rest
                 : (dot == std::string_view::npos ? std::string_view() : rest.substr(0, dot));
        const std::optional<std::int64_t> n = parseInteger(part);
        if (n && *n >= 0 && *n <= 255) {
            ip.octets[k] = static_cast<int>(*n);
        } else {
            ip.octets[k] = 0;
            ip.valid = false;
        }
        if (dot != std::string_view::npos) rest.remove_prefix(dot + 1);
    }
    return ip;
}

} // namespace lintara
