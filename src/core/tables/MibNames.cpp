#include "core/tables/MibNames.h"

#include <array>

namespace lintara {

namespace {

constexpr std::array<std::string_view, 15> kFixedNames = {
    "identity",    "marvolt",      "gateway",  "application", "data",
    "hellostring", "countin",      "countout", "bufferin",    "bufferinval",
    "bufferout",   "bufferoutval", "traps",    "trapsval",
    "enterprises", // imported, so just as taken
};

// The points' default names and the notifications: the prefix and a number. Any number is
// refused, so a name stays free however many points a later export has.
constexpr std::array<std::string_view, 3> kNumberedNames = {"bufferinval", "bufferoutval",
                                                            "trapval"};
// The eight data blocks of each direction.
constexpr std::array<std::string_view, 2> kBlockNames = {"bufferinblk", "bufferoutblk"};

bool isDigits(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

} // namespace

bool isMibModuleName(std::string_view name) {
    for (const std::string_view fixed : kFixedNames)
        if (name == fixed) return true;
    for (const std::string_view prefix : kNumberedNames)
        if (name.starts_with(prefix) && isDigits(name.substr(prefix.size()))) return true;
    for (const std::string_view prefix : kBlockNames)
        if (name.size() == prefix.size() + 1 && name.starts_with(prefix) && name.back() >= '1' &&
            name.back() <= '8')
            return true;
    return false;
}

} // namespace lintara
