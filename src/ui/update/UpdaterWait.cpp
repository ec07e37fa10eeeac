#include "ui/update/UpdaterWait.h"

#include "core/shell/AppState.h"
#include "ui/widgets/Style.h"
#include "core/language/TextId.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

namespace lintara {

UpdaterWaitWindow::UpdaterWaitWindow(const AppState& state, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), state_(state) {
    setObjectName(QStringLiteral("UpdaterWaitWindow"));
    applyWindowStyle(this);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(toQ(state_.text(TextId::UpdateTitle)));
    setFixedSize(380, 110);
    auto* running = new QLabel(toQ(state_.text(TextId::UpdateRunning)), this);
    running->setWordWrap(true);
    running->setGeometry(16, 12, 348, 34);
    auto* busy = new QProgressBar(this);
    busy->setRange(0, 0); // no known end: the bar just moves
    busy->setTextVisible(false);
    busy->setGeometry(16, 52, 348, 16);
    elapsed_ = new QLabel(this);
    elapsed_->setGeometry(16, 78, 348, 18);
    showWaited(std::chrono::milliseconds{0});
}

void UpdaterWaitWindow::showWaited(std::chrono::milliseconds waited) {
    const long long seconds = waited.count() / 1000;
    if (seconds == shownSeconds_) return;
    shownSeconds_ = seconds;
    elapsed_->setText(
        toQ(state_.text(TextId::ElapsedTime)) +
        QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0')));
}

void UpdaterWaitWindow::closeEvent(QCloseEvent* event) { event->ignore(); }

RunResult waitForUpdater(QWidget* parent, const AppState& state,
                         const std::filesystem::path& program, std::chrono::milliseconds limit) {
    UpdaterWaitWindow window(state, parent);
    bool shown = false;
    const RunResult result = runProgramAndWait(
        program, limit,
        [&](std::chrono::milliseconds waited) {
            if (!shown) { // only once the program runs
                window.show();
                shown = true;
            }
            window.showWaited(waited);
            // Paint, but leave the user's input queued ...
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        },
        state.appDir); // the request file and whatever the updater writes are in the data folder
    // ... and drop it while this window still blocks the others.
    if (shown) QCoreApplication::processEvents();
    return result;
}

} // namespace lintara
