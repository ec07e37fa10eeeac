#pragma once

#include "core/language/TextCatalogue.h"

#include <string>

namespace lintara {

// A fault the check of a points table found. Its message is text(rowPrefixEntry) + row +
// text(entry) + suffix for a row fault (row > 0), text(entry) + suffix otherwise.
struct TableFault {
    int row = 0;             // 1-based row of the grid holding the fault; 0 for the whole table
    TextId entry{};          // the fault
    std::string suffix;      // what some messages end with: digits, a description
    TextId rowPrefixEntry{}; // the table's "Error row "
    int column = 0;          // the store column of the cell holding the fault; 0 for none

    std::string message(const TextCatalogue& texts) const {
        std::string text;
        if (row > 0) text = texts[rowPrefixEntry] + std::to_string(row);
        return text + texts[entry] + suffix;
    }
};

} // namespace lintara
