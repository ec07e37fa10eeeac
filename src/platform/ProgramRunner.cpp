#include "platform/ProgramRunner.h"

#include <QElapsedTimer>
#include <QObject>
#include <QProcess>
#include <QString>

#include <algorithm>
#include <system_error>
#include <vector>

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#endif

namespace lintara {

namespace {

std::string pathText(const std::filesystem::path& path) {
    return QString::fromStdU16String(path.u16string()).toStdString();
}

RunResult notStartable(const std::filesystem::path& program, const std::string& reason) {
    return {RunOutcome::NotStartable, pathText(program) + " (" + reason + ")"};
}

// Destroying a QProcess kills its program; one that outlives the wait is let go instead and
// cleans up after itself when the program ends. Until then it stays listed here, so that it is
// still owned (and not taken for a leak) when this program exits first.
std::vector<QProcess*>& outlivingProcesses() {
    static auto* processes = new std::vector<QProcess*>;
    return *processes;
}

void letGo(QProcess* process) {
    outlivingProcesses().push_back(process);
    QObject::connect(process, &QProcess::finished, process, [process] {
        auto& processes = outlivingProcesses();
        processes.erase(std::remove(processes.begin(), processes.end(), process), processes.end());
        process->deleteLater();
    });
}

} // namespace

RunResult runProgramAndWait(const std::filesystem::path& program, std::chrono::milliseconds limit,
                            const std::function<void(std::chrono::milliseconds)>& whileWaiting,
                            const std::filesystem::path& workingDirectory) {
    std::error_code error;
    const auto status = std::filesystem::status(program, error);
    if (status.type() == std::filesystem::file_type::not_found)
        return {RunOutcome::Missing, pathText(program)};
    if (error) return notStartable(program, error.message());
    if (status.type() != std::filesystem::file_type::regular)
        return notStartable(program, "not a regular file");
#if defined(__unix__) || defined(__APPLE__)
    if (::access(program.c_str(), X_OK) != 0) return notStartable(program, "not executable");
#endif

    auto* process = new QProcess;
    // The updater's own output goes where ours goes, so that no pipe can fill up and stall it.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    if (!workingDirectory.empty())
        process->setWorkingDirectory(QString::fromStdU16String(workingDirectory.u16string()));
    process->start(QString::fromStdU16String(program.u16string()), {});
    if (!process->waitForStarted()) {
        const std::string reason = process->errorString().toStdString();
        delete process;
        return notStartable(program, reason);
    }

    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (process->state() == QProcess::NotRunning) {
            RunResult ended{RunOutcome::Ended, {}};
            ended.crashed = process->exitStatus() == QProcess::CrashExit;
            ended.exitCode = ended.crashed ? 0 : process->exitCode();
            delete process;
            return ended;
        }
        const std::chrono::milliseconds waited{clock.elapsed()};
        if (waited >= limit) {
            letGo(process);
            return {RunOutcome::TimedOut, {}};
        }
        process->waitForFinished(int(kRunPollInterval.count()));
        if (whileWaiting) whileWaiting(std::chrono::milliseconds{clock.elapsed()});
    }
}

} // namespace lintara
