/*
 * Matches stored SNMPv3 choice texts through one shared normalising step, so " sha " and "SHA"
 * both give index 1, while an empty or unknown text falls back to 0.
 */
#include "core/parameters/SnmpChoices.h"

#include "core/common/Text.h"

namespace lintara {

namespace {

std::string normalised(std::string_view text) { return toUpperAscii(trimView(text)); }

} // namespace

int securityLevelIndex(std::string_view text) {
    const std::string word = normalised(text);
    if (word == "AUTH NOPRIV") return 1;
    if (word == "AUTH PRIV") return 2;
    return 0;
}

int authModeIndex(std::string_view text) { return normalised(text) == "SHA" ? 1 : 0; }

int privModeIndex(std::string_view text) { return normalised(text) == "AES" ? 1 : 0; }

} // namespace lintara
