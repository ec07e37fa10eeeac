#pragma once

#include "core/common/Xml.h"

#include <string>

namespace lintara {

// What loading a points table file into its two grids found.
struct TableLoadReport {
    XmlLoad load;          // Missing: empty tables, not a fault
    std::string malformed; // a missing section or required attribute; names the file and row
    int droppedRead = 0;   // rows in the file beyond the grid's capacity
    int droppedWrite = 0;
    int rowsInFileRead = 0; // row elements of each section, also those beyond the capacity
    int rowsInFileWrite = 0;
};

} // namespace lintara
