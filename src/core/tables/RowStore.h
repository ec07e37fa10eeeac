#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace lintara {

enum class EditorKind { Text, List, EditableList, CheckBox };

// How one column of a table grid is edited and shown.
struct ColumnSpec {
    EditorKind kind = EditorKind::Text;
    int maxLength = 0;              // 0: no limit
    bool readOnly = false;          // written only by the program
    bool hidden = false;            // not shown; its cells still load, move and save
    int width = 64;                 // pixels
    std::vector<std::string> items; // for the list kinds
};

// A fixed-size table of text cells: row 0 holds the titles, column 0 the row numbers, the rest
// is data. Cells are addressed by their place in the full column list, hidden columns included.
class RowStore {
public:
    RowStore() = default;
    RowStore(int rowCount, std::vector<ColumnSpec> columns)
        : columns_(std::move(columns)), rows_(rowCount),
          cells_(static_cast<std::size_t>(rowCount) * columns_.size()) {}

    int rowCount() const { return rows_; }
    int columnCount() const { return static_cast<int>(columns_.size()); }
    int lastDataRow() const { return rows_ - 1; }

    // Keeps the cells of the rows that remain; new rows are empty.
    void setRowCount(int rowCount) {
        rows_ = rowCount;
        cells_.resize(static_cast<std::size_t>(rowCount) * columns_.size());
    }

    const std::string& cell(int row, int column) const { return cells_[index(row, column)]; }
    std::string& cell(int row, int column) { return cells_[index(row, column)]; }
    void setCell(int row, int column, std::string text) {
        cells_[index(row, column)] = std::move(text);
    }

    const ColumnSpec& column(int column) const {
        return columns_[static_cast<std::size_t>(column)];
    }
    ColumnSpec& column(int column) { return columns_[static_cast<std::size_t>(column)]; }

    // Empties every data cell and numbers the rows 1, 2, 3 ... in column 0.
    void clearData() {
        for (int r = 1; r < rows_; ++r) {
            setCell(r, 0, std::to_string(r));
            for (int c = 1; c < columnCount(); ++c) cell(r, c).clear();
        }
    }

private:
    std::size_t index(int row, int column) const {
        return static_cast<std::size_t>(row) * columns_.size() + static_cast<std::size_t>(column);
    }

    std::vector<ColumnSpec> columns_;
    int rows_ = 0;
    std::vector<std::string> cells_;
};

} // namespace lintara
