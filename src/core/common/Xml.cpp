#include "core/common/Xml.h"

#include "core/common/FileRead.h"
#include "core/common/ReadLimits.h"
#include "core/common/Text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace lintara {

namespace {

// Keeps declarations, comments and processing instructions as nodes (the root is the first
// element after them); parse_ws_pcdata_single keeps a value of
// only blanks, while indentation stays ignored.
constexpr unsigned kParseFlags = pugi::parse_default | pugi::parse_ws_pcdata_single |
                                 pugi::parse_declaration | pugi::parse_comments | pugi::parse_pi |
                                 pugi::parse_doctype;

std::string tooLarge(const std::filesystem::path& file, std::uintmax_t size) {
    return "The file \"" + utf8FromPath(file) + "\" is too large to read: " + std::to_string(size) +
           " bytes, at most " + std::to_string(kMaxFileBytes) + " are read.";
}

// The first fault against the limits on depth and text length, or a text that is no
// character text; nothing when there is none. Walks the tree
// without recursion, so the walk itself has no depth limit.
std::optional<std::string> limitFault(const pugi::xml_document& doc) {
    int depth = 0;
    pugi::xml_node node = doc.first_child();
    while (node) {
        if (depth >= kMaxXmlDepth)
            return "it nests elements deeper than " + std::to_string(kMaxXmlDepth) + " levels";
        bool tooLong = std::strlen(node.value()) > kMaxXmlTextBytes;
        // The bytes were checked before parsing; a character reference such as "&#xD800;"
        // still decodes to bytes that are no character and could not be written back.
        bool notText = invalidUtf8At(node.value()) != std::string_view::npos;
        for (const pugi::xml_attribute& a : node.attributes()) {
            tooLong = tooLong || std::strlen(a.value()) > kMaxXmlTextBytes;
            notText = notText || invalidUtf8At(a.value()) != std::string_view::npos;
        }
        // What holds the text: its element, or the node itself outside the root element.
        const auto element = [&node]() -> std::string {
            const pugi::xml_node holder = node.type() == pugi::node_element ? node : node.parent();
            if (holder.type() == pugi::node_element)
                return "\"" + std::string(holder.name()) + "\"";
            switch (node.type()) {
            case pugi::node_comment:
                return "a comment outside the root element";
            case pugi::node_pi:
                return "the processing instruction \"" + std::string(node.name()) + "\"";
            case pugi::node_declaration:
                return "the XML declaration";
            case pugi::node_doctype:
                return "the document type declaration";
            default:
                return "a text outside the root element";
            }
        };
        if (tooLong)
            return element() + " holds a text longer than " + std::to_string(kMaxXmlTextBytes) +
                   " bytes";
        if (notText)
            return element() + " holds a character reference that is not a Unicode character";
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

// Only an absent file is missing; a folder, a FIFO, a device or a link to nothing is a fault,
// found before the file is opened (opening a FIFO would wait for a writer).
std::optional<XmlLoad> notARegularFile(const std::filesystem::path& file) {
    std::error_code ec;
    const std::filesystem::file_status target = std::filesystem::status(file, ec);
    if (std::filesystem::is_regular_file(target)) return std::nullopt;
    const std::string name = "The file \"" + utf8FromPath(file) + "\" could not be read: ";
    if (target.type() == std::filesystem::file_type::not_found) {
        std::error_code linkEc;
        if (std::filesystem::is_symlink(std::filesystem::symlink_status(file, linkEc)))
            return XmlLoad{XmlLoadStatus::Unreadable, name + "it is a link to nothing."};
        return XmlLoad{XmlLoadStatus::Missing, {}};
    }
    if (ec) return XmlLoad{XmlLoadStatus::Unreadable, name + ec.message() + "."};
    if (std::filesystem::is_directory(target))
        return XmlLoad{XmlLoadStatus::Unreadable, name + "it is a folder."};
    return XmlLoad{XmlLoadStatus::Unreadable, name + "it is not a regular file."};
}

// pugixml reads a UTF-16 or UTF-32 file by its byte-order mark or its first bytes, and a
// declared Latin-1 file as Latin-1; everything else is taken as UTF-8.
bool readAsUtf8(std::string_view bytes) {
    const std::string_view head = bytes.substr(0, 4);
    if (head.find('\0') != std::string_view::npos) return false;
    if (head.starts_with("\xFE\xFF") || head.starts_with("\xFF\xFE")) return false;
    if (!bytes.starts_with("<?xml")) return true;
    const std::string_view declaration = bytes.substr(0, bytes.find("?>"));
    const std::size_t at = declaration.find("encoding");
    if (at == std::string_view::npos) return true;
    const std::string value = toUpperAscii(declaration.substr(at, 40));
    return value.find("LATIN1") == std::string::npos &&
           value.find("ISO-8859-1") == std::string::npos &&
           value.find("ISO8859-1") == std::string::npos;
}

// Text that is not UTF-8 is reported rather than guessed at.
std::optional<XmlLoad> invalidText(const std::filesystem::path& file, std::string_view bytes) {
    if (!readAsUtf8(bytes)) return std::nullopt;
    const std::size_t at = invalidUtf8At(bytes);
    if (at == std::string_view::npos) return std::nullopt;
    const auto line =
        1 + std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at), '\n');
    return XmlLoad{XmlLoadStatus::Malformed, "The file \"" + utf8FromPath(file) +
                                                 "\" is malformed: line " + std::to_string(line) +
                                                 " is not valid UTF-8 text (at byte " +
                                                 std::to_string(at) + ")."};
}

} // namespace

