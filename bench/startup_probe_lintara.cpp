/*
 * Builds the program's full set of windows over the given folder and shows the main one, with the
 * probe attached beforehand.
 */
#include "ProbeClock.h"

#include "core/common/Text.h"
#include "platform/UrlOpener.h"
#include "ui/shell/AppWindows.h"
#include "ui/widgets/Prompter.h"
#include "ui/shell/MainWindow.h"

#include <QApplication>

// argv[1]: the folder that stands in for the program's folder.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Declared before the windows that receive them, so both are destroyed after those windows.
    lintara::QtPrompter prompter;
    lintara::DesktopUrlOpener urls;
    const std::filesystem::path appDir =
        argc > 1 ? lintara::pathFromUtf8(argv[1])
                 : lintara::pathFromUtf8(QCoreApplication::applicationDirPath().toStdString());
    lintara::AppWindows windows = lintara::createAppWindows(appDir, prompter, urls);
    FirstPaintProbe probe(windows.mainWindow.get());
    windows.mainWindow->show();
    return app.exec();
}
