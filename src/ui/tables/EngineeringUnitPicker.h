#pragma once

#include "ui/widgets/Style.h"

#include <QDialog>

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;

namespace lintara {

struct AppState;

// Picks a BACnet engineering unit by category and name for an "Eng. Unit" cell.
// Created once and reused: the chosen category stays chosen between uses.
class EngineeringUnitPicker : public QDialog {
    Q_OBJECT
public:
    explicit EngineeringUnitPicker(AppState& state, QWidget* parent = nullptr);

    // Starts the chosen category's list again at its first unit and selects the cell's text;
    // open() runs it (after setCellText) before the modal loop.
    void load();
    void open() override;

    // Relabels the dialog from the catalogue (on Qt's LanguageChange event).
    void retranslate();

    // The cell's text goes into the box unchanged; the label names its unit.
    void setCellText(const QString& text);
    // What the cell takes on OK: the unit chosen in the lists when they were the last thing the
    // user changed, else the box's text as it stands.
    QString cellText() const;

    void onCategoryChosen();
    void onUseUnit();

protected:
    void changeEvent(QEvent* event) override;

private:
    QLabel* codeLabel = nullptr;
    QLineEdit* codeEdit = nullptr;
    QLabel* unitNameLabel = nullptr;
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
