/*
 * Encodes UTF-8 text into the device's one-byte characters and fills fixed-width fields with it. A
 * field is encoded first and its remaining bytes are zeroed afterwards.
 */
#include "core/image/ImageBytes.h"

#include "core/common/Text.h"

#include <algorithm>
#include <cstring>

namespace lintara::image {

std::size_t encodeText(std::uint8_t* out, std::string_view text, std::size_t maxUnits) {
    std::size_t n = 0;
    // Texts are mostly ASCII, one byte for one unit: copied eight bytes at a time.
    const std::size_t ascii = std::min(text.size(), maxUnits);
    while (n + 8 <= ascii) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + n, 8);
        // The mask tests the top bit of eight bytes at once. On a hit the byte loop below still
        // copies the ASCII bytes before the first other character.
        if (word & 0x8080808080808080u) break;
        std::memcpy(out + n, &word, 8);
        n += 8;
    }
    while (n < ascii && static_cast<unsigned char>(text[n]) < 0x80) {
        out[n] = static_cast<std::uint8_t>(text[n]);
        ++n;
    }
    for (std::size_t i = n; i < text.size() && n < maxUnits;) {
        const char32_t cp = decodeUtf8(text, i);
        if (cp < 0x10000) {
            out[n++] = static_cast<std::uint8_t>(cp);
            continue;
        }
        // A surrogate pair; the cut may fall between its two halves.
        const char32_t v = cp - 0x10000;
        // U+1F601 gives v = 0xF601 and the halves 0xD83D and 0xDE01, stored as 0x3D and 0x01.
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
