#include "ui/UBACnetSetAccess_ModSlave.h"

#include "shell/AppState.h"
#include "tables/BACnetAccess.h"
#include "tables/RowOperations.h"
#include "ui/Prompter.h"
#include "ui/TableGrid.h"
#include "ui/UBACnet_Eng_Unit.h"

#include <QFrame>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lintara {

namespace {

constexpr int kRowsDroppedEntry = 1006;   // "...rows that the table cannot show: "
constexpr int kOpenAnywayEntry = 1007;    // " Open the table anyway? ..."

} // namespace

TFBACnetSetAccess_ModSlave::TFBACnetSetAccess_ModSlave(AppState& state, Prompter& prompter,
                                                       TFBACnet_Eng_Unit& picker, QWidget* parent)
    : QDialog(parent), state_(state), prompter_(prompter), picker_(picker) {
    setObjectName(QStringLiteral("FBACnetSetAccess_ModSlave"));
    applyWindowStyle(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    resize(764, 337);
    setMinimumSize(480, 240);
    header_ = makeHeaderPanel(this, toQ(std::string(state_.product->code)));

    const int capacity = bacnet::capacity(false);
    readStore = makeBACnetGrid(false, capacity);
    writeStore = makeBACnetGrid(true, capacity);

    PageControl = new QTabWidget(this);
    auto page = [this](TableGrid*& grid) {
        auto* sheet = new QWidget;
        auto* layout = new QVBoxLayout(sheet);
        layout->setContentsMargins(0, 0, 0, 0);
        grid = new TableGrid(sheet);
        layout->addWidget(grid);
        grid->cellDoubleClickHook = [this, &grid](int row, int column) {
            return column == bacnet::EngUnit && pickUnit(grid, row);
        };
        return sheet;
    };
    TS_BACnet_in_Read = page(ACG_BACnet_in_Read);
    TS_BACnet_in_Write = page(ACG_BACnet_in_Write);
    PageControl->addTab(TS_BACnet_in_Read, QString());
    PageControl->addTab(TS_BACnet_in_Write, QString());
    ACG_BACnet_in_Read->setStore(&readStore);
    ACG_BACnet_in_Write->setStore(&writeStore);

    // Choosing a write Data Type sets its Length.
    connect(&ACG_BACnet_in_Write->model(), &RowStoreModel::cellEdited, this,
            [this](int row, int column) {
                if (column != bacnet::DataType) return;
                if (auto length = writeGridLength(writeStore.cell(row, column))) {
                    writeStore.setCell(row, bacnet::Length, *length);
                    ACG_BACnet_in_Write->model().refresh();
                }
            });

    bottom_ = makeBottomPanel(this);
    Btn_OK = makeButton(bottom_, 16, 6);
    Btn_Cancel = makeButton(bottom_, 134, 6);
    Btn_DelRow = makeButton(bottom_, 0, 6);
    Btn_InsRow = makeButton(bottom_, 0, 6);
    connect(Btn_OK, &QPushButton::clicked, this, &TFBACnetSetAccess_ModSlave::bitbtn1Click);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Btn_DelRow, &QPushButton::clicked, this, &TFBACnetSetAccess_ModSlave::Btn_DelRowClick);
    connect(Btn_InsRow, &QPushButton::clicked, this, &TFBACnetSetAccess_ModSlave::Btn_InsRowClick);
    Set_Lang();
}

void TFBACnetSetAccess_ModSlave::Set_Lang() {
    auto t = [this](int entry) { return toQ(state_.text(entry)); };
    setWindowTitle(t(442));
    setLabelText(header_.L_SW_Desc, t(443));
    Btn_OK->setText(t(444));
    Btn_Cancel->setText(t(445));
    Btn_DelRow->setText(t(446));
    Btn_InsRow->setText(t(447));
    PageControl->setTabText(0, t(448));
    PageControl->setTabText(1, t(449));
    setTitles();
}

