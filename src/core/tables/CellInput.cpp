#include "core/tables/CellInput.h"

#include "core/common/Text.h"

#include <array>
#include <optional>

namespace lintara {

namespace {

// Entries of the reasons; the same numbers as the point-list texts.
constexpr int kNotAnItem = 1560;
constexpr int kNotACheckBoxWord = 1561;
constexpr int kTooLong = 1562;
constexpr int kControlCharacter = 1563;

bool holdsControlCharacter(std::string_view text) {
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 && b != '\t' && b != '\n' && b != '\r') return true;
    }
    return false;
}

CellInput refused(int entry, std::string suffix = {}) {
    return CellInput{false, {}, entry, std::move(suffix)};
}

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

std::size_t utf8Length(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

CellInput fitCellText(const ColumnSpec& column, std::string_view text) {
    if (holdsControlCharacter(text)) return refused(kControlCharacter);
    switch (column.kind) {
    case EditorKind::CheckBox: {
        static constexpr std::array<std::string_view, 4> kOn = {"y", "1", "yes", "true"};
        static constexpr std::array<std::string_view, 4> kOff = {"n", "0", "no", "false"};
        const std::string word = foldCase(trimView(text));
        if (word.empty()) return CellInput{true, {}, 0, {}};
        for (const std::string_view on : kOn)
            if (word == on) return CellInput{true, "Y", 0, {}};
        for (const std::string_view off : kOff)
            if (word == off) return CellInput{true, "N", 0, {}};
        return refused(kNotACheckBoxWord);
    }
    case EditorKind::List:
        if (text.empty()) return CellInput{true, {}, 0, {}};
        if (const std::string* item = matchingItem(column, text)) return CellInput{true, *item, 0, {}};
        return refused(kNotAnItem);
    case EditorKind::EditableList:
        if (const std::string* item = matchingItem(column, text)) return CellInput{true, *item, 0, {}};
        break;
    case EditorKind::Text: break;
    }
    if (column.maxLength > 0 && utf8Length(text) > static_cast<std::size_t>(column.maxLength))
        return refused(kTooLong, std::to_string(column.maxLength));
    return CellInput{true, std::string(text), 0, {}};
}

} // namespace lintara
