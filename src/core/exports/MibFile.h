#pragma once

#include "core/tables/MibNames.h"

#include "core/configuration/Configuration.h"
#include "core/exports/ExportFiles.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The SNMP MIB module GATEWAY: the converter's agent under the maker's enterprise number, one
// object per enabled SNMP read and write point and one notification per enabled read point.
namespace lintara::exports {

// One enabled SNMP point; the n-th entry of a list is slot n - 1 of the image's SNMP table.
struct MibPoint {
    std::string description;
    bool integer = false; // Type "INT"
    int row = 0;          // its row in the grid
};

// The module's object tree below the maker's enterprise number; the simulated agent serves the
// same numbers.
namespace mib {
inline constexpr std::uint32_t kGatewayArc = 1, kApplicationArc = 1, kDataArc = 1, kTrapsArc = 2;
inline constexpr std::uint32_t kHelloArc = 1, kCountInArc = 2, kCountOutArc = 3;
inline constexpr std::uint32_t kBufferInArc = 4, kBufferOutArc = 5;
inline constexpr std::uint32_t kBlocks = 8, kValuesArc = 9; // blocks 1..8, then the points
inline constexpr std::uint32_t kTrapsValuesArc = 1;
} // namespace mib

struct MibPoints {
    Outcome outcome;
    std::vector<MibPoint> read, write;
};

inline constexpr std::size_t kMibMaxPoints = 256; // per direction, as the image's SNMP tables

// The enabled rows of the configuration's SNMP grids in file order, every row the file held. A
// missing file is no fault and gives no points. A description that would break the module (not a
// letter-and-digit name starting with a small letter, longer than the image keeps, a name the
// module defines itself, one already used) fails with a message.
MibPoints readMibPoints(const Configuration& configuration);

std::vector<std::string> mibLines(const std::vector<MibPoint>& read,
                                  const std::vector<MibPoint>& write);

// Writes the module of the configuration to `out` atomically (CR LF, Windows-1252).
Outcome writeMibFile(const std::filesystem::path& out, const Configuration& configuration);

} // namespace lintara::exports
