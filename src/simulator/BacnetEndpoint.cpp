/*
 * Connects a responder to one UDP socket. After open(), either serve() or a caller's own loop
 * alternates receive() and sendChanges(). The responder knows a peer only as "address:port" text,
 * which send() turns back into a socket address. The last sender's address and text are updated
 * together, so repeated requests from one client skip both conversions.
 */
#include "simulator/BacnetEndpoint.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace lintara::simulator {

namespace {

std::string peerText(const sockaddr_in& a) {
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &a.sin_addr, text, sizeof text);
    return std::string(text) + ":" + std::to_string(ntohs(a.sin_port));
}

bool peerAddress(const std::string& peer, sockaddr_in& a) {
    const std::size_t colon = peer.rfind(':');
    if (colon == std::string::npos) return false;
    std::memset(&a, 0, sizeof a);
    a.sin_family = AF_INET;
    const std::string host = peer.substr(0, colon);
    const unsigned long port = std::strtoul(peer.c_str() + colon + 1, nullptr, 10);
    if (port == 0 || port > 65535) return false;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    return inet_pton(AF_INET, host.c_str(), &a.sin_addr) == 1;
}

// Steady time never jumps back when the system clock is set, but it is no time of day. handle()
// and changes() both get it, so their times are comparable.
std::int64_t secondsNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

BacnetEndpoint::~BacnetEndpoint() {
    if (socket_ >= 0) ::close(socket_);
}

Outcome BacnetEndpoint::open(const std::string& address, std::uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    if (inet_pton(AF_INET, address.c_str(), &a.sin_addr) != 1)
        return Outcome::failure("\"" + address + "\" is not an IPv4 address");
    socket_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socket_ < 0) return Outcome::failure(std::string("no UDP socket: ") + std::strerror(errno));
    if (::bind(socket_, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
        const int e = errno;
        ::close(socket_);
        // Back to -1, so that serve() refuses to run and the destructor does not close the
        // descriptor again.
        socket_ = -1;
        return Outcome::failure("cannot bind " + address + ":" + std::to_string(port) + ": " +
                                std::strerror(e));
    }
    sockaddr_in bound{};
    socklen_t size = sizeof bound;
    ::getsockname(socket_, reinterpret_cast<sockaddr*>(&bound), &size);
    // Read back from the socket because port 0 lets the system choose the number.
    port_ = ntohs(bound.sin_port);
    return Outcome::done();
}

void BacnetEndpoint::send(const simulation::Outgoing& out) {
    sockaddr_in to{};
    // Answers to the last sender take the stored address; a notification for another peer has its
    // text parsed, and is dropped if that fails.
    if (!lastPeer_.empty() && out.peer == lastPeer_)
        to = lastFrom_;
    else if (!peerAddress(out.peer, to))
        return;
    // A lost answer is the client's to repeat, as on any UDP network.
    (void)::sendto(socket_, out.datagram.data(), out.datagram.size(), 0,
                   reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

void BacnetEndpoint::receive(simulation::Responder& responder,
                             const std::function<void(const std::string&)>& log,
                             const std::function<void(std::span<const std::uint8_t>)>& seen) {
    sockaddr_in from{};
    socklen_t size = sizeof from;
    const ssize_t got = ::recvfrom(socket_, buffer_.data(), buffer_.size(), MSG_DONTWAIT,
                                   reinterpret_cast<sockaddr*>(&from), &size);
    // Covers an empty queue, an error and a datagram of zero length alike.
    if (got <= 0) return;
    const std::span<const std::uint8_t> datagram(buffer_.data(), static_cast<std::size_t>(got));
    if (seen) seen(datagram);
    // The port counts too: two clients on one host are different peers.
    if (lastPeer_.empty() || from.sin_addr.s_addr != lastFrom_.sin_addr.s_addr ||
        from.sin_port != lastFrom_.sin_port) {
        lastFrom_ = sockaddr_in{};
        lastFrom_.sin_family = AF_INET;
        lastFrom_.sin_addr = from.sin_addr;
        lastFrom_.sin_port = from.sin_port;
        lastPeer_ = peerText(from);
    }
    const simulation::Handled h = responder.handle(lastPeer_, datagram, secondsNow());
    // Logged after the request took effect and before the replies leave; the services' snapshots
    // rely on this order.
    if (log && !h.summary.empty()) log(h.summary);
    for (const simulation::Outgoing& out : h.replies) send(out);
}

void BacnetEndpoint::sendChanges(simulation::Responder& responder) {
    for (const simulation::Outgoing& out : responder.changes(secondsNow())) send(out);
}

Outcome BacnetEndpoint::serve(simulation::Responder& responder, const std::atomic<bool>& stop,
                              const std::function<void(const std::string&)>& log) {
    if (socket_ < 0) return Outcome::failure("the BACnet port is not open");
    while (!stop.load()) {
        pollfd p{socket_, POLLIN, 0};
        // The 200 ms limit bounds both how late `stop` is noticed and how long due change
        // notifications wait on a quiet socket.
        const int ready = ::poll(&p, 1, 200);
        if (ready < 0 && errno != EINTR)
            return Outcome::failure(std::string("waiting for datagrams failed: ") +
                                    std::strerror(errno));
        // Takes one datagram per turn; if more are queued, the next poll() returns at once. After
        // an interrupted wait this is skipped, but changes are still sent.
        if (ready > 0 && (p.revents & POLLIN) != 0) receive(responder, log);
        sendChanges(responder);
    }
    return Outcome::done();
}

} // namespace lintara::simulator
