#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lintara::test {

// The name of a parameterised case whose text is its subject: its place in the list, then the
// text's ASCII letters and digits with every other run of bytes as one "_" ("3_VER_1_304").
// The same on every run, so that a case can be picked with --gtest_filter.
inline std::string caseName(std::size_t index, std::string_view text) {
    std::string name = std::to_string(index);
    bool gap = true;
    for (const char c : text) {
        const bool kept =
            (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (kept) {
            if (gap) name += '_';
            name += c;
        }
        gap = !kept;
    }
    return name;
}

// For cases that carry their own name (letters, digits and "_" only).
inline constexpr auto kOwnName = [](const auto& info) { return std::string(info.param.name); };

} // namespace lintara::test
