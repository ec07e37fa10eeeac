#pragma once

#include "core/tables/CellPaste.h"
#include "core/tables/RowStore.h"

#include <QUndoCommand>

#include <vector>

namespace lintara {

class RowStoreModel;

// Cell texts changed by an edit, a paste or a clearing; undo writes the texts back.
class CellsCommand : public QUndoCommand {
public:
    // `applied`: the changes are already in the store, so the first redo does nothing.
    CellsCommand(RowStoreModel& model, std::vector<CellChange> changes, bool applied,
                 const QString& text);
    void undo() override;
    void redo() override;

private:
    RowStoreModel& model_;
    std::vector<CellChange> changes_;
    bool skipRedo_;
};

// The whole data of a grid before and after a row operation or an import.
class GridDataCommand : public QUndoCommand {
public:
    GridDataCommand(RowStoreModel& model, RowStore before, RowStore after, const QString& text);
    void undo() override;
    void redo() override;

private:
    void apply(const RowStore& from);
    RowStoreModel& model_;
    RowStore before_, after_;
    bool skipRedo_ = true;
};

} // namespace lintara
