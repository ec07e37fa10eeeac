/*
 * Creates the main window and returns it in a movable struct that owns it.
 */
#include "ui/shell/AppWindows.h"

#include "ui/shell/MainWindow.h"

#include <utility>

namespace lintara {

// Defaulted here, where MainWindow is a complete type, because unique_ptr needs that to delete it.
AppWindows::AppWindows() = default;
AppWindows::AppWindows(AppWindows&&) noexcept = default;
AppWindows& AppWindows::operator=(AppWindows&&) noexcept = default;
AppWindows::~AppWindows() = default;

AppWindows createAppWindows(const std::filesystem::path& appDir, Prompter& prompter,
                            IUrlOpener& urls, UpdateDialogOpener openUpdateDialog) {
    if (!openUpdateDialog) openUpdateDialog = deviceUpdateOpener(prompter);
    AppWindows w;
    w.mainWindow =
        std::make_unique<MainWindow>(appDir, prompter, urls, std::move(openUpdateDialog));
    return w;
}

} // namespace lintara
