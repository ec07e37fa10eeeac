#pragma once

#include "ui/tables/TableDialog.h"

class QKeyEvent;

namespace lintara {

// "Set SNMP Access": the points sent as SNMP traps and the points SNMP managers write.
class SnmpTableDialog : public TableDialog {
    Q_OBJECT
public:
    SnmpTableDialog(AppState& state, Prompter& prompter, QWidget* parent = nullptr);

    void onOk() override;

protected:
    std::optional<TableLoadReport> readTableFile() override;
    void insertRowInto(RowStore& store, int row) override;
    void deleteRowFrom(RowStore& store, int row) override;
    std::vector<pointlist::RowFault> checkWith(const RowStore& changed, int index) const override;
    void afterRowsChanged(TableGrid* grid) override;

private:
};

} // namespace lintara
