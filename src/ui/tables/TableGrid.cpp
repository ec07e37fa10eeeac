#include "ui/tables/TableGrid.h"

#include "ui/widgets/Style.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyleOptionHeader>
#include <QStylePainter>
#include <QValidator>

#include <algorithm>

namespace lintara {

namespace {

constexpr int kRowHeight = 20;

// Control characters cannot be stored in the table files: they are refused as typed or pasted.
bool holdsControlCharacter(const QString& text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

class NoControlCharacters : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        return holdsControlCharacter(input) ? Invalid : Acceptable;
    }
};

// The number column has a fixed width; the stock header would measure every row's number to
// find its width, which costs more than loading a full table.
class NumberHeader : public QHeaderView {
public:
    explicit NumberHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {}
    QSize sizeHint() const override { return {width(), kRowHeight}; }
};

} // namespace

void RowStoreModel::setStore(RowStore* store) {
    beginResetModel();
    store_ = store;
    endResetModel();
}

void RowStoreModel::refresh() {
    if (!store_ || rowCount() == 0 || columnCount() == 0) return;
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int RowStoreModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !store_ ? 0 : std::max(0, store_->rowCount() - 1);
}

int RowStoreModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !store_ ? 0 : std::max(0, store_->columnCount() - 1);
}

QVariant RowStoreModel::data(const QModelIndex& index, int role) const {
    if (!store_ || !index.isValid()) return {};
    const int row = index.row() + 1;
    const int column = index.column() + 1;
    const std::string& text = store_->cell(row, column);
    if (store_->column(column).kind == EditorKind::CheckBox) {
        if (role == Qt::CheckStateRole) return isTicked(text) ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::EditRole) return toQ(text);
    return {};
}

bool RowStoreModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!store_ || !index.isValid()) return false;
    const int row = index.row() + 1;
    const int column = index.column() + 1;
    const ColumnSpec& spec = store_->column(column);
    std::string text;
    if (spec.kind == EditorKind::CheckBox && role == Qt::CheckStateRole)
        text.assign(1, value.toInt() == Qt::Checked ? 'Y' : 'N');
    else if (spec.kind != EditorKind::CheckBox && role == Qt::EditRole &&
             !holdsControlCharacter(value.toString()))
        text = fromQ(value.toString());
    else
        return false;
    if (store_->cell(row, column) == text) {
        // Choosing the same item again is still a choice: rules that follow it apply again.
        if (spec.kind == EditorKind::List) emit cellEdited(row, column);
        return true;
    }
    store_->setCell(row, column, std::move(text));
    emit dataChanged(index, index);
    emit cellEdited(row, column);
    return true;
}

QVariant RowStoreModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (!store_) return {};
    if (orientation == Qt::Horizontal) {
        const int column = section + 1;
        if (role == Qt::DisplayRole) return toQ(store_->cell(0, column));
        if (role == Qt::ToolTipRole && column < static_cast<int>(hints_.size()) &&
            !hints_[static_cast<std::size_t>(column)].isEmpty())
            return hints_[static_cast<std::size_t>(column)];
        return {};
    }
    if (role == Qt::DisplayRole) return toQ(store_->cell(section + 1, 0));
    return {};
}

