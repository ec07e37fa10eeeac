// The CSV point-list reader: the first byte picks the table and the header names, the rest is
// the file. What the reader takes, written by the CSV writer and read again, is the same table.

#include "FuzzSupport.h"

#include "core/exports/CsvPointList.h"
#include "core/exports/PointListColumns.h"
#include "core/language/TextCatalogue.h"

#include <string>

using namespace lintara;
using namespace lintara::pointlist;
using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const TextCatalogue catalogue = [] {
        TextCatalogue c;
        c.loadEnglishDefaults();
        return c;
    }();
    // Needed before data[0] is read, and because size - 1 would wrap around to a huge length.
    if (size == 0) return 0;
    // The lowest two bits pick the table and the next one the header names, so they vary
    // independently: 6 gives table 2 with attribute names.
    const PointTable table = kPointTables[data[0] % 4];
    const HeaderNames names = (data[0] & 4) != 0 ? HeaderNames::Attributes : HeaderNames::Titles;
    const std::string_view bytes = fuzz::asText(data + 1, size - 1);

    const CsvRead first = readCsv(bytes, table, catalogue);
    for (const CsvFault& f : first.faults) {
        const std::string message = faultMessage(f, catalogue);
        // Row 0 stands for no row, so such a message has no row number to look for.
        if (f.csvRow == 0) continue;
        // "CSV row 3: ..." or "CSV row 3, column ...": the number never runs into the text.
        const std::string row = catalogue[TextId::CsvRow] + std::to_string(f.csvRow);
        // The length is tested first so that message[row.size()] exists. For row 3, a message
        // starting "CSV row 31" passes starts_with but fails on the character after it.
        require(message.starts_with(row) && message.size() > row.size() &&
                    (message[row.size()] == ':' || message[row.size()] == ','),
                "a row's fault separates the row from its reason", message);
    }
    if (!first.faults.empty()) {
        require(first.rows.empty(), "a file with a fault imports nothing");
        return 0;
    }
    for (const std::vector<std::string>& row : first.rows)
        for (const std::string& cell : row)
            require(fuzz::isValidUtf8(cell), "cells are valid UTF-8", cell);

    const int rowCount = static_cast<int>(first.rows.size());
    // A file without rows still gets a grid of one row.
    RowStore grid = emptyGrid(table, rowCount > 0 ? rowCount : 1);
    const Placement placed = placeRows(grid, table, first.rows, false);
    // Refused rows would be absent from the written file, so the comparisons below could not hold
    // for this input.
    if (placed.refused > 0) return 0;
    const std::string written = exportCsv(grid, table, names, catalogue);

    const CsvRead second = readCsv(written, table, catalogue);
    require(second.faults.empty(), "a written point list reads without a fault",
            second.faults.empty() ? written : faultMessage(second.faults.front(), catalogue));
    require(second.encoding == TextEncoding::Utf8WithBom,
            "a written point list is UTF-8 with a mark");
    require(second.rows == first.rows, "read -> write -> read gives the same rows", written);
    // A fresh grid, so nothing left from the first placement can hide a loss. The refused count is
    // not looked at again: these rows equal those already placed in a grid of the same size.
    RowStore again = emptyGrid(table, rowCount > 0 ? rowCount : 1);
    placeRows(again, table, second.rows, false);
    require(exportCsv(again, table, names, catalogue) == written,
            "read -> write -> read -> write gives the same file", written);
    return 0;
}
