/*
 * Maps setting texts to numeric indexes, ignoring ASCII case and outer blanks; unknown or empty
 * text falls back to 0.
 */
#include "common/SnmpChoices.h"

#include "common/Text.h"

namespace lintara {

namespace {

std::string normalised(std::string_view text) { return toUpperAscii(trimView(text)); }

} // namespace

int Security_Level_Index(std::string_view text) {
    const std::string word = normalised(text);
    // Inner blanks are not normalised, so exactly one space must separate the words.
    if (word == "AUTH NOPRIV") return 1;
    if (word == "AUTH PRIV") return 2;
    return 0;
}

int Auth_Mode_Index(std::string_view text) { return normalised(text) == "SHA" ? 1 : 0; }

int Priv_Mode_Index(std::string_view text) { return normalised(text) == "AES" ? 1 : 0; }

} // namespace lintara
