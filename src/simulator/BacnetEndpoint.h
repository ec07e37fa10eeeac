#pragma once

#include "core/common/Outcome.h"
#include "core/simulation/Responder.h"

#include <atomic>
#include <netinet/in.h>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

// The virtual converter's BACnet/IP port: one UDP socket that hands every datagram to the
// responder and sends what it answers, plus the change notifications of COV subscriptions.
namespace lintara::simulator {

class BacnetEndpoint {
public:
    BacnetEndpoint() = default;
    BacnetEndpoint(const BacnetEndpoint&) = delete;
    BacnetEndpoint& operator=(const BacnetEndpoint&) = delete;
    ~BacnetEndpoint();

    // Binds `address` (dotted IPv4) and `port`; port 0 takes a free one.
    Outcome open(const std::string& address, std::uint16_t port);
    std::uint16_t port() const { return port_; }

    // Answers until `stop` is set (checked at least every 200 ms); `log` gets a line per
    // request when given.
    Outcome serve(simulation::Responder& responder, const std::atomic<bool>& stop,
                  const std::function<void(const std::string&)>& log = {});

    // For a loop that waits on other sockets too: the socket, one datagram answered (`seen`
    // gets it first), and the change notifications due.
    int descriptor() const { return socket_; }
    void receive(simulation::Responder& responder,
                 const std::function<void(const std::string&)>& log,
                 const std::function<void(std::span<const std::uint8_t>)>& seen = {});
    void sendChanges(simulation::Responder& responder);

private:
    void send(const simulation::Outgoing& out);
    int socket_ = -1;
    // The last peer heard and its text: a client asks many times in a row, and turning its
    // address into text and back cost as much as answering a read.
    sockaddr_in lastFrom_{};
    std::string lastPeer_;
    std::uint16_t port_ = 0;
    // One datagram's room, kept: a fresh 64 KiB for each request cost more than answering it.
    std::vector<std::uint8_t> buffer_ = std::vector<std::uint8_t>(65536);
};

} // namespace lintara::simulator
