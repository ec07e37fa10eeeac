#pragma once

#include "core/common/Outcome.h"
#include "core/parameters/CommunicationSettings.h"
#include "core/simulation/AgentPoints.h"
#include "core/simulation/AreaBytes.h"
#include "core/simulation/Device.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// The virtual converter served over BACnet/IP and SNMP from a thread of its own, for a program
// with an event loop of its own to watch and feed. The device, its responder, the sockets and
// the SNMP agent (opened from the SNMP module, so that net-snmp is loaded only when serving)
// belong to that thread alone; the owner sees copies of the exchange area and of the recent
// requests, taken under a lock, and hands values in through a queue the loop empties on every
// turn.
namespace lintara::simulator {

struct SimulatorOptions {
    std::string address = "127.0.0.1";
    std::uint16_t bacnetPort = 0; // 0 takes a free port
    // None: BACnet alone. 0 takes a free port.
    std::optional<std::uint16_t> snmpPort;
    // The folder lintara-snmp.so is opened from: the program's own.
    std::filesystem::path snmpModuleFolder;
};

class SimulatorService {
public:
    static constexpr std::size_t kRecentLines = 200;

    struct Snapshot {
        simulation::AreaBytes area;
        std::vector<std::string> recent; // oldest first, at most kRecentLines
        std::uint64_t requests = 0;      // requests handled so far
        // Whether every value handed in by put() is in `area` already.
        bool settled = true;
    };

    SimulatorService() = default;
    SimulatorService(const SimulatorService&) = delete;
    SimulatorService& operator=(const SimulatorService&) = delete;
    ~SimulatorService();

    // Binds the BACnet port and starts serving `device`, with the SNMP agent over `points` when
    // the module loads and its port is free; otherwise BACnet alone, and snmpProblem() says why.
    Outcome start(simulation::Device device, simulation::AgentPoints points,
                  const CommunicationSettings& settings, const SimulatorOptions& options);
    // Stops the loop and closes the sockets; nothing happens when not serving.
    void stop();
    bool serving() const { return thread_.joinable(); }
    std::uint16_t port() const { return port_; }
    // The SNMP port served; 0 when SNMP is not served.
    std::uint16_t snmpPort() const { return snmpPort_; }
    const std::string& snmpProblem() const { return snmpProblem_; }

    Snapshot snapshot() const;
    // Puts `value` into the object's place on the loop's next turn (the caller checked it
    // against a copy of the device).
    void put(bacnet::wire::ObjectId object, bacnet::wire::Value value);
    // Puts a checked value into an SNMP point's place, as a manager's set would.
    void put(const simulation::AgentPoint& point, simulation::SnmpValue value);

private:
    struct Run;
    void publish(const simulation::AreaBytes& area, const std::string* line, std::uint64_t applied);
    void handIn(std::function<void(simulation::Device&)> change);

    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::uint16_t port_ = 0, snmpPort_ = 0;
    std::string snmpProblem_;

    mutable std::mutex mutex_;
    Snapshot shared_;
    std::vector<std::function<void(simulation::Device&)>> pending_;
    std::uint64_t handedIn_ = 0, applied_ = 0;
};

} // namespace lintara::simulator
