// Time from process start to the first window shown and painted, and peak memory, of the tool
// against a bare Qt program with one empty window of the same size. Runs offscreen.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Nanoseconds on the monotonic clock, which has one time base for the whole machine, so a reading
// printed by a child can be compared with one taken here.
long long monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

struct ProbeRun {
    double secondsToShown = 0;
    long peakKb = 0;
};

// Starts the program with its standard output on a pipe, reads the number it prints and collects
// its memory use. Failure of the pipe, the spawn or the program aborts the whole benchmark.
ProbeRun runProbe(const char* program, const std::string& appDir) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    char* argv[] = {const_cast<char*>(program), const_cast<char*>(appDir.c_str()), nullptr};
    const long long started = monotonicNs();
    pid_t pid = 0;
    if (posix_spawn(&pid, program, &actions, nullptr, argv, environ) != 0) std::abort();
    posix_spawn_file_actions_destroy(&actions);
    // The read loop ends only when no write end is open, so the parent has to close its own copy
    // first.
    close(pipeFds[1]);

    std::string out;
    char buffer[64];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, n);
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    // Waiting for this one child gives the usage of this run alone, not mixed with earlier ones.
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || out.empty()) std::abort();
    // A start at 5000000000 and a printed 5120000000 give 0.12 seconds.
    return {static_cast<double>(std::stoll(out) - started) / 1e9, usage.ru_maxrss};
}

void startup(benchmark::State& state, const char* program) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::filesystem::path appDir =
        std::filesystem::temp_directory_path() / ("lintara-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(appDir);
    long peakKb = 0;
    for (auto _ : state) {
        const ProbeRun run = runProbe(program, appDir.string());
        // With manual time, only this value counts; process teardown and waiting stay out of it.
        state.SetIterationTime(run.secondsToShown);
        peakKb = std::max(peakKb, run.peakKb);
    }
    state.counters["peak_rss_kB"] = static_cast<double>(peakKb);
    std::filesystem::remove_all(appDir);
}

} // namespace

BENCHMARK_CAPTURE(startup, bare_qt_window, BARE_PROBE)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(startup, bare_qt_window_with_text, BARE_TEXT_PROBE)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(startup, lintara, LINTARA_PROBE)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

BENCHMARK_MAIN();
