/*
 * Answers BACnet datagrams on behalf of the simulated device. handle() decodes one, drops what is
 * not meant for this network and passes requests to confirmed() or unconfirmed(), which send
 * nothing themselves but return the datagrams to send and a summary. SubscribeCOV fills
 * subscriptions_, where each entry remembers the value it last reported. changes() compares those
 * with the device and makes the notifications; it runs after each accepted write here, and a value
 * that enters the area another way is noticed at its next call.
 */
#include "core/simulation/Responder.h"

#include "core/bacnet/Services.h"

#include <algorithm>

namespace lintara::simulation {

namespace {

using namespace wire;
namespace prop = wire::property;

// The network header of an answer: back through the router a routed request came from.
Npdu answerHeader(const Npdu& request) {
    // Without a source network the request came from this network, and the header keeps its
    // defaults.
    Npdu n;
    if (request.sourceNetwork) {
        n.destinationNetwork = request.sourceNetwork;
        n.destinationAddress = request.sourceAddress;
    }
    return n;
}

Outgoing reply(const std::string& peer, const Npdu& request, PduType type, std::uint8_t invokeId,
               std::uint8_t service, Bytes data = {}) {
    Apdu a;
    a.type = type;
    a.invokeId = invokeId;
    // For Reject and Abort the callers pass the reason in this argument, for the other types the
    // service number.
    a.service = service;
    // An Abort tells which side sends it, and in these exchanges this device is the server.
    a.server = type == PduType::Abort;
    a.data = std::move(data);
    return {peer, encodeDatagram(false, answerHeader(request), a)};
}

std::string objectText(ObjectId o) {
    return std::to_string(o.type) + ":" + std::to_string(o.instance);
}

bool inRange(std::optional<std::uint32_t> low, std::optional<std::uint32_t> high,
             std::uint32_t instance) {
    // No lower limit means that every device is asked. `high` is dereferenced whenever `low` is
    // set, so the two have to come as a pair.
    return !low || (instance >= *low && instance <= *high);
}

// A failed read has no values and becomes Null, so the comparison in changes() always has
// something to work with.
Value presentValueOf(const Device& device, ObjectId object) {
    const ReadResult r = device.read(object, {prop::PresentValue, kNoArrayIndex});
    return r.values.size() == 1 ? r.values.front() : Value{Null{}};
}

// By what is sent, so that a NaN left in the area does not count as a change each time.
bool sameValue(const Value& a, const Value& b) {
    // The type is compared first, because an Unsigned 5 and an Enumerated 5 have the same content
    // bytes.
    return a.index() == b.index() && encodeContent(a) == encodeContent(b);
}

} // namespace

Handled Responder::handle(const std::string& peer, std::span<const std::uint8_t> bytes,
                          std::int64_t now) {
    const DatagramResult decoded = decodeDatagram(bytes);
    // What cannot be decoded gets a summary but no reply, as there is no request to refer to.
    if (!decoded.datagram) return {{}, "ignored from " + peer + ": " + decoded.error};
    const Datagram& d = *decoded.datagram;
    if (!d.apdu) return {};
    // Not a router: only what is meant for this network or every network is ours.
    if (d.npdu.destinationNetwork && *d.npdu.destinationNetwork != 0xFFFF) return {};
    switch (d.apdu->type) {
    case PduType::ConfirmedRequest:
        return confirmed(peer, d, now);
    case PduType::UnconfirmedRequest:
        return unconfirmed(peer, d);
    default:
        // No notification is tracked once it is made, so a confirmed one that goes unacknowledged
        // is not repeated.
        return {}; // acknowledgements of our notifications, and anything else
    }
}

// Unconfirmed services have no error reply: a malformed request shows in the summary alone, and
// one that does not concern this device stays unanswered.
Handled Responder::unconfirmed(const std::string& peer, const Datagram& d) {
    const Apdu& a = *d.apdu;
    Handled h;
    const auto send = [&](UnconfirmedService service, Bytes data) {
        Apdu out;
        out.type = PduType::UnconfirmedRequest;
        out.service = static_cast<std::uint8_t>(service);
        out.data = std::move(data);
        // Answered to the asker alone: the simulator never broadcasts beyond its host.
        h.replies.push_back({peer, encodeDatagram(false, answerHeader(d.npdu), out)});
    };
    switch (static_cast<UnconfirmedService>(a.service)) {
    case UnconfirmedService::WhoIs: {
        const Parsed<WhoIsRequest> q = parseWhoIs(a.data);
        if (!q.request) return {{}, "Who-Is from " + peer + " refused: " + q.fault.why};
        h.summary = "Who-Is from " + peer;
        if (inRange(q.request->low, q.request->high, device_.id().instance))
            send(UnconfirmedService::IAm,
                 encodeIAm(device_.id(), kMaxApdu, kNoSegmentation, kVendorId));
        return h;
    }
    case UnconfirmedService::WhoHas: {
        const Parsed<WhoHasRequest> q = parseWhoHas(a.data);
        if (!q.request) return {{}, "Who-Has from " + peer + " refused: " + q.fault.why};
        h.summary = "Who-Has from " + peer;
        // The range limits which devices may answer, so it is checked before the object is looked
        // up.
        if (!inRange(q.request->low, q.request->high, device_.id().instance)) return h;
        if (q.request->object) {
            // The device is compared separately because find() searches the table objects.
            if (*q.request->object == device_.id())
                send(UnconfirmedService::IHave,
                     encodeIHave(device_.id(), device_.id(), device_.name()));
            else if (const SimObject* o = device_.find(*q.request->object))
                send(UnconfirmedService::IHave, encodeIHave(device_.id(), o->id, o->name));
        } else if (q.request->name && q.request->name->charset == kUtf8) {
            // Names are compared byte by byte, which makes sense only in the same character set; a
            // name in another one gets no answer.
            if (q.request->name->text == device_.name())
                send(UnconfirmedService::IHave,
                     encodeIHave(device_.id(), device_.id(), device_.name()));
            else if (const SimObject* o = device_.findByName(q.request->name->text))
                send(UnconfirmedService::IHave, encodeIHave(device_.id(), o->id, o->name));
        }
        return h;
    }
    default:
        return {};
    }
}

// Each path adds one answer to the request, and after a write or a new subscription notifications
// follow it. reject, error and complex append to h.summary, so each case sets the summary before
// it calls them.
Handled Responder::confirmed(const std::string& peer, const Datagram& d, std::int64_t now) {
    const Apdu& a = *d.apdu;
    Handled h;
    const std::uint8_t id = a.invokeId;
    const auto reject = [&](RejectReason reason, const std::string& why) {
        h.replies.push_back(
            reply(peer, d.npdu, PduType::Reject, id, static_cast<std::uint8_t>(reason)));
        h.summary += " rejected: " + why;
        return h;
    };
    const auto error = [&](ServiceError e) {
        h.replies.push_back(reply(peer, d.npdu, PduType::Error, id, a.service, encodeError(e)));
        h.summary += " error " + std::to_string(static_cast<unsigned>(e.errorClass)) + "/" +
                     std::to_string(static_cast<unsigned>(e.code));
        return h;
    };
    // The answer, unless it is larger than the asker takes: there is no segmentation here.
    const auto complex = [&](Bytes data) {
        // A size code that maps to 0 bytes counts as 50, the smallest size BACnet allows. The
        // limit is the smaller of what the asker takes and what this device sends.
        const std::size_t limit = std::min<std::size_t>(
            maxApduBytes(a.maxApduCode) == 0 ? 50 : maxApduBytes(a.maxApduCode), kMaxApdu);
        // The 3 bytes are the header of the acknowledgement: type, invoke id and service. A limit
        // of 50 leaves 47 bytes of data.
        if (data.size() + 3 > limit) {
            h.replies.push_back(
                reply(peer, d.npdu, PduType::Abort, id,
                      static_cast<std::uint8_t>(AbortReason::SegmentationNotSupported)));
            h.summary += " aborted: the answer needs segmentation";
            return h;
        }
        h.replies.push_back(
            reply(peer, d.npdu, PduType::ComplexAck, id, a.service, std::move(data)));
        return h;
    };
    // Checked before the service, since the data would be just one piece of the request and could
    // not be parsed.
    if (a.segmented) {
        h.summary = "segmented request from " + peer;
        h.replies.push_back(
            reply(peer, d.npdu, PduType::Abort, id,
                  static_cast<std::uint8_t>(AbortReason::SegmentationNotSupported)));
        return h;
    }
    switch (static_cast<ConfirmedService>(a.service)) {
    case ConfirmedService::ReadProperty: {
        h.summary = "ReadProperty from " + peer;
        const Parsed<ReadPropertyRequest> q = parseReadProperty(a.data);
        if (!q.request) return reject(q.fault.reason, q.fault.why);
        h.summary += " " + objectText(q.request->object) + " property " +
                     std::to_string(q.request->reference.property);
        const ReadResult r = device_.read(q.request->object, q.request->reference);
        if (r.error) return error(*r.error);
        ObjectId object = q.request->object;
        // The answer carries the real instance, so a client that used the wildcard learns the
        // device's number.
        if (object.type == kDeviceType && object.instance == kMaxInstance) object = device_.id();
        return complex(encodeReadPropertyAck(object, q.request->reference, r.values));
    }
    case ConfirmedService::ReadPropertyMultiple: {
        h.summary = "ReadPropertyMultiple from " + peer;
        const Parsed<std::vector<ReadAccessSpec>> q = parseReadPropertyMultiple(a.data);
        if (!q.request) return reject(q.fault.reason, q.fault.why);
        std::vector<ObjectResult> results;
        for (const ReadAccessSpec& spec : *q.request) {
            ObjectResult o;
            o.object = spec.object;
            // Replaced before the lookups, as exists() and properties() know the device by its
            // real identifier alone.
            if (o.object.type == kDeviceType && o.object.instance == kMaxInstance)
                o.object = device_.id();
            h.summary += " " + objectText(o.object);
            for (const PropertyReference& ref : spec.references) {
                const bool group = ref.property == prop::All || ref.property == prop::Required ||
                                   ref.property == prop::Optional;
                if (!group) {
                    // An error belongs to its one property and is sent among the results; the
                    // other properties are still answered.
                    const ReadResult r = device_.read(o.object, ref);
                    o.results.push_back({ref, r.values, r.error});
                    continue;
                }
                // properties() gives an empty list for an unknown object, and the answer would
                // then not mention the error at all.
                if (!device_.exists(o.object)) {
                    o.results.push_back(
                        {ref, {}, ServiceError{ErrorClass::Object, ErrorCode::UnknownObject}});
                    continue;
                }
                const std::vector<std::uint32_t> required = device_.properties(o.object, true);
                const std::vector<std::uint32_t> all = device_.properties(o.object, false);
                // Each result goes out under the property's own number, not under the group's.
                // OPTIONAL is whatever is in the full list but not in the required one.
                for (const std::uint32_t p : all) {
                    const bool isRequired =
                        std::find(required.begin(), required.end(), p) != required.end();
                    if (ref.property == prop::Required && !isRequired) continue;
                    if (ref.property == prop::Optional && isRequired) continue;
                    const ReadResult r = device_.read(o.object, {p, kNoArrayIndex});
                    o.results.push_back({{p, kNoArrayIndex}, r.values, r.error});
                }
            }
            results.push_back(std::move(o));
        }
        // The size limit applies to the answer as a whole, so one object too many aborts the
        // entire request.
        return complex(encodeReadPropertyMultipleAck(results));
    }
    case ConfirmedService::WriteProperty: {
        h.summary = "WriteProperty from " + peer;
        const Parsed<WritePropertyRequest> q = parseWriteProperty(a.data);
        if (!q.request) return reject(q.fault.reason, q.fault.why);
        h.summary += " " + objectText(q.request->object) + " property " +
                     std::to_string(q.request->reference.property);
        if (const std::optional<ServiceError> e = device_.write(*q.request)) return error(*e);
        h.replies.push_back(reply(peer, d.npdu, PduType::SimpleAck, id, a.service));
        // The acknowledgement goes first, then the notifications for each subscription whose value
        // now differs, the writer's own included.
        std::vector<Outgoing> notes = changes(now);
        h.replies.insert(h.replies.end(), notes.begin(), notes.end());
        return h;
    }
    case ConfirmedService::SubscribeCov: {
        h.summary = "SubscribeCOV from " + peer;
        const Parsed<SubscribeCovRequest> q = parseSubscribeCov(a.data);
        if (!q.request) return reject(q.fault.reason, q.fault.why);
        const SubscribeCovRequest& s = *q.request;
        h.summary += " " + objectText(s.object);
        // The device exists but offers no change notifications, so it gets a different error from
        // an object that is unknown.
        if (device_.find(s.object) == nullptr) {
            if (s.object == device_.id())
                return error({ErrorClass::Object, ErrorCode::OptionalFunctionalityNotSupported});
            return error({ErrorClass::Object, ErrorCode::UnknownObject});
        }
        // Peer, process and object together identify a subscription, so one client can watch an
        // object from several processes.
        const auto same = [&](const CovSubscription& c) {
            return c.peer == peer && c.processId == s.processId && c.object == s.object;
        };
        // Removing first makes a repeated request a renewal instead of a second entry, and lets a
        // cancellation that matches nothing succeed as well.
        std::erase_if(subscriptions_, same);
        h.replies.push_back(reply(peer, d.npdu, PduType::SimpleAck, id, a.service));
        // A request that does not say whether notifications are confirmed is a cancellation.
        if (!s.confirmed) {
            h.summary += " cancelled";
        } else {
            CovSubscription c;
            c.peer = peer;
            c.processId = s.processId;
            c.object = s.object;
            c.confirmed = *s.confirmed;
            // -1 marks a subscription that never expires, for a lifetime that is missing or 0. A
            // lifetime of 300 at time 1000 ends at 1300, so `now` must count in seconds as the
            // lifetime does.
            c.expiresAt = s.lifetime && *s.lifetime > 0 ? now + *s.lifetime : -1;
            // Stored before the notification is made, because notification() records the reported
            // value in the entry it is given.
            subscriptions_.push_back(c);
            // The first notification follows the acknowledgement at once.
            h.replies.push_back({peer, notification(subscriptions_.back(), now)});
        }
        return h;
    }
    default:
        h.summary = "service " + std::to_string(a.service) + " from " + peer;
        return reject(RejectReason::UnrecognizedService, "not served");
    }
}

Bytes Responder::notification(CovSubscription& s, std::int64_t now) {
    // Recorded as sent at once, so a caller that drops the returned bytes loses this change for
    // the subscriber.
    s.lastSent = presentValueOf(device_, s.object);
    const ReadResult flags = device_.read(s.object, {prop::StatusFlags, kNoArrayIndex});
    // 0 tells the subscriber that there is no time limit.
    const std::uint32_t remaining =
        s.expiresAt < 0 ? 0
                        : static_cast<std::uint32_t>(std::max<std::int64_t>(s.expiresAt - now, 0));
    Bytes body = encodeCovNotification(
        s.processId, device_.id(), s.object, remaining,
        {{prop::PresentValue, {s.lastSent}}, {prop::StatusFlags, flags.values}});
    Apdu a;
    a.data = std::move(body);
    if (s.confirmed) {
        a.type = PduType::ConfirmedRequest;
        a.service = static_cast<std::uint8_t>(ConfirmedService::ConfirmedCovNotification);
        a.invokeId = nextInvokeId_++;
        // 5 is the BACnet code for 1476 bytes, the size in kMaxApdu.
        a.maxApduCode = 5;
    } else {
        a.type = PduType::UnconfirmedRequest;
        a.service = static_cast<std::uint8_t>(UnconfirmedService::UnconfirmedCovNotification);
    }
    Npdu n;
    // A confirmed notification wants an acknowledgement, and the network header has to say so.
    n.expectingReply = s.confirmed;
    return encodeDatagram(false, n, a);
}

std::vector<Outgoing> Responder::changes(std::int64_t now) {
    // Expired entries go first, so nothing more is sent for them; one that ends exactly at `now`
    // counts as expired.
    std::erase_if(subscriptions_,
                  [&](const CovSubscription& s) { return s.expiresAt >= 0 && s.expiresAt <= now; });
    std::vector<Outgoing> out;
    // There is no threshold: any difference in the encoded value is reported, once, since
    // notification() updates lastSent. A value that changes and returns between two calls goes
    // unnoticed.
    for (CovSubscription& s : subscriptions_)
        if (!sameValue(presentValueOf(device_, s.object), s.lastSent))
            out.push_back({s.peer, notification(s, now)});
    return out;
}

} // namespace lintara::simulation
