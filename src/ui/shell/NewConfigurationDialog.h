#pragma once

#include "ui/widgets/Style.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace lintara {

struct AppState;
class Prompter;

// Names and creates a new configuration.
class NewConfigurationDialog : public QDialog {
    Q_OBJECT
public:
    NewConfigurationDialog(AppState& state, Prompter& prompter, QWidget* parent = nullptr);

    // Clears the name field; open() runs it before the modal loop.
    void load();
    void open() override;

    // Relabels the dialog from the catalogue (on Qt's LanguageChange event).
    void retranslate();
    void onOk();

protected:
    void changeEvent(QEvent* event) override;

private:
    QLineEdit* nameEdit = nullptr;
    QLabel* nameLabel = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

    AppState& state_;
    Prompter& prompter_;
    HeaderLabels header_;
};

} // namespace lintara
