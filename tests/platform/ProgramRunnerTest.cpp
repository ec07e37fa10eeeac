// Starting the updater and waiting for it.
#include "support/TempDir.h"

#include "platform/ProgramRunner.h"

#include <gmock/gmock.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace lintara::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::HasSubstr;

class ProgramRun : public TempDirTest {
protected:
    // Copies the program into the test's own folder, under the updater's name, so what it leaves
    // beside itself lands there. copy_file() refuses an existing target, so this can be called
    // once per test.
    fs::path copyProgram(const char* from) {
        const fs::path to = dir() / "Ethernet_Update";
        fs::copy_file(from, to);
        return to;
    }
};

TEST_F(ProgramRun, WaitsUntilTheProgramEndsAndStartsItInTheFolderGiven) {
    const fs::path program = copyProgram(LINTARA_RECORD_REQUEST_PROGRAM);
    // The working folder differs from the program's folder, so the two files checked at the end
    // can tell them apart.
    const fs::path data = dir() / "data";
    writeBytes(data / "Ethernet_Update.xml", "<Ethernet_Update/>");
    int looks = 0;
    const RunResult result = runProgramAndWait(
        program, 60s, [&](auto) { ++looks; }, data);
    EXPECT_EQ(result.outcome, RunOutcome::Ended);
    // It ran to its end before the wait returned, in the folder given, from its own folder.
    EXPECT_EQ(readBytes(data / "request_seen.xml"), "<Ethernet_Update/>");
    EXPECT_EQ(readBytes(data / "program_was.txt"), dir().string());
}

TEST_F(ProgramRun, TellsTheExitCodeOrThatTheProgramCrashed) {
    struct Case {
        const char* name;
        const char* script;
        int exitCode;
        bool crashed;
    };
    // All three count as ended: a non-zero exit code is a result, not a failure to run. In
    // "killed" the shell sends SIGKILL to itself, so there is no exit code to compare.
    const Case cases[] = {
        {"finished", "exit 0", 0, false},
        {"failed", "exit 3", 3, false},
        {"killed", "kill -9 $$", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path program = dir() / (std::string(c.name) + ".sh");
        writeBytes(program, std::string("#!/bin/sh\n") + c.script + "\n");
        // Without the execute permission the script could not be started, and the outcome would be
        // another one.
        fs::permissions(program, fs::perms::owner_all);
        const RunResult r = runProgramAndWait(program, 60s, [](std::chrono::milliseconds) {});
        EXPECT_EQ(r.outcome, RunOutcome::Ended);
        EXPECT_EQ(r.crashed, c.crashed);
        if (!c.crashed) {
            EXPECT_EQ(r.exitCode, c.exitCode);
        }
    }
}

TEST_F(ProgramRun, StopsWaitingAtTheLimitAndLeavesTheProgramRunning) {
    const fs::path program = copyProgram(LINTARA_OUTLAST_WAIT_PROGRAM);
    // Set from the callback, so a value above 0 shows that the caller was told about the time
    // while the wait went on.
    std::chrono::milliseconds lastWaited{0};
    const RunResult result =
        runProgramAndWait(program, 200ms, [&](std::chrono::milliseconds w) { lastWaited = w; });
    EXPECT_EQ(result.outcome, RunOutcome::TimedOut);
    EXPECT_GT(lastWaited.count(), 0);

    pid_t pid = 0;
    // Waits up to about ten seconds, 1000 times 10 ms. As long as the file is missing or empty,
    // the read leaves pid at 0 and the loop goes on.
    for (int i = 0; i < 1000 && !pid; ++i) { // the program notes its id as it starts
        std::ifstream(dir() / "pid.txt") >> pid;
        if (!pid) std::this_thread::sleep_for(10ms);
    }
    // Has to stop the test here: kill() with 0 would signal the test's own process group.
    ASSERT_GT(pid, 0);
    // Signal 0 delivers nothing and just asks whether the process exists. The SIGKILL after it
    // ends the program, which would otherwise outlive the test.
    EXPECT_EQ(::kill(pid, 0), 0) << "the program was stopped with the wait";
    ::kill(pid, SIGKILL);
}

TEST_F(ProgramRun, AMissingOrUnstartableProgramIsToldWithItsPath) {
    const fs::path missing = dir() / "Ethernet_Update";
    const fs::path notExecutable = dir() / "plain" / "Ethernet_Update";
    writeBytes(notExecutable, "#!/bin/sh\nexit 0\n");
    // Read and write without execute: the content is a valid script, so the permission alone
    // prevents the start.
    fs::permissions(notExecutable, fs::perms::owner_read | fs::perms::owner_write);
    const fs::path folder = dir() / "folder" / "Ethernet_Update";
    fs::create_directories(folder);
    // The reverse case: the file may be executed, but it has neither a "#!" line nor a program
    // format the system knows.
    const fs::path notAProgram = dir() / "garbage" / "Ethernet_Update";
    writeBytes(notAProgram, "not a program");
    fs::permissions(notAProgram, fs::perms::owner_all);

    const std::pair<fs::path, RunOutcome> cases[] = {
        {missing, RunOutcome::Missing},
        {notExecutable, RunOutcome::NotStartable},
        {folder, RunOutcome::NotStartable},
        {notAProgram, RunOutcome::NotStartable},
    };
    for (const auto& [program, outcome] : cases) {
        SCOPED_TRACE(program.string());
        bool waited = false;
        // The callback belongs to the waiting, so it must not be called when no program was
        // started.
        const RunResult result = runProgramAndWait(program, 60s, [&](auto) { waited = true; });
        EXPECT_EQ(result.outcome, outcome);
        EXPECT_THAT(result.message, HasSubstr(program.string()));
        EXPECT_FALSE(waited);
    }
}

} // namespace
} // namespace lintara::test
