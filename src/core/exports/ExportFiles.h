#pragma once

#include "core/common/Outcome.h"

#include <pugixml.hpp>

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// What the EDE and MIB writers share: reading a point-table file's two sections and writing the
// finished lines.
namespace lintara::exports {

// Loads a table file and finds its two sections under the root. A missing file is no fault and
// leaves both nodes empty; a file that cannot be read, is not well-formed, whose first node is no
// element or that lacks a section fails with a message naming the file.
Outcome loadSections(const std::filesystem::path& file, pugi::xml_document& doc,
                     const std::array<const char*, 2>& names,
                     std::array<pugi::xml_node, 2>& sections);

// The opening of a message about an input file that cannot be exported.
std::string inputFault(const std::filesystem::path& file);

// Text read from a file is UTF-8 inside the program; anything else is reported, not guessed.
bool isValidUtf8(std::string_view text);

// The lines joined with CR LF after each one, in Windows-1252 ("?" for what it cannot hold),
// written as every output is (writeOutputFile: a file replaced atomically, a stream in place).
Outcome writeLines(const std::filesystem::path& file, const std::vector<std::string>& lines);
std::string joinLinesWindows1252(const std::vector<std::string>& lines);

} // namespace lintara::exports
