/*
 * Turns the BACnet rows of a configuration into a device whose present values are kept as bits of
 * the exchange area, not in the objects. build() places the objects, sorts the identifier index
 * and stores each writer's default; read() and write() then find objects through that index. An
 * accepted write goes into a priority slot, and the first filled slot, or else the default, is
 * what store() encodes; presentValue() decodes the same bits. properties() decides which
 * properties an object has, so its list and the switch in readObject() have to be extended
 * together.
 */
#include "core/simulation/Device.h"

#include "core/common/Text.h"
#include "core/common/Version.h"
#include "core/exports/EdeFile.h"
#include "core/product/ProductTypes.h"
#include "core/tables/CellReading.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace lintara::simulation {

namespace {

using namespace wire;
namespace prop = wire::property;

// What an object's Present_Value is, by its BACnet type number.
enum class Kind {
    // The kind fixes the wire type as well as the encoding in the area, so presentValue(), store()
    // and relinquishDefault() each switch on it and have to agree.
    Analog,
    Large,
    PositiveInteger,
    Integer,
    Binary,
    MultiState,
    // Sent as Binary is, but limited by the width of its place rather than to 0 and 1.
    Enumerated,
    // Held like PositiveInteger; kept apart because it also has Max_Pres_Value.
    Accumulator,
    Text,
    DateTime,
    Octets
};

// Answered for Mode and as the sole entry of Accepted_Modes, so that the two properties agree.
constexpr std::uint32_t kLifeSafetyModeDefault = 14;

// A type number without a case falls into the default, so a new type added to the tables but not
// here is read and written as an enumeration.
Kind kindOf(const SimObject& o) {
    switch (o.id.type) {
    case 0:
    case 1:
    case 2:
        return Kind::Analog;
    case 46:
        return Kind::Large;
    case 48:
        return Kind::PositiveInteger;
    case 45:
        return Kind::Integer;
    case 3:
    case 4:
    case 5:
        return Kind::Binary;
    case 13:
    case 14:
    case 19:
        return Kind::MultiState;
    case 23:
        return Kind::Accumulator;
    case 40:
        return Kind::Text;
    case 44:
        return Kind::DateTime;
    case 47:
        return Kind::Octets;
    default: // life safety point and zone, access door
        return Kind::Enumerated;
    }
}

// Decides whether properties() lists Units. For the other kinds a read of Units ends in
// UnknownProperty, whatever the row's unit cell holds.
bool hasUnits(Kind k) {
    return k == Kind::Analog || k == Kind::Large || k == Kind::PositiveInteger ||
           k == Kind::Integer || k == Kind::Accumulator;
}

// Bits of a numeric value: its bytes, at most 8.
int numericBits(const SimObject& o) { return std::min(o.bits, 64); }

// Shifting a 64-bit number by 64 is undefined, hence the separate answer for full width. 8 bits
// give 255, 16 give 65535, and 0 bits give 0.
std::uint64_t maxOfBits(int bits) {
    return bits >= 64 ? std::numeric_limits<std::uint64_t>::max() : (std::uint64_t{1} << bits) - 1;
}

// The highest state number the place can hold, cut to 32 bits: one byte gives 255 states. store()
// uses it as the upper limit.
std::uint32_t numberOfStates(const SimObject& o) {
    return static_cast<std::uint32_t>(
        std::min<std::uint64_t>(maxOfBits(numericBits(o)), 0xFFFFFFFF));
}

// Reading and storing both take the direction from here, so a writer reads back the bits it
// stored, while a read object shows what the SNMP side left for it.
Direction directionOf(const SimObject& o) {
    return o.write ? Direction::BacnetToSnmp : Direction::SnmpToBacnet;
}

// Results are lists, so a single value travels as a list of one; an empty list without an error
// means a property that is known but empty.
std::vector<Value> one(Value v) { return {std::move(v)}; }

// Type in the upper 32 bits, instance in the lower, so keys sort by type and then by instance:
// type 2, instance 5 is 0x200000005. The index and the search in indexOf() must build the key
// alike.
std::uint64_t idKey(ObjectId id) { return std::uint64_t{id.type} << 32 | id.instance; }

ReadResult fault(ErrorClass c, ErrorCode e) { return {{}, ServiceError{c, e}}; }

// Positions at or beyond `count` are dropped instead of lengthening the string, so its size on the
// wire stays fixed.
BitString bits(std::size_t count, std::initializer_list<unsigned> set) {
    BitString b;
    b.bits.assign(count, false);
    for (const unsigned i : set)
        if (i < count) b.bits[i] = true;
    return b;
}

// Array properties answer index 0 with their size and index n with element n.
ReadResult arrayRead(const std::vector<Value>& elements, std::uint32_t index) {
    // Tested first because the marker for "no index" is itself a number and would otherwise go
    // through the range checks below.
    if (index == kNoArrayIndex) return {elements, std::nullopt};
    if (index == 0) return {one(Unsigned{elements.size()}), std::nullopt};
    if (index > elements.size()) return fault(ErrorClass::Property, ErrorCode::InvalidArrayIndex);
    // Elements count from 1: index 16 of a priority array is elements[15], and index 17 was
    // refused above.
    return {one(elements[index - 1]), std::nullopt};
}

// Gives a pointer into the table rather than a copy, or null for a number the table does not list.
const bacnet::ObjectType* typeOfNumber(int number) {
    for (const bacnet::ObjectType& t : bacnet::kBacnetObjectTypes)
        if (t.edeNumber == number) return &t;
    return nullptr;
}

// Stands for both ALL and REQUIRED of the device, so OPTIONAL yields nothing for it. Each entry
// needs its case in readDevice(), because a group read asks for whatever is listed here.
constexpr std::uint32_t kDeviceRequired[] = {prop::ObjectIdentifier,
                                             prop::ObjectName,
                                             prop::ObjectType,
                                             prop::SystemStatus,
                                             prop::VendorName,
                                             prop::VendorIdentifier,
                                             prop::ModelName,
                                             prop::FirmwareRevision,
                                             prop::ApplicationSoftwareVersion,
                                             prop::ProtocolVersion,
                                             prop::ProtocolRevision,
                                             prop::ProtocolServicesSupported,
                                             prop::ProtocolObjectTypesSupported,
                                             prop::ObjectList,
                                             prop::MaxApduLengthAccepted,
                                             prop::SegmentationSupported,
                                             prop::ApduTimeout,
                                             prop::NumberOfApduRetries,
                                             prop::DeviceAddressBinding,
                                             prop::DatabaseRevision,
                                             prop::PropertyList};

} // namespace

