#pragma once

#include "ui/Style.h"

#include <QDialog>

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;

namespace lintara {

struct AppState;

// Picks a BACnet engineering unit by category and name for an "Eng. Unit" cell.
// Created once and reused: the chosen category stays chosen between uses.
class TFBACnet_Eng_Unit : public QDialog, public LanguageAware {
    Q_OBJECT
public:
    explicit TFBACnet_Eng_Unit(AppState& state, QWidget* parent = nullptr);

    // Starts the chosen category's list again at its first unit and selects the cell's text;
    // open() runs it (after setCellText) before the modal loop.
    void load();
    void open() override;

    void Set_Lang() override;

    // The cell's text goes into the box unchanged; the label names its unit.
    void setCellText(const QString& text);
    // What the cell takes on OK: the box's text as it stands.
    QString cellText() const;

    void CB_Select_TypeSelect();
    void Btn_Select_Eng_UnitClick();

    QLabel* L_Selected_EU = nullptr;
    QLineEdit* E_Selected_EU = nullptr;
    QLabel* L_Desc_Unit = nullptr;
    QFrame* Bevel_Selected = nullptr;
    QLabel* L_New_EU = nullptr;
    QLabel* L_Select_Type = nullptr;
    QComboBox* CB_Select_Type = nullptr;
    QLabel* L_Select_Unit = nullptr;
    QComboBox* CB_Select_Unit = nullptr;
    QPushButton* Btn_Select_Eng_Unit = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showUnitOf(int code);

    AppState& state_;
    HeaderLabels header_;
};

} // namespace lintara
