#include "core/language/LanguageFile.h"

#include "core/common/FileRead.h"
#include "core/common/Text.h"
#include "core/common/FileName.h"

#include <system_error>

namespace lintara {

namespace {

constexpr std::string_view kPilcrow = "\xC2\xB6";
constexpr std::string_view kCommentMark = "/#/";

// The line of the first unit that is no UTF-16 (a surrogate out of its pair, or a last byte
// with no second one), 0 when there is none. Decoding would put U+FFFD in its place.
std::size_t invalidUtf16Line(std::string_view bytes, bool bigEndian) {
    const auto unitAt = [&](std::size_t k) -> char16_t {
        const auto a = static_cast<unsigned char>(bytes[2 * k]);
        const auto b = static_cast<unsigned char>(bytes[2 * k + 1]);
        return static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
    };
    const std::size_t units = bytes.size() / 2;
    std::size_t line = 1;
    for (std::size_t k = 0; k < units; ++k) {
        const char16_t u = unitAt(k);
        if (u == u'\n' || (u == u'\r' && !(k + 1 < units && unitAt(k + 1) == u'\n'))) ++line;
        if (u >= 0xDC00 && u <= 0xDFFF) return line;
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (k + 1 == units) return line;
            const char16_t low = unitAt(k + 1);
            if (low < 0xDC00 || low > 0xDFFF) return line;
            ++k;
        }
    }
    return bytes.size() % 2 != 0 ? line : 0;
}

} // namespace

std::vector<std::string> decodeTextLines(std::string_view bytes) {
    std::string text;
    if (bytes.starts_with("\xEF\xBB\xBF"))
        text = std::string(bytes.substr(3));
    else if (bytes.starts_with("\xFF\xFE"))
        text = utf16ToUtf8(bytes.substr(2), false);
    else if (bytes.starts_with("\xFE\xFF"))
        text = utf16ToUtf8(bytes.substr(2), true);
    else
        text = windows1252ToUtf8(bytes);

    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.emplace_back(text, start, i - start);
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.emplace_back(text, start);
    return lines;
}

bool applyLanguageLine(TextCatalogue& catalogue, std::string_view rawLine) {
    const std::string_view line = trimView(rawLine);
    if (!line.starts_with("STR")) return false;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return false;

    // The character just before "=" is a separator, so "STR12=x" names entry 1.
    const std::size_t numberEnd = equals >= 1 ? equals - 1 : 0;
    const std::string_view numberText =
        numberEnd > 3 ? trimView(line.substr(3, numberEnd - 3)) : std::string_view();
    const auto number = parseInteger(numberText);
    if (!number || *number < 0 || *number >= kCatalogueSize) return false;

    std::string_view text = trimView(line.substr(equals + 1));
    if (text.empty()) return false;
    if (const std::size_t comment = text.find(kCommentMark); comment != std::string_view::npos) {
        text = trimView(text.substr(0, comment));
        // A line holding only a comment keeps the entry as it was.
        if (text.empty()) return false;
    }
    if (text.starts_with(kPilcrow)) text.remove_prefix(kPilcrow.size());
    if (const std::size_t mark = text.find(kPilcrow); mark != std::string_view::npos)
        text = text.substr(0, mark);

    catalogue.setByNumber(static_cast<int>(*number), std::string(text));
    return true;
}

Outcome applyLanguageFile(TextCatalogue& catalogue, const std::filesystem::path& file) {
    std::string bytes;
    if (Outcome read = readWholeFile(file, bytes); !read.ok) return read;
    // Text marked as UTF-16 is refused as UTF-8 text is, by the line that is not.
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
        if (const std::size_t line =
                invalidUtf16Line(std::string_view(bytes).substr(2), bytes.starts_with("\xFE\xFF")))
            return Outcome::failure("The language file \"" + utf8FromPath(file) +
                                    "\" is not valid UTF-16 (line " + std::to_string(line) + ").");
    const std::vector<std::string> lines = decodeTextLines(bytes);
    // Only text marked as UTF-8 or UTF-16 can be malformed; a file with a bad line changes
    // nothing.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (invalidUtf8At(lines[i]) != std::string::npos)
            return Outcome::failure("The language file \"" + utf8FromPath(file) +
                                    "\" is not valid UTF-8 (line " + std::to_string(i + 1) + ").");
    }
    for (const std::string& line : lines) applyLanguageLine(catalogue, line);
    return Outcome::done();
}

Outcome loadCatalogue(TextCatalogue& catalogue, const std::filesystem::path& languageDir,
                      std::string& languageName) {
    catalogue.loadEnglishDefaults();
    std::error_code ec;
    // The stored name follows the file-name rule, so that it cannot lead out of the folder;
    // only a regular file there is a language file (a FIFO is never opened).
    const std::filesystem::path file = languageDir / pathFromUtf8(languageName + ".lng");
    if (isPortableFileName(languageName) &&
        std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
        if (std::filesystem::symlink_status(file, ec).type() != std::filesystem::file_type::regular)
            return Outcome::failure("The language file \"" + utf8FromPath(file) +
                                    "\" could not be read: it is not a regular file.");
        return applyLanguageFile(catalogue, file);
    }
    languageName = "English";
    const std::filesystem::path english = languageDir / "English.lng";
    if (std::filesystem::exists(english, ec)) return applyLanguageFile(catalogue, english);
    return Outcome::done();
}

} // namespace lintara
