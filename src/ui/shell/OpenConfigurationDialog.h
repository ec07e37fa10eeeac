#pragma once

#include "ui/widgets/Style.h"

#include <QDialog>

#include <string>
#include <vector>

class QFrame;
class QListWidget;
class QPushButton;

namespace lintara {

struct AppState;

// Lists the configurations and returns the chosen one.
class OpenConfigurationDialog : public QDialog {
    Q_OBJECT
public:
    explicit OpenConfigurationDialog(AppState& state, QWidget* parent = nullptr);

    // Lists the configurations and preselects the active one; open() runs it before the modal
    // loop.
    void load();
    void open() override;

    // Relabels the dialog from the catalogue (on Qt's LanguageChange event).
    void retranslate();

    std::vector<std::string> configurations;
    std::string chosenName;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QListWidget* configurationList = nullptr;
    QLabel* listLabel = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

    AppState& state_;
    HeaderLabels header_;
    QFrame* bottom_ = nullptr;
};

} // namespace lintara
