#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace lintara {

enum class RunOutcome {
    Ended,        // the program ran and ended
    TimedOut,     // still running when the limit was reached; it is left running
    Missing,      // no file at the path
    NotStartable, // a file is there but could not be started
};

struct RunResult {
    RunOutcome outcome = RunOutcome::Ended;
    std::string message; // for Missing and NotStartable: the path, and the reason
    // For Ended: the program's exit code, unless it crashed.
    int exitCode = 0;
    bool crashed = false;
};

// How long the tool waits for the updater before it goes on without it.
inline constexpr std::chrono::milliseconds kUpdaterTimeLimit{150000};
// How often the wait looks whether the program has ended.
inline constexpr std::chrono::milliseconds kRunPollInterval{10};

// Starts `program` directly, without a shell and without arguments, in `workingDirectory` (the
// current folder when empty), and waits until it ends or `limit` has passed, looking every 10 ms.
// `whileWaiting` is called after each look with the time waited so far, so the caller can keep
// its windows painted.
RunResult
runProgramAndWait(const std::filesystem::path& program, std::chrono::milliseconds limit,
                  const std::function<void(std::chrono::milliseconds waited)>& whileWaiting = {},
                  const std::filesystem::path& workingDirectory = {});

} // namespace lintara
