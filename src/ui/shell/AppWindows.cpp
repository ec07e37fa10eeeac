#include "ui/shell/AppWindows.h"

#include "ui/shell/MainWindow.h"
#include "ui/update/DeviceUpdate.h"

namespace lintara {

AppWindows::AppWindows() = default;
AppWindows::AppWindows(AppWindows&&) noexcept = default;
AppWindows& AppWindows::operator=(AppWindows&&) noexcept = default;
AppWindows::~AppWindows() = default;

AppWindows createAppWindows(const std::filesystem::path& appDir, Prompter& prompter,
                            IUrlOpener& urls) {
    AppWindows w;
    w.mainWindow = std::make_unique<MainWindow>(appDir, prompter, urls);
    installDeviceUpdate(*w.mainWindow, prompter);
    return w;
}

} // namespace lintara
