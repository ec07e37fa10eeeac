/*
 * Decides whether a text may enter a cell and in which spelling. fitCellText turns control
 * characters away first, whatever the column, then branches on the editor kind: check box words
 * become Y or N, list texts become one of the column's items, and free text only has its length
 * measured. No grid is changed here; the caller stores the text of an accepted result.
 */
#include "core/tables/CellInput.h"

#include "core/common/Text.h"
#include "core/tables/CellReading.h"

#include <array>
#include <optional>

namespace lintara {

namespace {

bool holdsControlCharacter(std::string_view text) {
    for (const char c : text) {
        // Where char is signed, the bytes of non-ASCII UTF-8 letters are negative and would pass
        // for control characters without this cast.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 && b != '\t' && b != '\n' && b != '\r') return true;
    }
    return false;
}

CellInput accepted(std::string text) {
    CellInput input;
    input.accepted = true;
    input.text = std::move(text);
    return input;
}

CellInput refused(TextId entry, std::string suffix = {}) {
    return CellInput{false, {}, entry, std::move(suffix)};
}

// Tries exact spelling before ignoring case, so items differing only in case stay distinct. The
// pointer leads into column.items and lasts no longer than that list; null means no match.
const std::string* matchingItem(const ColumnSpec& column, std::string_view text) {
    // Most texts are spelt as the item. The number lists (Position has 1024 items) hold the
    // text of n at place n.
    if (const std::optional<std::int64_t> n = parseInteger(text);
        n && *n >= 0 && static_cast<std::size_t>(*n) < column.items.size() &&
        column.items[static_cast<std::size_t>(*n)] == text)
        return &column.items[static_cast<std::size_t>(*n)];
    for (const std::string& item : column.items)
        if (item == text) return &item;
    for (const std::string& item : column.items)
        if (equalsIgnoreCaseAscii(item, text)) return &item;
    const std::string folded = foldCase(text);
    for (const std::string& item : column.items)
        if (foldCase(item) == folded) return &item;
    return nullptr;
}

} // namespace

std::optional<int> numberListLast(const ColumnSpec& column) {
    // The number lists are made by numberTexts; their ends tell them from the other lists.
    const std::size_t count = column.items.size();
    // Only the two ends are compared: 1024 items from "0" to "1023" give 1023.
    if (column.kind != EditorKind::List || count == 0 || column.items.front() != "0" ||
        column.items.back() != std::to_string(count - 1))
        return std::nullopt;
    return static_cast<int>(count) - 1;
}

std::size_t utf8Length(std::string_view text) {
    std::size_t count = 0;
    // Continuation bytes (10xxxxxx) are skipped: "é" is C3 A9, of which only C3 counts, giving 1.
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

CellInput fitCellText(const ColumnSpec& column, std::string_view text) {
    if (holdsControlCharacter(text)) return refused(TextId::CellControlCharacter);
    switch (column.kind) {
    case EditorKind::CheckBox: {
        static constexpr std::array<std::string_view, 4> kOn = {"y", "1", "yes", "true"};
        static constexpr std::array<std::string_view, 4> kOff = {"n", "0", "no", "false"};
        const std::string word = foldCase(trimView(text));
        // Blanks alone empty the cell rather than being refused.
        if (word.empty()) return accepted({});
        for (const std::string_view on : kOn)
            if (word == on) return accepted("Y");
        for (const std::string_view off : kOff)
            if (word == off) return accepted("N");
        return refused(TextId::CellNotACheckBoxWord);
    }
    case EditorKind::List:
        if (text.empty()) return accepted({});
        // Storing the item, not the typed text, normalises it: " 05 " is stored as "5".
        if (const std::optional<int> last = numberListLast(column)) {
            const std::optional<std::int64_t> n = cell::integer(text);
            if (!n || *n < 0 || *n > *last)
                return refused(TextId::CellOutOfRange, std::to_string(*last));
            return accepted(column.items[static_cast<std::size_t>(*n)]);
        }
        if (const std::string* item = matchingItem(column, text)) return accepted(*item);
        return refused(TextId::CellNotAnItem);
    case EditorKind::EditableList: // free text: "public" is another community than "Public"
    case EditorKind::Text:
        break;
    }
    // Measured in code points, so accented letters count once; a maxLength of 0 sets no limit.
    if (column.maxLength > 0 && utf8Length(text) > static_cast<std::size_t>(column.maxLength))
        return refused(TextId::CellTooLong, std::to_string(column.maxLength));
    return accepted(std::string(text));
}

} // namespace lintara
