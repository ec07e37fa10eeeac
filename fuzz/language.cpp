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

// UTF-16 after its byte-order mark with every surrogate in its pair and an even byte count.
bool isValidUtf16(std::string_view bytes, bool bigEndian) {
    if (bytes.size() % 2 != 0) return false;
    const auto unitAt = [&](std::size_t k) {
        const auto a = static_cast<unsigned char>(bytes[2 * k]);
        const auto b = static_cast<unsigned char>(bytes[2 * k + 1]);
        return bigEndian ? (a << 8) | b : (b << 8) | a;
    };
    for (std::size_t k = 0; k < bytes.size() / 2; ++k) {
        const int u = unitAt(k);
        if (u >= 0xDC00 && u <= 0xDFFF) return false;
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (k + 1 == bytes.size() / 2) return false;
            const int low = unitAt(++k);
            if (low < 0xDC00 || low > 0xDFFF) return false;
        }
    }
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
    const Outcome load = applyLanguageFile(catalogue, file);
    const bool utf8Bom = bytes.starts_with("\xEF\xBB\xBF");
    const bool utf16Bom = bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
    if (!load.ok) {
        // Only text marked as UTF-8 or UTF-16 can be refused, and then the catalogue stays as it
        // was.
        require((utf8Bom && !fuzz::isValidUtf8(bytes.substr(3))) ||
                    (utf16Bom && !isValidUtf16(bytes.substr(2), bytes.starts_with("\xFE\xFF"))),
                "a readable language file loads unless its marked text is malformed", load.message);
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
    require(applyLanguageFile(again, file).ok, "a readable language file loads again");
    require(sameCatalogue(again, catalogue), "applying a language file twice changes nothing more");
    return 0;
}
