#pragma once

#include "ui/widgets/Dialog.h"
#include "ui/widgets/Style.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QPushButton;
class QTabWidget;

namespace lintara {

struct AppState;
class Prompter;
class UpdateCheck;

// Language, internet access and the table editors' behaviour.
class OptionsDialog : public Dialog {
    Q_OBJECT
public:
    // `languageChanged` runs after a chosen language's texts were loaded into the catalogue and
    // the language was made the remembered one (a confirmed change is kept even if the dialog
    // is then cancelled); the caller stores the settings there.
    OptionsDialog(AppState& state, Prompter& prompter, std::function<void()> languageChanged,
                  QWidget* parent = nullptr);

    // Shows the stored settings and the first language page.
    void load() override;
    void retranslate() override;
    void loadLanguageList();
    void showLanguagePage(int page);
    void turnLanguagePage(bool next);
    void chooseLanguage(int slot); // slot 1..6
    void updateSwitches();
    void onOk();
    // The update check answers "check now" in this dialog.
    void attachManualCheck(UpdateCheck& check);

    std::vector<std::string> languageFiles;
    int languagePageNumber = 1;
    std::string chosenLanguage;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTabWidget* tabs = nullptr;
    QWidget* languageTab = nullptr;
    QWidget* connectionTab = nullptr;
    QWidget* tablesTab = nullptr;
    QLabel* selectedLanguage = nullptr;
    std::array<QLabel*, 6> languageFlags{};
    std::array<QLabel*, 6> languageNames{};
    QLabel* pageLabel = nullptr;
    QPushButton* previousPage = nullptr;
    QPushButton* nextPage = nullptr;
    QCheckBox* internetSwitch = nullptr;
    QCheckBox* updateCheckSwitch = nullptr;
    QPushButton* checkUpdateNow = nullptr;
    QLabel* checkUpdateResult = nullptr;
    QCheckBox* enterJumpSwitch = nullptr;
    QCheckBox* autoSizeSwitch = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

    void showSelectedLanguage();

    AppState& state_;
    Prompter& prompter_;
    std::function<void()> languageChanged_;
    HeaderLabels header_;
};

} // namespace lintara
