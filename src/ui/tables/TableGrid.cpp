/*
 * Shows a RowStore as a spreadsheet-like grid and turns typing, pasting, clearing and undo into
 * changes of that store. Store row 0 holds titles and column 0 row numbers, so store coordinates
 * are model coordinates plus one; the grid's public methods and hooks use store coordinates. Cell
 * edits from editors, paste and Delete meet in commitChanges(), which writes them, adds derived
 * cells, notifies the views and pushes one undo step. Larger changes go through
 * recordDataChange(), which keeps the store before and after. The store belongs to the caller and
 * must be detached with setStore(nullptr) before it dies.
 */
#include "ui/tables/TableGrid.h"

#include "core/tables/CellReading.h"
#include "core/tables/CellFind.h"
#include "core/tables/CellPaste.h"
#include "core/tables/CellInput.h"
#include "ui/tables/GridUndo.h"
#include "ui/widgets/Style.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QToolButton>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyleOptionHeader>
#include <QStylePainter>
#include <QToolTip>
#include <QValidator>

#include <algorithm>

namespace lintara {

namespace {

constexpr int kRowHeight = 20;
// The undo step a list editor opened at, so that Escape can take back its choices.
constexpr const char* kUndoIndexProperty = "undoIndexWhenOpened";

// Control characters cannot be stored in the table files: they are refused as typed or pasted.
bool holdsControlCharacter(const QString& text) {
    // Tab (0x09), line feed (0x0A) and carriage return (0x0D) are among the refused characters.
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

class NoControlCharacters : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        // Invalid, not Intermediate, makes the line edit turn the input down at once, so the
        // character never appears in the field.
        return holdsControlCharacter(input) ? Invalid : Acceptable;
    }
};

// The number column has a fixed width; the stock header would measure every row's number to
// find its width, which costs more than loading a full table.
class NumberHeader : public QHeaderView {
public:
    // A header made by hand takes no clicks; the table view's own one would select the row.
    explicit NumberHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {
        setSectionsClickable(true);
    }
    // The width is the one setStore() fixed from column 0 of the store; no row is measured.
    QSize sizeHint() const override { return {width(), kRowHeight}; }
};

} // namespace

void RowStoreModel::setStore(RowStore* store) {
    // The pointer changes inside a model reset, so the views drop their indexes into the old store
    // before they ask for cells of the new one.
    beginResetModel();
    store_ = store;
    endResetModel();
}

void RowStoreModel::refresh() {
    // An empty table has no index(0, 0) to signal.
    if (!store_ || rowCount() == 0 || columnCount() == 0) return;
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    // The grid listens to this signal to widen columns for new titles.
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int RowStoreModel::rowCount(const QModelIndex& parent) const {
    // Row 0 is the title row and is not counted: a store of 2001 rows shows 2000. A valid parent
    // has no rows because the table is flat.
    return parent.isValid() || !store_ ? 0 : std::max(0, store_->rowCount() - 1);
}

int RowStoreModel::columnCount(const QModelIndex& parent) const {
    // Column 0 is shown by the vertical header, so it is not a model column.
    return parent.isValid() || !store_ ? 0 : std::max(0, store_->columnCount() - 1);
}

QVariant RowStoreModel::data(const QModelIndex& index, int role) const {
    if (!store_ || !index.isValid()) return {};
    const int row = index.row() + 1;
    const int column = index.column() + 1;
    const std::string& text = store_->cell(row, column);
    if (store_->column(column).kind == EditorKind::CheckBox) {
        if (role == Qt::CheckStateRole) return cell::ticked(text) ? Qt::Checked : Qt::Unchecked;
        // No text is returned for a tick box, so only the box is drawn. The background role goes
        // on, so that marked rows are coloured here too.
        if (role != Qt::BackgroundRole) return {};
    }
    if (role == Qt::DisplayRole && displayHook) {
        const QString shown = displayHook(column, text);
        // An empty answer from the hook means the stored text is shown. Editors ask for EditRole
        // and get the stored text in either case.
        if (!shown.isEmpty()) return shown;
    }
    if (role == Qt::DisplayRole || role == Qt::EditRole) return toQ(text);
    // Indexed by store row, so element 0 belongs to the title row. Rows beyond the end of the
    // vector count as unmarked.
    if (role == Qt::BackgroundRole && static_cast<std::size_t>(row) < markedRows_.size() &&
        markedRows_[static_cast<std::size_t>(row)])
        return QColor(255, 210, 210);
    return {};
}

void RowStoreModel::setMarkedRows(std::vector<char> marked) {
    markedRows_ = std::move(marked);
    refresh();
}

bool RowStoreModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!store_ || !index.isValid()) return false;
    const int row = index.row() + 1;
    const int column = index.column() + 1;
    const ColumnSpec& spec = store_->column(column);
    std::string text;
    // A tick box accepts only the check role and the other kinds only the edit role; each other
    // combination falls through to the refusal.
    if (spec.kind == EditorKind::CheckBox && role == Qt::CheckStateRole)
        text.assign(1, value.toInt() == Qt::Checked ? 'Y' : 'N');
    else if (spec.kind != EditorKind::CheckBox && role == Qt::EditRole &&
             !holdsControlCharacter(value.toString()))
        text = fromQ(value.toString());
    else
        return false;
    if (spec.kind == EditorKind::List) {
        // The reading a paste and an import get: list items in their spelling, numbers in range.
        const CellInput fit = fitCellText(spec, text);
        if (!fit.accepted) {
            // The store is untouched at this point; the hook only tells the user why.
            if (refusedHook) refusedHook(row, column, fit);
            return false;
        }
        text = fit.text;
    }
    // Choosing the same item again is still a choice: the cells that follow it are filled again.
    if (store_->cell(row, column) == text && spec.kind != EditorKind::List) return true;
    // The old text is read here, before commitChanges() overwrites it, so that undo can bring it
    // back.
    commitChanges({{row, column, store_->cell(row, column), text}});
    return true;
}

