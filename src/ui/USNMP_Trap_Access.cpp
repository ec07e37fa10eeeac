/*
 * Edits two tables of SNMP points, one per tab, each kept in a RowStore that its grid shows
 * directly. Execute first calls FormShow, which fills both stores from the access file and may
 * refuse the showing, and only then enters the modal loop. Edits and pastes change the stores in
 * memory; the OK handler checks both tables together and writes them back to the same file. Row 0
 * of each store holds the column titles, so a language change writes into the stores too. Copied
 * rows go through a clipboard in the application state, with one flag per table recording where
 * the row came from.
 */
#include "ui/USNMP_Trap_Access.h"

#include "shell/AppState.h"
#include "tables/RowOperations.h"
#include "tables/SnmpAccess.h"
#include "ui/Prompter.h"
#include "exports/PointListTexts.h"
#include "ui/TableGrid.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>

namespace lintara {

TFSNMP_Trap_Access::TFSNMP_Trap_Access(AppState& state, Prompter& prompter, QWidget* parent)
    : TableDialog(state, prompter, parent, "FSNMP_Trap_Access", 1256, 337),
      readStore(makeSnmpGrid(false)), writeStore(makeSnmpGrid(true)) {
    ACG_SNMP_Read = grid(0);
    ACG_SNMP_Write = grid(1);
    TS_SNMP_Read = PageControl->widget(0);
    TS_SNMP_Write = PageControl->widget(1);
    ACG_SNMP_Read->setStore(&readStore);
    ACG_SNMP_Write->setStore(&writeStore);
    // Each hook captures its own grid by value, so one set of handlers serves both tables. The
    // settings are read when the key or double click arrives, so a changed option takes effect
    // without rebuilding the dialog.
    for (TableGrid* g : {ACG_SNMP_Read, ACG_SNMP_Write}) {
        g->keyHook = [this, g](QKeyEvent* event) { return Jump_Next_Field(g, event); };
        g->titleDoubleClickHook = [this, g](int column) {
            if (state_.settings.DoubleClickAutoSize) g->sizeColumnToText(column);
        };
        // Ticking or clearing Enable renumbers the enabled rows.
        connect(&g->model(), &RowStoreModel::cellEdited, this, [g](int, int column) {
            // Both tables are tested against the same column constant, so Enable must have the
            // same index in the two layouts. The rebuild writes to the store directly, hence the
            // refresh after it.
            if (column != snmp::R_Enable) return;
            Index_Row_Build(*g->store());
            g->model().refresh();
        });
    }

    Btn_OK = addButton(false);
    Btn_Cancel = addButton(false);
    Btn_Import = addButton(false);
    Btn_Export = addButton(false);
    connect(Btn_Import, &QPushButton::clicked, this, &TFSNMP_Trap_Access::importPointList);
    connect(Btn_Export, &QPushButton::clicked, this, &TFSNMP_Trap_Access::exportPointList);
    Btn_CopyRow = addButton(true);
    Btn_PasteRow = addButton(true);
    Btn_DelRow = addButton(true);
    Btn_InsRow = addButton(true);
    connect(Btn_OK, &QPushButton::clicked, this, &TFSNMP_Trap_Access::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Btn_DelRow, &QPushButton::clicked, this, [this] { deleteRow(2075); });
    connect(Btn_InsRow, &QPushButton::clicked, this, &TFSNMP_Trap_Access::insertRow);
    connect(Btn_CopyRow, &QPushButton::clicked, this, &TFSNMP_Trap_Access::Btn_CopyRowClick);
    connect(Btn_PasteRow, &QPushButton::clicked, this, &TFSNMP_Trap_Access::Btn_PasteRowClick);
    // Has to come last: it dereferences the buttons and grids created above and writes the titles
    // into the stores bound to them.
    Set_Lang();
}

void TFSNMP_Trap_Access::Set_Lang() {
    auto t = [this](int entry) { return toQ(state_.text(entry)); };
    setWindowTitle(t(2000));
    setHeaderText(t(2001));
    const std::pair<QPushButton*, int> buttons[] = {{Btn_OK, 2002},     {Btn_Cancel, 2003},
                                                    {Btn_DelRow, 2004}, {Btn_InsRow, 2005},
                                                    {Btn_CopyRow, 2006}, {Btn_PasteRow, 2007}};
    for (const auto& [button, entry] : buttons) {
        button->setText(t(entry));
        // Tooltips lie eight entries after the captions: OK has caption 2002 and tooltip 2010,
        // Paste Row 2007 and 2015. A button added to this list needs its texts at the same
        // distance.
        button->setToolTip(t(entry + 8));
    }
    Btn_Import->setText(t(pointlist::text::ImportButton));
    Btn_Export->setText(t(pointlist::text::ExportButton));
    PageControl->setTabText(0, t(2008));
    PageControl->setTabText(1, t(2009));

    // Titles and hints by column; the Conversion columns were added later, hence their entries.
    const int readTitles[] = {2016, 2017, 2018, 2019, 2020, 2021, 2022, 2023,
                              2024, 2025, 2026, 2027, 2028, 2081, 2029};
    // Parallel to the titles, column by column. A 0 marks a column without a hint, whose text
    // stays empty.
    const int readHints[] = {0,    2039, 2040, 2041, 2042, 2043, 2044, 2045,
                             2046, 2047, 2048, 2049, 2050, 2083, 2051};
    const int writeTitles[] = {2030, 2031, 2032, 2033, 2034, 2035, 2036, 2037, 2082, 2038};
    const int writeHints[] = {0, 2052, 2053, 2054, 2055, 2056, 2057, 2058, 2084, 2059};
    // The arrays arrive as bare pointers and the loop runs to the store's column count. The read
    // arrays have 15 entries and the write arrays 10, so a column added to a store needs a title
    // and a hint here, or the loop reads past the end.
    auto apply = [&t](RowStore& store, TableGrid* g, const int* titles, const int* hints) {
        std::vector<QString> hintTexts(static_cast<std::size_t>(store.columnCount()));
        for (int c = 0; c < store.columnCount(); ++c) {
            store.setCell(0, c, fromQ(t(titles[c])));
            if (hints[c] > 0) hintTexts[static_cast<std::size_t>(c)] = t(hints[c]);
        }
        g->model().setHints(std::move(hintTexts));
        g->model().refresh();
    };
    apply(readStore, ACG_SNMP_Read, readTitles, readHints);
    apply(writeStore, ACG_SNMP_Write, writeTitles, writeHints);
}

bool TFSNMP_Trap_Access::FormShow() {
    NByte_IN = 1024;
    NByte_OUT = 1024;
    // Loading comes before the loop below, so that the refresh shows the new rows and the cursor
    // is set on the loaded table.
    const SnmpLoad loaded = loadSnmpAccess(state_.SnmpAccessFile, readStore, writeStore);
    for (TableGrid* g : {ACG_SNMP_Read, ACG_SNMP_Write}) {
        g->model().refresh();
        g->setCurrentCell(1, 1);
        g->undoStack().clear(); // undo never reaches into an earlier showing
    }
    // The row clipboard belongs to the application state and outlives a showing. Clearing the
    // flags means a row must be copied again before this showing treats it as copied.
    Do_Copy_In_Read = false;
    Do_Copy_In_Write = false;
    // The tab that was active last time stays active.
    return reportLoad(loaded.load, loaded.malformed, loaded.droppedRead + loaded.droppedWrite);
}

// A refused load returns the same result as Cancel, so a caller needs no separate case for it.
int TFSNMP_Trap_Access::Execute() {
    if (!FormShow()) return QDialog::Rejected;
    return exec();
}

// Both failure paths return before accept(), so the dialog stays open with the edits intact. The
// check runs first, so tables with a fault never reach the file.
void TFSNMP_Trap_Access::Btn_OKClick() {
    if (const std::optional<TableFault> fault = snmp::Controllo_dati(readStore, writeStore)) {
        showFault(*fault, kSnmpRowFaultPrefixEntry);
        return;
    }
    const WriteResult written = writeSnmpAccess(state_.SnmpAccessFile, readStore, writeStore);
    if (!written.ok) {
        prompter_.error(this, toQ(written.message));
        return;
    }
    accept();
}

void TFSNMP_Trap_Access::Btn_CopyRowClick() {
    TableGrid* g = activeGrid();
    Copy_Row(*g->store(), g->currentRow(), state_.RowClipboard);
    // Exactly one flag is set after a copy, because copying in one table clears the other's. A row
    // copied in the read table therefore doesn't count as copied in the write table, which has a
    // different set of columns.
    Do_Copy_In_Read = g == ACG_SNMP_Read;
    Do_Copy_In_Write = g == ACG_SNMP_Write;
}

void TFSNMP_Trap_Access::Btn_PasteRowClick() {
    TableGrid* g = activeGrid();
    const bool copied = g == ACG_SNMP_Read ? Do_Copy_In_Read : Do_Copy_In_Write;
    // Taken once, so the check, the question and the paste all concern the same row.
    const int row = g->currentRow();
    switch (checkPaste(*g->store(), row, copied, state_.RowClipboard)) {
    case PasteCheck::NotCopied: prompter_.error(this, toQ(state_.text(1043))); return;
    case PasteCheck::WrongCount: prompter_.error(this, toQ(state_.text(1042))); return;
    case PasteCheck::RowInUse:
        // Only a row already in use needs consent; any answer but Yes leaves the store untouched.
        if (prompter_.askYesNo(this, toQ(state_.text(1041))) != Answer::Yes) return;
        break;
    case PasteCheck::Free: break;
    }
    // Pasting can bring in a different Enable value, so the numbering is rebuilt in the same
    // recorded change as the paste.
    g->recordDataChange(QString(), [this, g, row] {
        Paste_Row(*g->store(), row, state_.RowClipboard);
        Index_Row_Build(*g->store());
    });
}

pointlist::PointTable TFSNMP_Trap_Access::tableOfTab(int index) const {
    return index == 1 ? pointlist::PointTable::SnmpWrite : pointlist::PointTable::SnmpRead;
}

// Checks a proposed table before it replaces the current one: `changed` stands in for the table at
// `index`, and the other table comes from its present store. With index 1, for example, the
// present read table is checked together with the proposed write table. Neither store is altered.
std::vector<pointlist::RowFault> TFSNMP_Trap_Access::checkWith(const RowStore& changed,
                                                              int index) const {
    return pointlist::snmpFaults(index == 0 ? changed : readStore, index == 1 ? changed : writeStore,
                                 state_.catalogue);
}

void TFSNMP_Trap_Access::afterRowsChanged(TableGrid* g) { Index_Row_Build(*g->store()); }

// Returning true tells the grid's key hook that the key has been dealt with. When there is no next
// field the cursor stays where it is, yet the key is still consumed.
bool TFSNMP_Trap_Access::Jump_Next_Field(TableGrid* g, QKeyEvent* event) {
    if (!state_.settings.JumpFieldInTables ||
        (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter))
        return false;
    if (const auto next = nextField(*g->store(), g->currentRow(), g->currentColumn()))
        g->setCurrentCell(next->first, next->second);
    return true; // Enter never reaches the grid while jumping is on
}

} // namespace lintara
