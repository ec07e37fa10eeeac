/*
 * Keeps a map window in step with the two grids of one dialog. Changes in either grid's model
 * start a short timer, whose end redraws the map if it is visible; a row asked for in the map
 * travels back by signal to goToRow, which selects it in the dialog. The two arrays share their
 * index with the tabs, so grids and tables must be passed in tab order.
 */
#include "ui/tables/AreaMapLink.h"

#include "ui/tables/TableGrid.h"
#include "ui/tables/AreaMapWindow.h"

#include <QDialog>
#include <QTabWidget>
#include <QTimer>

namespace lintara {

AreaMapLink::AreaMapLink(QWidget* dialog, AppState& state, Prompter& prompter, QTabWidget* tabs,
                         TableGrid* firstGrid, PointTable firstTable, TableGrid* secondGrid,
                         PointTable secondTable)
    : QObject(dialog), dialog_(dialog), state_(state), prompter_(prompter),
      tabs_(tabs), grids_{firstGrid, secondGrid}, tables_{firstTable, secondTable} {
    // Edits come one cell at a time; one redraw serves a burst of them.
    refreshTimer_ = new QTimer(this);
    refreshTimer_->setSingleShot(true);
    // Each start() sets the countdown back, so the redraw comes 120 ms after the last change:
    // edits at 0, 50 and 100 ms give one at about 220 ms.
    refreshTimer_->setInterval(120);
    connect(refreshTimer_, &QTimer::timeout, this, [this] {
        if (window_ && window_->isVisible()) window_->refresh();
    });
    // The map shows the dialog's rows, so it goes when the dialog closes.
    if (auto* d = qobject_cast<QDialog*>(dialog))
        connect(d, &QDialog::finished, this, [this] {
            if (window_) window_->close();
        });
    for (TableGrid* g : grids_) {
        RowStoreModel* m = &g->model();
        connect(m, &QAbstractItemModel::dataChanged, this, &AreaMapLink::scheduleRefresh);
        connect(m, &QAbstractItemModel::modelReset, this, &AreaMapLink::scheduleRefresh);
        connect(m, &QAbstractItemModel::layoutChanged, this, &AreaMapLink::scheduleRefresh);
    }
}

void AreaMapLink::scheduleRefresh() {
    // A hidden map needs no redraw, since open() loads the rows afresh.
    if (window_ && window_->isVisible()) refreshTimer_->start();
}

void AreaMapLink::open() {
    if (!window_) {
        // A window of the dialog, so that it takes input while the dialog is modal.
        window_ = new AreaMapWindow(state_, prompter_, dialog_);
        // Connected only on creation; connecting at each open would run goToRow several times for
        // one request.
        connect(window_, &AreaMapWindow::rowRequested, this, &AreaMapLink::goToRow);
    }
    AreaMapWindow::LiveGrids live;
    for (int i = 0; i < 2; ++i) {
        const RowStore* store = grids_[i]->store();
        switch (tables_[i]) {
        case PointTable::BacnetRead:
            live.bacnetRead = store;
            break;
        case PointTable::BacnetWrite:
            live.bacnetWrite = store;
            break;
        case PointTable::SnmpRead:
            live.snmpRead = store;
            break;
        case PointTable::SnmpWrite:
            live.snmpWrite = store;
            break;
        }
    }
    window_->open(live);
}

void AreaMapLink::goToRow(PointTable table, int row) {
    for (int i = 0; i < 2; ++i) {
        if (tables_[i] != table) continue;
        tabs_->setCurrentIndex(i);
        grids_[i]->setCurrentCell(row, 1);
        grids_[i]->setFocus();
        dialog_->raise();
        dialog_->activateWindow();
    }
}

} // namespace lintara
