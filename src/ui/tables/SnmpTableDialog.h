#pragma once

#include "core/tables/RowStore.h"
#include "ui/tables/TableDialog.h"

namespace lintara {

class AreaMapLink;

// "Set SNMP Access": the points sent as SNMP traps and the points SNMP managers write.
class SnmpTableDialog : public TableDialog {
    Q_OBJECT
public:
    SnmpTableDialog(AppState& state, Prompter& prompter, QWidget* parent = nullptr);
    // Hidden while the stores its grids show still exist; QDialog would hide it after.
    // The grids outlive the row stores they show (they are child widgets): detach them first,
    // so that nothing reads a store while the window goes.
    ~SnmpTableDialog() override {
        hide();
        detachGrids();
    }

    // Clears and loads the tables; false when the dialog must not open (the user was told why).
    bool load() override;
    // load(), then the modal loop; the result is Rejected when load() refused.
    void open() override;

    void retranslate() override;

protected:
    void insertRowInto(RowStore& store, int row) override;
    void deleteRowFrom(RowStore& store, int row) override;

public:
    void onOk();
    void onCopyRow();
    void onPasteRow();

    RowStore readStore, writeStore;
    bool copiedInRead = false;
    bool copiedInWrite = false;

protected:
    PointTable tableOfTab(int index) const override;
    std::vector<pointlist::RowFault> checkWith(const RowStore& changed, int index) const override;
    void afterRowsChanged(TableGrid* grid) override;

private:
    QWidget* readTab = nullptr;
    QWidget* writeTab = nullptr;
    TableGrid* readGrid = nullptr;
    TableGrid* writeGrid = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* deleteRowButton = nullptr;
    QPushButton* insertRowButton = nullptr;
    QPushButton* copyRowButton = nullptr;
    QPushButton* pasteRowButton = nullptr;
    QPushButton* mapButton = nullptr;
    AreaMapLink* areaMap = nullptr;
    QPushButton* importButton = nullptr; // CSV point list of the active tab
    QPushButton* exportButton = nullptr;
};

} // namespace lintara
