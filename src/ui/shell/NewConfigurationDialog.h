#pragma once

#include "ui/widgets/Style.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace lintara {

struct AppState;
class Prompter;

// Names and creates a new configuration.
class NewConfigurationDialog : public QDialog, public LanguageAware {
    Q_OBJECT
public:
    NewConfigurationDialog(AppState& state, Prompter& prompter, QWidget* parent = nullptr);

    // Clears the name field; open() runs it before the modal loop.
    void load();
    void open() override;

    void retranslate() override;
    void onOk();

    QLineEdit* nameEdit = nullptr;
    QLabel* nameLabel = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

private:
    AppState& state_;
    Prompter& prompter_;
    HeaderLabels header_;
};

} // namespace lintara
