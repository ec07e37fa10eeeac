/*
 * Edits the read and write BACnet tables on two tabs, each a RowStore shown by its own grid.
 * Execute calls FormShow, which sizes the stores, loads the file and may refuse to open; the modal
 * dialog then runs, and OK checks both tables before writing them. Row 0 of each store holds the
 * column titles, so data starts at row 1. Code that changes a store directly must refresh the
 * grid's model afterwards, or the old text stays on screen.
 */
#include "ui/UBACnetSetAccess_ModSlave.h"

#include "shell/AppState.h"
#include "tables/BACnetAccess.h"
#include "ui/Prompter.h"
#include "exports/PointListTexts.h"
#include "ui/TableGrid.h"
#include "ui/UBACnet_Eng_Unit.h"

#include <QPushButton>
#include <QTabWidget>

namespace lintara {

TFBACnetSetAccess_ModSlave::TFBACnetSetAccess_ModSlave(AppState& state, Prompter& prompter,
                                                       TFBACnet_Eng_Unit& picker, QWidget* parent)
    : TableDialog(state, prompter, parent, "FBACnetSetAccess_ModSlave", 764, 337),
      picker_(picker) {
    // The capacity for short descriptions serves as a start; FormShow rebuilds the stores if the
    // configuration asks for the other one.
    const int capacity = bacnet::capacity(false);
    readStore = makeBACnetGrid(false, capacity);
    writeStore = makeBACnetGrid(true, capacity);
    ACG_BACnet_in_Read = grid(0);
    ACG_BACnet_in_Write = grid(1);
    TS_BACnet_in_Read = PageControl->widget(0);
    TS_BACnet_in_Write = PageControl->widget(1);
    ACG_BACnet_in_Read->setStore(&readStore);
    ACG_BACnet_in_Write->setStore(&writeStore);
    for (TableGrid* g : {ACG_BACnet_in_Read, ACG_BACnet_in_Write})
        g->cellDoubleClickHook = [this, g](int row, int column) {
            return column == bacnet::EngUnit && pickUnit(g, row);
        };

    // Choosing a write Data Type sets its Length.
    connect(&ACG_BACnet_in_Write->model(), &RowStoreModel::cellEdited, this,
            [this](int row, int column) {
                if (column != bacnet::DataType) return;
                // A type for which no length is returned leaves the Length cell as it was. The new
                // length goes straight into the store and not through the model, hence the
                // refresh.
                if (auto length = writeGridLength(writeStore.cell(row, column))) {
                    writeStore.setCell(row, bacnet::Length, *length);
                    ACG_BACnet_in_Write->model().refresh();
                }
            });

    Btn_OK = addButton(false);
    Btn_Cancel = addButton(false);
    Btn_Import = addButton(false);
    Btn_Export = addButton(false);
    connect(Btn_Import, &QPushButton::clicked, this, &TFBACnetSetAccess_ModSlave::importPointList);
    connect(Btn_Export, &QPushButton::clicked, this, &TFBACnetSetAccess_ModSlave::exportPointList);
    Btn_DelRow = addButton(true);
    Btn_InsRow = addButton(true);
    connect(Btn_OK, &QPushButton::clicked, this, &TFBACnetSetAccess_ModSlave::bitbtn1Click);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Btn_DelRow, &QPushButton::clicked, this, [this] { deleteRow(476); });
    connect(Btn_InsRow, &QPushButton::clicked, this, &TFBACnetSetAccess_ModSlave::insertRow);
    // Comes last because it sets texts on the buttons and tabs created above.
    Set_Lang();
}

void TFBACnetSetAccess_ModSlave::Set_Lang() {
    auto t = [this](int entry) { return toQ(state_.text(entry)); };
    setWindowTitle(t(442));
    setHeaderText(t(443));
    Btn_OK->setText(t(444));
    Btn_Cancel->setText(t(445));
    Btn_DelRow->setText(t(446));
    Btn_InsRow->setText(t(447));
    Btn_Import->setText(t(pointlist::text::ImportButton));
    Btn_Export->setText(t(pointlist::text::ExportButton));
    PageControl->setTabText(0, t(448));
    PageControl->setTabText(1, t(449));
    setTitles();
}

