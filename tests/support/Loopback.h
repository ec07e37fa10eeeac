#pragma once

// What the simulator's tests share on 127.0.0.1: free ports, and a BACnet/IP client of our own
// codec asking one confirmed request at a time.
#include "core/bacnet/Datagram.h"
#include "core/bacnet/Services.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lintara::test {

// A port of `type` (SOCK_DGRAM, SOCK_STREAM) on 127.0.0.1 that was free a moment ago.
inline std::uint16_t freePort(int type = SOCK_DGRAM) {
    const int s = ::socket(AF_INET, type, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<const sockaddr*>(&a), sizeof a);
    socklen_t size = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &size);
    ::close(s);
    return ntohs(a.sin_port);
}

// Whether a UDP socket of this test can take 127.0.0.1:`port`.
inline bool portFree(std::uint16_t port) {
    const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool bound = ::bind(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return bound;
}

// Whether a program is on the PATH (net-snmp's tools are skipped, not failed, without it).
inline bool haveTool(const char* name) {
    return std::system(("command -v " + std::string(name) + " >/dev/null 2>&1").c_str()) == 0;
}

class BacnetClient {
public:
    explicit BacnetClient(std::uint16_t serverPort) {
        socket_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        server_.sin_family = AF_INET;
        server_.sin_port = htons(serverPort);
        server_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Only so that a server that never answers ends the test rather than hanging it.
        timeval wait{5, 0};
        ::setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    }
    ~BacnetClient() { ::close(socket_); }
    BacnetClient(const BacnetClient&) = delete;
    BacnetClient& operator=(const BacnetClient&) = delete;

    std::optional<bacnet::wire::Apdu> request(bacnet::wire::ConfirmedService service,
                                              const bacnet::wire::Bytes& data) {
        namespace wire = bacnet::wire;
        wire::Apdu a;
        a.type = wire::PduType::ConfirmedRequest;
        a.service = static_cast<std::uint8_t>(service);
        a.invokeId = ++invokeId_;
        a.data = data;
        wire::Npdu n;
        n.expectingReply = true;
        const wire::Bytes datagram = wire::encodeDatagram(false, n, a);
        ::sendto(socket_, datagram.data(), datagram.size(), 0,
                 reinterpret_cast<const sockaddr*>(&server_), sizeof server_);
        std::vector<std::uint8_t> buffer(2048);
        const ssize_t got = ::recv(socket_, buffer.data(), buffer.size(), 0);
        if (got <= 0) return std::nullopt;
        const wire::DatagramResult d =
            wire::decodeDatagram(std::span(buffer.data(), static_cast<std::size_t>(got)));
        if (!d.datagram || !d.datagram->apdu) return std::nullopt;
        return d.datagram->apdu;
    }

    // A WriteProperty of Present_Value at priority 8; whether it was acknowledged.
    bool write(bacnet::wire::ObjectId object, const bacnet::wire::Value& value) {
        namespace wire = bacnet::wire;
        wire::Writer w;
        w.context(0, object);
        w.context(1, wire::Unsigned{wire::property::PresentValue});
        w.opening(3);
        w.value(value);
        w.closing(3);
        w.context(4, wire::Unsigned{8});
        const auto a = request(wire::ConfirmedService::WriteProperty, w.bytes());
        return a && a->type == wire::PduType::SimpleAck;
    }

    std::optional<bacnet::wire::Value> readPresentValue(bacnet::wire::ObjectId object) {
        namespace wire = bacnet::wire;
        wire::Writer w;
        w.context(0, object);
        w.context(1, wire::Unsigned{wire::property::PresentValue});
        const auto a = request(wire::ConfirmedService::ReadProperty, w.bytes());
        if (!a || a->type != wire::PduType::ComplexAck) return std::nullopt;
        const auto values = wire::parseReadPropertyAck(a->data);
        if (!values || values->size() != 1) return std::nullopt;
        return values->front();
    }

private:
    int socket_ = -1;
    sockaddr_in server_{};
    std::uint8_t invokeId_ = 0;
};

} // namespace lintara::test