Qt::ItemFlags RowStoreModel::flags(const QModelIndex& index) const {
    if (!store_ || !index.isValid()) return Qt::NoItemFlags;
    const ColumnSpec& spec = store_->column(index.column() + 1);
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (spec.readOnly) return f;
    return f | (spec.kind == EditorKind::CheckBox ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
}

QWidget* CellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                    const QModelIndex& index) const {
    const ColumnSpec& spec = model_->store()->column(index.column() + 1);
    if (spec.kind == EditorKind::List || spec.kind == EditorKind::EditableList) {
        auto* list = new QComboBox(parent);
        list->setEditable(spec.kind == EditorKind::EditableList);
        if (QLineEdit* typed = list->lineEdit()) {
            // The length limit holds for every editor kind that takes typing.
            if (spec.maxLength > 0) typed->setMaxLength(spec.maxLength);
            typed->setValidator(new NoControlCharacters(typed));
        }
        list->setMaxVisibleItems(20);
        for (const std::string& item : spec.items) list->addItem(toQ(item));
        // A choice counts at once, so rules that follow a choice apply without leaving the cell.
        connect(list, &QComboBox::activated, this, [this, list] {
            emit const_cast<CellDelegate*>(this)->commitData(list);
        });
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
        model->setData(index, list->currentText(), Qt::EditRole);
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        model->setData(index, edit->text(), Qt::EditRole);
}

TableGrid::TableGrid(QWidget* parent) : QTableView(parent), delegate_(&model_) {
    setVerticalHeader(new NumberHeader(this));
    setModel(&model_);
    setItemDelegate(&delegate_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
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
    for (auto signal : {&QHeaderView::sectionDoubleClicked, &QHeaderView::sectionHandleDoubleClicked})
        connect(horizontalHeader(), signal, this, [this](int section) {
            if (titleDoubleClickHook) titleDoubleClickHook(section + 1);
        });
    // Titles change with the language; a column never gets narrower than its title.
    connect(&model_, &QAbstractItemModel::headerDataChanged, this, &TableGrid::fitTitles);
    // The corner above the numbers is a plain button of the view; it gets the column's title.
    for (QAbstractButton* button : findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
        corner_ = button;
        corner_->installEventFilter(this);
    }
}

bool TableGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched != corner_ || event->type() != QEvent::Paint || !store())
        return QTableView::eventFilter(watched, event);
    QStyleOptionHeader option;
    option.initFrom(corner_);
    option.rect = corner_->rect();
    option.text = toQ(store()->cell(0, 0));
    option.textAlignment = Qt::AlignCenter;
    option.position = QStyleOptionHeader::OnlyOneSection;
    QStylePainter painter(corner_);
    painter.drawControl(QStyle::CE_Header, option);
    return true;
}

void TableGrid::setStore(RowStore* store) {
    model_.setStore(store);
    if (!store) return;
    verticalHeader()->setFixedWidth(store->column(0).width);
    for (int c = 1; c < store->columnCount(); ++c) {
        setColumnWidth(c - 1, store->column(c).width);
        setColumnHidden(c - 1, store->column(c).hidden);
    }
    fitTitles();
}

int TableGrid::currentRow() const {
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.row() + 1 : 1;
}

int TableGrid::currentColumn() const {
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.column() + 1 : 1;
}

void TableGrid::setCurrentCell(int row, int column) {
    const QModelIndex index = model_.index(row - 1, column - 1);
    if (!index.isValid()) return;
    setCurrentIndex(index);
    scrollTo(index);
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
    for (int r = 1; r < s->rowCount(); ++r)
        if (!s->cell(r, column).empty())
            widest = std::max(widest, cells.horizontalAdvance(toQ(s->cell(r, column))));
    // The widest text is shown whole, not cut with an ellipsis: room for the text margins, the
    // grid line and the fraction of a pixel the text's width was rounded down by.
    const int room = widest + 2 * cellTextMargin() + (showGrid() ? 1 : 0) + 1;
    setColumnWidth(column - 1, std::max(room,
                                        horizontalHeader()->sectionSizeHint(column - 1)));
}

void TableGrid::fitTitles() {
    for (int section = 0; section < model_.columnCount(); ++section) {
        if (isColumnHidden(section)) continue;
        const int title = horizontalHeader()->sectionSizeHint(section);
        if (columnWidth(section) < title) setColumnWidth(section, title);
    }
}

void TableGrid::keyPressEvent(QKeyEvent* event) {
    if (keyHook && keyHook(event)) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void TableGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && cellDoubleClickHook &&
        cellDoubleClickHook(index.row() + 1, index.column() + 1)) {
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

} // namespace lintara
