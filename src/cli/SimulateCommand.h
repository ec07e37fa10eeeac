#pragma once

#include <span>

namespace lintara::cli {

inline constexpr const char* kSimulateUsage =
    "simulate CONFDIR [--address A] [--bacnet-port N] [--snmp-port N] [--traps-to HOST:PORT] "
    "[--verbose]";

// simulate CONFDIR: serves the configuration as a virtual converter over BACnet/IP until
// SIGINT or SIGTERM, and over SNMP as the MIB module describes it.
int simulateCommand(std::span<char* const> arguments);

} // namespace lintara::cli
