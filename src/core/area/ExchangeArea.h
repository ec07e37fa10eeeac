#pragma once

#include "core/configuration/Configuration.h"
#include "core/language/TextId.h"
#include "core/tables/PointTables.h"
#include "core/tables/RowStore.h"
#include "core/tables/TableLoadReport.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

// The exchange area as the two point tables wire it: who writes and who reads each bit of the
// two 1024-byte directions, and what looks wrong about it.
namespace lintara::area {

inline constexpr int kAreaBytes = 1024;
inline constexpr int kAreaBits = kAreaBytes * 8;

// "SNMP -> BACnet": SNMP Write points write, BACnet Read objects read.
// "BACnet -> SNMP": BACnet Write objects write, SNMP Read points read.
enum class Direction { SnmpToBacnet = 0, BacnetToSnmp = 1 };
inline constexpr int kDirectionCount = 2;

// The direction a table writes into or reads from.
Direction directionOf(PointTable table);

// One row that takes a place in the area. Bits are numbered byte * 8 + bit from the start of
// its direction; lastBit may lie past the area (that is an error finding).
struct AreaPoint {
    PointTable table = PointTable::BacnetRead;
    int row = 0;      // 1-based row of its grid
    std::string name; // BACnet Mnemonic, SNMP Description
    std::int64_t firstBit = 0;
    std::int64_t lastBit = 0;
};

enum class Level { Error = 0, Warning = 1, Note = 2 };
enum class FindingKind {
    PastAreaEnd,      // error: the extent runs past byte 1023
    SharedWriterBits, // warning: two writers of one direction share bits
    PartlyCovered,    // warning: one writer covers the reader's extent only in part
    SpansWriters,     // warning: the reader's extent takes bits of two or more writers
    Unfed,            // note: no writer feeds the reader; its value never changes
    Unused,           // note: no reader takes what the writer writes
};
Level levelOf(FindingKind kind);

struct Finding {
    FindingKind kind = FindingKind::Unfed;
    int point = 0; // index into AreaModel::points()
    // The other points involved, ascending: AreaModel::others() of this finding.
    std::uint32_t othersBegin = 0, othersCount = 0;
};

// The findings' texts and the level names.
TextId textEntry(FindingKind kind);
TextId levelEntry(Level level);

using lintara::TableGrids;

// What uses one bit, for the map's colours.
enum class BitUse : std::uint8_t { Free, WrittenOnly, ReadOnly, Wired, Conflict };

class AreaModel {
public:
    // Builds the model from the grids; rows whose place cannot be read (a Position or size that
    // is no integer) take nothing: the tables' checks report them.
    static AreaModel build(const TableGrids& grids);

    const std::vector<AreaPoint>& points() const { return points_; }
    // Errors first, then warnings, then notes; within a level by table and row.
    const std::vector<Finding>& findings() const { return findings_; }
    std::span<const int> others(const Finding& finding) const {
        return {others_.data() + finding.othersBegin, finding.othersCount};
    }

    // The points that use bit `bit` (0 .. kAreaBits - 1) of a direction, ascending.
    std::vector<int> pointsAt(Direction direction, int bit) const;
    BitUse bitUse(Direction direction, int bit) const {
        return use_[static_cast<std::size_t>(direction)][static_cast<std::size_t>(bit)];
    }
    // A byte whose bits are not all used alike, or used by a point smaller than the byte.
    bool isSplitByte(Direction direction, int byte) const {
        return split_[static_cast<std::size_t>(direction)][static_cast<std::size_t>(byte)];
    }

    int errorCount() const;

private:
    std::vector<AreaPoint> points_;
    std::vector<Finding> findings_;
    std::vector<int> others_; // of all findings, one after the other
    // Per direction, the points at each bit: offsets_[bit] .. offsets_[bit + 1] in users_.
    // Built on the first question: the findings and the colours do without it.
    void indexUsers() const;
    mutable bool usersIndexed_ = false;
    mutable std::array<std::vector<std::int32_t>, kDirectionCount> offsets_;
    mutable std::array<std::vector<std::int32_t>, kDirectionCount> users_;
    std::array<std::array<BitUse, kAreaBits>, kDirectionCount> use_{};
    std::array<std::array<bool, kAreaBytes>, kDirectionCount> split_{};
};

// "byte 10 bit 3" style range of a point, in the English of the command line: "10.3" for one
// bit, "10.0-13.7" for more.
std::string bitRangeText(const AreaPoint& point);

using lintara::LoadedTables;

} // namespace lintara::area
