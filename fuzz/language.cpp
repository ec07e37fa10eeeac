// Language files (*.lng): any bytes, in any of the three encodings.

#include "FuzzSupport.h"
#include "KnownFaults.h"

#include "core/language/LanguageFile.h"
#include "core/language/TextCatalogue.h"

using namespace lintara;
using fuzz::require;

namespace {

bool sameCatalogue(const TextCatalogue& a, const TextCatalogue& b) {
    if (a.size() != b.size()) return false;
    for (int i = 0; i < a.size(); ++i)
        if (a.byNumber(i) != b.byNumber(i)) return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const TextCatalogue defaults = [] {
        TextCatalogue c;
        c.loadEnglishDefaults();
        return c;
    }();
    const std::string_view bytes = fuzz::asText(data, size);
    const auto file = fuzz::inputFile("Fuzz.lng", bytes);

    TextCatalogue catalogue = defaults;
    const LoadResult load = applyLanguageFile(catalogue, file);
    const bool utf8Bom = bytes.starts_with("\xEF\xBB\xBF");
    if (!load.ok) {
        // Only text marked as UTF-8 can be refused, and then the catalogue stays as it was.
        require(utf8Bom && !fuzz::isValidUtf8(bytes.substr(3)),
                "a readable language file loads unless its UTF-8 is malformed", load.message);
        require(sameCatalogue(catalogue, defaults), "a refused language file changes nothing");
        return 0;
    }
    require(catalogue.size() == kCatalogueSize, "entries are only replaced");

    for (int i = 0; i < catalogue.size(); ++i) {
        const std::string& text = catalogue.byNumber(i);
        require(text.find_first_of("\r\n") == std::string::npos, "an entry is one line");
        if (fuzz::kUtf8IsStrict || !utf8Bom)
            require(fuzz::isValidUtf8(text), "entries are valid UTF-8", text);
    }

    // The file is the whole of what it changes: applying it again changes nothing more.
    TextCatalogue again = catalogue;
    applyLanguageFile(again, file);
    require(sameCatalogue(again, catalogue), "applying a language file twice changes nothing more");
    return 0;
}
