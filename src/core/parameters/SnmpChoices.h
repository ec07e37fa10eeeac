#pragma once

#include <string_view>

namespace lintara {

// Stored SNMPv3 choice texts to list indexes: trimmed, upper-cased, compared with fixed words;
// anything else gives the first item.
int securityLevelIndex(std::string_view text); // "AUTH NOPRIV" 1, "AUTH PRIV" 2, else 0
int authModeIndex(std::string_view text);      // "SHA" 1, else 0 (MD5)
int privModeIndex(std::string_view text);      // "AES" 1, else 0 (DES)

} // namespace lintara
