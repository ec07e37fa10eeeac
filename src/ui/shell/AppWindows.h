#pragma once

#include "ui/update/DeviceUpdate.h"

#include <filesystem>
#include <memory>

namespace lintara {

class IUrlOpener;
class MainWindow;
class Prompter;

// The tool's windows: the main window, built at start; it builds each dialog when it is first
// opened (see MainWindow's dialog accessors).
struct AppWindows {
    std::unique_ptr<MainWindow> mainWindow;

    AppWindows();
    AppWindows(AppWindows&&) noexcept;
    AppWindows& operator=(AppWindows&&) noexcept;
    ~AppWindows();
};

// `openUpdateDialog` is what "Update Device" opens once the image is written; without it, the
// Ethernet update dialog with the system's pinger and the real clock.
AppWindows createAppWindows(const std::filesystem::path& appDir, Prompter& prompter,
                            IUrlOpener& urls, UpdateDialogOpener openUpdateDialog = {});

} // namespace lintara
