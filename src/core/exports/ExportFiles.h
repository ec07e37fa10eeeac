#pragma once

#include "core/common/Outcome.h"
#include "core/tables/RowStore.h"
#include "core/tables/TableLoadReport.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// What the EDE and MIB writers share: the opening of their messages and writing the finished
// lines.
namespace lintara::exports {

// The opening of a message about an input file that cannot be exported.
std::string inputFault(const std::filesystem::path& file);

// Text read from a file is UTF-8 inside the program; anything else is reported, not guessed.
bool isValidUtf8(std::string_view text);

// The lines joined with CR LF after each one, in Windows-1252 ("?" for what it cannot hold),
// written as every output is (writeOutputFile: a file replaced atomically, a stream in place).
Outcome writeLines(const std::filesystem::path& file, const std::vector<std::string>& lines);
std::string joinLinesWindows1252(const std::vector<std::string>& lines);

} // namespace lintara::exports
