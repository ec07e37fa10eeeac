#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace lintara {

// The ".lng" files of the language folder: plain, writable files only, sorted by name without
// regard to case.
std::vector<std::string> listLanguageFiles(const std::filesystem::path& languageDir);

// The languages offered: the files, and the built-in English where no file of that name is
// there (choosing "English" without a file returns to the built-in texts), in the same order.
std::vector<std::string> withBuiltInEnglish(std::vector<std::string> files);

inline constexpr int kLanguageSlots = 6;

// What one page of the language chooser shows.
struct LanguagePage {
    int page = 1;
    int pages = 0;
    bool previousShown = false;
    bool nextShown = false;
    int slotsShown = 0;                 // slots 1..slotsShown hold a language
    std::vector<std::string> languages; // names of the shown slots, without ".lng"
};

LanguagePage languagePage(const std::vector<std::string>& files, int page);

// The language name of the file at `index` (the name without its last four characters).
std::string languageNameOf(const std::string& fileName);

} // namespace lintara
