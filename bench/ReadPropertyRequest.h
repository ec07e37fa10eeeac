#pragma once

// A confirmed ReadProperty as a client sends it over BACnet/IP, built with the codec.
#include "core/bacnet/Datagram.h"
#include "core/bacnet/Services.h"

#include <cstdint>

namespace lintara::bench {

inline bacnet::wire::Bytes readPropertyRequest(bacnet::wire::ObjectId object,
                                               std::uint32_t property, std::uint8_t invokeId) {
    namespace wire = bacnet::wire;
    wire::Writer w;
    w.context(0, object);
    w.context(1, wire::Unsigned{property});
    wire::Apdu a;
    a.type = wire::PduType::ConfirmedRequest;
    a.service = static_cast<std::uint8_t>(wire::ConfirmedService::ReadProperty);
    a.invokeId = invokeId;
    a.data = w.bytes();
    wire::Npdu n;
    n.expectingReply = true;
    return wire::encodeDatagram(false, n, a);
}

} // namespace lintara::bench
