/*
 * Keeps the texts in a vector indexed by entry number; until the defaults are loaded it is empty
 * and writes are dropped.
 */
#include "core/language/TextCatalogue.h"

#include "core/language/DefaultTexts.h"

namespace lintara {

void TextCatalogue::loadEnglishDefaults() {
    // Numbers without a default text keep a single space.
    entries_.assign(kCatalogueSize, std::string(" "));
    for (const DefaultText& t : englishDefaultTexts())
        entries_[entryNumber(t.id)] = std::string(t.text);
}

const std::string& TextCatalogue::byNumber(int entry) const {
    // Static, so the returned reference outlives the call.
    static const std::string kEmpty;
    if (entry < 0 || entry >= size()) return kEmpty;
    return entries_[static_cast<std::size_t>(entry)];
}

void TextCatalogue::setByNumber(int entry, std::string text) {
    if (entry >= 0 && entry < size()) entries_[static_cast<std::size_t>(entry)] = std::move(text);
}

} // namespace lintara
