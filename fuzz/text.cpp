// The text routines: UTF-8 decoding, the code-page conversions, integer and IPv4 parsing.

#include "FuzzSupport.h"
#include "KnownFaults.h"

#include "core/common/Ipv4.h"
#include "core/common/Text.h"

#include <string>

using namespace lintara;
using fuzz::require;

namespace {

void checkDecodeUtf8(std::string_view text) {
    // The loop has no step of its own: decodeUtf8 moves i on through its reference, and the first
    // requirement below is also what guarantees an end.
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        const char32_t cp = decodeUtf8(text, i);
        require(i > start && i - start <= 4 && i <= text.size(), "decodeUtf8 moves on by 1 to 4");
        if (!fuzz::kUtf8IsStrict) continue;
        const std::string_view consumed = text.substr(start, i - start);
        // Each malformed byte must be taken singly. For E2 82 41, E2 and 82 each give U+FFFD and
        // then 41 gives "A"; taking E2 82 together would fail on the size.
        if (!fuzz::isValidUtf8(consumed))
            require(cp == 0xFFFD && consumed.size() == 1,
                    "a malformed byte decodes alone to U+FFFD", consumed);
    }
}

void checkCodePages(std::string_view bytes) {
    const std::string utf8 = windows1252ToUtf8(bytes);
    require(fuzz::isValidUtf8(utf8), "Windows-1252 text becomes valid UTF-8");
    // Back again every byte stays, except the five that Windows-1252 leaves undefined.
    std::string expected(bytes);
    for (char& c : expected) {
        // A plain char may be signed, and 0x81 would then be negative and match none of these
        // constants.
        const auto b = static_cast<unsigned char>(c);
        if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) c = '?';
    }
    require(utf8ToWindows1252(utf8) == expected,
            "Windows-1252 -> UTF-8 -> Windows-1252 keeps the text");

    for (const bool bigEndian : {false, true})
        require(fuzz::isValidUtf8(utf16ToUtf8(bytes, bigEndian)),
                "UTF-16 text becomes valid UTF-8");

    // Folding is held to this only for valid UTF-8. The equal length means that a folded letter
    // may not need more or fewer bytes than the original.
    if (fuzz::isValidUtf8(bytes)) {
        const std::string folded = foldCase(bytes);
        require(fuzz::isValidUtf8(folded) && folded.size() == bytes.size(),
                "folding keeps valid UTF-8 and its length");
        require(foldCase(folded) == folded, "folding twice changes nothing more");
    }
}

// False for no digits at all, which makes a lone "-" or "+" no integer.
bool isDecimal(std::string_view digits) {
    if (digits.empty()) return false;
    for (const char c : digits)
        if (c < '0' || c > '9') return false;
    return true;
}

// Works out the expected answer on the digits as text, so the check itself cannot overflow however
// long the number is.
void checkInteger(std::string_view text) {
    const std::optional<std::int64_t> value = parseInteger(text);
    std::string_view digits = text;
    const bool negative = !digits.empty() && digits[0] == '-';
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) digits.remove_prefix(1);
    if (!isDecimal(digits)) {
        require(!value, "only a sign and digits are an integer", text);
        return;
    }
    while (digits.size() > 1 && digits[0] == '0') digits.remove_prefix(1);
    // The negative range reaches one further, so 9223372036854775808 fits only with a minus sign.
    const std::string_view limit = negative ? "9223372036854775808" : "9223372036854775807";
    // With leading zeros gone, a shorter number is smaller, and for equal lengths the text order
    // is the numeric order.
    const bool fits =
        digits.size() < limit.size() || (digits.size() == limit.size() && digits <= limit);
    require(value.has_value() == fits, "an integer is taken exactly when it is in range", text);
    if (!value) return;
    // std::to_string writes no plus sign, leading zeros or negative zero: "+007" is expected as
    // "7" and "-0" as "0".
    const std::string expected = (negative && digits != "0" ? "-" : "") + std::string(digits);
    require(std::to_string(*value) == expected, "the value is the digits' value", text);
}

void checkIpv4(std::string_view text) {
    const Ipv4Address ip = parseIpv4(text);
    // Whatever the plain parser takes, the cell parser must take too; the reverse is not required.
    if (const auto plain = parsePlainIpv4(text)) {
        bool same = ip.valid;
        for (std::size_t k = 0; k < plain->size(); ++k) same = same && (*plain)[k] == ip.octets[k];
        require(same, "a plain address is a valid cell address with the same octets", text);
    }
    // Comes before the return for invalid addresses, so their octets have to be in range as well.
    for (const int octet : ip.octets) require(octet >= 0 && octet <= 255, "octets are 0-255", text);
    if (!ip.valid) return;
    std::string again;
    for (std::size_t k = 0; k < ip.octets.size(); ++k)
        again += (k ? "." : "") + std::to_string(ip.octets[k]);
    const Ipv4Address reread = parseIpv4(again);
    require(reread.valid && reread.octets == ip.octets, "a valid address reads back the same",
            text);
    // Counts in the original text, not in the rewritten one, which has three dots by construction.
    std::size_t dots = 0;
    for (const char c : text) dots += c == '.';
    require(dots == 3, "a valid address has four parts", text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::asText(data, size);
    checkDecodeUtf8(input);
    checkCodePages(input);
    // Short texts as fields hold them; the whole input as well, for the long ones.
    checkInteger(input);
    checkIpv4(input);
    return 0;
}
