#pragma once

#include <filesystem>
#include <memory>

namespace lintara {

class IUrlOpener;
class Prompter;
class AboutDialog;
class MainWindow;
class NewConfigurationDialog;
class OpenConfigurationDialog;
class CommunicationDialog;
class EngineeringUnitPicker;
class BacnetTableDialog;
class OptionsDialog;
class SnmpTableDialog;

// Every window of the tool, created once at start in this order and kept until the end.
struct AppWindows {
    std::unique_ptr<MainWindow> mainWindow;
    NewConfigurationDialog* newConfiguration = nullptr; // dialogs are owned by the main window
    OpenConfigurationDialog* openConfiguration = nullptr;
    AboutDialog* about = nullptr;
    CommunicationDialog* communication = nullptr;
    EngineeringUnitPicker* unitPicker = nullptr;
    BacnetTableDialog* bacnetTable = nullptr;
    OptionsDialog* options = nullptr;
    SnmpTableDialog* snmpTable = nullptr;

    AppWindows();
    AppWindows(AppWindows&&) noexcept;
    AppWindows& operator=(AppWindows&&) noexcept;
    ~AppWindows();
};

AppWindows createAppWindows(const std::filesystem::path& appDir, Prompter& prompter,
                            IUrlOpener& urls);

} // namespace lintara
