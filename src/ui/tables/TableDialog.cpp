#include "ui/tables/TableDialog.h"

#include "core/common/AtomicFile.h"
#include "core/common/FileRead.h"
#include "core/common/Text.h"
#include "core/exports/CsvPointList.h"
#include "core/language/TextId.h"
#include "core/shell/AppState.h"
#include "core/tables/BacnetTable.h"
#include "core/tables/RowOperations.h"
#include "core/tables/TableFile.h"
#include "ui/widgets/Prompter.h"
#include "ui/tables/ImportPreviewDialog.h"
#include "ui/tables/TableGrid.h"
#include "ui/widgets/Prompter.h"

#include <QEvent>
#include <QKeyEvent>
#include <QStringList>
#include <QFrame>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <filesystem>

namespace lintara {

namespace {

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
    tabs->setObjectName(QStringLiteral("tabs"));
    for (TableGrid*& g : grids_) {
        auto* sheet = new QWidget;
        auto* layout = new QVBoxLayout(sheet);
        layout->setContentsMargins(0, 0, 0, 0);
        g = new TableGrid(sheet);
        g->textHook = [this](TextId entry) { return toQ(state_.text(entry)); };
        g->messageHook = [this](const QString& message) { prompter_.error(this, message); };
        g->keyHook = [this, g](QKeyEvent* event) { return jumpToNextField(g, event); };
        g->titleDoubleClickHook = [this, g](int column) {
            if (state_.settings.doubleClickSizesColumn) g->sizeColumnToText(column);
        };
        layout->addWidget(g);
        tabs->addTab(sheet, QString());
    }
    bottom_ = makeBottomPanel(this);
}

void TableDialog::detachGrids() {
    for (TableGrid* g : grids_) g->setStore(nullptr);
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
    const QString question = toQ(state_.text(TextId::RowsDroppedByOk)) +
                             QString::number(droppedRows) +
                             toQ(state_.text(TextId::OpenTableAnyway));
    return prompter_.askYesNo(this, question) == Answer::Yes;
}

void TableDialog::setColumnTitles(RowStore& store, TableGrid* g, ColumnDescriptors columns) {
    std::vector<QString> hints(columns.size());
    for (const ColumnDescriptor& c : columns) {
        store.setCell(0, c.column,
                      c.titleEntry ? state_.text(*c.titleEntry) : std::string(c.attribute));
        if (c.hintEntry) hints[static_cast<std::size_t>(c.column)] = toQ(state_.text(*c.hintEntry));
    }
    g->model().setHints(std::move(hints));
    g->model().refresh();
}

void TableDialog::showFault(int index, const TableFault& fault) {
    if (fault.row <= 0) {
        prompter_.error(this, toQ(fault.message(state_.catalogue)));
        return;
    }
    TableGrid* g = grid(index);
    tabs->setCurrentIndex(index);
    g->selectCell(fault.row, fault.column > 0 ? fault.column : 1);
    prompter_.error(this, toQ(state_.text(fault.rowPrefixEntry)) + g->rowName(fault.row) +
                              toQ(state_.text(fault.entry) + fault.suffix));
}

bool TableDialog::reportRowGap(int keyColumn) {
    for (int i = 0; i < 2; ++i) {
        TableGrid* g = grid(i);
        const std::optional<tablefile::RowGap> gap = tablefile::findRowGap(*g->store(), keyColumn);
        if (!gap) continue;
        tabs->setCurrentIndex(i);
        g->setCurrentCell(gap->emptyRow, keyColumn);
        prompter_.error(
            this, tabs->tabText(i) + QStringLiteral(": ") + toQ(state_.text(TextId::TableRow)) +
                      g->rowName(gap->emptyRow) + toQ(state_.text(TextId::GapLostRows)) +
                      QString::number(gap->filledRows) + toQ(state_.text(TextId::GapFillIn)));
        return true;
    }
    return false;
}

bool TableDialog::reportControlCharacter() {
    for (int i = 0; i < 2; ++i) {
        TableGrid* g = grid(i);
        const std::optional<std::pair<int, int>> cell =
            tablefile::findControlCharacter(*g->store());
        if (!cell) continue;
        const auto [row, column] = *cell;
        tabs->setCurrentIndex(i);
        g->setCurrentCell(row, column);
        prompter_.error(this, tabs->tabText(i) + QStringLiteral(": ") +
                                  toQ(state_.text(TextId::TableRow)) + g->rowName(row) +
                                  toQ(state_.text(TextId::ControlCharacterColumn)) +
                                  toQ(g->store()->cell(0, column)) +
                                  toQ(state_.text(TextId::ControlCharacterNotSaved)));
        return true;
    }
    return false;
}

void TableDialog::insertRowInto(RowStore& store, int row) { insertRow(store, row); }

void TableDialog::deleteRowFrom(RowStore& store, int row) { deleteRow(store, row); }

void TableDialog::insertRowAtCursor() {
    TableGrid* g = activeGrid();
    g->recordDataChange(QString(), [this, g] { insertRowInto(*g->store(), g->currentRow()); });
}

void TableDialog::deleteRowAtCursor(TextId questionEntry) {
    TableGrid* g = activeGrid();
    const std::vector<int> rows = g->selectedRows();
    QString question;
    if (rows.size() == 1) {
        question = toQ(state_.text(questionEntry)) + g->rowName(rows.front());
    } else {
        QStringList names;
        for (const int row : rows) names << g->rowName(row);
        question = toQ(state_.text(TextId::DeleteRowsQuestion)) + names.join(QStringLiteral(", "));
    }
    if (prompter_.askToDiscard(this, question) != Answer::Yes) return;
    g->recordDataChange(QString(), [this, g, &rows] {
        // From the bottom up, so that each row is still where it was selected.
        for (auto row = rows.rbegin(); row != rows.rend(); ++row) deleteRowFrom(*g->store(), *row);
    });
    g->setCurrentCell(rows.front(), g->currentColumn());
}

bool TableDialog::jumpToNextField(TableGrid* g, QKeyEvent* event) {
    if (!state_.settings.enterMovesToNextField ||
        (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter))
        return false;
    if (const auto next = nextField(*g->store(), g->currentRow(), g->currentColumn()))
        g->setCurrentCell(next->first, next->second);
    return true; // Enter never reaches the grid while jumping is on
}

void TableDialog::exportPointList() {
    TableGrid* g = activeGrid();
    const PointTable table = tableOfTab(tabs->currentIndex());
    const QString name =
        prompter_.saveFileName(this, toQ(state_.activeConfiguration.path()),
                               QStringLiteral("CSV (*.csv)"), QStringLiteral("csv"));
    if (name.isEmpty()) return;
    const std::filesystem::path file = pathFromUtf8(fromQ(name));
    std::error_code ec;
    if (std::filesystem::exists(file, ec) &&
        prompter_.askYesNo(this, toQ(state_.text(TextId::FileExistsOverwrite))) != Answer::Yes)
        return;
    const std::string csv =
        pointlist::exportCsv(*g->store(), table, pointlist::HeaderNames::Titles, state_.catalogue);
    const Outcome written = writeFileAtomically(file, csv);
    if (!written.ok) prompter_.error(this, toQ(written.message));
}

void TableDialog::importPointList() {
    TableGrid* g = activeGrid();
    const int tab = tabs->currentIndex() == 1 ? 1 : 0;
    const PointTable table = tableOfTab(tab);
    const QString name = prompter_.openFileName(this, toQ(state_.activeConfiguration.path()),
                                                QStringLiteral("CSV (*.csv *.txt);;* (*)"));
    if (name.isEmpty()) return;
    std::string bytes;
    if (const Outcome read = readWholeFile(pathFromUtf8(fromQ(name)), bytes); !read.ok) {
        prompter_.error(this, toQ(read.message));
        return;
    }
    const pointlist::CsvRead read = pointlist::readCsv(bytes, table, state_.catalogue);
    if (!read.faults.empty()) {
        QString message = toQ(state_.text(TextId::NothingImported));
        for (const pointlist::CsvFault& f : read.faults)
            message += QLatin1Char('\n') + toQ(pointlist::faultMessage(f, state_.catalogue));
        prompter_.error(this, message);
        return;
    }
    if (!preview_) preview_ = new ImportPreviewDialog(state_, this);
    ImportPreviewDialog::Request request;
    request.table = table;
    request.current = g->store();
    request.rows = &read.rows;
    request.faults = [this, tab](const RowStore& changed) { return checkWith(changed, tab); };
    request.readAsWindows1252 = read.encoding == pointlist::TextEncoding::Windows1252;
    preview_->setRequest(request);
    preview_->open();
    if (preview_->result() != QDialog::Accepted) return;
    const bool append = preview_->append();
    g->recordDataChange(QString(), [this, g, table, &read, append] {
        pointlist::placeRows(*g->store(), table, read.rows, append);
        afterRowsChanged(g);
    });
}

bool TableDialog::readyToWrite(ConfigurationLock& lock) {
    switch (fileWrite_.beforeWriting(this, state_, prompter_, lock)) {
    case ConfigurationWrite::Step::Write:
        return true;
    case ConfigurationWrite::Step::Reload:
        if (!load()) reject();
        return false;
    case ConfigurationWrite::Step::Cancel:
        break;
    }
    return false;
}

void TableDialog::resizeEvent(QResizeEvent* event) {
    // Never narrower than the bottom row of buttons, with a gap between its two groups.
    const int buttons = static_cast<int>(leftButtons_.size() + rightButtons_.size());
    const int needed =
        2 * 16 + buttons * kButtonWidth + (buttons - 1) * kButtonGap + 3 * kButtonGap;
    if (minimumWidth() < needed) {
        setMinimumWidth(needed);
        if (width() < needed) return; // the resize to the minimum lays the dialog out again
    }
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
    tabs->setGeometry(4, kHeaderHeight + 4, w - 8, h - kHeaderHeight - kBottomPanelHeight - 8);
    QDialog::resizeEvent(event);
}

void TableDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QDialog::changeEvent(event);
}

} // namespace lintara
