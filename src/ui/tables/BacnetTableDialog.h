#pragma once

#include <functional>

#include "core/tables/RowStore.h"
#include "ui/tables/TableDialog.h"

namespace lintara {

class AreaMapLink;
class EngineeringUnitPicker;

// "BACnet Set Access": the BACnet objects the converter serves, read and write.
class BacnetTableDialog : public TableDialog {
    Q_OBJECT
public:
    // `picker` gives the unit picker, which is built when the first unit is picked.
    BacnetTableDialog(AppState& state, Prompter& prompter,
                      std::function<EngineeringUnitPicker&()> picker, QWidget* parent = nullptr);
    // Hidden while the stores its grids show still exist; QDialog would hide it after.
    // The grids outlive the row stores they show (they are child widgets): detach them first,
    // so that nothing reads a store while the window goes.
    ~BacnetTableDialog() override {
        hide();
        detachGrids();
    }

    // Clears and loads the tables; false when the dialog must not open (the user was told why).
    bool load() override;
    // load(), then the modal loop; the result is Rejected when load() refused.
    void open() override;

    void retranslate() override;
    void onOk(); // OK

    RowStore readStore, writeStore;
    bool longDescriptions = false;

protected:
    PointTable tableOfTab(int index) const override;
    std::vector<pointlist::RowFault> checkWith(const RowStore& changed, int index) const override;

private:
    QWidget* readTab = nullptr;
    QWidget* writeTab = nullptr;
    TableGrid* readGrid = nullptr;
    TableGrid* writeGrid = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* deleteRowButton = nullptr;
    QPushButton* insertRowButton = nullptr;
    QPushButton* mapButton = nullptr;
    AreaMapLink* areaMap = nullptr;
    QPushButton* importButton = nullptr; // CSV point list of the active tab
    QPushButton* exportButton = nullptr;

    void setTitles();
    bool pickUnit(TableGrid* grid, int row);

    std::function<EngineeringUnitPicker&()> picker_;
};

} // namespace lintara
