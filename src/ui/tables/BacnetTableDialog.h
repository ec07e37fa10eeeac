#pragma once

#include <functional>

#include "ui/tables/TableDialog.h"

namespace lintara {

class EngineeringUnitPicker;

// "BACnet Set Access": the BACnet objects the converter serves, read and write.
class BacnetTableDialog : public TableDialog {
    Q_OBJECT
public:
    // `picker` gives the unit picker, which is built when the first unit is picked.
    BacnetTableDialog(AppState& state, Prompter& prompter,
                      std::function<EngineeringUnitPicker&()> picker, QWidget* parent = nullptr);

    void onOk() override;

    bool longDescriptions = false;

protected:
    std::optional<TableLoadReport> readTableFile() override;
    std::vector<pointlist::RowFault> checkWith(const RowStore& changed, int index) const override;

private:
    bool pickUnit(TableGrid* grid, int row);

    std::function<EngineeringUnitPicker&()> picker_;
};

} // namespace lintara
