#pragma once

#include <string>
#include <string_view>

namespace lintara {

struct ProductInfo;

// A version text such as "VER. 1.303" reduced to a four-digit number (1303): the characters
// 1, 3, 4 and 5 of the trimmed text after the first blank (the whole text without a blank),
// skipping the decimal point. -1 when that text is shorter than five characters or those four
// are not all digits. A two-digit major version is not supported ("10.001" gives -1, its third
// character being the point).
int versionNumber(std::string_view text);

// True when the server's answer names a version newer than `ownVersion`. An empty answer,
// "VER. 0.000" (nothing published), text that is not UTF-8 and text that is not a version all
// give false.
bool isNewerVersion(std::string_view answer, std::string_view ownVersion);

// Path and query of the version question on the maker's web server.
std::string versionQueryTarget(const ProductInfo& product);
// The maker's download page, at the product's device.
std::string downloadPageUrl(const ProductInfo& product);

} // namespace lintara
