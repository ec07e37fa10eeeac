#pragma once

#include "core/common/Text.h"

#include <cstdint>
#include <optional>
#include <string_view>

// How every reader of a stored table cell takes its meaning: the check, the image, the
// exports, the exchange area and the point-list import read a cell the same way, so that what
// passed the check is what the outputs hold.
namespace lintara::cell {

// A number: optional sign and decimal digits, blanks around it ignored (" 5 " and "05" are 5).
inline std::optional<std::int64_t> integer(std::string_view text) {
    return parseInteger(trimView(text));
}

// A list item: blanks around it ignored, letters in any case (" float / 10 " is "Float / 10").
inline bool isItem(std::string_view text, std::string_view item) {
    return equalsIgnoreCaseAscii(trimView(text), item);
}

// A check box is set by "Y" or "y" alone; "yes", " Y" and the empty text are not set.
inline bool ticked(std::string_view text) { return text == "Y" || text == "y"; }

} // namespace lintara::cell
