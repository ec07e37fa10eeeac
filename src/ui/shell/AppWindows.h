#pragma once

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

AppWindows createAppWindows(const std::filesystem::path& appDir, Prompter& prompter,
                            IUrlOpener& urls);

} // namespace lintara
