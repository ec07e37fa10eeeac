/*
 * Turns the arguments into one shell command, waits for it to end and returns its exit code with
 * both output streams.
 */
#include "support/CliRun.h"

#include <cstdlib>
#include <filesystem>

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace lintara::test {

CliOutcome CliRunTest::run(const std::vector<std::string>& arguments) const {
    std::string command = "\"" LINTARA_CLI "\"";
    for (const std::string& a : arguments) command += " \"" + a + "\"";
    const std::filesystem::path out = dir() / "stdout.txt";
    const std::filesystem::path err = dir() / "stderr.txt";
    command += " >\"" + out.string() + "\" 2>\"" + err.string() + "\"";
    const int status = std::system(command.c_str());
    CliOutcome r;
#ifndef _WIN32
    // POSIX gives a wait status, not the exit code itself; an end other than a normal exit becomes
    // -1.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#else
    r.exitCode = status;
#endif
    r.out = readBytes(out);
    r.err = readBytes(err);
    return r;
}

} // namespace lintara::test
