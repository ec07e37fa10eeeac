#pragma once

#include "core/parameters/CommunicationSettings.h"
#include "core/shell/AppState.h"
#include "ui/update/DeviceUpdate.h"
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
class BacnetTableDialog;
class CommunicationDialog;
class EngineeringUnitPicker;
class NewConfigurationDialog;
class OpenConfigurationDialog;
class OptionsDialog;
class SimulateWindow;
class SnmpTableDialog;
class UpdateCheck;

// The buttons of the main window; every click goes through onStep and the one step table.
enum class Step {
    New,
    Open,
    Close,
    Info,
    Options,
    Communication,
    BacnetTable,
    SnmpTable,
    EdeFile,
    MibFile,
    UpdateDevice,
    ExportWorkbook,
    Simulate,
};

struct StepTable;

// The home screen: header, configuration box and the numbered step buttons.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    // Runs the start-up: layout, folders beside the program, settings, catalogue, last
    // configuration. `openUpdateDialog` is what "Update Device" opens once the image is written.
    MainWindow(const std::filesystem::path& appDir, Prompter& prompter, IUrlOpener& urls,
               UpdateDialogOpener openUpdateDialog);

    AppState& state() { return state_; }
    Prompter& prompter() { return prompter_; }
    UpdateCheck& updateCheck() { return *updateCheck_; }

    // The dialogs, each built the first time it is asked for and kept (owned by this window),
    // so that what a user expects to persist between openings does.
    NewConfigurationDialog& newConfigurationDialog();
    OpenConfigurationDialog& openConfigurationDialog();
    OptionsDialog& optionsDialog();
    AboutDialog& aboutDialog();
    CommunicationDialog& communicationDialog();
    EngineeringUnitPicker& unitPicker();
    BacnetTableDialog& bacnetTableDialog();
    SnmpTableDialog& snmpTableDialog();
    SimulateWindow& simulateWindow();

    // What a configuration step does once a configuration is active, in place of what the step
    // table says (the step's dialog or export).
    void setStepAction(Step step, std::function<void()> action);

    void onStep(Step step);
    void retranslate();
    // After the catalogue changed: every window built so far relabels itself on Qt's
    // LanguageChange event; windows built later read the new texts when they are built.
    void applyLanguage();
    // Writes Lintara.xml; returns false (after telling the user) when it could not.
    bool saveSettings();
    void onNewConfiguration();
    void onOpenConfiguration();
    // Compiles the active configuration into bin/bank1.bin; on success hands the BACnet type
    // to the update dialog.
    void onUpdateDevice();
    // Shows the update dialog for the given BACnet type.
    void showUpdateDialog(BacnetMode mode);

    PictureButton* button(Step step) const { return buttons_.at(step); }

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend struct StepTable;

    void layoutWindow();
    void showConfigurationBox();
    void applyTimerRule();
    // What the steps do, named by the step table.
    void closeWindow() { close(); }
    void showAbout();
    void showOptions();
    void showCommunication();
    void showBacnetTable();
    void showSnmpTable();
    void exportEde();
    void exportMib();
    void exportWorkbook();
    void showSimulate();

    AppState state_;
    Prompter& prompter_;
    IUrlOpener& urls_;
    HeaderLabels header_;
    QLabel* beginLabel = nullptr;
    QLabel* configurationCaption = nullptr;
    ElidedLabel* configurationName = nullptr;
    QLabel* webAddress = nullptr;
    QLabel* updateNotice = nullptr;
    QFrame* bottomRule = nullptr;
    QFrame* configurationBox = nullptr;
    std::array<QLabel*, 9> stepLabels{};
    std::map<Step, PictureButton*> buttons_;
    std::map<Step, std::function<void()>> stepActions_;
    UpdateDialogOpener openUpdateDialog_;
    NewConfigurationDialog* newConfiguration_ = nullptr;
    OpenConfigurationDialog* openConfiguration_ = nullptr;
    OptionsDialog* options_ = nullptr;
    AboutDialog* about_ = nullptr;
    CommunicationDialog* communication_ = nullptr;
    EngineeringUnitPicker* unitPicker_ = nullptr;
    BacnetTableDialog* bacnetTable_ = nullptr;
    SnmpTableDialog* snmpTable_ = nullptr;
    SimulateWindow* simulate_ = nullptr;
    UpdateCheck* updateCheck_ = nullptr;
};

} // namespace lintara
