#pragma once

#include "core/parameters/CommunicationSettings.h"
#include "core/shell/AppState.h"
#include "ui/widgets/Style.h"

#include <QWidget>

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <vector>

class QFrame;
class QLabel;
class QTimer;

namespace lintara {

class IUrlOpener;
class PictureButton;
class Prompter;
class AboutDialog;
class NewConfigurationDialog;
class OpenConfigurationDialog;
class OptionsDialog;

// The buttons of the main window; every click goes through onStep.
enum class Step {
    New, Open, Close, Info, Options,
    Communication, BacnetTable, SnmpTable, EdeFile, MibFile, UpdateDevice,
};

// The home screen: header, configuration box and the numbered step buttons.
class MainWindow : public QWidget, public LanguageAware {
    Q_OBJECT
public:
    // Runs the start-up: layout, folders beside the program, settings, catalogue, last
    // configuration.
    MainWindow(const std::filesystem::path& appDir, Prompter& prompter, IUrlOpener& urls);

    AppState& state() { return state_; }
    Prompter& prompter() { return prompter_; }

    // The dialogs the main window shows itself; created after it, in start-up order.
    void setDialogs(NewConfigurationDialog* newProject, OpenConfigurationDialog* openConf, AboutDialog* about,
                    OptionsDialog* options);
    // What a configuration step does once a configuration is active.
    void setStepAction(Step step, std::function<void()> action);
    // Windows relabelled by applyLanguage, besides this one.
    void addLanguageWindow(LanguageAware* window) { languageWindows_.push_back(window); }

    void onStep(Step step);
    void retranslate() override;
    void applyLanguage();
    // Writes Lintara.xml; returns false (after telling the user) when it could not.
    bool saveSettings();
    void onNewConfiguration();
    void onOpenConfiguration();
    // Compiles the active configuration into bin/bank1.bin; on success hands the BACnet type
    // to the update dialog.
    void onUpdateDevice();
    // Shows the Ethernet update dialog for the given BACnet type.
    std::function<void(BacnetMode mode)> showUpdateDialog;

    PictureButton* button(Step step) const { return buttons_.at(step); }
    QLabel* configurationCaption = nullptr;
    QLabel* configurationName = nullptr;
    QLabel* webAddress = nullptr;
    QLabel* updateNotice = nullptr;
    QFrame* bottomRule = nullptr;
    std::array<QLabel*, 9> stepLabels{};
    QTimer* updateTimer = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutProductType();
    void showConfigurationBox();
    void applyTimerRule();

    AppState state_;
    Prompter& prompter_;
    IUrlOpener& urls_;
    HeaderLabels header_;
    QLabel* beginLabel = nullptr;
    std::map<Step, PictureButton*> buttons_;
    std::map<Step, std::function<void()>> stepActions_;
    std::vector<LanguageAware*> languageWindows_;
    NewConfigurationDialog* newProject_ = nullptr;
    OpenConfigurationDialog* openConf_ = nullptr;
    AboutDialog* about_ = nullptr;
    OptionsDialog* options_ = nullptr;
};

} // namespace lintara
