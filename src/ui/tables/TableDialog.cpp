#include "ui/tables/TableDialog.h"

#include "core/shell/AppState.h"
#include "core/tables/BacnetTable.h"
#include "core/tables/RowOperations.h"
#include "ui/widgets/Prompter.h"
#include "ui/tables/TableGrid.h"

#include <QEvent>
#include <QFrame>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lintara {

namespace {

constexpr int kRowsDroppedEntry = 1006; // "... Rows that would be dropped by OK: "
constexpr int kOpenAnywayEntry = 1007;  // ". Open the table anyway?"
constexpr int kButtonWidth = 110;
constexpr int kButtonGap = 8;

} // namespace

TableDialog::TableDialog(AppState& state, Prompter& prompter, QWidget* parent,
                         const char* objectName, int width, int height)
    : QDialog(parent), state_(state), prompter_(prompter) {
    setObjectName(QString::fromLatin1(objectName));
    applyWindowStyle(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    resize(width, height);
    setMinimumSize(480, 240);
    header_ = makeHeaderPanel(this, toQ(std::string(state_.product->code)));

    tabs = new QTabWidget(this);
    for (TableGrid*& g : grids_) {
        auto* sheet = new QWidget;
        auto* layout = new QVBoxLayout(sheet);
        layout->setContentsMargins(0, 0, 0, 0);
        g = new TableGrid(sheet);
        layout->addWidget(g);
        tabs->addTab(sheet, QString());
    }
    bottom_ = makeBottomPanel(this);
}

TableGrid* TableDialog::activeGrid() const { return grid(tabs->currentIndex() == 1 ? 1 : 0); }

QPushButton* TableDialog::addButton(bool right) {
    QPushButton* button = makeButton(bottom_, 0, 6);
    (right ? rightButtons_ : leftButtons_).push_back(button);
    return button;
}

void TableDialog::setHeaderText(const QString& text) { setLabelText(header_.title, text); }

bool TableDialog::reportLoad(const XmlLoad& load, const std::string& malformed, int droppedRows) {
    if (load.status == XmlLoadStatus::Malformed || load.status == XmlLoadStatus::Unreadable) {
        prompter_.error(this, toQ(load.message) +
                                  QStringLiteral("\nThe tables are shown empty; OK would replace "
                                                 "the file with what they hold then."));
    } else if (!malformed.empty()) {
        prompter_.error(this, toQ(malformed) +
                                  QStringLiteral("\nOnly the rows before it are shown; OK would "
                                                 "replace the file with what the tables hold "
                                                 "then."));
    }
    if (droppedRows == 0) return true;
    const QString question = toQ(state_.text(kRowsDroppedEntry)) + QString::number(droppedRows) +
                             toQ(state_.text(kOpenAnywayEntry));
    return prompter_.askYesNo(this, question) == Answer::Yes;
}

void TableDialog::showFault(const TableFault& fault, int rowPrefixEntry) {
    std::string message;
    if (fault.row > 0) message = state_.text(rowPrefixEntry) + std::to_string(fault.row);
    message += state_.text(fault.entry) + fault.suffix;
    prompter_.error(this, toQ(message));
}

void TableDialog::insertRowAtCursor() {
    TableGrid* g = activeGrid();
    insertRow(*g->store(), g->currentRow());
    g->model().refresh();
}

void TableDialog::deleteRowAtCursor(int questionEntry) {
    TableGrid* g = activeGrid();
    const int row = g->currentRow();
    const QString question = toQ(state_.text(questionEntry)) + QString::number(row);
    if (prompter_.askYesNo(this, question) != Answer::Yes) return;
    deleteRow(*g->store(), row);
    g->model().refresh();
}

void TableDialog::resizeEvent(QResizeEvent* event) {
    const int w = width();
    const int h = height();
    header_.panel->resize(w, kHeaderHeight);
    bottom_->setGeometry(0, h - kBottomPanelHeight, w, kBottomPanelHeight);
    int x = 16;
    for (QPushButton* b : leftButtons_) {
        b->move(x, 6);
        x += kButtonWidth + kButtonGap;
    }
    x = w - 16 - kButtonWidth;
    for (auto it = rightButtons_.rbegin(); it != rightButtons_.rend(); ++it) {
        (*it)->move(x, 6);
        x -= kButtonWidth + kButtonGap;
    }
    tabs->setGeometry(4, kHeaderHeight + 4, w - 8,
                             h - kHeaderHeight - kBottomPanelHeight - 8);
    QDialog::resizeEvent(event);
}

void TableDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QDialog::changeEvent(event);
}

} // namespace lintara
