#pragma once

#include "core/common/LoadStatus.h"

#include <pugixml.hpp>

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace lintara {

// Loads keeping declarations, comments and processing instructions as nodes. Only an absent file
// is Missing; anything else that is not a readable regular file is Unreadable, and text that is
// not valid in its encoding is Malformed. No entity beyond XML's own is expanded.
XmlLoad loadXmlFile(const std::filesystem::path& file, pugi::xml_document& doc);
// The same, parsed in place in `buffer`, which the caller keeps while it uses `doc` and may reuse
// for the next file.
XmlLoad loadXmlFile(const std::filesystem::path& file, pugi::xml_document& doc,
                    std::string& buffer);

// The document's root element: its first element, after any declaration, comment, processing
// instruction or document type.
pugi::xml_node documentRoot(const pugi::xml_document& doc);

// Text of the element reached from `from` by the child names in `path` (first of each name).
// Empty for an empty element; nullopt when an element is missing or holds anything but text.
std::optional<std::string> elementText(pugi::xml_node from,
                                       std::initializer_list<const char*> path);

// Indented UTF-8 without a declaration, lines ended by LF.
std::string xmlToString(const pugi::xml_document& doc);

} // namespace lintara
