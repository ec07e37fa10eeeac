#pragma once

#include "tables/RowStore.h"
#include "ui/TableDialog.h"

namespace lintara {

class TFBACnet_Eng_Unit;

// "BACnet Set Access": the BACnet objects the converter serves, read and write.
class TFBACnetSetAccess_ModSlave : public TableDialog {
    Q_OBJECT
public:
    TFBACnetSetAccess_ModSlave(AppState& state, Prompter& prompter, TFBACnet_Eng_Unit& picker,
                               QWidget* parent = nullptr);

    // Clears and loads the tables; false when the dialog must not open (the user was told why).
    bool FormShow();
    // FormShow, then the modal dialog.
    int Execute();

    void Set_Lang() override;
    void bitbtn1Click(); // OK

    RowStore readStore, writeStore;
    bool Desc_Lenght = false;
    int NByte_IN = 1024;
    int NByte_OUT = 1024;

    QWidget* TS_BACnet_in_Read = nullptr;
    QWidget* TS_BACnet_in_Write = nullptr;
    TableGrid* ACG_BACnet_in_Read = nullptr;
    TableGrid* ACG_BACnet_in_Write = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;
    QPushButton* Btn_DelRow = nullptr;
    QPushButton* Btn_InsRow = nullptr;
    QPushButton* Btn_Import = nullptr; // CSV point list of the active tab
    QPushButton* Btn_Export = nullptr;

protected:
    pointlist::PointTable tableOfTab(int index) const override;
    std::vector<pointlist::RowFault> checkWith(const RowStore& changed, int index) const override;

private:
    void setTitles();
    bool pickUnit(TableGrid* grid, int row);

    TFBACnet_Eng_Unit& picker_;
};

} // namespace lintara
