#pragma once

#include "core/bacnet/Services.h"
#include "core/common/Outcome.h"
#include "core/configuration/Configuration.h"
#include "core/simulation/AreaBytes.h"
#include "core/tables/BacnetObjectTypes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The virtual converter's BACnet device: the Device object and one object per row of the BACnet
// tables, numbered and named as the image and the EDE file number and name them, whose
// Present_Value lives in the exchange area.
namespace lintara::simulation {

namespace wire = bacnet::wire;

inline constexpr std::uint16_t kDeviceType = 8;
inline constexpr std::uint32_t kVendorId = 0; // no vendor identifier of its own
inline constexpr std::uint32_t kMaxApdu = 1476;
inline constexpr std::uint32_t kNoSegmentation = 3;

struct SimObject {
    wire::ObjectId id;
    std::string name;
    const bacnet::ObjectType* type = nullptr;
    bool write = false;       // a BACnet Write object: commandable, writes into BACnet -> SNMP
    std::uint32_t units = 95; // no-units
    // Its place: `bits` bits from `firstBit` of its direction; none when the row takes none.
    std::int64_t firstBit = 0;
    int bits = 0;
    std::array<std::optional<wire::Value>, 16> priority{};
};

struct ReadResult {
    std::vector<wire::Value> values;
    std::optional<wire::ServiceError> error;
};

class Device {
public:
    // Builds the device of a configuration that passed the check (the caller's gate).
    struct Built;
    static Built build(const Configuration& configuration);

    wire::ObjectId id() const { return {kDeviceType, instance_}; }
    const std::string& name() const { return name_; }
    const std::vector<SimObject>& objects() const { return objects_; }
    const SimObject* find(wire::ObjectId id) const;
    const SimObject* findByName(std::string_view name) const;
    bool exists(wire::ObjectId id) const { return id == this->id() || find(id) != nullptr; }

    // A property's value; `arrayIndex` as asked (kNoArrayIndex for the whole property).
    ReadResult read(wire::ObjectId object, wire::PropertyReference reference) const;
    // The properties ALL and REQUIRED stand for.
    std::vector<std::uint32_t> properties(wire::ObjectId object, bool requiredOnly) const;
    std::optional<wire::ServiceError> write(const wire::WritePropertyRequest& request);
    // Puts `value` into the object's place as the other side of the converter would: the same
    // encoding and range as a write, without the priority array. Refuses what the place cannot
    // hold.
    std::optional<wire::ServiceError> put(wire::ObjectId object, const wire::Value& value);

    AreaBytes& area() { return area_; }
    const AreaBytes& area() const { return area_; }

private:
    ReadResult readDevice(wire::PropertyReference reference) const;
    ReadResult readObject(const SimObject& o, wire::PropertyReference reference) const;
    wire::Value presentValue(const SimObject& o) const;
    std::optional<wire::ServiceError> store(SimObject& o, const wire::Value& value);
    std::size_t indexOf(wire::ObjectId id) const; // objects_.size() for none
    SimObject* findMutable(wire::ObjectId id);

    std::uint32_t instance_ = 0;
    std::string name_;
    std::vector<SimObject> objects_;
    // Every object's identifier (type above instance) with its index, ascending: each request
    // names an object, and a configuration holds up to 2000.
    std::vector<std::pair<std::uint64_t, std::uint32_t>> byId_;
    AreaBytes area_;
};

struct Device::Built {
    Outcome outcome;
    Device device;
};

// The value a property holds when nothing commands it: 0 of the object's kind.
wire::Value relinquishDefault(const SimObject& o);

// The BACnet/IP port as the image reads it: the stored number, or the default for none.
std::uint16_t configuredBacnetPort(const CommunicationSettingsLoad& loaded);

} // namespace lintara::simulation
