/*
 * Serves a configuration as a simulated device over BACnet and SNMP until SIGINT or SIGTERM
 * arrives. The options are checked first; then the folder is read once under a short lock, and the
 * device and the SNMP points are built from that copy, so later changes to the files do not reach
 * a running simulation. The BACnet endpoint opens before the SNMP agent, and a report lists what
 * is served. Control then passes to agent.serve(), which is handed the endpoint, the responder and
 * the flag that the signal handler sets.
 */
#include "cli/SimulateCommand.h"

#include "cli/CommandFiles.h"

#include "core/area/ConfigurationCheck.h"
#include "core/common/Text.h"
#include "core/configuration/Configuration.h"
#include "core/language/TextCatalogue.h"
#include "core/parameters/CommunicationSettings.h"
#include "core/projects/ConfigurationLock.h"
#include "core/simulation/Device.h"
#include "core/simulation/Responder.h"
#include "simulator/BacnetEndpoint.h"
#include "simulator/SnmpAgent.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace lintara::cli {

namespace {

// The one link between the signal handler and the serving. Nothing sets it back to false, so after
// a signal the process cannot serve again.
std::atomic<bool> stopRequested{false};

// Does no more than store the flag: printing or freeing memory is not allowed in a signal handler,
// so the ending is left to the normal flow of simulateCommand().
extern "C" void onStopSignal(int) { stopRequested.store(true); }

int badUsage(const std::string& why) {
    std::fprintf(stderr, "lintara-cli: %s\nUsage: lintara-cli %s\n", why.c_str(), kSimulateUsage);
    return kBadUsage;
}

int fail(const std::string& message) {
    std::fprintf(stderr, "lintara-cli: %s\n", message.c_str());
    return kFailure;
}

} // namespace

