#include "common/Xml.h"

#include "common/Text.h"

#include <sstream>
#include <system_error>

namespace lintara {

XmlLoad loadXmlFile(const std::filesystem::path& file, pugi::xml_document& doc) {
    doc.reset();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return {XmlLoadStatus::Missing, {}};
    std::string bytes;
    std::string error;
    if (!readWholeFile(file, bytes, error)) return {XmlLoadStatus::Unreadable, error};
    // parse_ws_pcdata_single keeps a value of only blanks, while indentation stays ignored.
    constexpr unsigned kFlags = pugi::parse_default | pugi::parse_ws_pcdata_single |
                                pugi::parse_declaration | pugi::parse_comments | pugi::parse_pi |
                                pugi::parse_doctype;
    const pugi::xml_parse_result result =
        doc.load_buffer(bytes.data(), bytes.size(), kFlags, pugi::encoding_auto);
    if (!result) {
        doc.reset();
        return {XmlLoadStatus::Malformed, "The file \"" + utf8FromPath(file) +
                                              "\" is not well-formed XML: " +
                                              result.description() + " (at byte " +
                                              std::to_string(result.offset) + ")."};
    }
    return {XmlLoadStatus::Loaded, {}};
}

pugi::xml_node documentRoot(const pugi::xml_document& doc) { return doc.first_child(); }

std::optional<std::string> elementText(pugi::xml_node from,
                                       std::initializer_list<const char*> path) {
    pugi::xml_node node = from;
    for (const char* name : path) {
        if (node.type() != pugi::node_element && node.type() != pugi::node_document)
            return std::nullopt;
        node = node.child(name);
        if (!node) return std::nullopt;
    }
    const pugi::xml_node first = node.first_child();
    if (!first) return std::string();
    if (first.next_sibling()) return std::nullopt;
    if (first.type() != pugi::node_pcdata && first.type() != pugi::node_cdata) return std::nullopt;
    return std::string(first.value());
}

std::string xmlToString(const pugi::xml_document& doc) {
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}

WriteResult saveXmlAtomically(const pugi::xml_document& doc, const std::filesystem::path& file,
                              FileAccess access) {
    return writeFileAtomically(file, xmlToString(doc), access);
}

} // namespace lintara
