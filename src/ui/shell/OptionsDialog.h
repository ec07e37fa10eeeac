#pragma once

#include "ui/widgets/Style.h"

#include <QDialog>

#include <array>
#include <string>
#include <vector>

class QCheckBox;
class QPushButton;
class QTabWidget;

namespace lintara {

class MainWindow;

// Language, internet access and the table editors' behaviour.
class OptionsDialog : public QDialog, public LanguageAware {
    Q_OBJECT
public:
    explicit OptionsDialog(MainWindow& main);

    // Shows the stored settings and the first language page; open() runs it before the modal
    // loop.
    void load();
    void open() override;

    void retranslate() override;
    void loadLanguageList();
    void showLanguagePage(int page);
    void turnLanguagePage(bool next);
    void chooseLanguage(int slot); // slot 1..6
    void updateSwitches();
    void onOk();

    std::vector<std::string> languageFiles;
    int languagePageNumber = 1;
    std::string chosenLanguage;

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showSelectedLanguage();

    MainWindow& main_;
    HeaderLabels header_;
};

} // namespace lintara
