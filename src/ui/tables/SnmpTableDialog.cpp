#include "ui/tables/SnmpTableDialog.h"

#include "core/language/TextId.h"
#include "core/shell/AppState.h"
#include "core/tables/RowOperations.h"
#include "core/tables/SnmpTable.h"
#include "ui/widgets/Prompter.h"
#include "ui/tables/TableGrid.h"
#include "ui/tables/AreaMapLink.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>

#include <optional>

namespace lintara {

SnmpTableDialog::SnmpTableDialog(AppState& state, Prompter& prompter, QWidget* parent)
    : TableDialog(state, prompter, parent, "SnmpTableDialog", 1256, 337),
      readStore(makeSnmpGrid(false)), writeStore(makeSnmpGrid(true)) {
    readGrid = grid(0);
    writeGrid = grid(1);
    readTab = tabs->widget(0);
    writeTab = tabs->widget(1);
    readGrid->setStore(&readStore);
    writeGrid->setStore(&writeStore);
    for (TableGrid* g : {readGrid, writeGrid}) {
        // Ticking or clearing Enable renumbers the enabled rows.
        connect(&g->model(), &RowStoreModel::cellEdited, this, [g](int, int column) {
            if (column != snmp::R_Enable) return;
            numberEnabledRows(*g->store());
            g->model().refresh();
        });
    }

    okButton = addButton(false);
    cancelButton = addButton(false);
    importButton = addButton(false);
    exportButton = addButton(false);
    connect(importButton, &QPushButton::clicked, this, &SnmpTableDialog::importPointList);
    connect(exportButton, &QPushButton::clicked, this, &SnmpTableDialog::exportPointList);
    copyRowButton = addButton(true);
    pasteRowButton = addButton(true);
    deleteRowButton = addButton(true);
    insertRowButton = addButton(true);
    okButton->setDefault(true); // Enter outside the grids; the grids keep Enter for the cells
    nameControls({{readTab, "readTab"},
                  {writeTab, "writeTab"},
                  {readGrid, "readGrid"},
                  {writeGrid, "writeGrid"},
                  {okButton, "okButton"},
                  {cancelButton, "cancelButton"},
                  {deleteRowButton, "deleteRowButton"},
                  {insertRowButton, "insertRowButton"},
                  {copyRowButton, "copyRowButton"},
                  {pasteRowButton, "pasteRowButton"},
                  {importButton, "importButton"},
                  {exportButton, "exportButton"}});
    connect(okButton, &QPushButton::clicked, this, &SnmpTableDialog::onOk);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(deleteRowButton, &QPushButton::clicked, this,
            [this] { deleteRowAtCursor(TextId::SnmpDeleteRowQuestion); });
    connect(insertRowButton, &QPushButton::clicked, this, &SnmpTableDialog::insertRowAtCursor);
    connect(copyRowButton, &QPushButton::clicked, this, &SnmpTableDialog::onCopyRow);
    connect(pasteRowButton, &QPushButton::clicked, this, &SnmpTableDialog::onPasteRow);
    mapButton = addButton(true);
    mapButton->setObjectName(QStringLiteral("mapButton"));
    areaMap = new AreaMapLink(this, state_, prompter_, tabs, readGrid, PointTable::SnmpRead,
                              writeGrid, PointTable::SnmpWrite);
    areaMap->setObjectName(QStringLiteral("areaMap"));
    connect(mapButton, &QPushButton::clicked, areaMap, &AreaMapLink::open);
    retranslate();
}

void SnmpTableDialog::retranslate() {
    auto t = [this](TextId entry) { return toQ(state_.text(entry)); };
    setWindowTitle(t(TextId::SnmpAccessTitle));
    setHeaderText(t(TextId::SnmpAccessHeading));
    struct Button {
        QPushButton* button;
        TextId text, hint;
    };
    const Button buttons[] = {
        {okButton, TextId::SnmpAccessOk, TextId::SnmpOkHint},
        {cancelButton, TextId::SnmpAccessCancel, TextId::SnmpCancelHint},
        {deleteRowButton, TextId::SnmpDeleteRow, TextId::SnmpDeleteRowHint},
        {insertRowButton, TextId::SnmpInsertRow, TextId::SnmpInsertRowHint},
        {copyRowButton, TextId::SnmpCopyRow, TextId::SnmpCopyRowHint},
        {pasteRowButton, TextId::SnmpPasteRow, TextId::SnmpPasteRowHint},
    };
    for (const auto& [button, text, hint] : buttons) {
        button->setText(t(text));
        button->setToolTip(t(hint));
    }
    mapButton->setText(t(TextId::MapTab));
    importButton->setText(t(TextId::ImportButton));
    exportButton->setText(t(TextId::ExportButton));
    importButton->setToolTip(t(TextId::ImportHint));
    exportButton->setToolTip(t(TextId::ExportHint));
    tabs->setTabText(0, t(facts(tableOfTab(0)).titleEntry));
    tabs->setTabText(1, t(facts(tableOfTab(1)).titleEntry));

    setColumnTitles(readStore, readGrid, facts(tableOfTab(0)).columns);
    setColumnTitles(writeStore, writeGrid, facts(tableOfTab(1)).columns);
}

bool SnmpTableDialog::load() {
    ConfigurationLock reading =
        fileWrite_.beginLoading(state_.activeConfiguration.snmpTableFile(), state_);
    const TableLoadReport loaded =
        loadSnmpTable(state_.activeConfiguration.snmpTableFile(), readStore, writeStore);
    reading.release(); // before any message
    for (TableGrid* g : {readGrid, writeGrid}) {
        g->model().refresh();
        g->setCurrentCell(1, 1);
        g->undoStack().clear(); // undo never reaches into an earlier opening
    }
    copiedInRead = false;
    copiedInWrite = false;
    // The tab that was active last time stays active.
    return reportLoad(loaded.load, loaded.malformed, loaded.droppedRead + loaded.droppedWrite);
}

void SnmpTableDialog::open() {
    if (!load()) {
        setResult(QDialog::Rejected);
        return;
    }
    exec();
}

void SnmpTableDialog::onOk() {
    if (reportRowGap(snmp::R_CommunityName)) return;
    if (const std::vector<SnmpTableFault> faults = findSnmpTableFaults(readStore, writeStore);
        !faults.empty()) {
        showFault(faults.front().grid == SnmpGrid::Write ? 1 : 0, faults.front().fault);
        return;
    }
    if (reportControlCharacter()) return;
    ConfigurationLock writing;
    if (!readyToWrite(writing)) return;
    const Outcome written =
        writeSnmpTable(state_.activeConfiguration.snmpTableFile(), readStore, writeStore);
    if (!written.ok) {
        prompter_.error(this, toQ(written.message));
        return;
    }
    accept();
}

void SnmpTableDialog::insertRowInto(RowStore& store, int row) { insertSnmpRow(store, row); }

void SnmpTableDialog::deleteRowFrom(RowStore& store, int row) { deleteSnmpRow(store, row); }

void SnmpTableDialog::onCopyRow() {
    TableGrid* g = activeGrid();
    copyRow(*g->store(), g->currentRow(), state_.rowClipboard);
    copiedInRead = g == readGrid;
    copiedInWrite = g == writeGrid;
}

void SnmpTableDialog::onPasteRow() {
    TableGrid* g = activeGrid();
    const bool copied = g == readGrid ? copiedInRead : copiedInWrite;
    const int row = g->currentRow();
    switch (checkPaste(*g->store(), row, copied, state_.rowClipboard)) {
    case PasteCheck::NotCopied:
        prompter_.error(this, toQ(state_.text(TextId::CopyRowFirst)));
        return;
    case PasteCheck::WrongCount:
        prompter_.error(this, toQ(state_.text(TextId::CopyValuesError)));
        return;
    case PasteCheck::RowInUse:
        if (prompter_.askToDiscard(this, toQ(state_.text(TextId::RowAlreadyUsed))) != Answer::Yes)
            return;
        break;
    case PasteCheck::Free:
        break;
    }
    g->recordDataChange(QString(), [this, g, row] {
        pasteRow(*g->store(), row, state_.rowClipboard);
        numberEnabledRows(*g->store());
    });
}

PointTable SnmpTableDialog::tableOfTab(int index) const {
    return index == 1 ? PointTable::SnmpWrite : PointTable::SnmpRead;
}

std::vector<pointlist::RowFault> SnmpTableDialog::checkWith(const RowStore& changed,
                                                            int index) const {
    return pointlist::snmpFaults(index == 0 ? changed : readStore,
                                 index == 1 ? changed : writeStore, state_.catalogue);
}

void SnmpTableDialog::afterRowsChanged(TableGrid* g) { numberEnabledRows(*g->store()); }

} // namespace lintara