void RowStoreModel::commitChanges(std::vector<CellChange> changes) {
    if (!store_) return;
    // The given cells are written first, because derivedCells works from the store as it is after
    // the edit.
    for (const CellChange& c : changes) store_->setCell(c.row, c.column, c.after);
    if (derivedCells) {
        // Fixed before the loop, since derived cells are appended to the same vector: they are not
        // asked for cells of their own, which also keeps the loop finite.
        const std::size_t typed = changes.size();
        for (std::size_t i = 0; i < typed; ++i) {
            // Copied out of the vector, because push_back() below may move its elements.
            const int row = changes[i].row;
            const int column = changes[i].column;
            for (CellChange& d : derivedCells(*store_, row, column)) {
                // Read just before the write, so if two rules set the same cell the second records
                // the first one's text as its old value.
                d.before = store_->cell(d.row, d.column);
                if (d.before == d.after) continue;
                store_->setCell(d.row, d.column, d.after);
                changes.push_back(std::move(d));
            }
        }
    }
    // Only now are cells without a change dropped. A list item chosen again has equal texts, yet
    // it had to pass through the loop above to fill its dependent cells.
    std::erase_if(changes, [](const CellChange& c) { return c.before == c.after; });
    if (changes.empty()) return;
    notifyChanged(changes);
    // Comes last because the changes are moved away, while notifyChanged() still needs them.
    // push() calls the command's redo() at once, when the store already holds the new texts.
    if (undoStack_) undoStack_->push(new CellsCommand(*this, std::move(changes), true, QString()));
}

void RowStoreModel::notifyChanged(const std::vector<CellChange>& changes) {
    // The range starts inside out and shrinks to the smallest rectangle round all changes, so the
    // list must not be empty. Changes at (3, 2) and (7, 5) give model indexes (2, 1) to (6, 4).
    int top = store_->rowCount(), bottom = 0, left = store_->columnCount(), right = 0;
    for (const CellChange& c : changes) {
        top = std::min(top, c.row);
        bottom = std::max(bottom, c.row);
        left = std::min(left, c.column);
        right = std::max(right, c.column);
    }
    emit dataChanged(index(top - 1, left - 1), index(bottom - 1, right - 1));
    // Sent after the rectangle, once for each cell and in store coordinates. Listeners may change
    // the store further, so all cells must be written before this.
    for (const CellChange& c : changes) emit cellEdited(c.row, c.column);
}

void RowStoreModel::applyCells(const std::vector<CellChange>& changes, bool undo) {
    if (!store_ || changes.empty()) return;
    const auto apply = [&](const CellChange& c) {
        store_->setCell(c.row, c.column, undo ? c.before : c.after);
    };
    // Undo walks backwards for the case that one cell occurs twice: with A to B and then B to C,
    // it restores B and then A. Forwards it would end at B.
    if (undo)
        std::for_each(changes.rbegin(), changes.rend(), apply);
    else
        std::for_each(changes.begin(), changes.end(), apply);
    notifyChanged(changes);
}

void RowStoreModel::applyCell(int row, int column, const std::string& text) {
    if (!store_) return;
    // Written directly: no derived cells are filled and no undo step is pushed.
    store_->setCell(row, column, text);
    const QModelIndex changed = index(row - 1, column - 1);
    emit dataChanged(changed, changed);
    emit cellEdited(row, column);
}

