#pragma once

#include "core/common/Outcome.h"

#include <filesystem>
#include <string>
#include <string_view>

// What every command of lintara-cli shares about the files it is given: the configuration folder
// it reads, the output it writes and the report it prints.
namespace lintara::cli {

// The exit codes of every command.
inline constexpr int kSuccess = 0; // done
inline constexpr int kFailure = 1; // failed, or faults found
inline constexpr int kBadUsage = 2;

// A configuration folder exists and holds at least one of ParGen.xml, SNMP_BACnet_SetAccess.xml
// and SNMP_Trap.xml; otherwise "not a configuration: ..." naming the folder.
Outcome requireConfiguration(const std::filesystem::path& confDir);

// An output named on the command line, once claimed.
struct Output {
    std::filesystem::path file; // what the writers are given ("/dev/stdout" for "-")
    bool stream = false;        // written in place: a FIFO, a device, standard output
};

// The one rule for an output of a command reading `confDir`:
// - "-" is standard output where `allowStandardOutput` (text outputs), bad usage elsewhere;
// - a FIFO, a character device or standard output is written as a stream, never replaced;
// - an existing OUT is kept unless `force`;
// - OUT is never the configuration folder or one of its own files or folders (compared by
//   identity, so links, "./" and letter case do not get round it), not even with `force`.
// `usage` is set when the refusal is bad usage rather than a failure.
struct OutputClaim {
    Outcome outcome;
    bool badUsage = false;
    Output output;
};
OutputClaim claimOutput(std::string_view argument, const std::filesystem::path& confDir, bool force,
                        bool allowStandardOutput);

// The message of a refused claim, printed, and the exit code that goes with it.
int refuse(const OutputClaim& claim);

// Prints a command's report on standard output. A report that cannot be written whole (a full
// disk, a closed standard output) is a failure: 1 whatever `code` was.
int finishReport(std::string_view text, int code);

} // namespace lintara::cli
