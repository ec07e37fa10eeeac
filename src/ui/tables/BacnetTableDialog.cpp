/*
 * Fits the shared table dialog to BACnet: a constant shape describes the two grids, and the
 * constructor adds hooks that pick units, derive lengths and show unit names. Loading settles the
 * row capacity first, because the stores need the matching size before the table file is read into
 * them. Confirming checks both stores, then writes them together and closes the dialog.
 */
#include "ui/tables/BacnetTableDialog.h"

#include "core/shell/AppState.h"
#include "core/language/TextId.h"
#include "core/tables/BacnetTable.h"
#include "core/tables/EngineeringUnits.h"
#include "ui/widgets/Prompter.h"
#include "ui/tables/TableGrid.h"
#include "ui/tables/EngineeringUnitPicker.h"

#include <QTabWidget>

namespace lintara {

namespace {

// The capacity is asked for here without the long-description setting, which is known only once
// readTableFile has read the communication file; the stores are rebuilt there if their size then
// differs.
const TableShape kShape{
    TableKind::Bacnet,
    "BacnetTableDialog",
    PointTable::BacnetRead,
    PointTable::BacnetWrite,
    TextId::BacnetAccessTitle,
    TextId::BacnetAccessHeading,
    TextId::BacnetDeleteRowQuestion,
    {764, 337},
    [](bool writeGrid) { return makeBacnetGrid(writeGrid, rowCapacity(PointTable::BacnetRead)); }};

} // namespace

BacnetTableDialog::BacnetTableDialog(AppState& state, Prompter& prompter,
                                     std::function<EngineeringUnitPicker&()> picker,
                                     QWidget* parent)
    : TableDialog(state, prompter, kShape, parent), picker_(std::move(picker)) {
    for (TableGrid* g : {readGrid, writeGrid})
        g->cellDoubleClickHook = [this, g](int row, int column) {
            // The picker opens for the unit column alone. pickUnit returns true after a cancel
            // too, so the hook's answer depends on the column, not on what the user did in the
            // picker.
            return column == bacnet::EngUnit && pickUnit(g, row);
        };

    // Choosing a write Data Type sets its Length, in the same undo step.
    writeGrid->model().derivedCells = [](const RowStore& store, int row, int column) {
        // An empty result from writeGridLength adds no change, so the Length cell then keeps its
        // text.
        std::vector<CellChange> cells;
        if (column == bacnet::DataType)
            if (auto length = writeGridLength(store.cell(row, column)))
                cells.push_back({row, bacnet::Length, {}, *length});
        return cells;
    };
    // A unit code shows its unit's name beside it; the cell keeps the code alone.
    for (TableGrid* g : {readGrid, writeGrid})
        g->model().displayHook = [](int column, const std::string& text) -> QString {
            if (column != bacnet::EngUnit) return QString();
            const int code = unitCodeOfCell(text);
            // Text that gives no code in the range 0 to kLastUnitCode gets a null string, as the
            // other columns do, and so no unit name.
            if (code < 0 || code > kLastUnitCode) return QString();
            return toQ(text) + QStringLiteral("  (") + toQ(std::string(unitName(code))) +
                   QLatin1Char(')');
        };
}

std::optional<TableLoadReport> BacnetTableDialog::readTableFile() {
    tabs->setCurrentIndex(0);

    // Both files as one program left them; released before any message.
    ConfigurationLock reading =
        fileWrite_.beginLoading(state_.activeConfiguration.bacnetTableFile(), state_);
    const LongDescriptionsRead limit =
        readLongDescriptions(state_.activeConfiguration.communicationFile());
    if (limit.load.status == XmlLoadStatus::Malformed ||
        limit.load.status == XmlLoadStatus::Unreadable) {
        reading.release();
        prompter_.error(this, toQ(limit.load.message));
        return std::nullopt;
    }
    longDescriptions = limit.longDescriptions;
    const int capacity = rowCapacity(PointTable::BacnetRead, longDescriptions);
    // Row 0 is not a data row, hence the extra one: a capacity of 100 needs 101 rows. New stores
    // must be attached before the load fills them.
    if (readStore.rowCount() != capacity + 1) {
        readStore = makeBacnetGrid(false, capacity);
        writeStore = makeBacnetGrid(true, capacity);
        attachStores();
    }

    const TableLoadReport loaded =
        loadBacnetTable(state_.activeConfiguration.bacnetTableFile(), readStore, writeStore);
    reading.release();
    return loaded;
}

// Each failed check returns with the dialog still open and nothing written; accept() is reached
// only after a successful write.
void BacnetTableDialog::onOk() {
    if (reportRowGap(bacnet::DataType)) return;
    if (const std::vector<BacnetTableFault> faults = findBacnetTableFaults(
            readStore, writeStore, rowCapacity(PointTable::BacnetRead, longDescriptions));
        !faults.empty()) {
        // Tab 0 is the read grid and tab 1 the write grid. Only the first fault is shown, so the
        // user meets the next one on the following OK.
        showFault(faults.front().writeGrid ? 1 : 0, faults.front().fault);
        return;
    }
    if (reportControlCharacter()) return;
    ConfigurationLock writing;
    if (!readyToWrite(writing)) return;
    const Outcome written =
        writeBacnetTable(state_.activeConfiguration.bacnetTableFile(), readStore, writeStore);
    if (!written.ok) {
        prompter_.error(this, toQ(written.message));
        return;
    }
    accept();
}

// Checks the pair of tables as if `changed` had already replaced one of them: index 1 pairs it
// with the current readStore. The dialog's own stores stay untouched.
std::vector<pointlist::RowFault> BacnetTableDialog::checkWith(const RowStore& changed,
                                                              int index) const {
    return pointlist::bacnetFaults(
        index == 0 ? changed : readStore, index == 1 ? changed : writeStore,
        rowCapacity(PointTable::BacnetRead, longDescriptions), state_.catalogue);
}

bool BacnetTableDialog::pickUnit(TableGrid* g, int row) {
    RowStore& store = *g->store();
    EngineeringUnitPicker& picker = picker_();
    picker.setCellText(toQ(store.cell(row, bacnet::EngUnit)));
    if (picker.run() == QDialog::Accepted)
        g->editCell(row, bacnet::EngUnit, fromQ(picker.cellText()));
    return true;
}

} // namespace lintara
