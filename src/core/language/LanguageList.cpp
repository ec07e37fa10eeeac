/*
 * Builds the language chooser's list in stages: a folder scan gives sorted file names, the
 * built-in English is merged in, and one page of names is cut from the result. The functions share
 * no state. The merge searches by the scan's case-folded order, so its input must already be
 * sorted that way.
 */
#include "core/language/LanguageList.h"

#include "core/common/Text.h"

#include <algorithm>
#include <system_error>

namespace lintara {

std::vector<std::string> listLanguageFiles(const std::filesystem::path& languageDir) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code ec;
    // A folder that cannot be opened gives an empty list instead of an exception.
    for (fs::directory_iterator it(languageDir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code statError;
        // Links are not followed, so a link to a language file is skipped as not regular.
        const fs::file_status status = it->symlink_status(statError);
        if (statError || status.type() != fs::file_type::regular) continue;
        if ((status.permissions() & fs::perms::owner_write) == fs::perms::none) continue;
        const std::string name = utf8FromPath(it->path().filename());
        if (name.size() >= 4 && toUpperAscii(name.substr(name.size() - 4)) == ".LNG")
            files.push_back(name);
    }
    std::stable_sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
        return foldCase(a) < foldCase(b);
    });
    return files;
}

std::vector<std::string> withBuiltInEnglish(std::vector<std::string> files) {
    const std::string english = "English.lng";
    const auto before = [](const std::string& a, const std::string& b) {
        return foldCase(a) < foldCase(b);
    };
    const auto at = std::lower_bound(files.begin(), files.end(), english, before);
    // A file differing only in case, such as ENGLISH.LNG, counts as present and is not doubled.
    if (at == files.end() || foldCase(*at) != foldCase(english)) files.insert(at, english);
    return files;
}

LanguagePage languagePage(const std::vector<std::string>& files, int page) {
    LanguagePage p;
    const int count = static_cast<int>(files.size());
    p.page = page;
    // An empty list is still one (empty) page.
    p.pages = std::max(1, (count + kLanguageSlots - 1) / kLanguageSlots);
    p.previousShown = page != 1;
    p.nextShown = page < p.pages; // with no files there is nothing to page to
    // Pages count from 1: with 8 files, page 2 gets 8 - 6 = 2 slots, and a page past the end gets
    // 0.
    p.slotsShown = std::clamp(count - kLanguageSlots * (page - 1), 0, kLanguageSlots);
    for (int k = 0; k < p.slotsShown; ++k)
        p.languages.push_back(languageNameOf(files[kLanguageSlots * (page - 1) + k]));
    return p;
}

std::string languageNameOf(const std::string& fileName) {
    return fileName.size() >= 4 ? fileName.substr(0, fileName.size() - 4) : std::string();
}

} // namespace lintara
