#pragma once

#include "core/common/Outcome.h"
#include "core/simulation/AreaBytes.h"
#include "core/simulation/Device.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// The virtual converter's BACnet side served from a thread of its own, for a program with an
// event loop of its own to watch and feed. The device, its responder and the socket belong to
// that thread alone; the owner sees copies of the exchange area and of the recent requests,
// taken under a lock, and hands values in through a queue the loop empties before it reads the
// next datagram.
namespace lintara::simulator {

class BacnetService {
public:
    static constexpr std::size_t kRecentLines = 200;

    struct Snapshot {
        simulation::AreaBytes area;
        std::vector<std::string> recent; // oldest first, at most kRecentLines
        std::uint64_t requests = 0;      // requests handled so far
        // Whether every value handed in by put() is in `area` already.
        bool settled = true;
    };

    BacnetService() = default;
    BacnetService(const BacnetService&) = delete;
    BacnetService& operator=(const BacnetService&) = delete;
    ~BacnetService();

    // Binds `address`:`port` (0 takes a free port) and starts serving `device`.
    Outcome start(simulation::Device device, const std::string& address, std::uint16_t port);
    // Stops the loop and closes the socket; nothing happens when not serving.
    void stop();
    bool serving() const { return thread_.joinable(); }
    std::uint16_t port() const { return port_; }

    Snapshot snapshot() const;
    // Puts `value` into the object's place before the next datagram is handled (the caller
    // checked it against a copy of the device).
    void put(bacnet::wire::ObjectId object, bacnet::wire::Value value);

private:
    struct Loop;
    void publish(const simulation::AreaBytes& area, const std::string* line, std::uint64_t applied);

    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::uint16_t port_ = 0;

    mutable std::mutex mutex_;
    Snapshot shared_;
    std::vector<std::pair<bacnet::wire::ObjectId, bacnet::wire::Value>> pending_;
    std::uint64_t handedIn_ = 0, applied_ = 0;
};

} // namespace lintara::simulator
