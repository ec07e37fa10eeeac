/*
 * Declares the dialog that asks for a name and creates a configuration from it; success is
 * signalled by the accepted result and the changed AppState.
 */
#pragma once

#include "ui/widgets/Dialog.h"
#include "ui/widgets/Style.h"

class QLineEdit;
class QPushButton;

namespace lintara {

struct AppState;
class Prompter;

// Names and creates a new configuration.
class NewConfigurationDialog : public Dialog {
    Q_OBJECT
public:
    NewConfigurationDialog(AppState& state, Prompter& prompter, QWidget* parent = nullptr);

    // Clears the name field.
    void load() override;
    void retranslate() override;
    void onOk();

private:
    QLineEdit* nameEdit = nullptr;
    QLabel* nameLabel = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

    // Held by reference, so both objects must outlive the dialog.
    AppState& state_;
    Prompter& prompter_;
    HeaderLabels header_;
};

} // namespace lintara
