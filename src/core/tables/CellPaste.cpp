/*
 * Carries a block of spreadsheet text into a grid in two steps. splitClipboardText parses the text
 * into rows that may differ in length, and pasteCells lays such rows over the shown columns,
 * passing each writable cell through fitCellText. A row's changes are collected first and written
 * only once its last cell has been examined.
 */
#include "core/tables/CellPaste.h"

#include "core/tables/CellInput.h"

namespace lintara {

std::vector<std::vector<std::string>> splitClipboardText(std::string_view text) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string cell;
    std::size_t i = 0;
    // Tells whether the current cell has content yet: a quote opens a quoted cell only at its
    // start, so 5" keeps its quote.
    bool cellStarted = false;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"' && !cellStarted) {
            // A quoted cell: up to the quote that is not doubled.
            ++i;
            while (i < text.size()) {
                if (text[i] == '"') {
                    // A doubled quote stands for one: "a""b" becomes a"b.
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        cell += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                cell += text[i++];
            }
            // Text between the closing quote and the next tab or line break is appended to the
            // cell.
            cellStarted = true;
            continue;
        }
        if (c == '\t') {
            row.push_back(std::move(cell));
            cell.clear();
            cellStarted = false;
            ++i;
            continue;
        }
        if (c == '\r' || c == '\n') {
            // An empty line thus becomes a row of one empty cell, not a row without cells.
            row.push_back(std::move(cell));
            cell.clear();
            cellStarted = false;
            rows.push_back(std::move(row));
            row.clear();
            i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
            continue;
        }
        cell += c;
        cellStarted = true;
        ++i;
    }
    // Adds a last line that has no line break; text ending in a break gets no extra row.
    if (cellStarted || !row.empty()) {
        row.push_back(std::move(cell));
        rows.push_back(std::move(row));
    }
    return rows;
}

PasteResult pasteCells(RowStore& grid, int row, int column,
                       const std::vector<std::vector<std::string>>& cells) {
    PasteResult result;
    std::vector<int> targets; // the shown data columns from `column` rightwards
    // Starts at 1 at the lowest, as column 0 holds the row number.
    for (int c = std::max(column, 1); c < grid.columnCount(); ++c)
        if (!grid.column(c).hidden) targets.push_back(c);
    result.changes.reserve(cells.size() * targets.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const int r = row + static_cast<int>(i);
        if (r > grid.lastDataRow()) {
            // Row numbers only rise, so the rest is refused too: five rows pasted at row 9 of 10
            // leave 3 refused.
            result.rowsRefused = static_cast<int>(cells.size() - i);
            break;
        }
        std::vector<CellChange> changes;
        std::vector<PastedCellRefusal> readOnly, misfits;
        for (std::size_t k = 0; k < cells[i].size(); ++k) {
            if (k >= targets.size()) {
                // The reported column lies past the real ones: with 9 columns and 3 targets, k = 4
                // gives 10.
                misfits.push_back({r,
                                   grid.columnCount() + static_cast<int>(k - targets.size()),
                                   TextId::CellBeyondLastColumn,
                                   {},
                                   true});
                continue;
            }
            const int c = targets[k];
            if (grid.column(c).readOnly) {
                readOnly.push_back({r, c, TextId::CellReadOnly, {}, false});
                continue;
            }
            const CellInput fit = fitCellText(grid.column(c), cells[i][k]);
            if (!fit.accepted) {
                misfits.push_back({r, c, fit.refusalEntry, fit.refusalSuffix, true});
                continue;
            }
            // Cells already holding the text are left out, so undoing touches only what changed.
            if (grid.cell(r, c) != fit.text) changes.push_back({r, c, grid.cell(r, c), fit.text});
        }
        // One misfit drops the whole row, and only the misfits are then reported, not its
        // read-only cells.
        if (!misfits.empty()) {
            result.refused.insert(result.refused.end(), misfits.begin(), misfits.end());
            continue;
        }
        result.refused.insert(result.refused.end(), readOnly.begin(), readOnly.end());
        for (CellChange& change : changes) {
            // The write must come before the move, which empties the change's texts.
            grid.setCell(change.row, change.column, change.after);
            result.changes.push_back(std::move(change));
        }
    }
    return result;
}

} // namespace lintara
