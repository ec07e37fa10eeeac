/*
 * Checks one name against the rules in turn and refuses at the first one broken: special names,
 * forbidden bytes, the ending, then reserved device stems.
 */
#include "core/common/FileName.h"

#include "core/common/Text.h"

#include <array>
#include <string>

namespace lintara {

bool isPortableFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (const char c : name) {
        // Unsigned, so that UTF-8 bytes above 0x7F don't compare as negative and fall under the
        // control range.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) return false;
        if (std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos) return false;
    }
    if (name.back() == '.' || name.back() == ' ') return false;

    // Device names are reserved with or without an extension; Windows ignores trailing blanks
    // before the dot too.
    std::string stem = toUpperAscii(name.substr(0, name.find('.')));
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    static constexpr std::array<std::string_view, 4> kDevices = {"CON", "PRN", "AUX", "NUL"};
    for (const std::string_view device : kDevices)
        if (stem == device) return false;
    // Only COM1 to COM9 and LPT1 to LPT9 match: "com1.txt" is refused, "COM0" and "COM10" pass.
    if (stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) &&
        stem[3] >= '1' && stem[3] <= '9')
        return false;
    return true;
}

} // namespace lintara
