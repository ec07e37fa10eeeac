#pragma once

#include "tables/RowStore.h"
#include "ui/TableDialog.h"

namespace lintara {

// "Set SNMP Access": the points sent as SNMP traps and the points SNMP managers write.
class TFSNMP_Trap_Access : public TableDialog {
    Q_OBJECT
public:
    TFSNMP_Trap_Access(AppState& state, Prompter& prompter, QWidget* parent = nullptr);

    // Resets and loads the tables; false when the dialog must not open (the user was told why).
    bool FormShow();
    int Execute();

    void Set_Lang() override;
    void Btn_OKClick();
    void Btn_CopyRowClick();
    void Btn_PasteRowClick();

    RowStore readStore, writeStore;
    bool Do_Copy_In_Read = false;
    bool Do_Copy_In_Write = false;
    int NByte_IN = 1024;
    int NByte_OUT = 1024;

    QWidget* TS_SNMP_Read = nullptr;
    QWidget* TS_SNMP_Write = nullptr;
    TableGrid* ACG_SNMP_Read = nullptr;
    TableGrid* ACG_SNMP_Write = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;
    QPushButton* Btn_DelRow = nullptr;
    QPushButton* Btn_InsRow = nullptr;
    QPushButton* Btn_Import = nullptr; // CSV point list of the active tab
    QPushButton* Btn_Export = nullptr;
    QPushButton* Btn_CopyRow = nullptr;
    QPushButton* Btn_PasteRow = nullptr;

protected:
    pointlist::PointTable tableOfTab(int index) const override;
    std::vector<pointlist::RowFault> checkWith(const RowStore& changed, int index) const override;
    void afterRowsChanged(TableGrid* grid) override;

private:
    bool Jump_Next_Field(TableGrid* grid, QKeyEvent* event);
};

} // namespace lintara
