#include "ui/tables/BacnetTableDialog.h"

#include "core/shell/AppState.h"
#include "core/language/TextId.h"
#include "core/tables/BacnetTable.h"
#include "core/tables/EngineeringUnits.h"
#include "ui/widgets/Prompter.h"
#include "ui/tables/TableGrid.h"
#include "ui/tables/EngineeringUnitPicker.h"
#include "ui/tables/AreaMapLink.h"

#include <QPushButton>
#include <QTabWidget>

namespace lintara {

BacnetTableDialog::BacnetTableDialog(AppState& state, Prompter& prompter,
                                     std::function<EngineeringUnitPicker&()> picker,
                                     QWidget* parent)
    : TableDialog(state, prompter, parent, "BacnetTableDialog", 764, 337),
      picker_(std::move(picker)) {
    const int capacity = rowCapacity(PointTable::BacnetRead);
    readStore = makeBacnetGrid(false, capacity);
    writeStore = makeBacnetGrid(true, capacity);
    readGrid = grid(0);
    writeGrid = grid(1);
    readTab = tabs->widget(0);
    writeTab = tabs->widget(1);
    readGrid->setStore(&readStore);
    writeGrid->setStore(&writeStore);
    for (TableGrid* g : {readGrid, writeGrid})
        g->cellDoubleClickHook = [this, g](int row, int column) {
            return column == bacnet::EngUnit && pickUnit(g, row);
        };

    // Choosing a write Data Type sets its Length, in the same undo step.
    writeGrid->model().derivedCells = [](const RowStore& store, int row, int column) {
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
            if (code < 0 || code > kLastUnitCode) return QString();
            return toQ(text) + QStringLiteral("  (") + toQ(std::string(unitName(code))) +
                   QLatin1Char(')');
        };

    okButton = addButton(false);
    cancelButton = addButton(false);
    importButton = addButton(false);
    exportButton = addButton(false);
    connect(importButton, &QPushButton::clicked, this, &BacnetTableDialog::importPointList);
    connect(exportButton, &QPushButton::clicked, this, &BacnetTableDialog::exportPointList);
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
                  {importButton, "importButton"},
                  {exportButton, "exportButton"}});
    connect(okButton, &QPushButton::clicked, this, &BacnetTableDialog::onOk);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(deleteRowButton, &QPushButton::clicked, this,
            [this] { deleteRowAtCursor(TextId::BacnetDeleteRowQuestion); });
    connect(insertRowButton, &QPushButton::clicked, this, &BacnetTableDialog::insertRowAtCursor);
    mapButton = addButton(true);
    mapButton->setObjectName(QStringLiteral("mapButton"));
    areaMap = new AreaMapLink(this, state_, prompter_, tabs, readGrid, PointTable::BacnetRead,
                              writeGrid, PointTable::BacnetWrite);
    areaMap->setObjectName(QStringLiteral("areaMap"));
    connect(mapButton, &QPushButton::clicked, areaMap, &AreaMapLink::open);
    retranslate();
}

void BacnetTableDialog::retranslate() {
    auto t = [this](TextId entry) { return toQ(state_.text(entry)); };
    setWindowTitle(t(TextId::BacnetAccessTitle));
    setHeaderText(t(TextId::BacnetAccessHeading));
    okButton->setText(t(TextId::BacnetAccessOk));
    cancelButton->setText(t(TextId::BacnetAccessCancel));
    deleteRowButton->setText(t(TextId::BacnetDeleteRow));
    insertRowButton->setText(t(TextId::BacnetInsertRow));
    mapButton->setText(t(TextId::MapTab));
    importButton->setText(t(TextId::ImportButton));
    exportButton->setText(t(TextId::ExportButton));
    importButton->setToolTip(t(TextId::ImportHint));
    exportButton->setToolTip(t(TextId::ExportHint));
    tabs->setTabText(0, t(facts(tableOfTab(0)).titleEntry));
    tabs->setTabText(1, t(facts(tableOfTab(1)).titleEntry));
    setTitles();
}

void BacnetTableDialog::setTitles() {
    setColumnTitles(readStore, readGrid, facts(tableOfTab(0)).columns);
    setColumnTitles(writeStore, writeGrid, facts(tableOfTab(1)).columns);
}

bool BacnetTableDialog::load() {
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
        return false;
    }
    longDescriptions = limit.longDescriptions;
    const int capacity = rowCapacity(PointTable::BacnetRead, longDescriptions);
    if (readStore.rowCount() != capacity + 1) {
        readStore = makeBacnetGrid(false, capacity);
        writeStore = makeBacnetGrid(true, capacity);
        setTitles();
        readGrid->setStore(&readStore);
        writeGrid->setStore(&writeStore);
    }

    const TableLoadReport loaded =
        loadBacnetTable(state_.activeConfiguration.bacnetTableFile(), readStore, writeStore);
    reading.release();
    for (TableGrid* g : {readGrid, writeGrid}) {
        g->model().refresh();
        g->setCurrentCell(1, 1);
        g->undoStack().clear(); // undo never reaches into an earlier opening
    }
    return reportLoad(loaded.load, loaded.malformed, loaded.droppedRead + loaded.droppedWrite);
}

void BacnetTableDialog::open() {
    if (!load()) {
        setResult(QDialog::Rejected);
        return;
    }
    exec();
}

void BacnetTableDialog::onOk() {
    if (reportRowGap(bacnet::DataType)) return;
    if (const std::vector<BacnetTableFault> faults = findBacnetTableFaults(
            readStore, writeStore, rowCapacity(PointTable::BacnetRead, longDescriptions));
        !faults.empty()) {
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

PointTable BacnetTableDialog::tableOfTab(int index) const {
    return index == 1 ? PointTable::BacnetWrite : PointTable::BacnetRead;
}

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
    picker.open();
    if (picker.result() == QDialog::Accepted)
        g->editCell(row, bacnet::EngUnit, fromQ(picker.cellText()));
    return true;
}

} // namespace lintara
