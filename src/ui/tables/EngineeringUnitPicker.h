#pragma once

#include "ui/widgets/Dialog.h"
#include "ui/widgets/Style.h"

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;

namespace lintara {

struct AppState;

// Picks a BACnet engineering unit by category and name for an "Eng. Unit" cell.
// Created once and reused: the chosen category stays chosen between uses.
class EngineeringUnitPicker : public Dialog {
    Q_OBJECT
public:
    explicit EngineeringUnitPicker(AppState& state, QWidget* parent = nullptr);

    // Starts the chosen category's list again at its first unit and selects the cell's text;
    // run() calls it (after setCellText) before the modal loop.
    void load() override;
    void retranslate() override;

    // The cell's text goes into the box unchanged; the label names its unit.
    void setCellText(const QString& text);
    // What the cell takes on OK: the unit chosen in the lists when they were the last thing the
    // user changed, else the box's text as it stands.
    QString cellText() const;

    void onCategoryChosen();
    void onUseUnit();

private:
    QLabel* codeLabel = nullptr;
    QLineEdit* codeEdit = nullptr;
    ElidedLabel* unitNameLabel = nullptr;
    QFrame* separator = nullptr;
    QLabel* chooseLabel = nullptr;
    QLabel* categoryLabel = nullptr;
    QComboBox* categoryList = nullptr;
    QLabel* unitLabel = nullptr;
    QComboBox* unitList = nullptr;
    QPushButton* useUnitButton = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

    void showUnitOf(int code);
    void onOk();

    bool listsChosen_ = false; // the lists changed after the box was last set
    bool refilling_ = false;   // the program, not the user, is changing the lists

    AppState& state_;
    HeaderLabels header_;
};

} // namespace lintara
