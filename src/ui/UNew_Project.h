#pragma once

#include "ui/Style.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace lintara {

struct AppState;
class Prompter;

// Names and creates a new configuration.
class TFNew_Project : public QDialog, public LanguageAware {
    Q_OBJECT
public:
    TFNew_Project(AppState& state, Prompter& prompter, QWidget* parent = nullptr);

    // Clears the name field; open() runs it before the modal loop.
    void load();
    void open() override;

    void Set_Lang() override;
    void Btn_OKClick();

    int Type_Form = 0; // 0: configurations, the only mode of this product
    QLineEdit* E_New_Proj = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;

private:
    AppState& state_;
    Prompter& prompter_;
    HeaderLabels header_;
};

} // namespace lintara