int simulateCommand(std::span<char* const> arguments) {
    std::optional<std::string> confDir, address, port, snmpPort, trapsTo;
    bool verbose = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view a = arguments[i];
        // Moves `i` onto the value, so the loop does not take it for a folder. If the option
        // stands last, nothing is changed and the caller names the option in its message.
        const auto value = [&](std::optional<std::string>& into) {
            if (i + 1 >= arguments.size()) return false;
            into = arguments[++i];
            return true;
        };
        if (a == "--verbose") {
            verbose = true;
        } else if (a == "--address") {
            if (!value(address)) return badUsage("--address needs a value");
        } else if (a == "--bacnet-port") {
            if (!value(port)) return badUsage("--bacnet-port needs a value");
        } else if (a == "--snmp-port") {
            if (!value(snmpPort)) return badUsage("--snmp-port needs a value");
        } else if (a == "--traps-to") {
            if (!value(trapsTo)) return badUsage("--traps-to needs a value");
        } else if (a.starts_with("--")) {
            return badUsage("unknown option " + std::string(a));
        } else if (!confDir) {
            confDir = std::string(a);
        } else {
            return badUsage("simulate takes one configuration folder");
        }
    }
    if (!confDir) return badUsage("simulate needs a configuration folder");
    std::optional<std::uint16_t> portNumber;
    if (port) {
        // Tested at full width before the cast: 65536 cut to 16 bits would become 0 and pass as a
        // valid port. 0 itself is allowed, and the report prints endpoint.port() rather than the
        // number asked for.
        const std::optional<std::int64_t> n = parseInteger(*port);
        if (!n || *n < 0 || *n > 65535) return badUsage("--bacnet-port takes 0 to 65535");
        portNumber = static_cast<std::uint16_t>(*n);
    }

    simulator::SnmpAgentOptions snmpOptions;
    if (snmpPort) {
        const std::optional<std::int64_t> n = parseInteger(*snmpPort);
        // A text that is no number and a number that is no usable port both end as an empty value,
        // so one message covers them.
        const std::optional<std::uint16_t> usable =
            n ? simulation::snmpAgentPort(*n) : std::nullopt;
        if (!usable)
            return badUsage("--snmp-port takes 1024 to 65535, or 0 for a free port (161 needs "
                            "privileges)");
        snmpOptions.port = *usable;
    }
    if (trapsTo) {
        snmpOptions.trapsTo = simulation::parseTrapsTo(*trapsTo);
        if (!snmpOptions.trapsTo)
            return badUsage("--traps-to takes a loopback HOST:PORT such as 127.0.0.1:1162");
    }

    const std::filesystem::path folder = pathFromUtf8(*confDir);
    if (const Outcome f = requireConfiguration(folder); !f.ok) return fail(f.message);
    TextCatalogue texts;
    texts.loadEnglishDefaults();
    // Optional so that it can be filled inside the locked block and still be there after it.
    std::optional<Configuration> configuration;
    {
        // Read as one writer left the files; the lock is not kept while serving.
        const LockAttempt lock = lockConfiguration(folder, LockMode::Shared, texts);
        if (!lock.outcome.ok) return fail(lock.outcome.message);
        configuration.emplace(loadConfiguration(ConfigurationFolder(folder)));
    }
    // The same check as before writing an image: a configuration that fails it is not simulated
    // either.
    if (const Outcome checked =
            area::checkBeforeWriting(*configuration, area::Output::Image, texts);
        !checked.ok)
        return fail(checked.message);
    simulation::Device::Built built = simulation::Device::build(*configuration);
    if (!built.outcome.ok) return fail(built.outcome.message);
    // Refers into `built`, which therefore has to live as long as the agent and the responder use
    // the device.
    simulation::Device& device = built.device;
    simulation::AgentPoints points = simulation::buildAgentPoints(*configuration);
    if (!points.outcome.ok) return fail(points.outcome.message);

    // Without --address the simulation listens on loopback only, out of reach of other machines.
    // SNMP uses the same address.
    const std::string host = address.value_or("127.0.0.1");
    simulator::BacnetEndpoint endpoint;
    // A port from the command line wins over the one in the configuration. Failing to open BACnet
    // always ends the command, unlike SNMP below.
    if (const Outcome opened = endpoint.open(
            host,
            portNumber.value_or(simulation::configuredBacnetPort(configuration->communication)));
        !opened.ok)
        return fail(opened.message);

    // Flushed after each line, because output to a pipe or a file is buffered and would otherwise
    // appear late. It captures `verbose` by reference, so it must not outlive this function.
    const auto log = [&](const std::string& line) {
        if (!verbose) return;
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    };
    snmpOptions.address = host;
    // `points` is moved into the agent and must not be read afterwards; the report below uses
    // agent.points().
    simulator::SnmpAgent agent(device, std::move(points), configuration->settings(), log);
    const Outcome snmpOpened = agent.open(snmpOptions);
    // Without --snmp-port a busy default port leaves BACnet served alone.
    if (!snmpOpened.ok && snmpPort) return fail(snmpOpened.message);

    // Installed before the report is printed, so a signal that arrives during the printing is kept
    // in the flag that serve() receives. Until here a signal has its default effect and ends the
    // process.
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);
    // Changes only the wording of the report; the endpoint is opened in the same way for either
    // mode.
    const bool mstp = bacnetMode(configuration->settings()) == BacnetMode::Mstp;
    std::printf("simulating \"%s\": BACnet device %u \"%s\"%s with %zu objects on %s:%u (UDP)\n",
                utf8FromPath(folder).c_str(), device.id().instance, device.name().c_str(),
                mstp ? " (an MS/TP configuration, served over BACnet/IP)" : "",
                device.objects().size(), host.c_str(), endpoint.port());
    for (const simulation::SimObject& o : device.objects())
        std::printf("  %s %u:%u \"%s\"\n", o.write ? "write" : "read ", o.id.type, o.id.instance,
                    o.name.c_str());
    // The flush brings out errors that buffering has hidden so far. If the report cannot be
    // written, the command ends before it serves anything.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0)
        return fail("the report cannot be written to standard output");

    const CommunicationSettings& snmp = configuration->settings();
    if (!snmpOpened.ok) {
        std::printf("SNMP not served: %s; --snmp-port chooses another port\n",
                    snmpOpened.message.c_str());
    } else {
        // The string built for the v3 user lives until the end of this whole printf call, so the
        // pointer from c_str() stays valid while it is printed.
        std::printf("SNMP agent on %s:%u (UDP):%s%s%s, MIB module GATEWAY under %s\n", host.c_str(),
                    agent.port(), snmp.snmpV1 ? " v1" : "", snmp.snmpV2c ? " v2c" : "",
                    snmp.snmpV3 ? (" v3 user \"" + snmp.snmpUser + "\"").c_str() : "",
                    simulation::oidText(simulation::enterpriseOid()).c_str());
        for (const auto* list : {&agent.points().read, &agent.points().write})
            for (const simulation::AgentPoint& p : *list) {
                std::string traps;
                // The target is worked out only for points that send notifications. An empty
                // result is reported and not treated as an error: the point is still listed and
                // served.
                if (p.onChange || p.onCommand || p.onTimer) {
                    const auto to = simulation::trapTarget(p.ipAddress, snmpOptions.trapsTo);
                    traps =
                        to ? ", notifications to " + to->host + ":" + std::to_string(to->port)
                           : ", notifications not sent (not a loopback address; see --traps-to)";
                }
                std::printf("  %s %s.0 %s community \"%s\"%s\n", p.write ? "write" : "read ",
                            simulation::oidText(simulation::pointOid(p)).c_str(), p.name.c_str(),
                            p.community.c_str(), traps.c_str());
            }
    }
    // serve() keeps control for as long as the simulation runs, so the rest of the report has to
    // be out before it.
    std::fflush(stdout);

    simulation::Responder responder(device);
    const Outcome served = agent.serve(endpoint, responder, stopRequested);
    if (!served.ok) return fail(served.message);
    std::printf("stopped\n");
    // The last line is flushed here and not left to the exit of the program, so that a failed
    // write still shows in the exit code.
    return std::fflush(stdout) == 0 ? kSuccess : kFailure;
}

} // namespace lintara::cli
