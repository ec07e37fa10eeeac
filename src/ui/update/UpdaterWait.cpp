/*
 * Keeps the user informed while the updater program runs. waitForUpdater() passes a callback to
 * runProgramAndWait(), and each call of it updates the time shown and repaints the windows. User
 * input stays queued during the wait and is discarded at the end, while the modal window still
 * blocks the others.
 */
#include "ui/update/UpdaterWait.h"

#include "core/shell/AppState.h"
#include "ui/widgets/Style.h"
#include "core/language/TextId.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace lintara {

// CustomizeWindowHint with only the title hint leaves out the close button.
UpdaterWaitWindow::UpdaterWaitWindow(const AppState& state, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), state_(state) {
    setObjectName(QStringLiteral("UpdaterWaitWindow"));
    applyWindowStyle(this);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(toQ(state_.text(TextId::UpdateTitle)));
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(16, 12, 16, 12);
    rows->setSpacing(6);
    auto* running = makeLabel(this);
    running->setObjectName(QStringLiteral("runningLabel"));
    running->setText(toQ(state_.text(TextId::UpdateRunning)));
    running->setWordWrap(true);
    rows->addWidget(running);
    auto* busy = new QProgressBar(this);
    busy->setRange(0, 0); // no known end: the bar just moves
    busy->setTextVisible(false);
    busy->setFixedHeight(16);
    rows->addWidget(busy);
    elapsed_ = makeLabel(this);
    elapsed_->setObjectName(QStringLiteral("elapsedLabel"));
    rows->addWidget(elapsed_);
    rows->addStretch();
    // Fills the time label before the window is fitted, so its line is included in the size. The
    // initial shownSeconds_ of -1 lets this first 0 through.
    showWaited(std::chrono::milliseconds{0});
    fitWindow(this, {380, 110});
}

// Called far more often than the text changes, so it returns unless a new whole second has begun.
// For example, 125400 ms gives 125 seconds and is shown as 2:05.
void UpdaterWaitWindow::showWaited(std::chrono::milliseconds waited) {
    const long long seconds = waited.count() / 1000;
    if (seconds == shownSeconds_) return;
    shownSeconds_ = seconds;
    elapsed_->setText(
        toQ(state_.text(TextId::ElapsedTime)) +
        QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0')));
}

// Refuses close requests from the window system; the empty reject() does the same for Escape.
void UpdaterWaitWindow::closeEvent(QCloseEvent* event) { event->ignore(); }

RunResult waitForUpdater(QWidget* parent, const AppState& state,
                         const std::filesystem::path& program, std::chrono::milliseconds limit) {
    // Built but not yet shown: if the program cannot be started, no window flashes up.
    UpdaterWaitWindow window(state, parent);
    bool shown = false;
    const RunResult result = runProgramAndWait(
        program, limit,
        [&](std::chrono::milliseconds waited) {
            if (!shown) { // only once the program runs
                window.show();
                shown = true;
            }
            // The new time is set before events are processed, so the same pass can paint it.
            window.showWaited(waited);
            // Paint, but leave the user's input queued ...
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        },
        state.appDir); // the request file and whatever the updater writes are in the data folder
    // ... and drop it while this window still blocks the others.
    if (shown) QCoreApplication::processEvents();
    // The window is destroyed on return and its modal block ends with it, so the queued clicks and
    // keys had to be handled before this point.
    return result;
}

} // namespace lintara
