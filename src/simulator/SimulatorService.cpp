#include "simulator/SimulatorService.h"

#include "core/simulation/Responder.h"
#include "simulator/BacnetEndpoint.h"
#include "simulator/SnmpModule.h"

#include <cerrno>
#include <poll.h>

namespace lintara::simulator {

// What the serving thread owns. The agent refers to the device and calls the log, so it is
// declared last and goes first.
struct SimulatorService::Run {
    simulation::Device device;
    simulation::AgentPoints points;
    CommunicationSettings settings;
    BacnetEndpoint endpoint;
    SnmpAgent::Log log;
    std::uint64_t applied = 0; // values handed in and put
    std::unique_ptr<SnmpAgentInterface> agent;

    Run(simulation::Device d, simulation::AgentPoints p, const CommunicationSettings& s)
        : device(std::move(d)), points(std::move(p)), settings(s) {}
};

SimulatorService::~SimulatorService() { stop(); }

Outcome SimulatorService::start(simulation::Device device, simulation::AgentPoints points,
                                const CommunicationSettings& settings,
                                const SimulatorOptions& options) {
    if (serving()) return Outcome::failure("already serving");
    auto run = std::make_unique<Run>(std::move(device), std::move(points), settings);
    // Opened here, so that a busy port is told at once; from then on only the loop uses them.
    if (const Outcome opened = run->endpoint.open(options.address, options.bacnetPort); !opened.ok)
        return opened;
    port_ = run->endpoint.port();
    snmpPort_ = 0;
    snmpProblem_.clear();
    stop_.store(false);
    {
        const std::lock_guard lock(mutex_);
        shared_ = Snapshot{run->device.area(), {}, 0, true};
        pending_.clear();
        handedIn_ = applied_ = 0;
    }
    // The log line comes after the request took effect and before the answer is sent: a
    // client holding the answer finds the request in the snapshot.
    run->log = [this, r = run.get()](const std::string& line) {
        publish(r->device.area(), &line, r->applied);
    };
    if (options.snmpPort) {
        LoadedSnmpAgent loaded = loadSnmpAgent(options.snmpModuleFolder, run->device, run->points,
                                               run->settings, run->log);
        if (!loaded.agent) {
            snmpProblem_ = loaded.failure;
        } else {
            SnmpAgentOptions agentOptions;
            agentOptions.address = options.address;
            agentOptions.port = *options.snmpPort;
            // An agent that did not open undoes its registrations as it goes.
            if (const Outcome opened = loaded.agent->open(agentOptions); !opened.ok) {
                snmpProblem_ = opened.message;
            } else {
                snmpPort_ = loaded.agent->port();
                run->agent = std::move(loaded.agent);
            }
        }
    }
    thread_ = std::thread([this, run = std::move(run)] {
        simulation::Responder responder(run->device);
        // Values handed in are put before the next request is handled, so a client that asks
        // after they were handed in reads them.
        const auto takePending = [&] {
            std::vector<std::function<void(simulation::Device&)>> changes;
            {
                const std::lock_guard lock(mutex_);
                changes.swap(pending_);
            }
            for (const auto& change : changes) change(run->device);
            run->applied += changes.size();
            return !changes.empty();
        };
        if (run->agent) {
            // SNMP sets change the area without a log line of BACnet's: a copy on every turn.
            const auto turn = [&] {
                takePending();
                publish(run->device.area(), nullptr, run->applied);
            };
            (void)run->agent->serve(run->endpoint, responder, stop_, turn);
            run->agent.reset(); // the SNMP socket closes here, in the thread that served it
            return;
        }
        while (!stop_.load()) {
            if (takePending()) publish(run->device.area(), nullptr, run->applied);
            pollfd p{run->endpoint.descriptor(), POLLIN, 0};
            const int ready = ::poll(&p, 1, 100);
            if (ready < 0 && errno != EINTR) break;
            if (takePending()) publish(run->device.area(), nullptr, run->applied);
            if (ready > 0 && (p.revents & POLLIN) != 0) run->endpoint.receive(responder, run->log);
            run->endpoint.sendChanges(responder);
        }
    });
    return Outcome::done();
}

void SimulatorService::stop() {
    if (!thread_.joinable()) return;
    stop_.store(true);
    thread_.join(); // the loop's sockets close as it ends
}

SimulatorService::Snapshot SimulatorService::snapshot() const {
    const std::lock_guard lock(mutex_);
    return shared_;
}

void SimulatorService::handIn(std::function<void(simulation::Device&)> change) {
    const std::lock_guard lock(mutex_);
    pending_.push_back(std::move(change));
    ++handedIn_;
    shared_.settled = false;
}

void SimulatorService::put(bacnet::wire::ObjectId object, bacnet::wire::Value value) {
    handIn(
        [object, value = std::move(value)](simulation::Device& d) { (void)d.put(object, value); });
}

void SimulatorService::put(const simulation::AgentPoint& point, simulation::SnmpValue value) {
    handIn([point, value = std::move(value)](simulation::Device& d) {
        simulation::writePoint(d.area(), point, value);
    });
}

void SimulatorService::publish(const simulation::AreaBytes& area, const std::string* line,
                               std::uint64_t applied) {
    const std::lock_guard lock(mutex_);
    shared_.area = area;
    applied_ = applied;
    shared_.settled = applied_ == handedIn_;
    if (line == nullptr) return;
    ++shared_.requests;
    shared_.recent.push_back(*line);
    if (shared_.recent.size() > kRecentLines)
        shared_.recent.erase(shared_.recent.begin(),
                             shared_.recent.begin() +
                                 static_cast<std::ptrdiff_t>(shared_.recent.size() - kRecentLines));
}

} // namespace lintara::simulator
