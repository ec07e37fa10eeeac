#pragma once

#include "core/tables/CellInput.h"
#include "core/tables/CellPaste.h"
#include "core/tables/RowStore.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QUndoStack>

#include <functional>
#include <vector>

class QFrame;
class QLineEdit;

namespace lintara {

// Shows a RowStore: its row 0 as the title row, its column 0 as the number column, the rest as
// cells. The model holds no copy of the texts, so a full table opens as fast as an empty one.
class RowStoreModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RowStoreModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void setStore(RowStore* store);
    RowStore* store() const { return store_; }
    // Title hints, by store column.
    void setHints(std::vector<QString> hints) { hints_ = std::move(hints); }
    // After the program changed cells or titles directly in the store.
    void refresh();
    // Cell edits become undoable steps of this stack.
    void setUndoStack(QUndoStack* stack) { undoStack_ = stack; }
    QUndoStack* undoStack() const { return undoStack_; }
    // Rows shown marked (by store row), as faults of a check.
    void setMarkedRows(std::vector<char> marked);
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    // Writes a cell and tells the view and the owner, as a user's edit does.
    void applyCell(int row, int column, const std::string& text);
    // The same for many cells at once: one repaint of the range they span.
    void applyCells(const std::vector<CellChange>& changes, bool undo);
    // A user's change of cells (`before` as the store holds it), with the cells the program fills
    // from them (derivedCells), written as one undoable step.
    void commitChanges(std::vector<CellChange> changes);

    // The cells the program fills when the user changes (row, column), read from the store that
    // already holds the change (a write Data Type's Length). `before` is left empty.
    std::function<std::vector<CellChange>(const RowStore& store, int row, int column)> derivedCells;
    // A typed text the column does not take: the cell is unchanged, the hook tells why.
    std::function<void(int row, int column, const CellInput& refusal)> refusedHook;
    // What a cell shows when it differs from its text (a unit code with its name); empty: the
    // text itself. The cell's stored and edited text stays as it is.
    std::function<QString(int column, const std::string& text)> displayHook;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // The user changed a cell (store coordinates).
    void cellEdited(int row, int column);
    // Undo or redo put back the whole data of the grid.
    void dataReplaced();

private:
    void notifyChanged(const std::vector<CellChange>& changes);

    RowStore* store_ = nullptr;
    QUndoStack* undoStack_ = nullptr;
    std::vector<char> markedRows_;
    bool readOnly_ = false;
    std::vector<QString> hints_;
};

// In-place editors by column kind: text with a maximum length, drop-down list, editable list.
// Check boxes are toggled by the view itself.
class CellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CellDelegate(RowStoreModel* model, QObject* parent = nullptr)
        : QStyledItemDelegate(parent), model_(model) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    // The whole text of a cut cell as its tooltip.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

protected:
    bool eventFilter(QObject* editor, QEvent* event) override;

private:
    RowStoreModel* model_;
};

// The grid of every table dialog.
class TableGrid : public QTableView {
    Q_OBJECT
public:
    explicit TableGrid(QWidget* parent = nullptr);

    // Shows `store` (owned by the caller) with its column widths and hidden columns.
    void setStore(RowStore* store);
    RowStore* store() const { return model_.store(); }
    RowStoreModel& model() { return model_; }

    // The current cell in store coordinates (row and column from 1).
    int currentRow() const;
    int currentColumn() const;
    void setCurrentCell(int row, int column);
    // Goes to the cell and selects it alone.
    void selectCell(int row, int column);
    // The store rows holding a selected cell, in order; the current row when nothing is selected.
    std::vector<int> selectedRows() const;
    // A row as the number column shows it; rows without a number (disabled SNMP rows) by place.
    QString rowName(int row) const;
    // The whole text of a cell the column's width cuts; empty when it is shown whole.
    QString cutCellText(int row, int column) const;

    // Writes a cell as a user's edit: one undoable step with the cells that follow from it.
    void editCell(int row, int column, const std::string& text);

    // Sets a column to the width of its widest text, title included, so that none is cut.
    void sizeColumnToText(int column);
    // Widens the columns narrower than their titles.
    void fitTitles();

    // Every change of the grid's cells is a step here; the owner clears it when it loads.
    QUndoStack& undoStack() { return undoStack_; }
    // Runs a change of many rows (row operations, an import) as one undoable step.
    void recordDataChange(const QString& text, const std::function<void()>& change);

    // Spreadsheet editing: the selected cells as tab-separated text, a paste at the selection's
    // first cell, the selected cells cleared. Paste returns the report of refused cells (empty
    // when everything landed).
    QString selectedText() const;
    // A grid only to look at: no editing, pasting or clearing.
    void setEditable(bool editable);
    QString pasteText(const QString& text);
    void clearSelectedCells();

    // Find (Ctrl+F) over every shown column: the bar at the top right of the cells, Enter or F3 for
    // the next cell holding the text, Shift+Enter or Shift+F3 for the previous one.
    void showFindBar();
    bool findNext(bool forward);
    QLineEdit* findEdit() const { return findEdit_; }

    // Catalogue texts and the one message a paste may need; set by the owning dialog.
    std::function<QString(TextId entry)> textHook;
    std::function<void(const QString& message)> messageHook;
    // Hooks; each returns true when it has handled the event.
    std::function<bool(QKeyEvent*)> keyHook;
    std::function<bool(int row, int column)> cellDoubleClickHook;
    std::function<void(int column)> titleDoubleClickHook;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    int cellTextMargin() const;
    bool leavesAtEdge(bool next) const;
    void reportRefusal(int row, int column, const CellInput& refusal);
    bool handleEditingKey(QKeyEvent* event);
    void buildFindBar();

    RowStoreModel model_;
    CellDelegate delegate_;
    QUndoStack undoStack_;
    bool editable_ = true;
    QFrame* findBar_ = nullptr; // built on the first Ctrl+F
    QLineEdit* findEdit_ = nullptr;
    QWidget* corner_ = nullptr; // shows the title of the number column
};

} // namespace lintara
