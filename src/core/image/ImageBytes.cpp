#include "image/ImageBytes.h"

#include "common/Text.h"

#include <algorithm>
#include <cstring>

namespace lintara::image {

namespace {

// One UTF-8 sequence at text[i]; a malformed byte gives U+FFFD and advances by one.
char32_t nextCodePoint(std::string_view text, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    std::size_t length = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        length = 2;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4;
        cp = b0 & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    if (i + length > text.size()) {
        ++i;
        return 0xFFFD;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += length;
    return cp;
}

} // namespace

std::size_t encodeText(std::uint8_t* out, std::string_view text, std::size_t maxUnits) {
    std::size_t n = 0;
    // Texts are mostly ASCII, one byte for one unit: copied eight bytes at a time.
    const std::size_t ascii = std::min(text.size(), maxUnits);
    while (n + 8 <= ascii) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + n, 8);
        if (word & 0x8080808080808080u) break;
        std::memcpy(out + n, &word, 8);
        n += 8;
    }
    while (n < ascii && static_cast<unsigned char>(text[n]) < 0x80) {
        out[n] = static_cast<std::uint8_t>(text[n]);
        ++n;
    }
    for (std::size_t i = n; i < text.size() && n < maxUnits;) {
        const char32_t cp = nextCodePoint(text, i);
        if (cp < 0x10000) {
            out[n++] = static_cast<std::uint8_t>(cp);
            continue;
        }
        // A surrogate pair; the cut may fall between its two halves.
        const char32_t v = cp - 0x10000;
        out[n++] = static_cast<std::uint8_t>(0xD800 + (v >> 10));
        if (n < maxUnits) out[n++] = static_cast<std::uint8_t>(0xDC00 + (v & 0x3FF));
    }
    return n;
}

void putText(std::uint8_t* field, std::size_t width, std::string_view text, std::size_t maxUnits) {
    const std::size_t n = encodeText(field, text, std::min(width, maxUnits));
    std::memset(field + n, 0, width - n);
}

std::string fileFault(const std::filesystem::path& file) {
    return "The configuration image cannot be built from \"" + utf8FromPath(file) + "\": ";
}

} // namespace lintara::image
