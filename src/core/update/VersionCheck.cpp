/*
 * Decides whether a server's answer names a newer version, and builds the web addresses for the
 * question and the download page. isNewerVersion runs both texts through versionNumber, which
 * decodes them with toCharacters before picking digits. A -1 on either side ends in false, so an
 * unreadable text never counts as an update.
 */
#include "core/update/VersionCheck.h"

#include "core/common/Text.h"
#include "core/product/ProductTypes.h"

#include <vector>

namespace lintara {

namespace {

// The text as characters; false when it is not well-formed UTF-8 (malformed bytes, overlong
// forms, surrogates), so that no digit is ever read out of a broken sequence.
bool toCharacters(std::string_view text, std::vector<char32_t>& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        // Moves i past the bytes it read; the loop has no step of its own.
        const char32_t c = decodeUtf8(text, i);
        const std::size_t length = i - start;
        // A two-byte form of '0' (0x30) fails here, as two bytes must give at least 0x80.
        const bool shortest = length == 1   ? c < 0x80
                              : length == 2 ? c >= 0x80 && c < 0x800
                              : length == 3 ? c >= 0x800 && c < 0x10000
                                            : c >= 0x10000 && c <= 0x10FFFF;
        if (!shortest || (c >= 0xD800 && c <= 0xDFFF)) return false;
        out.push_back(c);
    }
    return true;
}

bool isBlankOrControl(char32_t c) { return c <= U' '; }

} // namespace

int versionNumber(std::string_view text) {
    std::vector<char32_t> chars;
    if (!toCharacters(text, chars)) return -1;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        // In "VER. 1.303" the blank is at 4, so begin becomes 5. A leading blank would count as
        // the first one.
        if (chars[i] == U' ') {
            begin = i + 1;
            break;
        }
    }
    std::size_t end = chars.size();
    while (begin < end && isBlankOrControl(chars[begin])) ++begin;
    while (end > begin && isBlankOrControl(chars[end - 1])) --end;
    if (end - begin < 5) return -1;

    int number = 0;
    // Offset 1 is skipped unchecked and anything after offset 4 is ignored: "1.303" builds 1, 13,
    // 130, 1303.
    for (const std::size_t offset : {0u, 2u, 3u, 4u}) {
        const char32_t c = chars[begin + offset];
        if (c < U'0' || c > U'9') return -1;
        number = number * 10 + static_cast<int>(c - U'0');
    }
    return number;
}

bool isNewerVersion(std::string_view answer, std::string_view ownVersion) {
    const std::string_view trimmed = trimView(answer);
    const std::string upper = toUpperAscii(trimmed);
    if (upper.empty() || upper == "VER. 0.000") return false;
    const int own = versionNumber(ownVersion);
    const int server = versionNumber(trimmed);
    return own != -1 && server != -1 && server > own;
}

std::string versionQueryTarget(const ProductInfo& product) {
    return std::string(maker::kVersionQueryPath) + "?nomesw=" + std::string(product.code);
}

// The device code follows '#', so a browser uses it within the page and does not send it to the
// server.
std::string downloadPageUrl(const ProductInfo& product) {
    return "http://" + std::string(maker::kWebHost) + std::string(maker::kDownloadPagePath) + "#" +
           std::string(product.deviceCode);
}

} // namespace lintara
