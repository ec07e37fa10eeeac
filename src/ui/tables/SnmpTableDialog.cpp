/*
 * Fills the shared two-tab dialog for the SNMP tables: the base class builds the window from
 * kShape and calls back here to read the file, change rows and check them. Index 0 stands for the
 * read store and index 1 for the write store. After an edit of Enable, a pasted row or an import,
 * the enabled rows of that grid are numbered again. onOk() runs its checks first, then obtains the
 * lock, writes both stores and closes only when the write succeeded.
 */
#include "ui/tables/SnmpTableDialog.h"

#include "core/language/TextId.h"
#include "core/shell/AppState.h"
#include "core/tables/RowOperations.h"
#include "core/tables/SnmpTable.h"
#include "ui/widgets/Prompter.h"
#include "ui/tables/TableGrid.h"

#include <QKeyEvent>

#include <optional>

namespace lintara {

namespace {

const TableShape kShape{TableKind::Snmp,
                        "SnmpTableDialog",
                        PointTable::SnmpRead,
                        PointTable::SnmpWrite,
                        TextId::SnmpAccessTitle,
                        TextId::SnmpAccessHeading,
                        TextId::SnmpDeleteRowQuestion,
                        {1256, 337},
                        &makeSnmpGrid};

} // namespace

SnmpTableDialog::SnmpTableDialog(AppState& state, Prompter& prompter, QWidget* parent)
    : TableDialog(state, prompter, kShape, parent) {
    for (TableGrid* g : {readGrid, writeGrid}) {
        // Ticking or clearing Enable renumbers the enabled rows.
        connect(&g->model(), &RowStoreModel::cellEdited, this, [g](int, int column) {
            if (column != snmp::R_Enable) return;
            // The numbering works on the store and not through the model, so the refresh is what
            // makes the view show it.
            numberEnabledRows(*g->store());
            g->model().refresh();
        });
    }
}

std::optional<TableLoadReport> SnmpTableDialog::readTableFile() {
    ConfigurationLock reading =
        fileWrite_.beginLoading(state_.activeConfiguration.snmpTableFile(), state_);
    const TableLoadReport loaded =
        loadSnmpTable(state_.activeConfiguration.snmpTableFile(), readStore, writeStore);
    reading.release(); // before any message
    // The tab that was active last time stays active.
    return loaded;
}

void SnmpTableDialog::onOk() {
    if (reportRowGap(snmp::R_CommunityName)) return;
    if (const std::vector<SnmpTableFault> faults = findSnmpTableFaults(readStore, writeStore);
        !faults.empty()) {
        showFault(faults.front().grid == SnmpGrid::Write ? 1 : 0, faults.front().fault);
        return;
    }
    if (reportControlCharacter()) return;
    // Declared outside the call so that the lock readyToWrite() obtains is still held during the
    // write.
    ConfigurationLock writing;
    if (!readyToWrite(writing)) return;
    const Outcome written =
        writeSnmpTable(state_.activeConfiguration.snmpTableFile(), readStore, writeStore);
    if (!written.ok) {
        // The dialog stays open with its edits, so the user can press OK again.
        prompter_.error(this, toQ(written.message));
        return;
    }
    accept();
}

void SnmpTableDialog::insertRowInto(RowStore& store, int row) { insertSnmpRow(store, row); }

void SnmpTableDialog::deleteRowFrom(RowStore& store, int row) { deleteSnmpRow(store, row); }

std::vector<pointlist::RowFault> SnmpTableDialog::checkWith(const RowStore& changed,
                                                            int index) const {
    // Only the tab being changed is replaced: for index 1 the check sees readStore as it is and
    // the changed rows as the write table.
    return pointlist::snmpFaults(index == 0 ? changed : readStore,
                                 index == 1 ? changed : writeStore, state_.catalogue);
}

void SnmpTableDialog::afterRowsChanged(TableGrid* g) { numberEnabledRows(*g->store()); }

} // namespace lintara
