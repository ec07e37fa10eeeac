#pragma once

#include "core/common/Outcome.h"
#include "core/parameters/CommunicationSettings.h"
#include "core/simulation/Device.h"
#include "core/simulation/Responder.h"
#include "core/simulation/AgentPoints.h"
#include "simulator/BacnetEndpoint.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// The virtual converter's SNMP agent: net-snmp's agent library embedded in this process (no
// master agent to register with), serving the MIB module's objects over the device's exchange
// area. net-snmp keeps its state in globals, so a process holds one agent at a time; destroying
// an agent undoes what opening it registered, so that another can open after it.
namespace lintara::simulator {

struct SnmpAgentOptions {
    std::string address = "127.0.0.1";
    std::uint16_t port = 1161; // 0 takes a free one
    std::optional<simulation::TrapTarget> trapsTo;
};

class SnmpAgent {
public:
    using Log = std::function<void(const std::string&)>;
    using Turn = std::function<void()>;

    SnmpAgent(simulation::Device& device, simulation::AgentPoints points,
              const CommunicationSettings& settings, Log log);
    SnmpAgent(const SnmpAgent&) = delete;
    SnmpAgent& operator=(const SnmpAgent&) = delete;
    ~SnmpAgent();

    Outcome open(const SnmpAgentOptions& options);
    std::uint16_t port() const { return port_; }
    const simulation::AgentPoints& points() const { return points_; }

    // Serves BACnet and SNMP from one loop until `stop` is set (checked at least every 200 ms):
    // one thread and one exchange area, so neither side needs a lock. `turn` is called on every
    // turn of the loop, before it waits (after the last turn's requests were handled) and once
    // it woke, before it handles what came: the place for an owner to hand values in and take
    // copies out.
    Outcome serve(BacnetEndpoint& endpoint, simulation::Responder& responder,
                  const std::atomic<bool>& stop, const Turn& turn = {});

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    simulation::AgentPoints points_;
    std::uint16_t port_ = 0;
};

} // namespace lintara::simulator