// The type returned must be the one store() expects for the kind, since build() and write() pass
// this value straight to it.
Value relinquishDefault(const SimObject& o) {
    switch (kindOf(o)) {
    case Kind::Analog:
        return Real{0};
    case Kind::Large:
        return Double{0};
    case Kind::Integer:
        return Signed{0};
    case Kind::Binary:
    case Kind::Enumerated:
        return wire::Enumerated{0};
    case Kind::MultiState:
        // States count from 1, and store() refuses 0.
        return Unsigned{1};
    case Kind::Text:
        return CharacterString{};
    case Kind::DateTime:
        return Date{};
    case Kind::Octets:
        return OctetString{};
    // PositiveInteger and Accumulator.
    default:
        return Unsigned{0};
    }
}

// On failure it returns early with the reason in `outcome` and a device that is only partly
// filled, so a caller has to look at `outcome` before using the device.
Device::Built Device::build(const Configuration& configuration) {
    Built built;
    const exports::EdeObjects ede = exports::readEdeObjects(configuration);
    if (!ede.outcome.ok) {
        built.outcome = ede.outcome;
        return built;
    }
    Device& d = built.device;
    const std::optional<std::int64_t> instance = parseInteger(trimView(ede.deviceInstance));
    // Compared as a 64-bit number before the cast, so that a negative or too large instance is
    // refused instead of wrapping to another one.
    if (!instance || *instance < 0 || *instance > std::int64_t{kMaxInstance}) {
        built.outcome = Outcome::failure("the device instance \"" + ede.deviceInstance +
                                         "\" is not a number from 0 to 4194303");
        return built;
    }
    d.instance_ = static_cast<std::uint32_t>(*instance);
    d.name_ = ede.deviceName;

    // Each row's place as the exchange area reads it.
    const area::AreaModel model = area::AreaModel::build(configuration.grids());
    // Keyed by table and row number. The map holds pointers, not copies, so the points must live
    // until the loop below has looked them up.
    std::map<std::pair<PointTable, int>, const area::AreaPoint*> places;
    for (const area::AreaPoint& p : model.points()) places[{p.table, p.row}] = &p;

    // The two tables count their rows separately, from 1, in the order the objects arrive: a read,
    // a write and another read object are rows 1, 1 and 2. The lookup finds the right place only
    // while that order is the tables' own.
    int readRow = 0, writeRow = 0;
    for (const exports::EdeObject& e : ede.objects) {
        SimObject o;
        o.id = {static_cast<std::uint16_t>(e.objectType),
                static_cast<std::uint32_t>(e.objectInstance)};
        o.name = e.objectName;
        o.type = typeOfNumber(e.objectType);
        o.write = e.write;
        // A cell that is no integer becomes 95, no-units. Other numbers are clamped, so -1 turns
        // into 0 and 70000 into 65535.
        o.units = static_cast<std::uint32_t>(
            std::clamp<std::int64_t>(cell::integer(e.unitCode).value_or(95), 0, 0xFFFF));
        const PointTable table = e.write ? PointTable::BacnetWrite : PointTable::BacnetRead;
        const int row = e.write ? ++writeRow : ++readRow;
        // A row without a point keeps `bits` at 0: the object still exists and answers reads, but
        // occupies nothing in the area.
        if (const auto it = places.find({table, row}); it != places.end()) {
            o.firstBit = it->second->firstBit;
            // lastBit is inclusive, hence the + 1: bits 16 to 47 make 32. The cap is one whole
            // direction, which also makes the cast to int fit.
            o.bits = static_cast<int>(
                std::min<std::int64_t>(it->second->lastBit - it->second->firstBit + 1, 8 * 1024));
        }
        d.objects_.push_back(std::move(o));
    }
    d.byId_.reserve(d.objects_.size());
    // Positions instead of pointers, so the index stays right when the device is copied or moved
    // out of Built.
    for (std::size_t i = 0; i < d.objects_.size(); ++i)
        d.byId_.emplace_back(idKey(d.objects_[i].id), static_cast<std::uint32_t>(i));
    // Stable, so that of two objects with one identifier the first is found, as before.
    std::stable_sort(d.byId_.begin(), d.byId_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // What the writers put into the area when nothing commands them.
    for (SimObject& o : d.objects_)
        if (o.write) d.store(o, relinquishDefault(o));
    return built;
}

std::size_t Device::indexOf(ObjectId id) const {
    const std::uint64_t key = idKey(id);
    // Stops at the first entry not below the key; with duplicates that is the object listed first,
    // because the sort was stable.
    const auto it =
        std::lower_bound(byId_.begin(), byId_.end(), key,
                         [](const auto& entry, std::uint64_t k) { return entry.first < k; });
    // The search also stops at the next higher key when this one is absent, so equality has to be
    // checked.
    return it != byId_.end() && it->first == key ? it->second : objects_.size();
}

// The Device object is answered before this by read(), write() and exists(). The pointer refers
// into objects_ and lasts as long as that vector is left unchanged.
const SimObject* Device::find(ObjectId id) const {
    const std::size_t i = indexOf(id);
    return i < objects_.size() ? &objects_[i] : nullptr;
}

// For write() and put(). The identifier of the object must not be changed through it, because
// byId_ is sorted by that identifier.
SimObject* Device::findMutable(ObjectId id) {
    const std::size_t i = indexOf(id);
    return i < objects_.size() ? &objects_[i] : nullptr;
}

// A linear, case-sensitive comparison of the whole name; of two objects with one name the earlier
// wins.
const SimObject* Device::findByName(std::string_view name) const {
    for (const SimObject& o : objects_)
        if (o.name == name) return &o;
    return nullptr;
}

std::vector<std::uint32_t> Device::properties(ObjectId object, bool requiredOnly) const {
    std::vector<std::uint32_t> list;
    // Matches the device's real identifier alone. The wildcard instance that read() also accepts
    // would get an empty list here, so a caller replaces it first.
    if (object == id()) {
        list.assign(std::begin(kDeviceRequired), std::end(kDeviceRequired));
        return list;
    }
    const SimObject* o = find(object);
    if (o == nullptr) return list;
    const Kind k = kindOf(*o);
    list = {prop::ObjectIdentifier, prop::ObjectName, prop::ObjectType,  prop::PresentValue,
            prop::StatusFlags,      prop::EventState, prop::OutOfService};
    if (hasUnits(k)) list.push_back(prop::Units);
    // Binary inputs and outputs must have Polarity; for a binary value, type 5, it is optional and
    // is added at the end instead.
    if (k == Kind::Binary && o->id.type != 5) list.push_back(prop::Polarity);
    if (k == Kind::MultiState) list.push_back(prop::NumberOfStates);
    const bool lifeSafety = o->id.type == 21 || o->id.type == 22;
    // Reliability is among the required properties here, which is why the optional part below
    // leaves it out for these types; otherwise it would be listed twice.
    if (lifeSafety) {
        for (const std::uint32_t p : {prop::TrackingValue, prop::Reliability, prop::Mode,
                                      prop::AcceptedModes, prop::Silenced, prop::OperationExpected})
            list.push_back(p);
        if (o->id.type == 22) list.push_back(prop::ZoneMembers);
    }
    if (k == Kind::Accumulator) list.push_back(prop::MaxPresValue);
    // Commandable objects alone have a priority array, and Relinquish_Default is what it falls
    // back to.
    if (o->write) {
        list.push_back(prop::PriorityArray);
        list.push_back(prop::RelinquishDefault);
    }
    list.push_back(prop::PropertyList);
    // The Responder works out OPTIONAL as the full list minus the required one, so whatever is
    // appended here is what an asker sees as optional.
    if (!requiredOnly) {
        if (!lifeSafety) list.push_back(prop::Reliability);
        if (k == Kind::Binary && o->id.type == 5) list.push_back(prop::Polarity);
    }
    return list;
}

ReadResult Device::read(ObjectId object, PropertyReference reference) const {
    // The highest instance acts as a wildcard, so a client can read the device before it knows the
    // device's number.
    if (object.type == kDeviceType &&
        (object.instance == instance_ || object.instance == kMaxInstance))
        return readDevice(reference);
    const SimObject* o = find(object);
    if (o == nullptr) return fault(ErrorClass::Object, ErrorCode::UnknownObject);
    return readObject(*o, reference);
}

ReadResult Device::readDevice(PropertyReference ref) const {
    // An index on a property that is not an array is an error even when it is 0, which on an array
    // would ask for the size.
    const auto scalar = [&](Value v) -> ReadResult {
        if (ref.arrayIndex != kNoArrayIndex)
            return fault(ErrorClass::Property, ErrorCode::PropertyIsNotAnArray);
        return {one(std::move(v)), std::nullopt};
    };
    switch (ref.property) {
    case prop::ObjectIdentifier:
        return scalar(id());
    case prop::ObjectName:
        return scalar(CharacterString{name_, kUtf8});
    case prop::ObjectType:
        return scalar(wire::Enumerated{kDeviceType});
    case prop::SystemStatus:
        return scalar(wire::Enumerated{0});
    case prop::VendorName:
        return scalar(CharacterString{"Marvolt", kUtf8});
    case prop::VendorIdentifier:
        return scalar(Unsigned{kVendorId});
    case prop::ModelName:
        return scalar(CharacterString{std::string(productInfo().code) + " (simulated)", kUtf8});
    case prop::FirmwareRevision:
        return scalar(CharacterString{std::string(productInfo().version), kUtf8});
    case prop::ApplicationSoftwareVersion:
        return scalar(CharacterString{kSoftwareVersion, kUtf8});
    case prop::ProtocolVersion:
        return scalar(Unsigned{1});
    case prop::ProtocolRevision:
        return scalar(Unsigned{14});
    case prop::ProtocolServicesSupported:
        // What it executes, and the unconfirmed services it sends in answer to them.
        return scalar(bits(40, {static_cast<unsigned>(ConfirmedService::SubscribeCov),
                                static_cast<unsigned>(ConfirmedService::ReadProperty),
                                static_cast<unsigned>(ConfirmedService::ReadPropertyMultiple),
                                static_cast<unsigned>(ConfirmedService::WriteProperty),
                                kServiceBitIAm, kServiceBitIHave, kServiceBitUnconfirmedCov,
                                kServiceBitWhoHas, kServiceBitWhoIs}));
    case prop::ProtocolObjectTypesSupported: {
        BitString b = bits(64, {kDeviceType});
        // Bit n stands for object type n, so the answer follows from the rows that are configured.
        for (const SimObject& o : objects_) b.bits[o.id.type < 64 ? o.id.type : 0] = true;
        return scalar(std::move(b));
    }
    // The device comes first and the objects follow in table order. With 3 objects, index 0
    // answers 4, index 1 the device and index 4 the last object.
    case prop::ObjectList: {
        std::vector<Value> list;
        list.reserve(objects_.size() + 1);
        list.emplace_back(id());
        for (const SimObject& o : objects_) list.emplace_back(o.id);
        return arrayRead(list, ref.arrayIndex);
    }
    case prop::MaxApduLengthAccepted:
        return scalar(Unsigned{kMaxApdu});
    case prop::SegmentationSupported:
        return scalar(wire::Enumerated{kNoSegmentation});
    case prop::ApduTimeout:
        return scalar(Unsigned{3000});
    case prop::NumberOfApduRetries:
        return scalar(Unsigned{3});
    // An empty list, so it has no value to hand to scalar() and repeats the index check itself.
    case prop::DeviceAddressBinding:
        if (ref.arrayIndex != kNoArrayIndex)
            return fault(ErrorClass::Property, ErrorCode::PropertyIsNotAnArray);
        return {{}, std::nullopt};
    case prop::DatabaseRevision:
        return scalar(Unsigned{1});
    case prop::PropertyList: {
        // By the standard the list leaves out itself and the identifier, name and type.
        std::vector<Value> list;
        for (const std::uint32_t p : properties(id(), false))
            if (p != prop::ObjectIdentifier && p != prop::ObjectName && p != prop::ObjectType &&
                p != prop::PropertyList)
                list.emplace_back(wire::Enumerated{p});
        return arrayRead(list, ref.arrayIndex);
    }
    default:
        return fault(ErrorClass::Property, ErrorCode::UnknownProperty);
    }
}

// Decodes the area on each call and keeps no copy, so a value put there by either side is seen by
// the next read. `raw` covers at most 64 bits; Text, DateTime and Octets ignore it and walk the
// bytes of their place.
Value Device::presentValue(const SimObject& o) const {
    const Direction d = directionOf(o);
    const int n = numericBits(o);
    const std::uint64_t raw = area_.readBits(d, o.firstBit, n);
    switch (kindOf(o)) {
    case Kind::Analog:
        // Four bytes hold a float. Another width holds a whole number: two bytes with 0x0102 read
        // as 258.0.
        if (n == 32) return Real{floatFromBits(raw)};
        return Real{static_cast<float>(raw)};
    case Kind::Large:
        // Eight bytes hold a double, four a float that is widened, and other widths a whole
        // number, the same choice store() makes.
        if (n == 64) return Double{doubleFromBits(raw)};
        if (n == 32) return Double{static_cast<double>(floatFromBits(raw))};
        return Double{static_cast<double>(raw)};
    case Kind::PositiveInteger:
    case Kind::Accumulator:
    case Kind::MultiState:
        return Unsigned{raw};
    case Kind::Integer:
        // The sign comes from the top bit of the place: 0xFFFE in 16 bits reads as -2.
        return Signed{signedFromBits(raw, n)};
    case Kind::Binary:
    case Kind::Enumerated:
        return wire::Enumerated{static_cast<std::uint32_t>(raw)};
    case Kind::Text: {
        std::string text;
        // Text ends at the first zero byte or at the end of the place, so text that fills the
        // place needs no terminator.
        for (int i = 0; i < o.bits / 8; ++i) {
            const auto c = static_cast<char>(area_.byte(d, static_cast<int>(o.firstBit / 8) + i));
            if (c == '\0') break;
            text.push_back(c);
        }
        return CharacterString{std::move(text), kUtf8};
    }
    case Kind::DateTime: {
        const int at = static_cast<int>(o.firstBit / 8);
        // A place shorter than the value gives 255 for the bytes it lacks, which BACnet reads as
        // "unspecified" in a date.
        const auto b = [&](int i) {
            return o.bits / 8 > i ? area_.byte(d, at + i) : std::uint8_t{255};
        };
        // One Value cannot hold both halves, so this is the date alone; for Present_Value
        // readObject() builds date and time itself.
        return Date{b(0), b(1), b(2), b(3)};
    }
    case Kind::Octets: {
        // The area keeps no length, so the whole place is sent, zero bytes included.
        OctetString s;
        for (int i = 0; i < o.bits / 8; ++i)
            s.bytes.push_back(area_.byte(d, static_cast<int>(o.firstBit / 8) + i));
        return s;
    }
    }
    // Each kind has returned by now; this gives the function a value on every path.
    return Null{};
}

ReadResult Device::readObject(const SimObject& o, PropertyReference ref) const {
    const Kind k = kindOf(o);
    const auto scalar = [&](Value v) -> ReadResult {
        if (ref.arrayIndex != kNoArrayIndex)
            return fault(ErrorClass::Property, ErrorCode::PropertyIsNotAnArray);
        return {one(std::move(v)), std::nullopt};
    };
    // A property is known exactly when it is listed for this object. Units of a binary object is
    // refused here although the switch below has a case for it.
    const std::vector<std::uint32_t> all = properties(o.id, false);
    if (std::find(all.begin(), all.end(), ref.property) == all.end())
        return fault(ErrorClass::Property, ErrorCode::UnknownProperty);
    switch (ref.property) {
    case prop::ObjectIdentifier:
        return scalar(o.id);
    case prop::ObjectName:
        return scalar(CharacterString{o.name, kUtf8});
    case prop::ObjectType:
        return scalar(wire::Enumerated{o.id.type});
    case prop::PresentValue:
        // The one present value made of two items: bytes 0 to 3 are the date and 4 to 7 the time.
        // It cannot use scalar(), so it checks the index itself.
        if (k == Kind::DateTime) {
            if (ref.arrayIndex != kNoArrayIndex)
                return fault(ErrorClass::Property, ErrorCode::PropertyIsNotAnArray);
            const Direction d = directionOf(o);
            const int at = static_cast<int>(o.firstBit / 8);
            const auto b = [&](int i) {
                return o.bits / 8 > i ? area_.byte(d, at + i) : std::uint8_t{255};
            };
            return {{Date{b(0), b(1), b(2), b(3)}, Time{b(4), b(5), b(6), b(7)}}, std::nullopt};
        }
        return scalar(presentValue(o));
    case prop::StatusFlags:
        // Four flags, all clear, in step with the fixed answers for event state, out of service
        // and reliability below.
        return scalar(bits(4, {}));
    case prop::EventState:
        return scalar(wire::Enumerated{0});
    case prop::OutOfService:
        return scalar(Boolean{false});
    case prop::Reliability:
        return scalar(wire::Enumerated{0});
    case prop::Units:
        return scalar(wire::Enumerated{o.units});
    case prop::Polarity:
        return scalar(wire::Enumerated{0});
    case prop::NumberOfStates:
        return scalar(Unsigned{numberOfStates(o)});
    case prop::MaxPresValue:
        // The largest count store() accepts for this place: 65535 for two bytes.
        return scalar(Unsigned{maxOfBits(numericBits(o))});
    // A life safety object follows its present value; it has no modes of its own: "default".
    case prop::TrackingValue:
        return scalar(presentValue(o));
    case prop::Mode:
        return scalar(wire::Enumerated{kLifeSafetyModeDefault});
    case prop::AcceptedModes:
        if (ref.arrayIndex != kNoArrayIndex)
            return fault(ErrorClass::Property, ErrorCode::PropertyIsNotAnArray);
        return {one(wire::Enumerated{kLifeSafetyModeDefault}), std::nullopt};
    case prop::Silenced:
    case prop::OperationExpected:
        return scalar(wire::Enumerated{0}); // unsilenced; no operation
    case prop::ZoneMembers:
        if (ref.arrayIndex != kNoArrayIndex)
            return fault(ErrorClass::Property, ErrorCode::PropertyIsNotAnArray);
        return {{}, std::nullopt};
    case prop::RelinquishDefault:
        return scalar(relinquishDefault(o));
    case prop::PriorityArray: {
        // Slot 0 is priority 1, so array index n shows priority n. An empty slot is sent as Null,
        // which keeps the array at 16 elements.
        std::vector<Value> slots;
        for (const std::optional<Value>& p : o.priority) slots.push_back(p ? *p : Value{Null{}});
        return arrayRead(slots, ref.arrayIndex);
    }
    case prop::PropertyList: {
        std::vector<Value> list;
        for (const std::uint32_t p : all)
            if (p != prop::ObjectIdentifier && p != prop::ObjectName && p != prop::ObjectType &&
                p != prop::PropertyList)
                list.emplace_back(wire::Enumerated{p});
        return arrayRead(list, ref.arrayIndex);
    }
    default:
        return fault(ErrorClass::Property, ErrorCode::UnknownProperty);
    }
}

// The order of the checks decides which error the client gets: unknown object, unknown property,
// not writable, index, number of values, and last the value itself.
std::optional<ServiceError> Device::write(const WritePropertyRequest& q) {
    const ServiceError denied{ErrorClass::Property, ErrorCode::WriteAccessDenied};
    if (q.object == id() || (q.object.type == kDeviceType && q.object.instance == kMaxInstance)) {
        // Read without the index, so that an unsuitable index does not hide the answer that the
        // property cannot be written.
        const ReadResult known = readDevice({q.reference.property, kNoArrayIndex});
        if (known.error) return known.error;
        return denied;
    }
    SimObject* found = findMutable(q.object);
    if (found == nullptr) return ServiceError{ErrorClass::Object, ErrorCode::UnknownObject};
    SimObject& o = *found;
    const std::vector<std::uint32_t> all = properties(o.id, false);
    if (std::find(all.begin(), all.end(), q.reference.property) == all.end())
        return ServiceError{ErrorClass::Property, ErrorCode::UnknownProperty};
    // A property that exists but is not Present_Value, and each property of a read object, is
    // known yet not writable.
    if (q.reference.property != prop::PresentValue || !o.write) return denied;
    if (q.reference.arrayIndex != kNoArrayIndex)
        return ServiceError{ErrorClass::Property, ErrorCode::PropertyIsNotAnArray};
    if (q.values.size() != 1) return ServiceError{ErrorClass::Property, ErrorCode::InvalidDataType};
    const Value& v = q.values.front();
    // Priorities 1 to 16 become slots 0 to 15, and a write without one takes the lowest, 16. The
    // subtraction relies on the priority being within 1 to 16.
    const std::size_t slot = q.priority.value_or(16) - 1;
    // Null gives the slot up. It needs no check against the kind, as nothing of it is encoded.
    if (std::holds_alternative<Null>(v)) {
        o.priority[slot].reset();
    } else {
        // Checked against the object's kind and place before it takes the slot.
        SimObject probe = o;
        // store() writes as well as checks, so the area holds this value until the final store()
        // puts the effective one there. A refused value changes neither area nor slot.
        if (const std::optional<ServiceError> e = store(probe, v)) return e;
        o.priority[slot] = v;
    }
    // The lowest priority number wins. With 5.0 at priority 8 and 7.0 at 16 the object is 5.0; a
    // Null at 8 then makes it 7.0, and a Null at 16 brings back the default.
    Value effective = relinquishDefault(o);
    for (const std::optional<Value>& p : o.priority)
        if (p) {
            effective = *p;
            break;
        }
    return store(o, effective);
}

// The slots are not touched, so on a writer the next accepted write() works out its value from
// them again and replaces what was put here.
std::optional<ServiceError> Device::put(ObjectId object, const Value& value) {
    SimObject* o = findMutable(object);
    if (o == nullptr) return ServiceError{ErrorClass::Object, ErrorCode::UnknownObject};
    return store(*o, value);
}

// Text that is no number counts as missing and gives the default. A number outside 0 to 65535
// gives 47808, the usual BACnet/IP port, so 70000 does not wrap to 4464.
std::uint16_t configuredBacnetPort(const CommunicationSettingsLoad& loaded) {
    const std::optional<std::string>& stored = loaded.stored[pargen::UdpPort];
    const std::int64_t fallback = pargen::number(pargen::imageDefault(pargen::UdpPort));
    const std::int64_t port = stored ? parseInteger(*stored).value_or(fallback) : fallback;
    return port >= 0 && port <= 65535 ? static_cast<std::uint16_t>(port) : 47808;
}

// Puts `value` into the object's place in the area; refuses a value of the wrong kind or one
// its place cannot hold.
std::optional<ServiceError> Device::store(SimObject& o, const Value& value) {
    // Each case makes its checks before it writes, so an error leaves the area as it was; write()
    // depends on that.
    const ServiceError wrongType{ErrorClass::Property, ErrorCode::InvalidDataType};
    const ServiceError outOfRange{ErrorClass::Property, ErrorCode::ValueOutOfRange};
    const Direction d = directionOf(o);
    const int n = numericBits(o);
    const std::uint64_t max = maxOfBits(n);
    // Refuses instead of cutting off: 300 for one byte is out of range and is not stored as 44.
    const auto putUnsigned = [&](std::uint64_t u) -> std::optional<ServiceError> {
        if (u > max) return outOfRange;
        area_.writeBits(d, o.firstBit, n, u);
        return std::nullopt;
    };
    switch (kindOf(o)) {
    case Kind::Analog: {
        const auto* r = std::get_if<Real>(&value);
        if (r == nullptr) return wrongType;
        if (!std::isfinite(r->value)) return outOfRange;
        if (n == 32) {
            area_.writeBits(d, o.firstBit, n, bitsOfFloat(r->value));
            return std::nullopt;
        }
        // A place of other than 4 bytes holds a whole number.
        if (r->value < 0 || std::trunc(r->value) != r->value) return outOfRange;
        return putUnsigned(static_cast<std::uint64_t>(r->value));
    }
    case Kind::Large: {
        const auto* r = std::get_if<Double>(&value);
        if (r == nullptr) return wrongType;
        if (!std::isfinite(r->value)) return outOfRange;
        if (n == 64) {
            area_.writeBits(d, o.firstBit, n, bitsOfDouble(r->value));
            return std::nullopt;
        }
        if (n == 32) {
            // Beyond the float range the narrowing cast would be undefined. Within it the value is
            // rounded, so 0.1 reads back as about 0.1000000015.
            if (std::fabs(r->value) > std::numeric_limits<float>::max()) return outOfRange;
            area_.writeBits(d, o.firstBit, n, bitsOfFloat(static_cast<float>(r->value)));
            return std::nullopt;
        }
        // 1.8e19 lies just below 2^64, which keeps the cast to 64 bits in range; these tests have
        // to come before it.
        if (r->value < 0 || std::trunc(r->value) != r->value || r->value > 1.8e19)
            return outOfRange;
        return putUnsigned(static_cast<std::uint64_t>(r->value));
    }
    case Kind::PositiveInteger:
    case Kind::Accumulator: {
        const auto* u = std::get_if<Unsigned>(&value);
        if (u == nullptr) return wrongType;
        return putUnsigned(u->value);
    }
    case Kind::MultiState: {
        const auto* u = std::get_if<Unsigned>(&value);
        if (u == nullptr) return wrongType;
        if (u->value < 1 || u->value > numberOfStates(o)) return outOfRange;
        return putUnsigned(u->value);
    }
    case Kind::Integer: {
        const auto* s = std::get_if<Signed>(&value);
        if (s == nullptr) return wrongType;
        // For 16 bits `high` is 32767 and the range -32768 to 32767. At 64 bits each value fits,
        // and at 0 bits the shift would be negative, so both skip the test.
        if (n < 64 && n > 0) {
            const std::int64_t high = (std::int64_t{1} << (n - 1)) - 1;
            if (s->value > high || s->value < -high - 1) return outOfRange;
        }
        // Stores the low n bits of the two's complement: -2 in 16 bits becomes 0xFFFE, which
        // signedFromBits() turns back.
        area_.writeBits(d, o.firstBit, n, static_cast<std::uint64_t>(s->value));
        return std::nullopt;
    }
    case Kind::Binary: {
        const auto* e = std::get_if<wire::Enumerated>(&value);
        if (e == nullptr) return wrongType;
        // Inactive and active are the only values, however wide the place is.
        if (e->value > 1) return outOfRange;
        return putUnsigned(e->value);
    }
    case Kind::Enumerated: {
        const auto* e = std::get_if<wire::Enumerated>(&value);
        if (e == nullptr) return wrongType;
        return putUnsigned(e->value);
    }
    case Kind::Text:
    case Kind::DateTime:
    case Kind::Octets:
        // Only read objects have these kinds; nothing to put.
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace lintara::simulation
