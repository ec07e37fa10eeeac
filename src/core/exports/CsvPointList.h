#pragma once

#include "core/exports/PointListColumns.h"
#include "core/language/TextCatalogue.h"
#include "core/tables/RowStore.h"

#include <string>
#include <string_view>
#include <vector>

// Point lists as CSV files: one header line naming the columns, one line per table row.
namespace lintara::pointlist {

enum class HeaderNames { Titles, Attributes };

// UTF-8 with a byte-order mark, comma-separated, CR LF, quoted where needed; the data columns in
// the file's attribute order (hidden ones included) and the rows up to the first empty key.
std::string exportCsv(const RowStore& grid, PointTable table, HeaderNames names,
                      const TextCatalogue& catalogue);

enum class TextEncoding { Utf8, Utf8WithBom, Windows1252 };

// A fault of the file as a whole (csvRow 0) or of one of its records (the header is record 1,
// as a spreadsheet numbers its rows).
struct CsvFault {
    int csvRow = 0;
    TextId entry{};
    std::string suffix;
};
std::string faultMessage(const CsvFault& fault, const TextCatalogue& catalogue);

struct CsvRead {
    // Each row by store column (column 0 unused), every data column filled: columns the file
    // lacks take the file's defaults.
    std::vector<std::vector<std::string>> rows;
    std::vector<int> csvRows;     // record number of each row
    std::vector<CsvFault> faults; // any fault: nothing may be imported
    TextEncoding encoding = TextEncoding::Utf8;
    char separator = ',';
};
// Headers name the columns by grid title (the catalogue's language) or by file attribute, in
// any order; the separator (comma, semicolon or tab) is the one the header line uses. Files are
// UTF-8, with or without a byte-order mark; a file that is not valid UTF-8 and has no mark is
// read as Windows-1252, and the result says so. UTF-16 and UTF-32, with a mark or known by their
// zero bytes, are refused naming the encoding, and so is a file whose rows are UTF-8 except some
// (the first of those named). Lines with no text at all are skipped. Fields
// are stored as they stand, blanks and letter case included, for the tables' check to judge
// as it judges stored cells; refused are only a field the table file cannot hold or its
// readers would refuse (a control character, beyond the column's length or the readers' limit)
// and a check-box text other than Y, N or nothing, which would read as not set.
CsvRead readCsv(std::string_view bytes, PointTable table, const TextCatalogue& catalogue);

// Empties the grid's data the way a fresh table starts.
void resetGrid(RowStore& grid, PointTable table);

struct Placement {
    int firstRow = 0; // grid row of the first placed row
    int placed = 0;
    int refused = 0; // rows beyond the grid's capacity
};
// Where the rows would go: replacing the table from row 1, or after its used rows.
Placement planPlacement(const RowStore& grid, PointTable table, int rowCount, bool append);
// Writes the rows into the grid as planned (replace resets the grid first).
Placement placeRows(RowStore& grid, PointTable table,
                    const std::vector<std::vector<std::string>>& rows, bool append);

} // namespace lintara::pointlist
