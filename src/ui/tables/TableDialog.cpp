/*
 * Runs a dialog over two row stores, one per tab, that are edited in memory and reach the table
 * file only through a subclass's onOk(). loadTables() has the subclass fill the stores and then
 * keeps copies of them, which changed() compares against to decide whether closing must ask. Row
 * pastes, inserts, deletes and imports go through the active grid's recordDataChange(), so each is
 * one undo step. The constructor builds the window from a TableShape and one static button table;
 * retranslate() puts the texts in and needs the widgets and stores to exist.
 */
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
#include "ui/tables/AreaMapLink.h"
#include "ui/tables/ImportPreviewDialog.h"
#include "ui/tables/TableGrid.h"
#include "ui/widgets/Prompter.h"

#include <QEvent>
#include <QKeyEvent>
#include <QStringList>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <filesystem>

namespace lintara {

namespace {

// The data rows of two stores hold the same texts (row 0 holds the titles, which follow the
// language).
bool sameData(const RowStore& a, const RowStore& b) {
    // Equal sizes are settled first, so the loops below can use the same row and column numbers in
    // both stores.
    if (a.rowCount() != b.rowCount() || a.columnCount() != b.columnCount()) return false;
    for (int r = 1; r < a.rowCount(); ++r)
        for (int c = 0; c < a.columnCount(); ++c)
            if (a.cell(r, c) != b.cell(r, c)) return false;
    return true;
}

constexpr int kButtonWidth = 110;
// The borders beside the client area, as fitWindow() allows for them.
constexpr int kFrameAllowance = 16;

// One bit per dialog: Bacnet is 0 and gives 1, Snmp is 1 and gives 2, so a button of both dialogs
// carries 3.
constexpr unsigned kBacnet = 1u << unsigned(TableKind::Bacnet);
constexpr unsigned kSnmp = 1u << unsigned(TableKind::Snmp);

} // namespace

// One button of the bottom row: where it stands, which dialogs show it, its text and hint in
// each dialog, and what it does.
struct TableDialog::ButtonSpec {
    const char* objectName;
    bool right; // in the group at the right
    // The bits of the dialogs that show the button, made of kBacnet and kSnmp.
    unsigned tables;
    // Indexed by TableKind, so the order of that enum matters: element 0 is for Bacnet, element 1
    // for Snmp.
    std::array<TextId, 2> text;
    // Indexed like text; without a value the button gets an empty tooltip.
    std::array<std::optional<TextId>, 2> hint;
    // Called on the dialog object, so &TableDialog::onOk reaches the subclass's override.
    void (TableDialog::*slot)();
};

const std::vector<TableDialog::ButtonSpec>& TableDialog::buttonTable() {
    using T = TextId;
    // The order counts. The first entry becomes the default button, and the entries of the right
    // group must follow those of the left, because the gap between the groups is added only once.
    // The table is static because each dialog keeps pointers to its entries.
    static const std::vector<ButtonSpec> table = {
        {"okButton",
         false,
         kBacnet | kSnmp,
         {T::BacnetAccessOk, T::SnmpAccessOk},
         {std::nullopt, T::SnmpOkHint},
         &TableDialog::onOk},
        {"cancelButton",
         false,
         kBacnet | kSnmp,
         {T::BacnetAccessCancel, T::SnmpAccessCancel},
         {std::nullopt, T::SnmpCancelHint},
         &TableDialog::reject},
        {"importButton",
         false,
         kBacnet | kSnmp,
         {T::ImportButton, T::ImportButton},
         {T::ImportHint, T::ImportHint},
         &TableDialog::importPointList},
        {"exportButton",
         false,
         kBacnet | kSnmp,
         {T::ExportButton, T::ExportButton},
         {T::ExportHint, T::ExportHint},
         &TableDialog::exportPointList},
        {"copyRowButton",
         true,
         kSnmp,
         {T::SnmpCopyRow, T::SnmpCopyRow},
         {T::SnmpCopyRowHint, T::SnmpCopyRowHint},
         &TableDialog::onCopyRow},
        {"pasteRowButton",
         true,
         kSnmp,
         {T::SnmpPasteRow, T::SnmpPasteRow},
         {T::SnmpPasteRowHint, T::SnmpPasteRowHint},
         &TableDialog::onPasteRow},
        {"deleteRowButton",
         true,
         kBacnet | kSnmp,
         {T::BacnetDeleteRow, T::SnmpDeleteRow},
         {std::nullopt, T::SnmpDeleteRowHint},
         &TableDialog::deleteSelectedRow},
        {"insertRowButton",
         true,
         kBacnet | kSnmp,
         {T::BacnetInsertRow, T::SnmpInsertRow},
         {std::nullopt, T::SnmpInsertRowHint},
         &TableDialog::insertRowAtCursor},
        {"mapButton", true, kBacnet | kSnmp, {T::MapTab, T::MapTab}, {}, &TableDialog::openAreaMap},
    };
    return table;
}

TableDialog::TableDialog(AppState& state, Prompter& prompter, const TableShape& shape,
                         QWidget* parent)
    : Dialog(parent), state_(state), prompter_(prompter), shape_(shape) {
    setObjectName(QString::fromLatin1(shape_.objectName));
    applyWindowStyle(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // The stores are made before the grids receive them below, since setStore() takes column
    // widths and hidden columns from the store.
    readStore = shape_.makeStore(false);
    writeStore = shape_.makeStore(true);
    const DialogFrame frame = makeDialogFrame(this, toQ(std::string(state_.product->code)));
    header_ = frame.header;
    bottom_ = frame.bottom;
    frame.body->setContentsMargins(4, 4, 4, 4);

    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabs"));
    // The grids take the room the window has, at least a few rows; they scroll the rest.
    tabs->setMinimumHeight(123);
    frame.body->addWidget(tabs);
    // The first pass finds readGrid still null and fills it, the second fills writeGrid; so tab 0
    // is the read table and tab 1 the write table, as grid() and tableOfTab() expect.
    for (const char* name : {"readTab", "writeTab"}) {
        auto* sheet = new QWidget;
        sheet->setObjectName(QLatin1String(name));
        auto* layout = new QVBoxLayout(sheet);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* g = new TableGrid(sheet);
        g->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
        g->textHook = [this](TextId entry) { return toQ(state_.text(entry)); };
        g->messageHook = [this](const QString& message) { prompter_.error(this, message); };
        g->keyHook = [this, g](QKeyEvent* event) { return jumpToNextField(g, event); };
        g->titleDoubleClickHook = [this, g](int column) {
            // The setting is looked up at each double click, so a change of it applies to a dialog
            // that already exists.
            if (state_.settings.doubleClickSizesColumn) g->sizeColumnToText(column);
        };
        layout->addWidget(g);
        tabs->addTab(sheet, QString());
        (readGrid ? writeGrid : readGrid) = g;
    }
    nameControls({{readGrid, "readGrid"}, {writeGrid, "writeGrid"}});
    readGrid->setStore(&readStore);
    writeGrid->setStore(&writeStore);

    // The buttons keep their classic order: the left group, a gap, the right group.
    bool gap = false;
    for (const ButtonSpec& spec : buttonTable()) {
        // For the SNMP dialog the tested bit is 1 << 1 = 2: copyRowButton (2) and okButton (3)
        // pass. For BACnet it is 1, and copyRowButton is left out.
        if (!(spec.tables & (1u << unsigned(shape_.kind)))) continue;
        if (spec.right && !gap) {
            frame.buttons->addStretch();
            gap = true;
        }
        QPushButton* button = makeButton(frame.bottom);
        button->setObjectName(QLatin1String(spec.objectName));
        frame.buttons->addWidget(button);
        connect(button, &QPushButton::clicked, this, spec.slot);
        buttons_.emplace_back(&spec, button);
    }
    // Enter outside the grids; the grids keep Enter for the cells.
    buttons_.front().second->setDefault(true);
    areaMap_ = new AreaMapLink(this, state_, prompter_, tabs, readGrid, shape_.readTable, writeGrid,
                               shape_.writeTable);
    areaMap_->setObjectName(QStringLiteral("areaMap"));
    // Last, because it writes to the header, the buttons, the tabs and row 0 of both stores.
    retranslate();
}

TableDialog::~TableDialog() {
    hide();
    for (TableGrid* g : {readGrid, writeGrid}) g->setStore(nullptr);
}

void TableDialog::retranslate() {
    const auto t = [this](TextId entry) { return toQ(state_.text(entry)); };
    const auto kind = static_cast<std::size_t>(shape_.kind);
    setWindowTitle(t(shape_.title));
    setLabelText(header_.title, t(shape_.heading));
    for (const auto& [spec, button] : buttons_) {
        button->setText(t(spec->text[kind]));
        button->setToolTip(spec->hint[kind] ? t(*spec->hint[kind]) : QString());
    }
    tabs->setTabText(0, t(facts(shape_.readTable).titleEntry));
    tabs->setTabText(1, t(facts(shape_.writeTable).titleEntry));
    setColumnTitles(readStore, readGrid, facts(shape_.readTable).columns);
    setColumnTitles(writeStore, writeGrid, facts(shape_.writeTable).columns);
    // The buttons keep their classic width where the screen has room for the row; on a
    // narrower screen they shrink to their texts rather than overlap.
    for (const auto& [spec, button] : buttons_) button->setMinimumWidth(kButtonWidth);
    // The layout must forget its earlier measurements, or the size hint read below could still
    // belong to the old texts and widths.
    bottom_->layout()->invalidate();
    // The nine buttons of the SNMP dialog need at least 9 * 110 = 990 pixels before spacing. A
    // screen 800 wide leaves 800 - 16 = 784, so there the minimum widths are dropped.
    const int room = availableScreenArea(this).width() - kFrameAllowance;
    if (bottom_->minimumSizeHint().width() > room)
        for (const auto& [spec, button] : buttons_) button->setMinimumWidth(0);
    fitWindow(this, shape_.englishSize);
}

void TableDialog::attachStores() {
    // The titles go in first: setStore() ends by widening each shown column that is narrower than
    // its title.
    setColumnTitles(readStore, readGrid, facts(shape_.readTable).columns);
    setColumnTitles(writeStore, writeGrid, facts(shape_.writeTable).columns);
    readGrid->setStore(&readStore);
    writeGrid->setStore(&writeStore);
}

bool TableDialog::loadTables() {
    const std::optional<TableLoadReport> loaded = readTableFile();
    // Nothing has been reset at this point; the undo steps and the copies in loaded_ stay those of
    // the earlier load.
    if (!loaded) return false;
    for (TableGrid* g : {readGrid, writeGrid}) {
        g->model().refresh();
        g->setCurrentCell(1, 1);
        g->undoStack().clear(); // undo never reaches into an earlier opening
    }
    // A row copied before this load no longer counts as copied in either tab.
    copied_ = {};
    // Taken before the user is told of any losses, so changed() starts out false even when rows
    // were dropped or the file was malformed.
    loaded_ = {readStore, writeStore};
    return reportLoad(loaded->load, loaded->malformed, loaded->droppedRead + loaded->droppedWrite);
}

bool TableDialog::changed() const {
    // Texts are compared, not undo steps: a cell typed back to its old text counts as unchanged.
    return !sameData(readStore, loaded_[0]) || !sameData(writeStore, loaded_[1]);
}

bool TableDialog::confirmDiscard() {
    // With nothing changed the question is skipped and closing goes on.
    return !changed() || prompter_.askToDiscard(
                             this, toQ(state_.text(TextId::TableChangesDiscard))) == Answer::Yes;
}

void TableDialog::openAreaMap() { areaMap_->open(); }

void TableDialog::onCopyRow() {
    TableGrid* g = activeGrid();
    copyRow(*g->store(), g->currentRow(), state_.rowClipboard);
    // Only the tab copied from is marked, and the other tab's mark is cleared. A copy on the read
    // tab gives {true, false}, so a paste on the write tab then passes copied = false to
    // checkPaste().
    copied_ = {g == readGrid, g == writeGrid};
}

void TableDialog::onPasteRow() {
    TableGrid* g = activeGrid();
    const bool copied = copied_[g == writeGrid ? 1 : 0];
    const int row = g->currentRow();
    switch (checkPaste(*g->store(), row, copied, state_.rowClipboard)) {
    case PasteCheck::NotCopied:
        prompter_.error(this, toQ(state_.text(TextId::CopyRowFirst)));
        return;
    case PasteCheck::WrongCount:
        prompter_.error(this, toQ(state_.text(TextId::CopyValuesError)));
        return;
    // An occupied row is overwritten only on a clear Yes; any other answer leaves the store
    // untouched.
    case PasteCheck::RowInUse:
        if (prompter_.askToDiscard(this, toQ(state_.text(TextId::RowAlreadyUsed))) != Answer::Yes)
            return;
        break;
    case PasteCheck::Free:
        break;
    }
    // The follow-up work belongs inside the recorded change, so that one undo takes back the
    // pasted row together with what afterRowsChanged() did.
    g->recordDataChange(QString(), [this, g, row] {
        pasteRow(*g->store(), row, state_.rowClipboard);
        afterRowsChanged(g);
    });
}

// grid() treats each index other than 1 as the read tab, so the result is a grid even if no tab
// were current.
TableGrid* TableDialog::activeGrid() const { return grid(tabs->currentIndex()); }

bool TableDialog::reportLoad(const XmlLoad& load, const std::string& malformed, int droppedRows) {
    // At most one of these two messages appears, and neither keeps the dialog from opening; only
    // the question about dropped rows can do that.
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
    // Indexed by store column, so the column numbers of the descriptors must lie between 0 and
    // columns.size() - 1.
    std::vector<QString> hints(columns.size());
    for (const ColumnDescriptor& c : columns) {
        // Row 0 is where the model's headerData() finds the titles. A column without a title entry
        // shows its attribute name.
        store.setCell(0, c.column,
                      c.titleEntry ? state_.text(*c.titleEntry) : std::string(c.attribute));
        if (c.hintEntry) hints[static_cast<std::size_t>(c.column)] = toQ(state_.text(*c.hintEntry));
    }
    g->model().setHints(std::move(hints));
    // Also signals the header change on which the grid widens columns that have become too narrow
    // for their titles.
    g->model().refresh();
}

void TableDialog::showFault(int index, const TableFault& fault) {
    // Without a row there is no cell to show, so neither the tab nor the selection changes.
    if (fault.row <= 0) {
        prompter_.error(this, toQ(fault.message(state_.catalogue)));
        return;
    }
    TableGrid* g = grid(index);
    tabs->setCurrentIndex(index);
    // Column 0 holds the row numbers and is no cell of the grid, so a fault without a column
    // selects the row's first cell.
    g->selectCell(fault.row, fault.column > 0 ? fault.column : 1);
    prompter_.error(this, toQ(state_.text(fault.rowPrefixEntry)) + g->rowName(fault.row) +
                              toQ(state_.text(fault.entry) + fault.suffix));
}

bool TableDialog::reportRowGap(int keyColumn) {
    // The read tab is searched first and only the first gap found is reported; a further one comes
    // up at the next OK.
    for (int i = 0; i < 2; ++i) {
        TableGrid* g = grid(i);
        const std::optional<tablefile::RowGap> gap = tablefile::findRowGap(*g->store(), keyColumn);
        if (!gap) continue;
        tabs->setCurrentIndex(i);
        // The cursor goes to the empty key cell itself, where the missing text has to be typed.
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
        // Store coordinates, which setCurrentCell() and rowName() take as they are.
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
    // The virtual insertRowInto() runs inside the recorded change, so a subclass's own way of
    // inserting is undone as one step too.
    g->recordDataChange(QString(), [this, g] { insertRowInto(*g->store(), g->currentRow()); });
}

void TableDialog::deleteRowAtCursor(TextId questionEntry) {
    TableGrid* g = activeGrid();
    // Ascending, without duplicates and never empty: with nothing selected it holds the current
    // row, so front() below is valid.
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
    // The cursor ends on the row number of the topmost deleted row, in the column it was in.
    g->setCurrentCell(rows.front(), g->currentColumn());
}

bool TableDialog::jumpToNextField(TableGrid* g, QKeyEvent* event) {
    // False hands the key back to the grid, which goes on with its usual handling.
    if (!state_.settings.enterMovesToNextField ||
        (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter))
        return false;
    // Without a next field the cursor stays where it is, and the key is still used up.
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
    // With an error code exists() does not throw; if the check fails it returns false and no
    // question is asked, leaving the write below to report trouble.
    if (std::filesystem::exists(file, ec) &&
        prompter_.askYesNo(this, toQ(state_.text(TextId::FileExistsOverwrite))) != Answer::Yes)
        return;
    // Exports the store as edited so far, including changes that OK has not saved yet.
    const std::string csv =
        pointlist::exportCsv(*g->store(), table, pointlist::HeaderNames::Titles, state_.catalogue);
    const Outcome written = writeFileAtomically(file, csv);
    if (!written.ok) prompter_.error(this, toQ(written.message));
}

void TableDialog::importPointList() {
    TableGrid* g = activeGrid();
    // Kept for the fault callback, so the check replaces the same table that the import will
    // change.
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
    // One fault refuses the whole file; all faults are listed in a single message and the store
    // stays as it was.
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
    // Points into the local `read`, and current points to the live store. Both are used while
    // run() is still on the stack, before this method returns.
    request.rows = &read.rows;
    // Lets the preview check a trial store against the other tab's present rows without changing
    // either.
    request.faults = [this, tab](const RowStore& changed) { return checkWith(changed, tab); };
    request.readAsWindows1252 = read.encoding == pointlist::TextEncoding::Windows1252;
    preview_->setRequest(request);
    if (preview_->run() != QDialog::Accepted) return;
    const bool append = preview_->append();
    // `read` can be captured by reference because recordDataChange() calls the function before it
    // returns.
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
        // Refused, the tables are gone already: nothing is left to ask about.
        if (!loadTables()) done(QDialog::Rejected);
        return false;
    case ConfigurationWrite::Step::Cancel:
        break;
    }
    return false;
}

} // namespace lintara
