#include "common/Text.h"
#include "platform/UrlOpener.h"
#include "shell/DataFolder.h"
#include "ui/AppWindows.h"
#include "ui/Prompter.h"
#include "ui/ULintaraFirmWare.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    lintara::QtPrompter prompter;
    lintara::DesktopUrlOpener urls;
    const std::filesystem::path programDir =
        lintara::pathFromUtf8(QCoreApplication::applicationDirPath().toStdString());
    const lintara::DataFolderResult data = lintara::dataFolderFor(programDir);
    if (!data.ok) {
        prompter.error(nullptr, lintara::toQ(data.message));
        return 1;
    }
    lintara::AppWindows windows = lintara::createAppWindows(data.folder, prompter, urls);

    lintara::TFLintaraFirmWare& main = *windows.FLintaraFirmWare;
    main.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, main.size(),
                                         app.primaryScreen()->availableGeometry()));
    main.show();
    return app.exec();
}
