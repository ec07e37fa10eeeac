#pragma once

#include <span>

// The commands that look at a configuration without changing it. Each takes the arguments after
// its name and returns the program's exit code: 0 success, 1 a fault found, 2 bad usage.
namespace lintara::cli {

// check CONFDIR [--language NAME] [--json]: every editor check and the exchange-area findings.
int checkCommand(std::span<char* const> arguments);

// map CONFDIR [--png FILE]: the occupancy of both directions of the exchange area.
int mapCommand(std::span<char* const> arguments);

// inspect FILE.bin [--json]: the image decoded by field name, checksum and addresses verified.
int inspectCommand(std::span<char* const> arguments);

} // namespace lintara::cli
