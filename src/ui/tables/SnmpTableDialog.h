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

    // Clears and loads the tables; false when the dialog must not open (the user was told why).
    bool load();
    // load(), then the modal loop; the result is Rejected when load() refused.
    void open() override;

    void retranslate() override;
    void onOk();
    void onCopyRow();
    void onPasteRow();

    RowStore readStore, writeStore;
    bool copiedInRead = false;
    bool copiedInWrite = false;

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

private:
    bool jumpToNextField(TableGrid* grid, QKeyEvent* event);
};

} // namespace lintara