XmlLoad loadXmlFile(const std::filesystem::path& file, pugi::xml_document& doc,
                    std::string& buffer) {
    doc.reset();
    if (std::optional<XmlLoad> fault = notARegularFile(file)) return *fault;
    std::error_code ec;
    if (const std::uintmax_t size = std::filesystem::file_size(file, ec);
        !ec && size > kMaxFileBytes)
        return {XmlLoadStatus::Unreadable, tooLarge(file, size)};
    if (Outcome read = readWholeFile(file, buffer); !read.ok)
        return {XmlLoadStatus::Unreadable, std::move(read.message)};
    if (std::optional<XmlLoad> fault = invalidText(file, buffer)) return *fault;
    // In place: the document points into the buffer, which the caller keeps.
    return parsed(
        file, doc,
        doc.load_buffer_inplace(buffer.data(), buffer.size(), kParseFlags, pugi::encoding_auto));
}

XmlLoad loadXmlFile(const std::filesystem::path& file, pugi::xml_document& doc) {
    doc.reset();
    if (std::optional<XmlLoad> fault = notARegularFile(file)) return *fault;
    const auto unreadable = [&file] {
        return XmlLoad{XmlLoadStatus::Unreadable,
                       "The file \"" + utf8FromPath(file) +
                           "\" could not be read: " + std::strerror(errno)};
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
    if (!owned)
        return {XmlLoadStatus::Unreadable,
                "The file \"" + utf8FromPath(file) + "\" is too large to read."};
    if (!in.read(static_cast<char*>(owned), size)) {
        pugi::get_memory_deallocation_function()(owned);
        return unreadable();
    }
    if (std::optional<XmlLoad> fault =
            invalidText(file, std::string_view(static_cast<const char*>(owned), bytes))) {
        pugi::get_memory_deallocation_function()(owned);
        return *fault;
    }
    return parsed(file, doc,
                  doc.load_buffer_inplace_own(owned, bytes, kParseFlags, pugi::encoding_auto));
}

pugi::xml_node documentRoot(const pugi::xml_document& doc) {
    // A declaration, comments, processing instructions and a document type may stand before it.
    for (pugi::xml_node node = doc.first_child(); node; node = node.next_sibling())
        if (node.type() == pugi::node_element) return node;
    return {};
}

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

} // namespace lintara
