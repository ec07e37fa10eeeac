#pragma once

#include "core/common/Outcome.h"
#include "core/language/TextCatalogue.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace lintara {

// Decodes a language file: UTF-8 or UTF-16 (either byte order) by byte-order mark,
// Windows-1252 without one; lines end with CR LF, CR or LF. Result lines are UTF-8.
std::vector<std::string> decodeTextLines(std::string_view bytes);

// Applies one "STRnn = text" line; other lines change nothing. Returns whether an entry changed.
bool applyLanguageLine(TextCatalogue& catalogue, std::string_view line);

// Applies a whole language file to the catalogue. An unreadable file changes nothing.
Outcome applyLanguageFile(TextCatalogue& catalogue, const std::filesystem::path& file);

// Rebuilds the catalogue for `languageName`: defaults, then its file; when that file is missing
// the name becomes "English" and English.lng applies when present.
Outcome loadCatalogue(TextCatalogue& catalogue, const std::filesystem::path& languageDir,
                      std::string& languageName);

} // namespace lintara
