/*
 * Starts the desktop program: finds the data folder that belongs to the program's directory,
 * creates the windows on it and runs the Qt event loop, whose result is the exit code.
 */
#include "core/common/Text.h"
#include "platform/UrlOpener.h"
#include "core/shell/DataFolder.h"
#include "ui/shell/AppWindows.h"
#include "ui/shell/MainWindow.h"
#include "ui/widgets/Prompter.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The prompter and the URL opener are declared before the windows that are given them, so they
    // are destroyed after them.
    lintara::QtPrompter prompter;
    lintara::DesktopUrlOpener urls;
    const std::filesystem::path programDir =
        lintara::pathFromUtf8(QCoreApplication::applicationDirPath().toStdString());
    std::filesystem::path dataFolder;
    // Without a data folder the program ends here, before any window is created.
    if (const lintara::Outcome data = lintara::dataFolderFor(programDir, dataFolder); !data.ok) {
        prompter.error(nullptr, lintara::toQ(data.message));
        return 1;
    }
    lintara::AppWindows windows = lintara::createAppWindows(dataFolder, prompter, urls);
    windows.mainWindow->state().programDir = programDir;

    lintara::MainWindow& main = *windows.mainWindow;
    main.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, main.size(),
                                         app.primaryScreen()->availableGeometry()));
    main.show();
    return app.exec();
}
