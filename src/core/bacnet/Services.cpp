/*
 * Translates between the service data of an APDU and the request and answer structures. Request
 * parsers run a Reader over the bytes and return either the parsed value or a reject reason with a
 * text; the parsers for a peer's answers return just an empty optional on failure. The encoders
 * append tagged values to a Writer in the order the service lays down. Context tag numbers carry
 * the meaning of a field, so the numbers and their order here are the wire format itself.
 */
#include "core/bacnet/Services.h"

namespace lintara::bacnet::wire {

namespace {

// Builds the failed form of a result: no value, but a reason and a text. Successful parsers return
// the value with an empty fault instead.
template <typename T>
Parsed<T> fault(RejectReason reason, std::string why) {
    return {std::nullopt, {reason, std::move(why)}};
}

// A reader's fault as a Reject: a missing part or a wrong tag.
template <typename T>
Parsed<T> readerFault(const Reader& r) {
    return fault<T>(RejectReason::InvalidTag, r.error());
}

// Narrows an Unsigned or Enumerated value to 32 bits. An absent value, another type or a number
// too large gives nothing: 4294967295 passes, 4294967296 does not. Callers therefore have one test
// for all three cases.
std::optional<std::uint32_t> asU32(const std::optional<Value>& v) {
    if (!v) return std::nullopt;
    if (const auto* u = std::get_if<Unsigned>(&*v); u && u->value <= 0xFFFFFFFF)
        return static_cast<std::uint32_t>(u->value);
    if (const auto* e = std::get_if<Enumerated>(&*v)) return e->value;
    return std::nullopt;
}

// An optional [low] [high] pair: both or neither, each 0 .. 4194303.
bool readLimits(Reader& r, std::uint8_t lowTag, std::optional<std::uint32_t>& low,
                std::optional<std::uint32_t>& high, RequestFault& f) {
    // The last argument marks the low limit as optional, so its absence is no reader error and
    // ends the function with both limits unset. Once it is present, the high limit under the next
    // tag is required.
    const std::optional<Value> l = r.readContext(lowTag, AppTag::Unsigned, true);
    if (!r.ok()) return false;
    if (!l) return true;
    const std::optional<Value> h =
        r.readContext(static_cast<std::uint8_t>(lowTag + 1), AppTag::Unsigned);
    if (!r.ok()) return false;
    const std::uint64_t lv = std::get<Unsigned>(*l).value, hv = std::get<Unsigned>(*h).value;
    // The values are compared in 64 bits before they are narrowed, so a huge number cannot shrink
    // into the range. Only this failure fills f; the reader itself is still fine, and that is how
    // callers tell the two kinds of failure apart.
    if (lv > kMaxInstance || hv > kMaxInstance) {
        f = {RejectReason::ParameterOutOfRange, "an instance limit is out of range"};
        return false;
    }
    low = static_cast<std::uint32_t>(lv);
    high = static_cast<std::uint32_t>(hv);
    return true;
}

// Reads a property identifier and an optional array index under the following tag. ReadProperty
// passes 1 and so uses tags 1 and 2; the property list of ReadPropertyMultiple passes 0 and uses 0
// and 1.
bool readReference(Reader& r, std::uint8_t propertyTag, PropertyReference& out) {
    const std::optional<std::uint32_t> p = asU32(r.readContext(propertyTag, AppTag::Enumerated));
    if (!p) return r.fail("the property identifier is missing");
    out.property = *p;
    const std::optional<Value> index =
        r.readContext(static_cast<std::uint8_t>(propertyTag + 1), AppTag::Unsigned, true);
    if (!r.ok()) return false;
    if (index) {
        const std::optional<std::uint32_t> i = asU32(index);
        // kNoArrayIndex marks a reference without an index, so a request that sends this very
        // number must be refused; otherwise it would pass for one that asks for the whole
        // property.
        if (!i || *i == kNoArrayIndex) return r.fail("the array index is out of range");
        out.arrayIndex = *i;
    }
    return true;
}

// Requires an object identifier under the given context tag; an empty result means the reader has
// failed and holds the text.
std::optional<ObjectId> readObject(Reader& r, std::uint8_t number) {
    const std::optional<Value> v = r.readContext(number, AppTag::ObjectId);
    if (!v) return std::nullopt;
    return std::get<ObjectId>(*v);
}

} // namespace

// Empty data is a valid request and leaves both limits unset.
Parsed<WhoIsRequest> parseWhoIs(std::span<const std::uint8_t> data) {
    Reader r(data);
    WhoIsRequest q;
    RequestFault f;
    if (!readLimits(r, 0, q.low, q.high, f))
        return r.ok() ? Parsed<WhoIsRequest>{std::nullopt, f} : readerFault<WhoIsRequest>(r);
    if (!r.atEnd()) return fault<WhoIsRequest>(RejectReason::TooManyArguments, "data follows");
    return {q, {}};
}

Parsed<WhoHasRequest> parseWhoHas(std::span<const std::uint8_t> data) {
    Reader r(data);
    WhoHasRequest q;
    RequestFault f;
    if (!readLimits(r, 0, q.low, q.high, f))
        return r.ok() ? Parsed<WhoHasRequest>{std::nullopt, f} : readerFault<WhoHasRequest>(r);
    // The object is sought either by identifier, tag 2, or by name, tag 3. The name is read as
    // required, so a request with neither fails, and the check after the branches covers both.
    if (r.nextIsContext(2)) {
        q.object = readObject(r, 2);
    } else {
        const std::optional<Value> name = r.readContext(3, AppTag::CharacterString);
        if (name) q.name = std::get<CharacterString>(*name);
    }
    if (!r.ok()) return readerFault<WhoHasRequest>(r);
    if (!r.atEnd()) return fault<WhoHasRequest>(RejectReason::TooManyArguments, "data follows");
    return {q, {}};
}

// Object under tag 0, property under tag 1 and an optional index under tag 2. The object is tested
// first, so the reference is not read after a failure.
Parsed<ReadPropertyRequest> parseReadProperty(std::span<const std::uint8_t> data) {
    Reader r(data);
    ReadPropertyRequest q;
    const std::optional<ObjectId> object = readObject(r, 0);
    if (!object || !readReference(r, 1, q.reference)) return readerFault<ReadPropertyRequest>(r);
    q.object = *object;
    if (!r.atEnd())
        return fault<ReadPropertyRequest>(RejectReason::TooManyArguments, "data follows");
    return {q, {}};
}

// Reads object after object until the data ends. Each round either consumes a complete
// specification or returns a fault, and one bad object refuses the whole request.
Parsed<std::vector<ReadAccessSpec>> parseReadPropertyMultiple(std::span<const std::uint8_t> data) {
    using Result = Parsed<std::vector<ReadAccessSpec>>;
    Reader r(data);
    std::vector<ReadAccessSpec> specs;
    while (!r.atEnd()) {
        ReadAccessSpec spec;
        const std::optional<ObjectId> object = readObject(r, 0);
        if (!object || !r.takeOpening(1)) return readerFault<std::vector<ReadAccessSpec>>(r);
        spec.object = *object;
        // Inside the list a context tag 1 is a property's array index, while the closing tag 1
        // ends the list. If the data stops before the closing tag, the required property
        // identifier fails to read and ends the loop.
        while (r.ok() && !r.nextIsClosing(1)) {
            PropertyReference ref;
            if (!readReference(r, 0, ref)) return readerFault<std::vector<ReadAccessSpec>>(r);
            spec.references.push_back(ref);
        }
        if (!r.takeClosing(1)) return readerFault<std::vector<ReadAccessSpec>>(r);
        // An opening tag directly followed by its closing tag reads cleanly, so the empty list
        // needs its own check.
        if (spec.references.empty())
            return fault<std::vector<ReadAccessSpec>>(RejectReason::MissingRequiredParameter,
                                                      "an object without properties");
        specs.push_back(std::move(spec));
    }
    // Empty data never enters the loop and is refused here.
    if (specs.empty())
        return fault<std::vector<ReadAccessSpec>>(RejectReason::MissingRequiredParameter,
                                                  "no object asked for");
    return Result{std::move(specs), {}};
}

// Reads object, property reference, a list of values between opening and closing tag 3, and an
// optional priority under tag 4.
Parsed<WritePropertyRequest> parseWriteProperty(std::span<const std::uint8_t> data) {
    Reader r(data);
    WritePropertyRequest q;
    const std::optional<ObjectId> object = readObject(r, 0);
    if (!object || !readReference(r, 1, q.reference) || !r.takeOpening(3))
        return readerFault<WritePropertyRequest>(r);
    q.object = *object;
    // Stopping at the end of the data leaves a missing closing tag to takeClosing below, which
    // reports it as a tag error and not as a wrong data type.
    while (r.ok() && !r.atEnd() && !r.nextIsClosing(3)) {
        // Only application-tagged values are written here; a constructed one is refused.
        Value v;
        if (!r.readValue(v))
            return fault<WritePropertyRequest>(RejectReason::InvalidParameterDataType, r.error());
        q.values.push_back(std::move(v));
    }
    if (!r.takeClosing(3)) return readerFault<WritePropertyRequest>(r);
    if (q.values.empty())
        return fault<WritePropertyRequest>(RejectReason::MissingRequiredParameter, "no value");
    const std::optional<Value> priority = r.readContext(4, AppTag::Unsigned, true);
    if (!r.ok()) return readerFault<WritePropertyRequest>(r);
    if (priority) {
        const std::uint64_t p = std::get<Unsigned>(*priority).value;
        // Checked on the 64-bit number before it is narrowed: 0 and 17 are refused, 1 and 16 pass.
        if (p < 1 || p > 16)
            return fault<WritePropertyRequest>(RejectReason::ParameterOutOfRange,
                                               "a priority outside 1 to 16");
        q.priority = static_cast<std::uint32_t>(p);
    }
    if (!r.atEnd())
        return fault<WritePropertyRequest>(RejectReason::TooManyArguments, "data follows");
    return {std::move(q), {}};
}

// Process and object are required, the notification kind and the lifetime optional. A request with
// neither optional part is accepted and leaves both at their defaults, so the caller must tell
// that case apart.
Parsed<SubscribeCovRequest> parseSubscribeCov(std::span<const std::uint8_t> data) {
    Reader r(data);
    SubscribeCovRequest q;
    const std::optional<std::uint32_t> process = asU32(r.readContext(0, AppTag::Unsigned));
    const std::optional<ObjectId> object = readObject(r, 1);
    // One check after both reads covers either of them failing.
    if (!r.ok() || !process || !object) return readerFault<SubscribeCovRequest>(r);
    q.processId = *process;
    q.object = *object;
    if (const std::optional<Value> c = r.readContext(2, AppTag::Boolean, true))
        q.confirmed = std::get<Boolean>(*c).value;
    if (const std::optional<Value> l = r.readContext(3, AppTag::Unsigned, true)) {
        const std::optional<std::uint32_t> life = asU32(l);
        // The lifetime was read as Unsigned, so asU32 can fail here only because the number needs
        // more than 32 bits.
        if (!life)
            return fault<SubscribeCovRequest>(RejectReason::ParameterOutOfRange,
                                              "a lifetime out of range");
        q.lifetime = *life;
    }
    if (!r.ok()) return readerFault<SubscribeCovRequest>(r);
    if (!r.atEnd())
        return fault<SubscribeCovRequest>(RejectReason::TooManyArguments, "data follows");
    // Comes after the reader checks, so a lifetime that stands alone is reported as a missing
    // parameter and not as a broken tag.
    if (q.lifetime && !q.confirmed)
        return fault<SubscribeCovRequest>(RejectReason::MissingRequiredParameter,
                                          "a lifetime without the notification kind");
    return {q, {}};
}

// Four application-tagged values without context tags, so their order alone tells them apart;
// parseIAm reads them back in the same order.
Bytes encodeIAm(ObjectId device, std::uint32_t maxApdu, std::uint32_t segmentation,
                std::uint32_t vendor) {
    Writer w;
    w.value(device);
    w.value(Unsigned{maxApdu});
    w.value(Enumerated{segmentation});
    w.value(Unsigned{vendor});
    return std::move(w.bytes());
}

// The device that answers comes first, then the object found; both have the same type, so swapping
// them would still encode.
Bytes encodeIHave(ObjectId device, ObjectId object, const std::string& name) {
    Writer w;
    w.value(device);
    w.value(object);
    w.value(CharacterString{name, kUtf8});
    return std::move(w.bytes());
}

// Repeats the object and reference ahead of the values, so the answer names what it is for. An
// empty list gives an opening tag 3 followed at once by its closing tag.
Bytes encodeReadPropertyAck(ObjectId object, PropertyReference reference,
                            const std::vector<Value>& values) {
    Writer w;
    w.context(0, object);
    w.context(1, Enumerated{reference.property});
    // The index is left out when the reference has none; writing the marker value would send it as
    // a real index.
    if (reference.arrayIndex != kNoArrayIndex) w.context(2, Unsigned{reference.arrayIndex});
    w.opening(3);
    for (const Value& v : values) w.value(v);
    w.closing(3);
    return std::move(w.bytes());
}

// The class goes before the code. Both are plain enumerated values, so only their order
// distinguishes them.
Bytes encodeError(ServiceError error) {
    Writer w;
    w.value(Enumerated{static_cast<std::uint32_t>(error.errorClass)});
    w.value(Enumerated{static_cast<std::uint32_t>(error.code)});
    return std::move(w.bytes());
}

// Writes each object with its results between opening and closing tag 1, in the order given. A
// failure belongs to a single property, so the others still carry their values.
Bytes encodeReadPropertyMultipleAck(const std::vector<ObjectResult>& objects) {
    Writer w;
    for (const ObjectResult& o : objects) {
        w.context(0, o.object);
        w.opening(1);
        for (const PropertyResult& p : o.results) {
            w.context(2, Enumerated{p.reference.property});
            if (p.reference.arrayIndex != kNoArrayIndex)
                w.context(3, Unsigned{p.reference.arrayIndex});
            // The tag tells the reader which kind of result follows: 5 for an error's class and
            // code, 4 for values. If an error is set, the values are ignored.
            if (p.error) {
                w.opening(5);
                w.value(Enumerated{static_cast<std::uint32_t>(p.error->errorClass)});
                w.value(Enumerated{static_cast<std::uint32_t>(p.error->code)});
                w.closing(5);
            } else {
                w.opening(4);
                for (const Value& v : p.values) w.value(v);
                w.closing(4);
            }
        }
        w.closing(1);
    }
    return std::move(w.bytes());
}

// Tags 0 to 3 carry the subscription and the time left, tag 4 encloses the list of changed
// properties.
Bytes encodeCovNotification(std::uint32_t processId, ObjectId device, ObjectId object,
                            std::uint32_t timeRemaining, const std::vector<CovValue>& values) {
    Writer w;
    w.context(0, Unsigned{processId});
    w.context(1, device);
    w.context(2, object);
    w.context(3, Unsigned{timeRemaining});
    w.opening(4);
    for (const CovValue& v : values) {
        // Inside tag 4 the numbering starts again: 0 is the property and 2 its values. Tag 1 is
        // not written.
        w.context(0, Enumerated{v.property});
        w.opening(2);
        for (const Value& value : v.values) w.value(value);
        w.closing(2);
    }
    w.closing(4);
    return std::move(w.bytes());
}

// Reads all four values before looking at their types. A missing value, a wrong type or data
// behind the vendor gives an empty result.
std::optional<IAm> parseIAm(std::span<const std::uint8_t> data) {
    Reader r(data);
    Value device, apdu, segmentation, vendor;
    if (!r.readValue(device) || !r.readValue(apdu) || !r.readValue(segmentation) ||
        !r.readValue(vendor) || !r.atEnd())
        return std::nullopt;
    const auto* d = std::get_if<ObjectId>(&device);
    const std::optional<std::uint32_t> a = asU32(apdu), s = asU32(segmentation), v = asU32(vendor);
    if (d == nullptr || !a || !s || !v) return std::nullopt;
    return IAm{*d, *a, *s, *v};
}

// The counterpart of encodeReadPropertyAck. The object and reference are checked for form but not
// returned, so the caller must know which request the answer belongs to. An empty value list gives
// an empty vector, which is not the same as the empty optional of a failure.
std::optional<std::vector<Value>> parseReadPropertyAck(std::span<const std::uint8_t> data) {
    Reader r(data);
    PropertyReference ref;
    if (!readObject(r, 0) || !readReference(r, 1, ref) || !r.takeOpening(3)) return std::nullopt;
    std::vector<Value> values;
    while (r.ok() && !r.nextIsClosing(3)) {
        Value v;
        if (!r.readValue(v)) return std::nullopt;
        values.push_back(std::move(v));
    }
    if (!r.takeClosing(3) || !r.atEnd()) return std::nullopt;
    return values;
}

// Expects exactly two values, class then code.
std::optional<ServiceError> parseError(std::span<const std::uint8_t> data) {
    Reader r(data);
    Value c, e;
    if (!r.readValue(c) || !r.readValue(e) || !r.atEnd()) return std::nullopt;
    const std::optional<std::uint32_t> cv = asU32(c), ev = asU32(e);
    if (!cv || !ev || !std::holds_alternative<Enumerated>(c)) return std::nullopt;
    // The numbers are cast without comparing them with the enumerators, so a caller may receive a
    // class or code that has no name here.
    return ServiceError{static_cast<ErrorClass>(*cv), static_cast<ErrorCode>(*ev)};
}

} // namespace lintara::bacnet::wire
