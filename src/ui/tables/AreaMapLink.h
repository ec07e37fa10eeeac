#pragma once

#include "core/area/ExchangeArea.h"

#include <QObject>

class QTabWidget;
class QTimer;

namespace lintara {

struct AppState;
class AreaMapWindow;
class Prompter;
class TableGrid;

// Ties a table dialog to the exchange-area map: opens the map on the dialog's rows, redraws it
// after each edit and brings the dialog to a row the map asks for. The map window is built the
// first time it is needed and kept.
class AreaMapLink : public QObject {
    Q_OBJECT
public:
    // The dialog's two grids in tab order, with the tables they hold.
    AreaMapLink(QWidget* dialog, AppState& state, Prompter& prompter, QTabWidget* tabs,
                TableGrid* firstGrid, PointTable firstTable, TableGrid* secondGrid,
                PointTable secondTable);

    void open();
    AreaMapWindow* window() const { return window_; }

private:
    void scheduleRefresh();
    void goToRow(PointTable table, int row);

    QWidget* dialog_;
    AppState& state_;
    Prompter& prompter_;
    QTabWidget* tabs_;
    TableGrid* grids_[2];
    PointTable tables_[2];
    AreaMapWindow* window_ = nullptr;
    QTimer* refreshTimer_ = nullptr;
};

} // namespace lintara
