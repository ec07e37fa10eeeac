/*
 * Undo commands for the grids, which write through the grid's model so that the view follows.
 * QUndoStack calls redo() as soon as a command is pushed, so a change already in the store must
 * skip that first call; later redos do the work.
 */
#include "ui/tables/GridUndo.h"

#include "ui/tables/TableGrid.h"

namespace lintara {

CellsCommand::CellsCommand(RowStoreModel& model, std::vector<CellChange> changes, bool applied,
                           const QString& text)
    : QUndoCommand(text), model_(model), changes_(std::move(changes)), skipRedo_(applied) {}

void CellsCommand::undo() { model_.applyCells(changes_, true); }

void CellsCommand::redo() {
    if (skipRedo_) {
        skipRedo_ = false;
        return;
    }
    model_.applyCells(changes_, false);
}

GridDataCommand::GridDataCommand(RowStoreModel& model, RowStore before, RowStore after,
                                 const QString& text)
    : QUndoCommand(text), model_(model), before_(std::move(before)), after_(std::move(after)) {}

void GridDataCommand::undo() { apply(before_); }

void GridDataCommand::redo() {
    if (skipRedo_) {
        skipRedo_ = false;
        return;
    }
    apply(after_);
}

void GridDataCommand::apply(const RowStore& from) {
    RowStore* store = model_.store();
    // A snapshot of another size is not applied, for instance after the store was rebuilt for a
    // new capacity. Row 0 is left as it is.
    if (!store || store->rowCount() != from.rowCount()) return;
    for (int r = 1; r < from.rowCount(); ++r)
        for (int c = 0; c < from.columnCount(); ++c) store->setCell(r, c, from.cell(r, c));
    model_.refresh();
    emit model_.dataReplaced();
}

} // namespace lintara
