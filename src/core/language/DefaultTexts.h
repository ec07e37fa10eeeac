#pragma once

#include "core/language/TextId.h"

#include <span>
#include <string_view>

namespace lintara {

// One built-in English text of the catalogue.
struct DefaultText {
    TextId id;
    std::string_view text;
};

// The built-in English texts, in ascending entry order, each entry at most once.
// Entries that are not listed hold a single blank.
std::span<const DefaultText> englishDefaultTexts();

} // namespace lintara
