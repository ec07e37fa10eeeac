#include "core/common/Xml.h"

#include "core/common/ReadLimits.h"
#include "core/common/Text.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace lintara {

namespace {

// Keeps declarations, comments and processing instructions as nodes, so that "the first node is
// the root" sees what every reader of these files sees; parse_ws_pcdata_single keeps a value of
// only blanks, while indentation stays ignored.
constexpr unsigned kParseFlags = pugi::parse_default | pugi::parse_ws_pcdata_single |
                                 pugi::parse_declaration | pugi::parse_comments | pugi::parse_pi |
                                 pugi::parse_doctype;

std::string tooLarge(const std::filesystem::path& file, std::uintmax_t size) {
    return "The file \"" + utf8FromPath(file) + "\" is too large to read: " + std::to_string(size) +
           " bytes, at most " + std::to_string(kMaxFileBytes) + " are read.";
}

// The first fault against the limits on depth and text length, or nothing. Walks the tree
// without recursion, so the walk itself has no depth limit.
std::optional<std::string> limitFault(const pugi::xml_document& doc) {
    int depth = 0;
    pugi::xml_node node = doc.first_child();
    while (node) {
        if (depth >= kMaxXmlDepth)
            return "it nests elements deeper than " + std::to_string(kMaxXmlDepth) + " levels";
        bool tooLong = std::strlen(node.value()) > kMaxXmlTextBytes;
        for (const pugi::xml_attribute& a : node.attributes())
            tooLong = tooLong || std::strlen(a.value()) > kMaxXmlTextBytes;
        if (tooLong)
            return "\"" + std::string(node.type() == pugi::node_element ? node.name() : node.parent().name()) +
                   "\" holds a text longer than " + std::to_string(kMaxXmlTextBytes) + " bytes";
        if (node.first_child()) {
            node = node.first_child();
            ++depth;
            continue;
        }
        while (node && !node.next_sibling()) {
            node = node.parent();
            --depth;
            if (node == doc) return std::nullopt;
        }
        if (node) node = node.next_sibling();
    }
    return std::nullopt;
}

XmlLoad parsed(const std::filesystem::path& file, pugi::xml_document& doc,
               const pugi::xml_parse_result& result) {
    if (result) {
        const std::optional<std::string> fault = limitFault(doc);
        if (!fault) return {XmlLoadStatus::Loaded, {}};
        doc.reset();
        return {XmlLoadStatus::Malformed,
                "The file \"" + utf8FromPath(file) + "\" cannot be read: " + *fault + "."};
    }
    doc.reset();
    return {XmlLoadStatus::Malformed, "The file \"" + utf8FromPath(file) +
                                          "\" is not well-formed XML: " + result.description() +
                                          " (at byte " + std::to_string(result.offset) + ")."};
}

} // namespace

XmlLoad loadXmlFile(const std::filesystem::path& file, pugi::xml_document& doc,
                    std::string& buffer) {
    doc.reset();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return {XmlLoadStatus::Missing, {}};
    if (const std::uintmax_t size = std::filesystem::file_size(file, ec); !ec && size > kMaxFileBytes)
        return {XmlLoadStatus::Unreadable, tooLarge(file, size)};
    std::string error;
    if (!readWholeFile(file, buffer, error)) return {XmlLoadStatus::Unreadable, error};
    // In place: the document points into the buffer, which the caller keeps.
    return parsed(file, doc,
                  doc.load_buffer_inplace(buffer.data(), buffer.size(), kParseFlags,
                                          pugi::encoding_auto));
}

XmlLoad loadXmlFile(const std::filesystem::path& file, pugi::xml_document& doc) {
    doc.reset();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return {XmlLoadStatus::Missing, {}};
    const auto unreadable = [&file] {
        return XmlLoad{XmlLoadStatus::Unreadable, "The file \"" + utf8FromPath(file) +
                                                      "\" could not be read: " +
                                                      std::strerror(errno)};
    };
    // Read straight into memory that the document takes over, so the text is neither copied
    // nor kept twice.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return unreadable();
    const std::streamoff size = in.tellg();
    if (size < 0) return unreadable();
    if (static_cast<std::uintmax_t>(size) > kMaxFileBytes)
        return {XmlLoadStatus::Unreadable, tooLarge(file, static_cast<std::uintmax_t>(size))};
    in.seekg(0);
    const auto bytes = static_cast<std::size_t>(size);
    void* owned = pugi::get_memory_allocation_function()(bytes == 0 ? 1 : bytes);
    if (!owned) return {XmlLoadStatus::Unreadable, "The file \"" + utf8FromPath(file) +
                                                       "\" is too large to read."};
    if (!in.read(static_cast<char*>(owned), size)) {
        pugi::get_memory_deallocation_function()(owned);
        return unreadable();
    }
    return parsed(file, doc,
                  doc.load_buffer_inplace_own(owned, bytes, kParseFlags, pugi::encoding_auto));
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