QVariant RowStoreModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (!store_) return {};
    if (orientation == Qt::Horizontal) {
        const int column = section + 1;
        if (role == Qt::DisplayRole) return toQ(store_->cell(0, column));
        // hints_ may be empty or shorter than the table, and an empty hint counts as none.
        if (role == Qt::ToolTipRole && column < static_cast<int>(hints_.size()) &&
            !hints_[static_cast<std::size_t>(column)].isEmpty())
            return hints_[static_cast<std::size_t>(column)];
        return {};
    }
    // The row's name comes from column 0 of the store, so the numbers shown need not equal the row
    // positions.
    if (role == Qt::DisplayRole) return toQ(store_->cell(section + 1, 0));
    return {};
}

Qt::ItemFlags RowStoreModel::flags(const QModelIndex& index) const {
    if (!store_ || !index.isValid()) return Qt::NoItemFlags;
    const ColumnSpec& spec = store_->column(index.column() + 1);
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A read-only cell can still be selected and therefore copied.
    if (spec.readOnly || readOnly_) return f;
    // A tick box is not editable, so no editor opens over it; a click arrives in setData() with
    // the check role.
    return f | (spec.kind == EditorKind::CheckBox ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
}

QWidget* CellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                    const QModelIndex& index) const {
    const ColumnSpec& spec = model_->store()->column(index.column() + 1);
    if (spec.kind == EditorKind::List || spec.kind == EditorKind::EditableList) {
        auto* list = new QComboBox(parent);
        // A number is typed whole: the model refuses one out of range and names the range, where
        // the list's search by typing would stop at the last item it found.
        const bool numbers = numberListLast(spec).has_value();
        list->setEditable(spec.kind == EditorKind::EditableList || numbers);
        if (numbers) {
            // A typed number goes to the cell only and is not added to the list's items.
            list->setInsertPolicy(QComboBox::NoInsert);
            list->setCompleter(nullptr);
        }
        // Null for a list that cannot be typed in, which then needs neither a limit nor a
        // validator.
        if (QLineEdit* typed = list->lineEdit()) {
            // The length limit holds for every editor kind that takes typing.
            if (spec.maxLength > 0) typed->setMaxLength(spec.maxLength);
            typed->setValidator(new NoControlCharacters(typed));
        }
        list->setMaxVisibleItems(20);
        for (const std::string& item : spec.items) list->addItem(toQ(item));
        // A choice counts at once, so rules that follow a choice apply without leaving the cell;
        // Escape takes back what was chosen since the editor opened.
        connect(list, &QComboBox::activated, this,
                [this, list] { emit const_cast<CellDelegate*>(this)->commitData(list); });
        // The stack position is kept on the editor itself, because several choices can be
        // committed while it stays open; eventFilter() reads it on Escape.
        if (const QUndoStack* stack = model_->undoStack())
            list->setProperty(kUndoIndexProperty, stack->index());
        return list;
    }
    auto* edit = new QLineEdit(parent);
    if (spec.maxLength > 0) edit->setMaxLength(spec.maxLength);
    edit->setValidator(new NoControlCharacters(edit));
    return edit;
}

void CellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QString text = index.data(Qt::EditRole).toString();
    if (auto* list = qobject_cast<QComboBox*>(editor)) {
        // -1 when the cell's text is no item. A fixed list then shows nothing selected, and
        // setModelData() takes that -1 as left untouched.
        const int found = list->findText(text);
        if (list->isEditable())
            list->setEditText(text);
        else
            list->setCurrentIndex(found);
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) edit->setText(text);
}

void CellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                const QModelIndex& index) const {
    if (auto* list = qobject_cast<QComboBox*>(editor)) {
        // An untouched drop-down list keeps whatever the cell held, even a text not in the list.
        if (!list->isEditable() && list->currentIndex() < 0) return;
        // So does an editable one left as it was: a number from a file is not refused unasked.
        if (list->isEditable() && list->currentText() == index.data(Qt::EditRole).toString())
            return;
        // A list also arrives here on each choice, through commitData, while the editor is still
        // open.
        model->setData(index, list->currentText(), Qt::EditRole);
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        model->setData(index, edit->text(), Qt::EditRole);
}

bool CellDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                             const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() == QEvent::ToolTip && index.isValid()) {
        auto* grid = qobject_cast<TableGrid*>(view);
        const QString whole =
            grid ? grid->cutCellText(index.row() + 1, index.column() + 1) : QString();
        // Empty when the cell shows its text whole; the usual tooltip handling then follows.
        if (!whole.isEmpty()) {
            QToolTip::showText(event->globalPos(), whole, view, view->visualRect(index));
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

bool CellDelegate::eventFilter(QObject* editor, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Escape drops the cell's edit, also the choices a list committed as they were made.
        const QVariant opened = editor->property(kUndoIndexProperty);
        // If the editor opened at position 4 and two choices moved the stack to 6, setIndex(4)
        // undoes both. Without a choice the positions are equal and nothing is undone, so an
        // earlier edit is not lost.
        if (key->key() == Qt::Key_Escape && opened.isValid() && model_->undoStack() &&
            model_->undoStack()->index() > opened.toInt())
            model_->undoStack()->setIndex(opened.toInt());
        // Ctrl+Tab ends the edit and switches the dialog's tab, as it does in the grid.
        auto* widget = qobject_cast<QWidget*>(editor);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            (key->modifiers() & Qt::ControlModifier) && widget && widget->parentWidget()) {
            QWidget* grid = widget->parentWidget()->parentWidget(); // the viewport's view
            // The text is committed before the editor closes, since closing alone would drop it.
            emit commitData(widget);
            emit closeEditor(widget, QAbstractItemDelegate::NoHint);
            if (grid) {
                // The grid gets a new event of the same key. Its keyPressEvent() ignores Ctrl+Tab,
                // which lets the event travel up to the parent widgets.
                QKeyEvent again(QEvent::KeyPress, key->key(), key->modifiers());
                QCoreApplication::sendEvent(grid, &again);
            }
            // Stops the key here, or the base class would treat it as a plain Tab and move to
            // another cell.
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(editor, event);
}

TableGrid::TableGrid(QWidget* parent) : QTableView(parent), delegate_(&model_) {
    setVerticalHeader(new NumberHeader(this));
    setModel(&model_);
    setItemDelegate(&delegate_);
    // Ranges of cells, and whole rows from the number column, as in a spreadsheet.
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The model pushes its cell edits on the same stack that recordDataChange() uses, so undo
    // takes both kinds back in the order they were made.
    model_.setUndoStack(&undoStack_);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    model_.refusedHook = [this](int row, int column, const CellInput& refusal) {
        reportRefusal(row, column, refusal);
    };
    setWordWrap(false);
    setAlternatingRowColors(true);
    // Fixed row heights keep 2000 rows as cheap to lay out as 20.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A double click on a title or on a divider does what the hook says, nothing else: the
    // view's own resize on a divider would ignore the user's setting.
    disconnect(horizontalHeader(), &QHeaderView::sectionHandleDoubleClicked, this, nullptr);
    for (auto signal :
         {&QHeaderView::sectionDoubleClicked, &QHeaderView::sectionHandleDoubleClicked})
        connect(horizontalHeader(), signal, this, [this](int section) {
            if (titleDoubleClickHook) titleDoubleClickHook(section + 1);
        });
    // Titles change with the language; a column never gets narrower than its title.
    connect(&model_, &QAbstractItemModel::headerDataChanged, this, &TableGrid::fitTitles);
    // The corner above the numbers is a plain button of the view; it gets the column's title.
    for (QAbstractButton* button : findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
        corner_ = button;
        // The button has no text of its own to set, so eventFilter() draws it.
        corner_->installEventFilter(this);
    }
}

bool TableGrid::eventFilter(QObject* watched, QEvent* event) {
    // Only the painting of the corner is replaced; its clicks and other events keep their usual
    // effect. Without a store there is no title to draw.
    if (watched != corner_ || event->type() != QEvent::Paint || !store())
        return QTableView::eventFilter(watched, event);
    QStyleOptionHeader option;
    option.initFrom(corner_);
    option.rect = corner_->rect();
    // Cell (0, 0) is the title of the number column.
    option.text = toQ(store()->cell(0, 0));
    option.textAlignment = Qt::AlignCenter;
    option.position = QStyleOptionHeader::OnlyOneSection;
    QStylePainter painter(corner_);
    painter.drawControl(QStyle::CE_Header, option);
    // The event ends here, or the button would paint itself over the title.
    return true;
}

void TableGrid::setStore(RowStore* store) {
    model_.setStore(store);
    // Detaching only resets the model; afterwards store() is null and the methods that read cells
    // return early.
    if (!store) return;
    verticalHeader()->setFixedWidth(store->column(0).width);
    // Store column c is view column c - 1; column 0 has become the header's width above.
    for (int c = 1; c < store->columnCount(); ++c) {
        setColumnWidth(c - 1, store->column(c).width);
        setColumnHidden(c - 1, store->column(c).hidden);
    }
    // After the stored widths are set, because it only widens: the other way round they would undo
    // its work.
    fitTitles();
}

int TableGrid::currentRow() const {
    const QModelIndex index = currentIndex();
    // Without a current cell the first data row is meant. Row 0 is never returned, as it holds the
    // titles.
    return index.isValid() ? index.row() + 1 : 1;
}

int TableGrid::currentColumn() const {
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.column() + 1 : 1;
}

void TableGrid::setCurrentCell(int row, int column) {
    const QModelIndex index = model_.index(row - 1, column - 1);
    // Coordinates outside the table, row 0 and column 0 included, give an invalid index and leave
    // the cursor alone.
    if (!index.isValid()) return;
    setCurrentIndex(index);
    scrollTo(index);
}

void TableGrid::selectCell(int row, int column) {
    const QModelIndex index = model_.index(row - 1, column - 1);
    if (!index.isValid()) return;
    setCurrentCell(row, column);
    // Moving the cursor depends on the view's selection mode; this leaves exactly the one cell
    // selected.
    selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
}

std::vector<int> TableGrid::selectedRows() const {
    std::vector<int> rows;
    if (selectionModel())
        for (const QModelIndex& i : selectionModel()->selectedIndexes())
            rows.push_back(i.row() + 1);
    // Selected cells come in no useful order and a row occurs once for each of its cells: rows 5,
    // 3, 5 become 3, 5.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // Callers can rely on at least one row, so they may use front() without a check.
    if (rows.empty()) rows.push_back(currentRow());
    return rows;
}

QString TableGrid::rowName(int row) const {
    const RowStore* s = store();
    // A row without a name, or one outside the store, is called by its position.
    if (!s || row < 1 || row >= s->rowCount() || s->cell(row, 0).empty())
        return QString::number(row);
    return toQ(s->cell(row, 0));
}

QString TableGrid::cutCellText(int row, int column) const {
    const QModelIndex index = model_.index(row - 1, column - 1);
    if (!index.isValid() || isColumnHidden(column - 1)) return {};
    // The shown text is measured, which displayHook may have made longer or shorter than the
    // stored one.
    const QString text = model_.data(index, Qt::DisplayRole).toString();
    if (text.isEmpty()) return {};
    // The room sizeColumnToText gives a text it shows whole.
    const int room = columnWidth(column - 1) - 2 * cellTextMargin() - (showGrid() ? 1 : 0) - 1;
    // With a column 100 wide, a margin of 3 and the grid line, the room is 100 - 6 - 1 - 1 = 92: a
    // text of 92 counts as whole, one of 93 is returned.
    return QFontMetrics(font()).horizontalAdvance(text) > room ? text : QString();
}

void TableGrid::editCell(int row, int column, const std::string& text) {
    const RowStore* s = store();
    // Row 0 and column 0 are refused along with positions beyond the end, so titles and row
    // numbers cannot be edited this way.
    if (!s || row < 1 || row >= s->rowCount() || column < 1 || column >= s->columnCount()) return;
    model_.commitChanges({{row, column, s->cell(row, column), text}});
}

void TableGrid::reportRefusal(int row, int column, const CellInput& refusal) {
    const auto t = [this](TextId entry) { return textHook ? textHook(entry) : QString(); };
    // Put together now, while row and column still mean the refused cell; the queued call below
    // carries only the finished text.
    const QString message = t(TextId::PasteRow) + rowName(row) + t(TextId::ColumnSeparator) +
                            toQ(store()->cell(0, column)) + t(refusal.refusalEntry) +
                            toQ(refusal.refusalSuffix);
    // After the editor has closed: a message box now would take its focus and commit it again.
    QMetaObject::invokeMethod(
        this,
        [this, message] {
            if (messageHook) messageHook(message);
        },
        Qt::QueuedConnection);
}

// Tab walks the cells of a row; from the row's last shown cell it leaves the grid for the
// dialog's next control, Shift+Tab from the first one for the previous control. Ctrl+Tab and
// Ctrl+Shift+Tab are left to the dialog's tabs.
bool TableGrid::leavesAtEdge(bool next) const {
    const QModelIndex current = currentIndex();
    const int count = model_.columnCount();
    // Without a current cell there is nothing to walk through, so Tab goes straight to the next
    // control.
    if (!current.isValid() || count == 0) return true;
    // Hidden columns do not count as an edge: with 6 columns of which 4 and 5 are hidden, the edge
    // for Tab moves from 5 over 4 to 3.
    int edge = next ? count - 1 : 0;
    while (edge >= 0 && edge < count && isColumnHidden(edge)) edge += next ? -1 : 1;
    return current.column() == edge;
}

bool TableGrid::focusNextPrevChild(bool next) {
    // Calling the class above the item view skips the view's own Tab handling, which would move to
    // another cell.
    if (leavesAtEdge(next)) return QAbstractScrollArea::focusNextPrevChild(next);
    return QTableView::focusNextPrevChild(next);
}

void TableGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // Tab and Shift+Tab in an editor arrive here as the hints for the next and the previous item.
    const bool next = hint == QAbstractItemDelegate::EditNextItem;
    if ((next || hint == QAbstractItemDelegate::EditPreviousItem) && leavesAtEdge(next)) {
        // NoHint closes the editor without opening one in a neighbouring cell; the focus then
        // moves on as it does without an editor.
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        QAbstractScrollArea::focusNextPrevChild(next);
        return;
    }
    QTableView::closeEditor(editor, hint);
}

int TableGrid::cellTextMargin() const {
    // The item delegate keeps this much room on each side of a cell's text.
    return style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
}

void TableGrid::sizeColumnToText(int column) {
    const RowStore* s = store();
    if (!s) return;
    const QFontMetrics cells(font());
    int widest = 0;
    // Empty stored cells are skipped before the display text is asked for, which saves work in a
    // mostly empty table.
    for (int r = 1; r < s->rowCount(); ++r)
        if (!s->cell(r, column).empty())
            widest = std::max(
                widest,
                cells.horizontalAdvance(
                    model_.data(model_.index(r - 1, column - 1), Qt::DisplayRole).toString()));
    // The widest text is shown whole, not cut with an ellipsis: room for the text margins, the
    // grid line and the fraction of a pixel the text's width was rounded down by.
    const int room = widest + 2 * cellTextMargin() + (showGrid() ? 1 : 0) + 1;
    // With a widest text of 80, a margin of 3 and the grid line, the room is 80 + 6 + 1 + 1 = 88;
    // a title that needs 95 makes the column 95 wide.
    setColumnWidth(column - 1, std::max(room, horizontalHeader()->sectionSizeHint(column - 1)));
}

void TableGrid::fitTitles() {
    for (int section = 0; section < model_.columnCount(); ++section) {
        if (isColumnHidden(section)) continue;
        const int title = horizontalHeader()->sectionSizeHint(section);
        // Columns are only widened here, so a width the user has enlarged survives a change of
        // language.
        if (columnWidth(section) < title) setColumnWidth(section, title);
    }
}

void TableGrid::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
        (event->modifiers() & Qt::ControlModifier)) {
        event->ignore(); // on to the dialog's tabs
        return;
    }
    // The grid's own keys come before keyHook, so a dialog's hook sees only what the grid has no
    // use for.
    if (handleEditingKey(event)) {
        event->accept();
        return;
    }
    // A true result means the hook has dealt with the key and the view must not see it.
    if (keyHook && keyHook(event)) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
    // Enter belongs to the cells: the view lets it pass on, where it would press the dialog's
    // default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) event->accept();
}

void TableGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    // The hook gets store coordinates; when it returns true, the double click does not open an
    // editor.
    if (index.isValid() && cellDoubleClickHook &&
        cellDoubleClickHook(index.row() + 1, index.column() + 1)) {
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

} // namespace lintara

namespace lintara {

namespace {

QString quotedCell(const std::string& text) {
    QString cell = toQ(text);
    // A quote inside the text needs no quoting by itself, only one at the start: 5" stays as it
    // is, while "5 becomes """5".
    if (!cell.contains(QLatin1Char('\t')) && !cell.contains(QLatin1Char('\n')) &&
        !cell.contains(QLatin1Char('\r')) && !cell.startsWith(QLatin1Char('"')))
        return cell;
    // Inner quotes are doubled before the outer ones are added, which must not be doubled
    // themselves.
    cell.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + cell + QLatin1Char('"');
}

} // namespace

void TableGrid::recordDataChange(const QString& text, const std::function<void()>& change) {
    RowStore* s = store();
    if (!s) return;
    // A full copy, because the change may move or rewrite any number of rows.
    RowStore before = *s;
    change();
    // The step is pushed after the change has run, with the store as it is then; whatever belongs
    // to the step must therefore happen inside the function.
    undoStack_.push(new GridDataCommand(model_, std::move(before), *s, text));
    // The change wrote to the store directly, so the views are told only here.
    model_.refresh();
}

QString TableGrid::selectedText() const {
    const RowStore* s = store();
    const QModelIndexList selected =
        selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    if (!s || selected.isEmpty()) return {};
    // Model coordinates here, so the bounds start at values that the first selected cell replaces.
    int top = s->rowCount(), bottom = -1, left = s->columnCount(), right = -1;
    for (const QModelIndex& i : selected) {
        top = std::min(top, i.row());
        bottom = std::max(bottom, i.row());
        left = std::min(left, i.column());
        right = std::max(right, i.column());
    }
    QString text;
    for (int r = top; r <= bottom; ++r) {
        bool first = true;
        for (int c = left; c <= right; ++c) {
            if (isColumnHidden(c)) continue;
            if (!first) text += QLatin1Char('\t');
            first = false;
            // An unselected cell inside the rectangle gives an empty field, which keeps the
            // columns aligned. Only a at the top left and b at the bottom right give a, tab, line
            // end, tab, b, line end.
            if (selectionModel()->isSelected(model_.index(r, c)))
                text += quotedCell(s->cell(r + 1, c + 1));
        }
        text += QStringLiteral("\r\n");
    }
    return text;
}

QString TableGrid::pasteText(const QString& text) {
    RowStore* s = store();
    if (!s || text.isEmpty()) return {};
    int row = currentRow();
    int column = currentColumn();
    if (selectionModel() && !selectionModel()->selectedIndexes().isEmpty()) {
        // Pasting starts at the top left corner of the selection, not at the cursor: a range
        // dragged from (7, 3) up to (4, 1) is filled from (4, 1).
        row = s->rowCount();
        column = s->columnCount();
        for (const QModelIndex& i : selectionModel()->selectedIndexes()) {
            row = std::min(row, i.row() + 1);
            column = std::min(column, i.column() + 1);
        }
    }
    // Only works out what would change; the store is written by commitChanges(), which makes the
    // whole paste one undo step.
    const PasteResult result = pasteCells(*s, row, column, splitClipboardText(fromQ(text)));
    model_.commitChanges(result.changes);

    const auto t = [this](TextId entry) { return textHook ? textHook(entry) : QString(); };
    QString report;
    if (result.rowsRefused > 0)
        report +=
            t(TextId::PasteRowsRefused) + QString::number(result.rowsRefused) + QLatin1Char('\n');
    QString rowsLeft, cellsLeft;
    for (const PastedCellRefusal& r : result.refused) {
        QString line = QLatin1Char('\n') + t(TextId::PasteRow) + rowName(r.row);
        // A cell beyond the last column has no title that could be named.
        if (r.entry != TextId::CellBeyondLastColumn)
            line += t(TextId::ColumnSeparator) + toQ(s->cell(0, r.column));
        line += t(r.entry) + toQ(r.suffix);
        (r.rowLeft ? rowsLeft : cellsLeft) += line;
    }
    if (!rowsLeft.isEmpty()) report += t(TextId::PasteRowsUnchanged) + rowsLeft + QLatin1Char('\n');
    if (!cellsLeft.isEmpty()) report += t(TextId::PasteCellsUnchanged) + cellsLeft;
    // An empty result means that nothing was refused, and the caller then shows no message.
    return report.trimmed();
}

void TableGrid::clearSelectedCells() {
    RowStore* s = store();
    if (!s || !selectionModel()) return;
    std::vector<CellChange> changes;
    for (const QModelIndex& i : selectionModel()->selectedIndexes()) {
        const int r = i.row() + 1;
        const int c = i.column() + 1;
        const ColumnSpec& spec = s->column(c);
        // A hidden column can be part of a selected range, but what the user cannot see is not
        // cleared.
        if (spec.readOnly || spec.hidden) continue;
        const std::string cleared = spec.kind == EditorKind::CheckBox ? "N" : "";
        // Cells that are already clear are left out, so they do not set off the rules for derived
        // cells.
        if (s->cell(r, c) == cleared) continue;
        changes.push_back({r, c, s->cell(r, c), cleared});
    }
    // All cleared cells go in together and come back with a single undo.
    model_.commitChanges(std::move(changes));
}

void TableGrid::setEditable(bool editable) {
    editable_ = editable;
    // The model's flag blocks tick boxes too, which need no editor; the triggers below keep
    // editors from opening, and editable_ stops the keys for paste, delete, undo and redo.
    model_.setReadOnly(!editable);
    setEditTriggers(editable
                        ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked
                        : QAbstractItemView::NoEditTriggers);
}

void TableGrid::buildFindBar() {
    // A child of the grid and not of its viewport, so it stays in place while the cells scroll.
    findBar_ = new QFrame(this);
    findBar_->setFrameShape(QFrame::StyledPanel);
    findBar_->setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(findBar_);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(2);
    findEdit_ = new QLineEdit(findBar_);
    findEdit_->setMinimumWidth(180);
    findEdit_->setClearButtonEnabled(true);
    auto* previous = new QToolButton(findBar_);
    auto* next = new QToolButton(findBar_);
    previous->setArrowType(Qt::UpArrow);
    next->setArrowType(Qt::DownArrow);
    auto* close = new QToolButton(findBar_);
    close->setText(QStringLiteral("\u00D7"));
    layout->addWidget(findEdit_);
    layout->addWidget(previous);
    layout->addWidget(next);
    layout->addWidget(close);
    if (textHook) {
        findEdit_->setPlaceholderText(textHook(TextId::Find));
        previous->setToolTip(textHook(TextId::FindPrevious));
        next->setToolTip(textHook(TextId::FindNext));
    }
    connect(previous, &QToolButton::clicked, this, [this] { findNext(false); });
    connect(next, &QToolButton::clicked, this, [this] { findNext(true); });
    connect(close, &QToolButton::clicked, this, [this] {
        findBar_->hide();
        // The focus returns to the cells, or keys would go on to the hidden field's neighbours.
        setFocus();
    });
    connect(findEdit_, &QLineEdit::returnPressed, this,
            [this] { findNext(!(QApplication::keyboardModifiers() & Qt::ShiftModifier)); });
    // The red of a failed search goes away as soon as the text changes, before the next search.
    connect(findEdit_, &QLineEdit::textChanged, this, [this] { findEdit_->setStyleSheet({}); });
}

void TableGrid::showFindBar() {
    if (!findBar_) buildFindBar();
    findBar_->adjustSize();
    const QRect cells = viewport()->geometry();
    // Worked out again at each showing, since the grid may have been resized; the bar sits 2
    // pixels inside the top right corner of the cells.
    findBar_->move(cells.right() - findBar_->width() - 2, cells.top() + 2);
    findBar_->show();
    findBar_->raise();
    findEdit_->setFocus();
    findEdit_->selectAll();
}

bool TableGrid::findNext(bool forward) {
    const RowStore* s = store();
    // The field exists only after the bar was shown once, so F3 before that does nothing.
    if (!s || !findEdit_) return false;
    const auto found =
        findCell(*s, fromQ(findEdit_->text()), currentRow(), currentColumn(), forward);
    // Not found: the text turns red, without a message box to close.
    findEdit_->setStyleSheet(found || findEdit_->text().isEmpty()
                                 ? QString()
                                 : QStringLiteral("color: rgb(200, 0, 0);"));
    if (!found) return false;
    // Drops the old selection, so that a paste or delete after the search does not act on cells
    // selected before it.
    clearSelection();
    setCurrentCell(found->first, found->second);
    // In the middle of the view, clear of the bar at its top.
    scrollTo(model_.index(found->first - 1, found->second - 1),
             QAbstractItemView::PositionAtCenter);
    return true;
}

// Returns true when the key has been used up, also when the action had nothing to do, such as an
// undo on an empty stack.
bool TableGrid::handleEditingKey(QKeyEvent* event) {
    if (event->matches(QKeySequence::Find)) {
        showFindBar();
        return true;
    }
    if (event->key() == Qt::Key_F3) {
        findNext(!(event->modifiers() & Qt::ShiftModifier));
        return true;
    }
    // Escape is taken only while the bar is visible; otherwise it passes on and can close the
    // dialog.
    if (event->key() == Qt::Key_Escape && findBar_ && findBar_->isVisible()) {
        findBar_->hide();
        return true;
    }
    if (event->matches(QKeySequence::Copy)) {
        QApplication::clipboard()->setText(selectedText());
        return true;
    }
    // Finding and copying above also work in a read-only grid; everything below changes cells.
    if (!editable_) return false;
    if (event->matches(QKeySequence::Paste)) {
        const QString report = pasteText(QApplication::clipboard()->text());
        if (!report.isEmpty() && messageHook) messageHook(report);
        return true;
    }
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        // Returns true even if no cell could be cleared, so Backspace does not start an editor.
        clearSelectedCells();
        return true;
    }
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (event->matches(QKeySequence::Undo)) {
        undoStack_.undo();
        return true;
    }
    // Ctrl+Y and Ctrl+Shift+Z both redo, whichever of them the platform has as its standard key.
    if (event->matches(QKeySequence::Redo) || (ctrl && event->key() == Qt::Key_Y) ||
        (ctrl && (event->modifiers() & Qt::ShiftModifier) && event->key() == Qt::Key_Z)) {
        undoStack_.redo();
        return true;
    }
    return false;
}

} // namespace lintara