void TFBACnetSetAccess_ModSlave::setTitles() {
    const int columns[] = {bacnet::N,        bacnet::DataType, bacnet::EngUnit, bacnet::Position,
                           bacnet::StartBit, bacnet::Length,   bacnet::Mnemonic};
    // The catalogue holds two runs of seven titles in the order of this array: 450 to 456 for
    // reading and 457 to 463 for writing. The Mnemonic column, at i = 6, thus takes 456 and 463. A
    // change to the array's order would put titles over the wrong columns.
    for (int i = 0; i < 7; ++i) {
        readStore.setCell(0, columns[i], state_.text(450 + i));
        writeStore.setCell(0, columns[i], state_.text(457 + i));
    }
    readStore.setCell(0, bacnet::Swap, "Swap");
    writeStore.setCell(0, bacnet::Swap, "Swap");
    ACG_BACnet_in_Read->model().refresh();
    ACG_BACnet_in_Write->model().refresh();
}

bool TFBACnetSetAccess_ModSlave::FormShow() {
    PageControl->setCurrentIndex(0);
    NByte_IN = bacnet::kAreaSize;
    NByte_OUT = bacnet::kAreaSize;

    const DescLimitRead limit = readDescCharsLimit(state_.ParGenFile);
    // Stops before either store is touched. Other load statuses go on with the limit as returned.
    if (limit.load.status == XmlLoadStatus::Malformed ||
        limit.load.status == XmlLoadStatus::Unreadable) {
        prompter_.error(this, toQ(limit.load.message));
        return false;
    }
    Desc_Lenght = limit.longDescriptions;
    const int capacity = bacnet::capacity(Desc_Lenght);
    // The extra row is the title row. Testing the read store is enough, as both stores are made
    // together with one capacity. New stores have lost their titles, so setTitles must run again.
    if (readStore.rowCount() != capacity + 1) {
        readStore = makeBACnetGrid(false, capacity);
        writeStore = makeBACnetGrid(true, capacity);
        setTitles();
        ACG_BACnet_in_Read->setStore(&readStore);
        ACG_BACnet_in_Write->setStore(&writeStore);
    }

    const BACnetLoad loaded = loadBACnetAccess(state_.BACnetAccessFile, readStore, writeStore);
    for (TableGrid* g : {ACG_BACnet_in_Read, ACG_BACnet_in_Write}) {
        g->model().refresh();
        // Cell 1, 1 lies in the first data row, below the titles.
        g->setCurrentCell(1, 1);
        g->undoStack().clear(); // undo never reaches into an earlier showing
    }
    return reportLoad(loaded.load, loaded.malformed, loaded.droppedRead + loaded.droppedWrite);
}

int TFBACnetSetAccess_ModSlave::Execute() {
    if (!FormShow()) return QDialog::Rejected;
    return exec();
}

void TFBACnetSetAccess_ModSlave::bitbtn1Click() {
    // A fault keeps the dialog open and the file unwritten. The capacity follows the description
    // setting that FormShow read, so the check matches the size of the tables.
    if (const std::optional<TableFault> fault =
            Controllo_dati(readStore, writeStore, bacnet::capacity(Desc_Lenght))) {
        showFault(*fault, kRowFaultPrefixEntry);
        return;
    }
    const WriteResult written = writeBACnetAccess(state_.BACnetAccessFile, readStore, writeStore);
    // After a failed write the dialog also stays open, with the edits still in the stores.
    if (!written.ok) {
        prompter_.error(this, toQ(written.message));
        return;
    }
    accept();
}

pointlist::PointTable TFBACnetSetAccess_ModSlave::tableOfTab(int index) const {
    return index == 1 ? pointlist::PointTable::BacnetWrite : pointlist::PointTable::BacnetRead;
}

// Checks a table as it would become, without changing the live one. The given store replaces the
// one of its tab and the other comes from the dialog: index 0 checks changed with writeStore,
// index 1 checks readStore with changed.
std::vector<pointlist::RowFault> TFBACnetSetAccess_ModSlave::checkWith(const RowStore& changed,
                                                                      int index) const {
    return pointlist::bacnetFaults(index == 0 ? changed : readStore,
                                   index == 1 ? changed : writeStore,
                                   bacnet::capacity(Desc_Lenght), state_.catalogue);
}

bool TFBACnetSetAccess_ModSlave::pickUnit(TableGrid* g, int row) {
    RowStore& store = *g->store();
    picker_.setCellText(toQ(store.cell(row, bacnet::EngUnit)));
    // The picker is filled from the cell beforehand, so accepting it without a change writes the
    // same text back. Cancelling leaves the cell alone.
    if (picker_.exec() == QDialog::Accepted) {
        store.setCell(row, bacnet::EngUnit, fromQ(picker_.cellText()));
        g->model().refresh();
    }
    // True even after a cancel, so the hook's result tells that the column was EngUnit and not
    // that a unit was chosen.
    return true;
}

} // namespace lintara
