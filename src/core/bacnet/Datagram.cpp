/*
 * Turns a whole UDP payload into a Datagram and builds such a payload from its parts. Decoding
 * runs one cursor forward through the BVLL header, the network header and the APDU header, so each
 * step starts where the last one stopped, and the first failure ends it with an error text. Bytes
 * behind the APDU header are copied as they stand. Encoding appends the same layers in the same
 * order and fills in the length at the end, when the size is known.
 */
#include "core/bacnet/Datagram.h"

#include <algorithm>

namespace lintara::bacnet::wire {

namespace {

// A forward reader over the payload. pos never passes data.size(), which keeps the subtraction in
// bytes() from wrapping round. The span is only borrowed, so the payload must outlive the cursor.
struct Cursor {
    std::span<const std::uint8_t> data;
    std::size_t pos = 0;
    bool byte(std::uint8_t& out) {
        if (pos >= data.size()) return false;
        out = data[pos++];
        return true;
    }
    // High byte first: 0x01 then 0x10 gives 272. out stays untouched when either byte is missing.
    bool u16(std::uint16_t& out) {
        std::uint8_t hi = 0, lo = 0;
        if (!byte(hi) || !byte(lo)) return false;
        out = static_cast<std::uint16_t>(hi << 8 | lo);
        return true;
    }
    bool bytes(std::size_t count, Bytes& out) {
        // Compares with what is left rather than adding to pos, so a large count cannot overflow.
        // On failure neither pos nor out changes.
        if (count > data.size() - pos) return false;
        out.assign(data.begin() + static_cast<std::ptrdiff_t>(pos),
                   data.begin() + static_cast<std::ptrdiff_t>(pos + count));
        pos += count;
        return true;
    }
};

DatagramResult refuse(std::string why) { return {std::nullopt, std::move(why)}; }

// Reads the header that belongs to the APDU type and leaves the rest in a.data. On false, error
// holds the reason and a may be partly filled, so the caller must drop it.
bool readApdu(Cursor& c, Apdu& a, std::string& error) {
    std::uint8_t first = 0;
    if (!c.byte(first)) {
        error = "the APDU is empty";
        return false;
    }
    // The type is the high four bits, the flags the low four. Values 8 to 15 match no enumerator
    // and end in the default branch.
    a.type = static_cast<PduType>(first >> 4);
    const auto need = [&](std::uint8_t& out) {
        if (c.byte(out)) return true;
        error = "the APDU header is cut off";
        return false;
    };
    switch (a.type) {
    case PduType::ConfirmedRequest: {
        a.segmented = (first & 0x08) != 0;
        a.moreFollows = (first & 0x04) != 0;
        a.segmentedResponseAccepted = (first & 0x02) != 0;
        // One byte carries both size codes: 0x75 gives maxSegments 7 and maxApduCode 5.
        std::uint8_t sizes = 0;
        if (!need(sizes) || !need(a.invokeId)) return false;
        a.maxSegments = static_cast<std::uint8_t>((sizes >> 4) & 0x07);
        a.maxApduCode = sizes & 0x0F;
        // Sequence number and window are on the wire only when the segmented bit is set, and they
        // stand before the service byte. Reading them in another order would shift every later
        // field.
        if (a.segmented && (!need(a.sequenceNumber) || !need(a.proposedWindow))) return false;
        if (!need(a.service)) return false;
        break;
    }
    case PduType::UnconfirmedRequest:
        if (!need(a.service)) return false;
        break;
    case PduType::SimpleAck:
        if (!need(a.invokeId) || !need(a.service)) return false;
        break;
    case PduType::ComplexAck:
        a.segmented = (first & 0x08) != 0;
        a.moreFollows = (first & 0x04) != 0;
        if (!need(a.invokeId)) return false;
        if (a.segmented && (!need(a.sequenceNumber) || !need(a.proposedWindow))) return false;
        if (!need(a.service)) return false;
        break;
    case PduType::SegmentAck:
        a.server = (first & 0x01) != 0;
        if (!need(a.invokeId) || !need(a.sequenceNumber) || !need(a.proposedWindow)) return false;
        break;
    case PduType::Error:
    case PduType::Reject:
        if (!need(a.invokeId) || !need(a.service)) return false;
        break;
    case PduType::Abort:
        a.server = (first & 0x01) != 0;
        if (!need(a.invokeId) || !need(a.service)) return false;
        break;
    default:
        error = "a reserved APDU type";
        return false;
    }
    // Asks for exactly what is left, so it cannot fail; an APDU that ends with its header gets
    // empty data.
    c.bytes(c.data.size() - c.pos, a.data);
    return true;
}

} // namespace

std::size_t maxApduBytes(std::uint8_t code) {
    switch (code) {
    case 0:
        return 50;
    case 1:
        return 128;
    case 2:
        return 206;
    case 3:
        return 480;
    case 4:
        return 1024;
    case 5:
        return 1476;
    // The request's code has four bits, so 6 to 15 can arrive here too.
    default:
        return 0;
    }
}

// Works strictly front to back, since optional parts decide where the following ones begin. A
// refusal carries no datagram, a success an empty error text.
DatagramResult decodeDatagram(std::span<const std::uint8_t> bytes) {
    Cursor c{bytes};
    std::uint8_t type = 0, function = 0;
    std::uint16_t length = 0;
    if (!c.byte(type) || !c.byte(function) || !c.u16(length))
        return refuse("the BVLL header is cut off");
    if (type != kBvllType) return refuse("not a BACnet/IP datagram");
    // The length counts the whole datagram including these four header bytes, so trailing bytes
    // are refused as well as missing ones.
    if (length != bytes.size()) return refuse("the BVLL length disagrees with the datagram");
    Datagram d;
    d.function = static_cast<BvllFunction>(function);
    switch (d.function) {
    case BvllFunction::OriginalUnicast:
    case BvllFunction::OriginalBroadcast:
        break;
    // The sender's six bytes stand between the BVLL header and the NPDU and must be consumed
    // before the version can be read.
    case BvllFunction::ForwardedNpdu: {
        Bytes from;
        if (!c.bytes(6, from)) return refuse("the forwarded address is cut off");
        std::array<std::uint8_t, 6> address{};
        for (std::size_t i = 0; i < address.size(); ++i) address[i] = from[i];
        d.forwardedFrom = address;
        break;
    }
    default:
        return refuse("a BVLL function without an NPDU");
    }

    std::uint8_t version = 0, control = 0;
    if (!c.byte(version) || !c.byte(control)) return refuse("the NPDU header is cut off");
    if (version != 1) return refuse("an NPDU version other than 1");
    // 0x50 covers bits 6 and 4, the two that the reads below give no meaning.
    if ((control & 0x50) != 0) return refuse("reserved NPDU control bits are set");
    Npdu& n = d.npdu;
    n.networkMessage = (control & 0x80) != 0;
    n.expectingReply = (control & 0x04) != 0;
    n.priority = control & 0x03;
    const bool hasDestination = (control & 0x20) != 0;
    const bool hasSource = (control & 0x08) != 0;
    if (hasDestination) {
        std::uint16_t network = 0;
        std::uint8_t size = 0;
        // A size of 0 is accepted here and leaves the address empty: a broadcast on the
        // destination network.
        if (!c.u16(network) || !c.byte(size) || !c.bytes(size, n.destinationAddress))
            return refuse("the NPDU destination is cut off");
        n.destinationNetwork = network;
    }
    if (hasSource) {
        std::uint16_t network = 0;
        std::uint8_t size = 0;
        if (!c.u16(network) || !c.byte(size) || !c.bytes(size, n.sourceAddress))
            return refuse("the NPDU source is cut off");
        // Unlike a destination, a source cannot be a broadcast: neither network 0xFFFF nor an
        // empty address names a sender.
        if (network == 0xFFFF || size == 0) return refuse("an NPDU source must be one station");
        n.sourceNetwork = network;
    }
    // The hop count follows both addresses, although it exists only with a destination. Without
    // one it keeps its default of 255.
    if (hasDestination && !c.byte(n.hopCount)) return refuse("the hop count is cut off");
    // A network-layer message has no APDU, so decoding ends here and d.apdu stays empty.
    if (n.networkMessage) {
        if (!c.byte(n.networkMessageType)) return refuse("the network message type is cut off");
        return {std::move(d), {}};
    }
    Apdu a;
    std::string error;
    if (!readApdu(c, a, error)) return refuse(error);
    d.apdu = std::move(a);
    return {std::move(d), {}};
}

// Writes the unsegmented header forms. An unconfirmed broadcast of service 8 without data or
// destination becomes 81 0B 00 08 01 00 10 08 in hexadecimal: four BVLL bytes, two NPDU bytes and
// two APDU bytes, length 8.
Bytes encodeDatagram(bool broadcast, const Npdu& npdu, const Apdu& a) {
    Bytes out = {kBvllType,
                 static_cast<std::uint8_t>(broadcast ? BvllFunction::OriginalBroadcast
                                                     : BvllFunction::OriginalUnicast),
                 0, 0};
    std::uint8_t control = static_cast<std::uint8_t>(npdu.priority & 0x03);
    if (npdu.expectingReply) control |= 0x04;
    // This bit announces the destination fields and the hop count written below; both places test
    // the same optional, so they stay in step.
    if (npdu.destinationNetwork) control |= 0x20;
    out.push_back(1);
    out.push_back(control);
    if (npdu.destinationNetwork) {
        out.push_back(static_cast<std::uint8_t>(*npdu.destinationNetwork >> 8));
        out.push_back(static_cast<std::uint8_t>(*npdu.destinationNetwork));
        // The size field is one byte. The address is cut to the same number that is written, so
        // the reader still finds the hop count in its place.
        const std::size_t size = std::min<std::size_t>(npdu.destinationAddress.size(), 255);
        out.push_back(static_cast<std::uint8_t>(size));
        out.insert(out.end(), npdu.destinationAddress.begin(),
                   npdu.destinationAddress.begin() + static_cast<std::ptrdiff_t>(size));
        out.push_back(npdu.hopCount);
    }
    // The type goes back into the high four bits, leaving the low four for flags: ComplexAck, 3,
    // becomes 0x30.
    const auto type = static_cast<std::uint8_t>(static_cast<std::uint8_t>(a.type) << 4);
    switch (a.type) {
    case PduType::ConfirmedRequest:
        out.push_back(static_cast<std::uint8_t>(type | (a.segmentedResponseAccepted ? 0x02 : 0)));
        out.push_back(
            static_cast<std::uint8_t>((a.maxSegments & 0x07) << 4 | (a.maxApduCode & 0x0F)));
        out.push_back(a.invokeId);
        out.push_back(a.service);
        break;
    case PduType::UnconfirmedRequest:
        out.push_back(type);
        out.push_back(a.service);
        break;
    case PduType::SimpleAck:
    case PduType::ComplexAck:
    case PduType::Error:
    case PduType::Reject:
        out.push_back(type);
        out.push_back(a.invokeId);
        out.push_back(a.service);
        break;
    case PduType::Abort:
        out.push_back(static_cast<std::uint8_t>(type | (a.server ? 1 : 0)));
        out.push_back(a.invokeId);
        out.push_back(a.service);
        break;
    case PduType::SegmentAck:
        out.push_back(static_cast<std::uint8_t>(type | (a.server ? 1 : 0)));
        out.push_back(a.invokeId);
        out.push_back(a.sequenceNumber);
        out.push_back(a.proposedWindow);
        break;
    }
    out.insert(out.end(), a.data.begin(), a.data.end());
    // The two zero bytes reserved at the start take the final size, high byte first: 300 bytes
    // give 0x01 and 0x2C. This must stay after the last append.
    out[2] = static_cast<std::uint8_t>(out.size() >> 8);
    out[3] = static_cast<std::uint8_t>(out.size());
    return out;
}

} // namespace lintara::bacnet::wire
