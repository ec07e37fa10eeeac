#pragma once

// The property of every point-table file: what loads without a fault writes a file that loads
// again to the same table, writes the same file again, and gets the same verdict from the check.

#include "FuzzSupport.h"

#include "core/tables/BacnetTable.h"
#include "core/tables/TableFile.h"

#include <optional>
#include <string>

namespace lintara::fuzz {

inline bool sameFault(const std::optional<TableFault>& a, const std::optional<TableFault>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || (a->row == b->row && a->entry == b->entry && a->suffix == b->suffix);
}

// `load(file, read, write)` gives a load result with `load`, `malformed` and the dropped counts;
// `check(read, write)` the check's verdict; `xml(read, write)` the file. With `gapKeyColumn`, the
// check refuses filled rows after an empty key cell, which saving leaves out: such a table gets
// a fault and its verdict may change on the way.
template <typename Load, typename Check, typename Xml>
void checkTableRoundTrip(const char* fileName, std::string_view input, RowStore& read,
                         RowStore& write, Load load, Check check, Xml xml,
                         std::optional<int> gapKeyColumn = std::nullopt) {
    const auto first = load(inputFile(fileName, input), read, write);
    if (first.load.status != XmlLoadStatus::Loaded || !first.malformed.empty()) return;
    const std::optional<TableFault> verdict = check(read, write);
    const bool gap = gapKeyColumn && (tablefile::findRowGap(read, *gapKeyColumn) ||
                                      tablefile::findRowGap(write, *gapKeyColumn));
    if (gap) require(verdict.has_value(), "filled rows after an empty one are refused");
    const std::string written = xml(read, write);

    const auto second = load(inputFile(fileName, written), read, write);
    require(second.load.status == XmlLoadStatus::Loaded && second.malformed.empty(),
            "a written table loads", second.load.message + second.malformed);
    require(second.droppedRead == 0 && second.droppedWrite == 0, "a written table fits its grids");
    require(xml(read, write) == written,
            "a table: read -> write -> read -> write gives the same file", written);
    require(gap || sameFault(check(read, write), verdict),
            "a table gets the same verdict from its check after a round trip", written);
}

} // namespace lintara::fuzz
