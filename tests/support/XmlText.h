#pragma once

#include <string>
#include <string_view>

namespace lintara::test {

// Text as an XML attribute value or element text: markup as entities, and the blanks an
// attribute value would turn into spaces as character references, so that a reader gets the
// text back as it stands.
inline std::string xmlEscaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\t':
        case '\n':
        case '\r':
            out += "&#" + std::to_string(static_cast<int>(c)) + ";";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace lintara::test
