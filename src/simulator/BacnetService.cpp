#include "simulator/BacnetService.h"

#include "core/simulation/Responder.h"
#include "simulator/BacnetEndpoint.h"

#include <cerrno>
#include <poll.h>

namespace lintara::simulator {

BacnetService::~BacnetService() { stop(); }

Outcome BacnetService::start(simulation::Device device, const std::string& address,
                             std::uint16_t port) {
    if (serving()) return Outcome::failure("already serving");
    // Opened here, so that a busy port is told at once; from then on only the loop uses it.
    auto endpoint = std::make_unique<BacnetEndpoint>();
    if (const Outcome opened = endpoint->open(address, port); !opened.ok) return opened;
    port_ = endpoint->port();
    stop_.store(false);
    {
        const std::lock_guard lock(mutex_);
        shared_ = Snapshot{device.area(), {}, 0, true};
        pending_.clear();
        handedIn_ = applied_ = 0;
    }
    thread_ = std::thread([this, device = std::move(device),
                           endpoint = std::move(endpoint)]() mutable {
        simulation::Responder responder(device);
        // Values handed in are put before the next datagram, so a client that asks after
        // they were handed in reads them.
        std::uint64_t applied = 0;
        const auto takePending = [&] {
            std::vector<std::pair<bacnet::wire::ObjectId, bacnet::wire::Value>> values;
            {
                const std::lock_guard lock(mutex_);
                values.swap(pending_);
            }
            if (values.empty()) return;
            for (const auto& [object, value] : values) (void)device.put(object, value);
            applied += values.size();
            publish(device.area(), nullptr, applied);
        };
        // The log line comes after the request took effect and before the answer is sent:
        // a client holding the answer finds the request in the snapshot.
        const auto log = [&](const std::string& line) { publish(device.area(), &line, applied); };
        while (!stop_.load()) {
            takePending();
            pollfd p{endpoint->descriptor(), POLLIN, 0};
            const int ready = ::poll(&p, 1, 100);
            if (ready < 0 && errno != EINTR) break;
            takePending();
            if (ready > 0 && (p.revents & POLLIN) != 0) endpoint->receive(responder, log);
            endpoint->sendChanges(responder);
        }
    });
    return Outcome::done();
}

void BacnetService::stop() {
    if (!thread_.joinable()) return;
    stop_.store(true);
    thread_.join(); // the loop's endpoint closes its socket as it ends
}

BacnetService::Snapshot BacnetService::snapshot() const {
    const std::lock_guard lock(mutex_);
    return shared_;
}

void BacnetService::put(bacnet::wire::ObjectId object, bacnet::wire::Value value) {
    const std::lock_guard lock(mutex_);
    pending_.emplace_back(object, std::move(value));
    ++handedIn_;
    shared_.settled = false;
}

void BacnetService::publish(const simulation::AreaBytes& area, const std::string* line,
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
