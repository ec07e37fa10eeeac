/*
 * Gives the vocabulary and the body formats of the BACnet services: numbers as constants and
 * enums, plain structs for decoded requests and for results, and functions that turn bytes into
 * the one and the other into bytes. A parse function yields a Parsed with either a request or a
 * RequestFault to reject it with; the encode functions take the results back to body bytes.
 * Failures inside a well-formed request travel separately, as ServiceError. The values themselves
 * are the Value variant of the tagged encoding, so these types hold no raw datagram bytes.
 */
#pragma once

#include "core/bacnet/Wire.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The services the virtual converter answers: their numbers, the request bodies read from the
// APDU's data and the answers' bodies.
namespace lintara::bacnet::wire {

// Confirmed and unconfirmed services are numbered separately, so a number means nothing without
// the kind of request it came in: 1 is ConfirmedCovNotification here but IHave among the
// unconfirmed ones.
enum class ConfirmedService : std::uint8_t {
    ConfirmedCovNotification = 1,
    SubscribeCov = 5,
    ReadProperty = 12,
    ReadPropertyMultiple = 14,
    WriteProperty = 15,
};
enum class UnconfirmedService : std::uint8_t {
    IAm = 0,
    IHave = 1,
    UnconfirmedCovNotification = 2,
    WhoHas = 7,
    WhoIs = 8,
};
// Bits of Protocol_Services_Supported.
inline constexpr unsigned kServiceBitIAm = 26;
// For the services listed here the bit is the unconfirmed service number plus 26: IHave is 1 and
// gets bit 27, WhoIs is 8 and gets bit 34.
inline constexpr unsigned kServiceBitIHave = 27;
inline constexpr unsigned kServiceBitUnconfirmedCov = 28;
inline constexpr unsigned kServiceBitWhoHas = 33;
inline constexpr unsigned kServiceBitWhoIs = 34;

namespace property {
// Plain integers rather than an enum class, so a property number taken from a request compares
// directly with them, even when it matches none. The list is not in strict numeric order.
inline constexpr std::uint32_t ApduTimeout = 11;
inline constexpr std::uint32_t ApplicationSoftwareVersion = 12;
inline constexpr std::uint32_t CovIncrement = 22;
inline constexpr std::uint32_t Description = 28;
inline constexpr std::uint32_t DeviceAddressBinding = 30;
inline constexpr std::uint32_t EventState = 36;
inline constexpr std::uint32_t FirmwareRevision = 44;
// All, Required and Optional are selectors for a group of properties in a ReadPropertyMultiple
// request, not properties with a value of their own.
inline constexpr std::uint32_t All = 8;
inline constexpr std::uint32_t MaxApduLengthAccepted = 62;
inline constexpr std::uint32_t MaxPresValue = 65;
inline constexpr std::uint32_t ModelName = 70;
inline constexpr std::uint32_t NumberOfApduRetries = 73;
inline constexpr std::uint32_t NumberOfStates = 74;
inline constexpr std::uint32_t ObjectIdentifier = 75;
inline constexpr std::uint32_t ObjectList = 76;
inline constexpr std::uint32_t ObjectName = 77;
inline constexpr std::uint32_t ObjectType = 79;
inline constexpr std::uint32_t Optional = 80;
inline constexpr std::uint32_t OutOfService = 81;
inline constexpr std::uint32_t Polarity = 84;
inline constexpr std::uint32_t PresentValue = 85;
inline constexpr std::uint32_t PriorityArray = 87;
inline constexpr std::uint32_t ProtocolObjectTypesSupported = 96;
inline constexpr std::uint32_t ProtocolServicesSupported = 97;
inline constexpr std::uint32_t ProtocolVersion = 98;
inline constexpr std::uint32_t Reliability = 103;
inline constexpr std::uint32_t RelinquishDefault = 104;
inline constexpr std::uint32_t Required = 105;
inline constexpr std::uint32_t SegmentationSupported = 107;
inline constexpr std::uint32_t StatusFlags = 111;
inline constexpr std::uint32_t SystemStatus = 112;
inline constexpr std::uint32_t Units = 117;
inline constexpr std::uint32_t VendorIdentifier = 120;
inline constexpr std::uint32_t VendorName = 121;
inline constexpr std::uint32_t ProtocolRevision = 139;
inline constexpr std::uint32_t Mode = 160;
inline constexpr std::uint32_t OperationExpected = 161;
inline constexpr std::uint32_t Silenced = 163;
inline constexpr std::uint32_t TrackingValue = 164;
inline constexpr std::uint32_t ZoneMembers = 165;
inline constexpr std::uint32_t AcceptedModes = 175;
inline constexpr std::uint32_t DatabaseRevision = 155;
inline constexpr std::uint32_t PropertyList = 371;
inline constexpr std::uint32_t CurrentCommandPriority = 431;
} // namespace property

enum class ErrorClass : std::uint32_t {
    Device = 0,
    Object = 1,
    Property = 2,
    Resources = 3,
    Security = 4,
    Services = 5,
};
enum class ErrorCode : std::uint32_t {
    Other = 0,
    InvalidDataType = 9,
    ServiceRequestDenied = 29,
    UnknownObject = 31,
    UnknownProperty = 32,
    ValueOutOfRange = 37,
    WriteAccessDenied = 40,
    InvalidArrayIndex = 42,
    OptionalFunctionalityNotSupported = 45,
    PropertyIsNotAnArray = 50,
};
// Class and code belong together and are compared together. A default-constructed one is already
// an error, Services with Other, so absence of an error needs an optional around it.
struct ServiceError {
    ErrorClass errorClass = ErrorClass::Services;
    ErrorCode code = ErrorCode::Other;
    bool operator==(const ServiceError&) const = default;
};
enum class RejectReason : std::uint8_t {
    Other = 0,
    BufferOverflow = 1,
    InconsistentParameters = 2,
    InvalidParameterDataType = 3,
    InvalidTag = 4,
    MissingRequiredParameter = 5,
    ParameterOutOfRange = 6,
    TooManyArguments = 7,
    UndefinedEnumeration = 8,
    UnrecognizedService = 9,
};
// Not interchangeable with RejectReason although the numbers overlap: 4 is
// SegmentationNotSupported here and InvalidTag there.
enum class AbortReason : std::uint8_t {
    Other = 0,
    BufferOverflow = 1,
    SegmentationNotSupported = 4,
};

// A request body that could not be read, and the Reject it earns.
struct RequestFault {
    RejectReason reason = RejectReason::Other;
    std::string why;
};

// Marks a reference to the whole property. Zero could not do this, because in BACnet index 0 of an
// array property asks for its length.
inline constexpr std::uint32_t kNoArrayIndex = 0xFFFFFFFF;

// Absent limits mean that no range was given. They are optional because 0 is a valid device
// instance and could not stand for "none".
struct WhoIsRequest {
    std::optional<std::uint32_t> low, high;
};
struct WhoHasRequest {
    std::optional<std::uint32_t> low, high;
    std::optional<ObjectId> object;
    std::optional<CharacterString> name;
};
struct PropertyReference {
    std::uint32_t property = 0;
    std::uint32_t arrayIndex = kNoArrayIndex;
};
struct ReadPropertyRequest {
    ObjectId object;
    PropertyReference reference;
};
// One object with the properties asked of it; a ReadPropertyMultiple request is a list of these,
// and ObjectResult mirrors the shape in the answer.
struct ReadAccessSpec {
    ObjectId object;
    std::vector<PropertyReference> references;
};
struct WritePropertyRequest {
    ObjectId object;
    PropertyReference reference;
    // A list, since one write can carry several values, as for a whole array. A Null among the
    // types matters: BACnet uses it to relinquish a commanded value.
    std::vector<Value> values;
    std::optional<std::uint32_t> priority;
};
struct SubscribeCovRequest {
    // Chosen by the subscriber. encodeCovNotification takes it as well, so that the subscriber can
    // match a notification to its subscription.
    std::uint32_t processId = 0;
    ObjectId object;
    // Both absent: a cancellation.
    std::optional<bool> confirmed;
    std::optional<std::uint32_t> lifetime;
};

// Each reads a whole body; what follows it or a value of the wrong kind is a fault.
template <typename T>
struct Parsed {
    // Test this before looking at the fault: the fault member exists either way, and its default
    // reason Other does not tell success from failure.
    std::optional<T> request;
    RequestFault fault;
};
// The results own their strings, bytes and values, so they may outlive the buffer behind the span.
Parsed<WhoIsRequest> parseWhoIs(std::span<const std::uint8_t> data);
Parsed<WhoHasRequest> parseWhoHas(std::span<const std::uint8_t> data);
Parsed<ReadPropertyRequest> parseReadProperty(std::span<const std::uint8_t> data);
Parsed<std::vector<ReadAccessSpec>> parseReadPropertyMultiple(std::span<const std::uint8_t> data);
Parsed<WritePropertyRequest> parseWriteProperty(std::span<const std::uint8_t> data);
Parsed<SubscribeCovRequest> parseSubscribeCov(std::span<const std::uint8_t> data);

// Answer bodies.
Bytes encodeIAm(ObjectId device, std::uint32_t maxApdu, std::uint32_t segmentation,
                std::uint32_t vendor);
Bytes encodeIHave(ObjectId device, ObjectId object, const std::string& name);
Bytes encodeReadPropertyAck(ObjectId object, PropertyReference reference,
                            const std::vector<Value>& values);
Bytes encodeError(ServiceError error);

// One property's result in a ReadPropertyMultiple answer.
struct PropertyResult {
    PropertyReference reference;
    std::vector<Value> values;
    // Set when this property could not be read. It sits on the single property, so one unknown
    // property need not spoil the others in the same answer.
    std::optional<ServiceError> error;
};
struct ObjectResult {
    ObjectId object;
    std::vector<PropertyResult> results;
};
Bytes encodeReadPropertyMultipleAck(const std::vector<ObjectResult>& objects);

struct CovValue {
    std::uint32_t property = 0;
    std::vector<Value> values;
};
// Has no parameter for confirmed or unconfirmed delivery: the body is the same, and only the
// service around it differs.
Bytes encodeCovNotification(std::uint32_t processId, ObjectId device, ObjectId object,
                            std::uint32_t timeRemaining, const std::vector<CovValue>& values);

// Reads an I-Am (for tests and tools that ask a simulator who it is).
struct IAm {
    ObjectId device;
    std::uint32_t maxApdu = 0, segmentation = 0, vendor = 0;
};
std::optional<IAm> parseIAm(std::span<const std::uint8_t> data);
// Reads a ReadProperty answer's values.
std::optional<std::vector<Value>> parseReadPropertyAck(std::span<const std::uint8_t> data);
// Reads an Error PDU's body.
std::optional<ServiceError> parseError(std::span<const std::uint8_t> data);

} // namespace lintara::bacnet::wire
