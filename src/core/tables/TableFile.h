#pragma once

#include "core/common/LoadStatus.h"
#include "core/tables/RowStore.h"

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

// What the point tables' files have in common: under the root, one section element per grid,
// and in it one `row` element per table row whose attributes hold the raw cell texts.
namespace lintara::tablefile {

// The file's attribute of a data column.
struct AttributeColumn {
    const char* name;
    int column;
    const char* fallback; // the text of a missing attribute; nullptr: the attribute is required
};
using Attributes = std::span<const AttributeColumn>;

// "0", "1", ... up to count - 1: the items of the Position and Start Bit lists.
std::vector<std::string> numberTexts(int count);

// The data rows before the first one whose key cell is empty after trimming: an empty key ends
// the table, and the rows after it are neither checked nor saved.
int usedRows(const RowStore& grid, int keyColumn);

// An empty key row that filled rows follow: saving would end the table there and lose them.
struct RowGap {
    int emptyRow;   // the first data row whose key cell is empty
    int filledRows; // rows after it whose key cell is filled
};
std::optional<RowGap> findRowGap(const RowStore& grid, int keyColumn);

// The rows of the first `rowsInFile` data rows that lie after the last one with a filled key:
// rows a file holds that the editors would not write (the grid's own empty rows lie beyond).
std::vector<int> trailingKeylessRows(const RowStore& grid, int keyColumn, int rowsInFile);

// The first data cell, row by row, holding a control character, which XML 1.0 files cannot
// carry: {row, column}.
std::optional<std::pair<int, int>> findControlCharacter(const RowStore& grid);

std::string malformedMessage(const std::filesystem::path& file, const std::string& fault);

// Where one section of the file is loaded.
struct SectionTarget {
    const char* name;
    RowStore& grid;
    Attributes attributes;
    int& dropped; // counts the rows beyond the grid's last data row
};
struct TableLoad {
    XmlLoad load;                // anything but Loaded: nothing was read
    std::string malformed;       // the first missing section or required attribute
    std::vector<int> rowsInFile; // row elements of each section read, in the sections' order
};
// Loads the file and fills the grids from their sections in turn, the i-th child element of a
// section giving data row i + 1. Loading stops at the first fault; what was read before stays.
// The caller resets the grids first.
TableLoad loadTableFile(const std::filesystem::path& file,
                        std::initializer_list<SectionTarget> sections);

struct SectionSource {
    const char* name;
    const RowStore& grid;
    int keyColumn;
    Attributes attributes; // in the order they are written
};
// The whole file: the root element with one section per grid, the version comment after it.
std::string tableXml(const char* rootName, std::initializer_list<SectionSource> sections);

struct SectionRewrite {
    XmlLoad load;        // anything but Loaded: nothing was read
    std::string refused; // the missing section, or what the rewrite would lose
    std::string xml;     // the rewritten file when neither
};
// The file with the section's rows from data row `firstRow` on replaced by the grid's rows
// firstRow .. its last used row, and everything else kept: the other sections, the rows before
// `firstRow`, comments, other elements and attributes. Refused when a replaced row holds more
// than the grid gives back: an attribute the table does not know, content of its own, or
// another element name than "row".
SectionRewrite rewriteSection(const std::filesystem::path& file, const SectionSource& source,
                              int firstRow);

} // namespace lintara::tablefile
