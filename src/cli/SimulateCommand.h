#pragma once

#include <span>

namespace lintara::cli {

inline constexpr const char* kSimulateUsage =
    "simulate CONFDIR [--address A] [--bacnet-port N] [--verbose]";

// simulate CONFDIR: serves the configuration as a virtual converter over BACnet/IP until
// SIGINT or SIGTERM.
int simulateCommand(std::span<char* const> arguments);

} // namespace lintara::cli
