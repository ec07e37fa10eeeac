#pragma once

#include "core/configuration/Configuration.h"
#include "core/simulation/AreaBytes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The SNMP points of a configuration over the simulated exchange area: where the SNMP agent of the
// virtual converter reads (SNMP Read points, "BACnet -> SNMP") and writes (SNMP Write points,
// "SNMP -> BACnet"). Disabled rows take no place and are not listed.
namespace lintara::simulation {

struct SnmpPoint {
    PointTable table = PointTable::SnmpRead;
    int row = 0; // 1-based row of its grid
    std::string description;
    bool integer = true; // "Int": a number of bits; else "String": bytes
    Conversion conversion = Conversion::None;
    std::int64_t firstBit = 0;
    int bits = 0; // of an integer point; bytes * 8 of a string point
};

// In table order, read points first; the places the exchange area's model gives them.
std::vector<SnmpPoint> snmpPoints(const Configuration& configuration);

// The integer a manager reads, and what it writes; nothing when the value does not fit.
std::int64_t readInteger(const AreaBytes& area, const SnmpPoint& point);
bool writeInteger(AreaBytes& area, const SnmpPoint& point, std::int64_t value);
// A string point's bytes, and a write of at most its size (the rest is filled with zeros).
std::string readString(const AreaBytes& area, const SnmpPoint& point);
bool writeString(AreaBytes& area, const SnmpPoint& point, std::string_view value);

} // namespace lintara::simulation
