// The entry point of lintara-snmp.so: the only symbol the module exports.
#include "simulator/SnmpModule.h"

#include <type_traits>

namespace {

using namespace lintara;
using namespace lintara::simulator;

// Puts SnmpAgent behind the virtual interface, so the loader reaches it through virtual calls and
// needs no other symbol of the module.
class ModuleAgent final : public SnmpAgentInterface {
public:
    // Points and log come by value and are moved on, which leaves the caller's own objects
    // untouched; the device is passed by reference and must outlive the agent.
    ModuleAgent(simulation::Device& device, simulation::AgentPoints points,
                const CommunicationSettings& settings, SnmpAgent::Log log)
        : agent_(device, std::move(points), settings, std::move(log)) {}
    Outcome open(const SnmpAgentOptions& options) override { return agent_.open(options); }
    std::uint16_t port() const override { return agent_.port(); }
    Outcome serve(BacnetEndpoint& endpoint, simulation::Responder& responder,
                  const std::atomic<bool>& stop, const SnmpAgent::Turn& turn) override {
        return agent_.serve(endpoint, responder, stop, turn);
    }

private:
    SnmpAgent agent_;
};

} // namespace

extern "C" __attribute__((visibility("default"))) SnmpAgentInterface*
lintara_snmp_module_agent(simulation::Device* device, const simulation::AgentPoints* points,
                          const CommunicationSettings* settings, const SnmpAgent::Log* log) {
    // Checked before the dereferences below; the loader reports a null result as no agent made.
    if (device == nullptr || points == nullptr || settings == nullptr || log == nullptr)
        return nullptr;
    // Ownership goes to the caller, whose unique_ptr deletes the object through the interface's
    // virtual destructor.
    return new ModuleAgent(*device, *points, *settings, *log);
}

// The loader and the module agree on the entry's type.
static_assert(std::is_same_v<decltype(&lintara_snmp_module_agent), SnmpModuleEntry>);
