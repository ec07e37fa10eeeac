#pragma once

#include "core/bacnet/Wire.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

// One BACnet/IP datagram: the BVLL header, the network layer's header and the APDU's header,
// with the service data left as bytes for the services to read.
namespace lintara::bacnet::wire {

inline constexpr std::uint8_t kBvllType = 0x81;
enum class BvllFunction : std::uint8_t {
    Result = 0x00,
    ForwardedNpdu = 0x04,
    OriginalUnicast = 0x0A,
    OriginalBroadcast = 0x0B,
};

enum class PduType : std::uint8_t {
    ConfirmedRequest = 0,
    UnconfirmedRequest = 1,
    SimpleAck = 2,
    ComplexAck = 3,
    SegmentAck = 4,
    Error = 5,
    Reject = 6,
    Abort = 7,
};

struct Npdu {
    bool expectingReply = false;
    std::uint8_t priority = 0; // 0 normal .. 3 life safety
    bool networkMessage = false;
    std::uint8_t networkMessageType = 0;
    std::optional<std::uint16_t> destinationNetwork;
    Bytes destinationAddress;
    std::optional<std::uint16_t> sourceNetwork;
    Bytes sourceAddress;
    std::uint8_t hopCount = 255;
};

struct Apdu {
    PduType type = PduType::UnconfirmedRequest;
    // Confirmed requests.
    bool segmented = false, moreFollows = false, segmentedResponseAccepted = false;
    std::uint8_t maxSegments = 0;    // the code, 0 unspecified
    std::uint8_t maxApduCode = 5;    // 0 = 50 .. 5 = 1476 bytes
    std::uint8_t sequenceNumber = 0; // segmented only
    std::uint8_t proposedWindow = 0; // segmented only
    bool server = false;             // Abort sent by a server
    std::uint8_t invokeId = 0;
    // The service choice, or the reason of a Reject or Abort.
    std::uint8_t service = 0;
    Bytes data; // what follows the header
};

// The largest APDU a peer accepts, from the request's code; 0 for a reserved code.
std::size_t maxApduBytes(std::uint8_t code);

struct Datagram {
    BvllFunction function = BvllFunction::OriginalUnicast;
    // Forwarded-NPDU: the original sender, 4 address and 2 port bytes.
    std::optional<std::array<std::uint8_t, 6>> forwardedFrom;
    Npdu npdu;
    std::optional<Apdu> apdu; // none for a network-layer message
};

struct DatagramResult {
    std::optional<Datagram> datagram;
    std::string error; // why it was refused
};

// Reads a whole UDP payload. Anything malformed, a length that disagrees with the datagram, an
// NPDU version other than 1, gives an error value.
DatagramResult decodeDatagram(std::span<const std::uint8_t> bytes);

// Builds a datagram carrying one APDU (no network addresses unless `npdu` names a destination,
// for answers to a routed request).
Bytes encodeDatagram(bool broadcast, const Npdu& npdu, const Apdu& apdu);

} // namespace lintara::bacnet::wire
