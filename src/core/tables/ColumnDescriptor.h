#pragma once

#include "core/language/TextId.h"
#include "core/tables/RowStore.h"
#include "core/tables/TableFile.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lintara {

// The items of a list column, made when a grid is made.
using ColumnItems = std::vector<std::string> (*)();

// Everything the file, the grid, the dialogs and the point-list exchange know of one column of
// a table grid. A table lists its columns in store order, which is also the file's attribute
// order; column 0 is the row number, which the file does not hold.
struct ColumnDescriptor {
    int column = 0;                  // place in the row store; equals the place in the list
    const char* attribute = nullptr; // the file's attribute; nullptr only for the row number
    const char* fallback = nullptr;  // what a missing attribute loads as; nullptr: required
    EditorKind kind = EditorKind::Text;
    int width = 64; // pixels
    ColumnItems items = nullptr;
    int maxLength = 0; // 0: no limit
    bool readOnly = false;
    bool hidden = false;
    std::optional<TextId> titleEntry{}; // none: the attribute's name, in any language
    std::optional<TextId> hintEntry{};  // the title's hint, if any
};
using ColumnDescriptors = std::span<const ColumnDescriptor>;

template <std::size_t N>
constexpr bool inStoreOrder(const std::array<ColumnDescriptor, N>& columns) {
    for (std::size_t i = 0; i < N; ++i) {
        if (columns[i].column != static_cast<int>(i)) return false;
        if ((columns[i].attribute == nullptr) != (i == 0)) return false;
    }
    return true;
}

// The stored columns, in the order they are written.
template <std::size_t N>
constexpr std::array<tablefile::AttributeColumn, N - 1>
attributeColumns(const std::array<ColumnDescriptor, N>& columns) {
    std::array<tablefile::AttributeColumn, N - 1> attributes{};
    for (std::size_t i = 1; i < N; ++i)
        attributes[i - 1] = {columns[i].attribute, columns[i].column, columns[i].fallback};
    return attributes;
}

// The columns as the row store takes them, with their list items made.
std::vector<ColumnSpec> columnSpecs(ColumnDescriptors columns);

} // namespace lintara
