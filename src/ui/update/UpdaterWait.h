#pragma once

#include "platform/ProgramRunner.h"

#include <QDialog>

#include <chrono>
#include <filesystem>

class QLabel;

namespace lintara {

struct AppState;

// Shown while the tool waits for the updater: a busy bar and the time waited. It has no
// controls and cannot be closed; it blocks the other windows.
class UpdaterWaitWindow final : public QDialog {
    Q_OBJECT
public:
    UpdaterWaitWindow(const AppState& state, QWidget* parent);
    void showWaited(std::chrono::milliseconds waited);
    QLabel* elapsedLabel() const { return elapsed_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override {}

private:
    const AppState& state_;
    QLabel* elapsed_ = nullptr;
    long long shownSeconds_ = -1;
};

// Starts the updater and waits for it as runProgramAndWait does, keeping the windows painted
// and showing the wait. What the user does meanwhile is dropped.
RunResult waitForUpdater(QWidget* parent, const AppState& state,
                         const std::filesystem::path& program, std::chrono::milliseconds limit);

} // namespace lintara