void TFBACnetSetAccess_ModSlave::setTitles() {
    const int columns[] = {bacnet::N,        bacnet::DataType, bacnet::EngUnit, bacnet::Position,
                           bacnet::StartBit, bacnet::Length,   bacnet::Mnemonic};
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
    if (limit.load.status == XmlLoadStatus::Malformed ||
        limit.load.status == XmlLoadStatus::Unreadable) {
        prompter_.error(this, toQ(limit.load.message));
        return false;
    }
    Desc_Lenght = limit.longDescriptions;
    const int capacity = bacnet::capacity(Desc_Lenght);
    if (readStore.rowCount() != capacity + 1) {
        readStore = makeBACnetGrid(false, capacity);
        writeStore = makeBACnetGrid(true, capacity);
        setTitles();
        ACG_BACnet_in_Read->setStore(&readStore);
        ACG_BACnet_in_Write->setStore(&writeStore);
    }

    const BACnetLoad loaded = loadBACnetAccess(state_.BACnetAccessFile, readStore, writeStore);
    ACG_BACnet_in_Read->model().refresh();
    ACG_BACnet_in_Write->model().refresh();
    ACG_BACnet_in_Read->setCurrentCell(1, 1);
    ACG_BACnet_in_Write->setCurrentCell(1, 1);

    if (loaded.load.status == XmlLoadStatus::Malformed ||
        loaded.load.status == XmlLoadStatus::Unreadable) {
        prompter_.error(this, toQ(loaded.load.message) +
                                  QStringLiteral("\nThe tables are shown empty; OK would replace "
                                                 "the file with what they hold then."));
    } else if (!loaded.malformed.empty()) {
        prompter_.error(this, toQ(loaded.malformed) +
                                  QStringLiteral("\nOnly the rows before it are shown; OK would "
                                                 "replace the file with what the tables hold "
                                                 "then."));
    }
    const int dropped = loaded.droppedRead + loaded.droppedWrite;
    if (dropped > 0) {
        const QString question = toQ(state_.text(kRowsDroppedEntry)) + QString::number(dropped) +
                                 toQ(state_.text(kOpenAnywayEntry));
        if (prompter_.askYesNo(this, question) != Answer::Yes) return false;
    }
    return true;
}

int TFBACnetSetAccess_ModSlave::Execute() {
    if (!FormShow()) return QDialog::Rejected;
    return exec();
}

TableGrid* TFBACnetSetAccess_ModSlave::activeGrid() const {
    return PageControl->currentIndex() == 0 ? ACG_BACnet_in_Read : ACG_BACnet_in_Write;
}

void TFBACnetSetAccess_ModSlave::bitbtn1Click() {
    const int capacity = bacnet::capacity(Desc_Lenght);
    if (const std::optional<TableFault> fault = Controllo_dati(readStore, writeStore, capacity)) {
        std::string message;
        if (fault->row > 0)
            message = state_.text(kRowFaultPrefixEntry) + std::to_string(fault->row);
        message += state_.text(fault->entry) + fault->suffix;
        prompter_.error(this, toQ(message));
        return;
    }
    const WriteResult written = writeBACnetAccess(state_.BACnetAccessFile, readStore, writeStore);
    if (!written.ok) {
        prompter_.error(this, toQ(written.message));
        return;
    }
    accept();
}

void TFBACnetSetAccess_ModSlave::Btn_InsRowClick() {
    TableGrid* grid = activeGrid();
    Insert_Row(*grid->store(), grid->currentRow());
    grid->model().refresh();
}

void TFBACnetSetAccess_ModSlave::Btn_DelRowClick() {
    TableGrid* grid = activeGrid();
    const int row = grid->currentRow();
    const QString question = toQ(state_.text(476)) + QString::number(row);
    if (prompter_.askYesNo(this, question) != Answer::Yes) return;
    Delete_Row(*grid->store(), row);
    grid->model().refresh();
}

bool TFBACnetSetAccess_ModSlave::pickUnit(TableGrid* grid, int row) {
    RowStore& store = *grid->store();
    picker_.setCellText(toQ(store.cell(row, bacnet::EngUnit)));
    if (picker_.exec() == QDialog::Accepted) {
        store.setCell(row, bacnet::EngUnit, fromQ(picker_.cellText()));
        grid->model().refresh();
    }
    return true;
}

void TFBACnetSetAccess_ModSlave::resizeEvent(QResizeEvent* event) {
    const int w = width();
    const int h = height();
    header_.panel->resize(w, kHeaderHeight);
    bottom_->setGeometry(0, h - kBottomPanelHeight, w, kBottomPanelHeight);
    Btn_InsRow->move(w - 16 - 110, 6);
    Btn_DelRow->move(w - 16 - 110 - 8 - 110, 6);
    PageControl->setGeometry(4, kHeaderHeight + 4, w - 8, h - kHeaderHeight - kBottomPanelHeight - 8);
    QDialog::resizeEvent(event);
}

} // namespace lintara
