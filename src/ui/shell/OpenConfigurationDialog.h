#pragma once

#include "ui/widgets/Dialog.h"
#include "ui/widgets/Style.h"

#include <string>
#include <vector>

class QListWidget;
class QPushButton;

namespace lintara {

struct AppState;

// Lists the configurations and returns the chosen one.
class OpenConfigurationDialog : public Dialog {
    Q_OBJECT
public:
    explicit OpenConfigurationDialog(AppState& state, QWidget* parent = nullptr);

    // Lists the configurations and preselects the active one.
    void load() override;
    void retranslate() override;

    std::vector<std::string> configurations;
    std::string chosenName;

private:
    QListWidget* configurationList = nullptr;
    QLabel* listLabel = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

    AppState& state_;
    HeaderLabels header_;
};

} // namespace lintara
