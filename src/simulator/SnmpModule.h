#pragma once

#include "core/common/Outcome.h"
#include "core/parameters/CommunicationSettings.h"
#include "core/simulation/AgentPoints.h"
#include "core/simulation/Device.h"
#include "core/simulation/Responder.h"
#include "simulator/BacnetEndpoint.h"
#include "simulator/SnmpAgent.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

// The SNMP agent as a module (lintara-snmp.so) that the windowed program opens from its own
// folder when it starts serving, so that net-snmp is not loaded at its start. The module is of
// the same build, so its entry point hands back a C++ object behind this interface.
namespace lintara::simulator {

inline constexpr const char* kSnmpModuleFile = "lintara-snmp.so";
inline constexpr const char* kSnmpModuleEntry = "lintara_snmp_module_agent";

class SnmpAgentInterface {
public:
    virtual ~SnmpAgentInterface() = default;
    // As SnmpAgent's: the agent's registrations are undone when the object is destroyed, so a
    // later agent in the same process opens afresh.
    virtual Outcome open(const SnmpAgentOptions& options) = 0;
    virtual std::uint16_t port() const = 0;
    virtual Outcome serve(BacnetEndpoint& endpoint, simulation::Responder& responder,
                          const std::atomic<bool>& stop, const SnmpAgent::Turn& turn) = 0;
};

// The module's entry point: an agent serving `device` (which outlives it), or none.
using SnmpModuleEntry = SnmpAgentInterface* (*)(simulation::Device* device,
                                                const simulation::AgentPoints* points,
                                                const CommunicationSettings* settings,
                                                const SnmpAgent::Log* log);

struct LoadedSnmpAgent {
    std::unique_ptr<SnmpAgentInterface> agent;
    std::string failure; // why there is no agent
};

// Opens `folder`/lintara-snmp.so (an absolute folder: never the search path or the working
// folder) and makes an agent. The module stays loaded until the process ends.
LoadedSnmpAgent loadSnmpAgent(const std::filesystem::path& folder, simulation::Device& device,
                              const simulation::AgentPoints& points,
                              const CommunicationSettings& settings, const SnmpAgent::Log& log);

} // namespace lintara::simulator
