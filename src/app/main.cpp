#include "core/common/Text.h"
#include "platform/UrlOpener.h"
#include "ui/shell/AppWindows.h"
#include "ui/widgets/Prompter.h"
#include "ui/shell/MainWindow.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    lintara::QtPrompter prompter;
    lintara::DesktopUrlOpener urls;
    const std::filesystem::path appDir =
        lintara::pathFromUtf8(QCoreApplication::applicationDirPath().toStdString());
    lintara::AppWindows windows = lintara::createAppWindows(appDir, prompter, urls);

    lintara::MainWindow& main = *windows.mainWindow;
    main.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, main.size(),
                                         app.primaryScreen()->availableGeometry()));
    main.show();
    return app.exec();
}
