#pragma once

#include "support/TempDir.h"

#include <string>
#include <vector>

namespace lintara::test {

struct CliOutcome {
    int exitCode = -1;
    std::string out, err;
};

// Runs the real lintara-cli program as a user would, in its own temporary folder.
class CliRunTest : public TempDirTest {
protected:
    // Runs lintara-cli with the arguments, each quoted for the shell; the output is caught in
    // files of the temporary folder.
    CliOutcome run(const std::vector<std::string>& arguments) const;
};

} // namespace lintara::test
