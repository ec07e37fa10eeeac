#pragma once

#include "core/bacnet/Datagram.h"
#include "core/simulation/Device.h"

#include <cstdint>
#include <string>
#include <vector>

// The BACnet side of the virtual converter without sockets: a datagram from a peer in, the
// datagrams to send out. Peers are opaque to it (the endpoint's "address:port").
namespace lintara::simulation {

struct Outgoing {
    std::string peer;
    wire::Bytes datagram;
};

struct Handled {
    std::vector<Outgoing> replies;
    std::string summary; // one line about the request, for --verbose; empty when ignored
};

struct CovSubscription {
    std::string peer;
    std::uint32_t processId = 0;
    wire::ObjectId object;
    bool confirmed = false;
    std::int64_t expiresAt = -1; // seconds on the caller's clock; -1: never
    wire::Value lastSent;
};

// One thread serves it: another side of the converter (the SNMP agent) changes device.area()
// between datagrams, and changes() then tells the COV subscribers.
class Responder {
public:
    explicit Responder(Device& device) : device_(device) {}

    // `now` is in seconds on any steady clock; it only times subscriptions.
    Handled handle(const std::string& peer, std::span<const std::uint8_t> datagram,
                   std::int64_t now = 0);
    // Notifications of every subscribed Present_Value that changed since it was last sent,
    // and drops the subscriptions that ran out.
    std::vector<Outgoing> changes(std::int64_t now);

    const std::vector<CovSubscription>& subscriptions() const { return subscriptions_; }

private:
    Handled confirmed(const std::string& peer, const wire::Datagram& d, std::int64_t now);
    Handled unconfirmed(const std::string& peer, const wire::Datagram& d);
    wire::Bytes notification(CovSubscription& s, std::int64_t now);

    Device& device_;
    std::vector<CovSubscription> subscriptions_;
    std::uint8_t nextInvokeId_ = 0;
};

} // namespace lintara::simulation
