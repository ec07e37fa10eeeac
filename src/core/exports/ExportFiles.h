#pragma once

#include "core/common/Outcome.h"
#include "core/tables/RowStore.h"
#include "core/tables/TableLoadReport.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// What the EDE and MIB writers share: the rows of a loaded point-table file and writing the
// finished lines.
namespace lintara::exports {

// The data rows of both grids that hold the file's rows, empty key rows included. A missing file
// is no fault and gives none; a file that did not load, lacked a section or a required attribute,
// or held more rows than a grid keeps fails with a message naming the file.
struct FileRows {
    Outcome outcome;
    int read = 0, write = 0;
};
FileRows fileRows(const TableLoadReport& load, const RowStore& read, const RowStore& write,
                  const std::filesystem::path& file, const char* readSection,
                  const char* writeSection);

// The opening of a message about an input file that cannot be exported.
std::string inputFault(const std::filesystem::path& file);

// Text read from a file is UTF-8 inside the program; anything else is reported, not guessed.
bool isValidUtf8(std::string_view text);

// The lines joined with CR LF after each one, in Windows-1252 ("?" for what it cannot hold),
// written as every output is (writeOutputFile: a file replaced atomically, a stream in place).
Outcome writeLines(const std::filesystem::path& file, const std::vector<std::string>& lines);
std::string joinLinesWindows1252(const std::vector<std::string>& lines);

} // namespace lintara::exports
