#pragma once

#include "shell/AppState.h"
#include "ui/Style.h"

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
class TFAbout;
class TFNew_Project;
class TFOpenConf;
class TFSoftOptions;

// The buttons of the main window; every click goes through Btn_Click.
enum class Step {
    New, Open, Close, Info, Opz,
    Prm_Gen, BACnet_SetAccess, SNMP_Trap, BACnet_EDE_File, SNMP_MIB, CreateBin,
};

// The home screen: header, configuration box and the numbered step buttons.
class TFLintaraFirmWare : public QWidget, public LanguageAware {
    Q_OBJECT
public:
    // Runs the start-up: layout, folders beside the program, settings, catalogue, last
    // configuration.
    TFLintaraFirmWare(const std::filesystem::path& appDir, Prompter& prompter, IUrlOpener& urls);

    AppState& state() { return state_; }
    Prompter& prompter() { return prompter_; }

    // The dialogs the main window shows itself; created after it, in start-up order.
    void setDialogs(TFNew_Project* newProject, TFOpenConf* openConf, TFAbout* about,
                    TFSoftOptions* options);
    // What a configuration step does once a configuration is active.
    void setStepAction(Step step, std::function<void()> action);
    // Windows relabelled by Change_Language, besides this one.
    void addLanguageWindow(LanguageAware* window) { languageWindows_.push_back(window); }

    void Btn_Click(Step step);
    void Set_Lang() override;
    void Change_Language();
    // Writes Lintara.xml; returns false (after telling the user) when it could not.
    bool Save_Setting();
    void Create_New_Project();
    void Open_Project();
    // Compiles the active configuration into bin/bank1.bin; on success hands the BACnet type
    // to the update dialog.
    void Update_Device();
    // Shows the Ethernet update dialog for the given BACnet type.
    std::function<void(int bacnetType)> showUpdateDialog;

    PictureButton* button(Step step) const { return buttons_.at(step); }
    // "Export workbook…": the four point tables as one spreadsheet workbook.
    PictureButton* Btn_ExportWorkbook = nullptr;
    QLabel* L_Name_Conf = nullptr;
    QLabel* L_Name_Conf_L2 = nullptr;
    QLabel* L_Marvolt = nullptr;
    QLabel* LL_Update = nullptr;
    QFrame* Shape1 = nullptr;
    std::array<QLabel*, 9> L_Step{};
    QTimer* Timer_Update = nullptr;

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
    QLabel* L_Begin = nullptr;
    std::map<Step, PictureButton*> buttons_;
    std::map<Step, std::function<void()>> stepActions_;
    std::vector<LanguageAware*> languageWindows_;
    TFNew_Project* newProject_ = nullptr;
    TFOpenConf* openConf_ = nullptr;
    TFAbout* about_ = nullptr;
    TFSoftOptions* options_ = nullptr;
};

} // namespace lintara
