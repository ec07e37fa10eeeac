/*
 * Turns the rows of the four point tables into bit ranges of the exchange area and works out how
 * writers and readers meet there. AreaModel::build collects the points, marks the use of every bit
 * in each of the two directions, then looks at each point for overlaps, gaps and an end past the
 * area. Points, findings and user lists refer to each other by position in points_, so that order
 * must not change once the model is built. A second index, from a bit to its points, is made on
 * the first call of pointsAt. Ranges keep their true end for messages, while everything that
 * indexes by bit uses the end cut to the area.
 */
#include "core/area/ExchangeArea.h"

#include "core/common/Text.h"
#include "core/tables/BacnetObjectTypes.h"
#include "core/tables/BacnetTable.h"
#include "core/tables/CellReading.h"
#include "core/tables/SnmpTable.h"
#include "core/tables/TableFile.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

namespace lintara::area {

namespace {

constexpr std::size_t index(Direction d) { return static_cast<std::size_t>(d); }

// The bits of a BACnet object: one bit for the binary types, else Length bytes; the write
// grid's Length follows from its type.
std::optional<AreaPoint> bacnetPoint(const RowStore& grid, int r, bool writeGrid) {
    // A row that cannot be placed gives no point and no finding here; its cells are for the table
    // checks to judge. A start outside the area is such a case, whereas a good start with too
    // great a length is kept and later reported as running past the end. firstBit therefore lies
    // inside the area, which build relies on when it indexes by it.
    const std::string& type = grid.cell(r, bacnet::DataType);
    const std::optional<std::int64_t> position = cell::integer(grid.cell(r, bacnet::Position));
    if (!position || *position < 0 || *position >= kAreaBytes) return std::nullopt;
    AreaPoint p;
    p.table = writeGrid ? PointTable::BacnetWrite : PointTable::BacnetRead;
    p.row = r;
    p.name = grid.cell(r, bacnet::Mnemonic);
    const bacnet::ObjectType* objectType = bacnet::gridObjectType(type, writeGrid);
    if (objectType != nullptr && objectType->binary) {
        // A start bit that is empty or no integer counts as 0, but a number outside 0 to 7 drops
        // the point. Position 12 with start bit 3 gives bit 12 * 8 + 3 = 99.
        const std::int64_t bit = cell::integer(grid.cell(r, bacnet::StartBit)).value_or(0);
        if (bit < 0 || bit > 7) return std::nullopt;
        p.firstBit = p.lastBit = *position * 8 + bit;
        return p;
    }
    std::optional<std::int64_t> length;
    // The length that follows from the type goes before the Length cell, which is read in the
    // write grid just when the type yields none.
    if (writeGrid) {
        if (const std::optional<std::string> byType = writeGridLength(type))
            length = cell::integer(*byType);
    }
    if (!length) length = cell::integer(grid.cell(r, bacnet::Length));
    // A length beyond the area ends far past it; capping keeps the arithmetic in range.
    if (!length || *length <= 0) return std::nullopt;
    // The cap is one byte more than the area, so even a point at position 0 still ends outside and
    // is reported. An ordinary case: position 10 and length 4 give bits 80 to 111.
    const std::int64_t bytes = std::min<std::int64_t>(*length, kAreaBytes + 1);
    p.firstBit = *position * 8;
    p.lastBit = (*position + bytes) * 8 - 1;
    return p;
}

// The bits of an enabled SNMP point: Num Bits from Start Bit for "Int", Num Bytes otherwise.
std::optional<AreaPoint> snmpPoint(const RowStore& grid, int r, bool writeGrid) {
    // The two SNMP grids order their columns differently, so columns are named as in the read grid
    // and translated by gridColumn.
    const int typeColumn = snmp::gridColumn(snmp::R_Type, writeGrid);
    const int positionColumn = snmp::gridColumn(snmp::R_Position, writeGrid);
    const int bitColumn = snmp::gridColumn(snmp::R_Bit, writeGrid);
    const int sizeColumn = snmp::gridColumn(snmp::R_NumBits, writeGrid);
    const int nameColumn = snmp::gridColumn(snmp::R_Description, writeGrid);
    const std::optional<std::int64_t> position = cell::integer(grid.cell(r, positionColumn));
    const std::optional<std::int64_t> bit = cell::integer(grid.cell(r, bitColumn));
    const std::optional<std::int64_t> size = cell::integer(grid.cell(r, sizeColumn));
    if (!position || *position < 0 || *position >= kAreaBytes) return std::nullopt;
    // Unlike for a BACnet object, a start bit that cannot be read is not taken as 0; the row gives
    // no point.
    if (!bit || *bit < 0 || *bit > 7 || !size || *size <= 0) return std::nullopt;
    const bool integerPoint = snmp::isIntegerType(grid.cell(r, typeColumn));
    // The size is capped before it is multiplied, so a huge cell value cannot overflow. An "Int"
    // of 12 bits at byte 5, bit 3 covers bits 43 to 54; any other type with size 2 at byte 5, bit
    // 0 covers 40 to 55.
    const std::int64_t bits = std::min<std::int64_t>(*size, kAreaBits + 1) * (integerPoint ? 1 : 8);
    AreaPoint p;
    p.table = writeGrid ? PointTable::SnmpWrite : PointTable::SnmpRead;
    p.row = r;
    p.name = grid.cell(r, nameColumn);
    p.firstBit = *position * 8 + *bit;
    p.lastBit = p.firstBit + bits - 1;
    return p;
}

// A point may end past the area, but the arrays over the bits do not. Loops and indexes take this
// end; the test for running past the area needs the real lastBit.
std::int64_t clampedLast(const AreaPoint& p) {
    return std::min<std::int64_t>(p.lastBit, kAreaBits - 1);
}

} // namespace

// The two answers differ for a BACnet read table (true, false) and an SNMP write table (false,
// true), which gives SnmpToBacnet; the other two tables agree and give BacnetToSnmp. Each
// direction thus has one writing and one reading table.
Direction directionOf(PointTable table) {
    // SNMP writers feed BACnet readers and BACnet writers SNMP readers.
    return isBacnetTable(table) != isWriteTable(table) ? Direction::SnmpToBacnet
                                                       : Direction::BacnetToSnmp;
}

// The level does more than colour a message: build groups the findings by it, and a kind ranked as
// an error keeps outputs from being written through checkBeforeWriting.
Level levelOf(FindingKind kind) {
    switch (kind) {
    case FindingKind::PastAreaEnd:
        return Level::Error;
    case FindingKind::SharedWriterBits:
    case FindingKind::PartlyCovered:
    case FindingKind::SpansWriters:
        return Level::Warning;
    case FindingKind::Unfed:
    case FindingKind::Unused:
        return Level::Note;
    }
    return Level::Note;
}

TextId textEntry(FindingKind kind) {
    switch (kind) {
    case FindingKind::PastAreaEnd:
        return TextId::RunsPastArea;
    case FindingKind::SharedWriterBits:
        return TextId::SharesBits;
    case FindingKind::PartlyCovered:
        return TextId::PartlyCovered;
    case FindingKind::SpansWriters:
        return TextId::SeveralWriters;
    case FindingKind::Unfed:
        return TextId::NoWriter;
    case FindingKind::Unused:
        return TextId::NoReader;
    }
    return TextId{};
}

// The level in the catalogue's language, whereas levelWord gives a fixed English word.
TextId levelEntry(Level level) {
    switch (level) {
    case Level::Error:
        return TextId::LevelError;
    case Level::Warning:
        return TextId::LevelWarning;
    case Level::Note:
        return TextId::LevelNote;
    }
    return TextId{};
}

AreaModel AreaModel::build(const TableGrids& grids) {
    AreaModel m;
    // Grid order is table order: the findings come out sorted by table and row.
    const auto addBacnet = [&](const RowStore& grid, PointTable table) {
        // Rows after the last filled key take no part in the model; checkConfiguration reports
        // those separately.
        const int rows = tablefile::usedRows(grid, keyColumn(table));
        for (int r = 1; r <= rows; ++r)
            if (std::optional<AreaPoint> p = bacnetPoint(grid, r, isWriteTable(table)))
                m.points_.push_back(std::move(*p));
    };
    const auto addSnmp = [&](const RowStore& grid, PointTable table) {
        const bool writeGrid = isWriteTable(table);
        const int enable = snmp::gridColumn(snmp::R_Enable, writeGrid);
        const int rows = tablefile::usedRows(grid, keyColumn(table));
        for (int r = 1; r <= rows; ++r) {
            // A disabled row occupies no bits, so it neither feeds a reader nor clashes with a
            // writer.
            if (!cell::ticked(grid.cell(r, enable))) continue;
            if (std::optional<AreaPoint> p = snmpPoint(grid, r, writeGrid))
                m.points_.push_back(std::move(*p));
        }
    };
    m.points_.reserve(
        static_cast<std::size_t>(grids.bacnetRead.rowCount() + grids.bacnetWrite.rowCount() +
                                 grids.snmpRead.rowCount() + grids.snmpWrite.rowCount()));
    // The order of these four calls sets the numbers of the points, and with them which of two
    // overlapping writers counts as the later row.
    addBacnet(grids.bacnetRead, PointTable::BacnetRead);
    addBacnet(grids.bacnetWrite, PointTable::BacnetWrite);
    addSnmp(grids.snmpRead, PointTable::SnmpRead);
    addSnmp(grids.snmpWrite, PointTable::SnmpWrite);

    const std::size_t count = m.points_.size();
    std::vector<std::uint8_t> writes(count);
    for (std::size_t i = 0; i < count; ++i) writes[i] = isWriteTable(m.points_[i].table) ? 1 : 0;

    // Per direction and bit, how many writers and readers use it: difference arrays summed up.
    // 16 bits hold every count (at most a few thousand rows); the prefix arrays are written whole.
    std::array<std::vector<std::int16_t>, kDirectionCount> writerCount, readerCount;
    for (int d = 0; d < kDirectionCount; ++d) {
        // One entry more than there are bits, because a range ending on the last bit puts its
        // decrement just behind it.
        writerCount[d].assign(kAreaBits + 1, 0);
        readerCount[d].assign(kAreaBits + 1, 0);
    }
    for (std::size_t i = 0; i < count; ++i) {
        const AreaPoint& p = m.points_[i];
        std::vector<std::int16_t>& c =
            (writes[i] ? writerCount : readerCount)[index(directionOf(p.table))];
        // A range is noted by its two ends alone: bits 8 to 15 add 1 at 8 and take 1 off at 16,
        // and the running sum below is then 1 from 8 to 15. The cost does not grow with the length
        // of the point.
        ++c[static_cast<std::size_t>(p.firstBit)];
        --c[static_cast<std::size_t>(clampedLast(p) + 1)];
    }
    // Prefix sums over the bits: how many bits before each one have a writer, have a reader.
    std::array<std::unique_ptr<std::int16_t[]>, kDirectionCount> writtenBefore, readBefore;
    for (int d = 0; d < kDirectionCount; ++d) {
        writtenBefore[d].reset(new std::int16_t[kAreaBits + 1]);
        readBefore[d].reset(new std::int16_t[kAreaBits + 1]);
        std::int16_t* written = writtenBefore[d].get();
        std::int16_t* read = readBefore[d].get();
        // Entry b counts the bits below b, so the range first to last holds entry last + 1 minus
        // entry first. A single writer on bits 8 to 15 gives 0 at entry 8 and 8 at entry 16.
        written[0] = read[0] = 0;
        int writers = 0, readers = 0;
        for (int b = 0; b < kAreaBits; ++b) {
            writers += writerCount[d][b];
            readers += readerCount[d][b];
            written[b + 1] = static_cast<std::int16_t>(written[b] + (writers > 0 ? 1 : 0));
            read[b + 1] = static_cast<std::int16_t>(read[b] + (readers > 0 ? 1 : 0));
            BitUse use = BitUse::Free;
            // Several writers make a conflict whether or not the bit is read, so this test comes
            // before the ones that look at readers.
            if (writers > 1)
                use = BitUse::Conflict;
            else if (writers == 1)
                use = readers > 0 ? BitUse::Wired : BitUse::WrittenOnly;
            else if (readers > 0)
                use = BitUse::ReadOnly;
            m.use_[d][b] = use;
        }
        // A byte is split when a bit is used differently from its bit 0, for instance with bits 0
        // to 3 wired and 4 to 7 free.
        for (int byte = 0; byte < kAreaBytes; ++byte) {
            bool split = false;
            for (int bit = 1; bit < 8 && !split; ++bit)
                split = m.use_[d][byte * 8 + bit] != m.use_[d][byte * 8];
            m.split_[d][byte] = split;
        }
    }
    // The use alone would not show this: two wired points of four bits each fill a byte evenly,
    // yet they are separate points.
    for (const AreaPoint& p : m.points_) {
        // A point smaller than a byte, or not starting on one, shows its own bits.
        if (p.firstBit % 8 == 0 && (p.lastBit + 1) % 8 == 0) continue;
        const std::size_t d = index(directionOf(p.table));
        for (std::int64_t b = p.firstBit; b <= clampedLast(p); ++b) m.split_[d][b / 8] = true;
    }

    // The writers of each direction by first bit (counted into buckets, no comparisons), with
    // the furthest last bit up to each place, so that the writers overlapping an extent are
    // found by walking back from its end.
    std::array<std::vector<std::int32_t>, kDirectionCount> sortedWriters, startsBefore;
    std::array<std::vector<std::int64_t>, kDirectionCount> reach;
    // After the summing below, entry b is the number of writers starting before bit b. With starts
    // at 0, 8 and 8, entry 8 is 1 and entry 9 is 3, so the writers starting at 8 stand in places 1
    // and 2 of sortedWriters.
    for (int d = 0; d < kDirectionCount; ++d) startsBefore[d].assign(kAreaBits + 1, 0);
    for (std::size_t i = 0; i < count; ++i)
        if (writes[i])
            ++startsBefore[index(directionOf(m.points_[i].table))]
                          [static_cast<std::size_t>(m.points_[i].firstBit) + 1];
    for (int d = 0; d < kDirectionCount; ++d) {
        for (int bit = 0; bit < kAreaBits; ++bit) startsBefore[d][bit + 1] += startsBefore[d][bit];
        sortedWriters[d].resize(static_cast<std::size_t>(startsBefore[d][kAreaBits]));
    }
    {
        // A copy, because filling moves each bucket's position forward while startsBefore is
        // needed unchanged for the search further down.
        std::array<std::vector<std::int32_t>, kDirectionCount> next = startsBefore;
        for (std::size_t i = 0; i < count; ++i) {
            if (!writes[i]) continue;
            const std::size_t d = index(directionOf(m.points_[i].table));
            sortedWriters[d][static_cast<std::size_t>(
                next[d][static_cast<std::size_t>(m.points_[i].firstBit)]++)] =
                static_cast<std::int32_t>(i);
        }
    }
    // reach does not fall from one place to the next, so a walk back can stop at the first place
    // where it lies before the wanted range. Sorting by first bit alone would not allow that: a
    // long writer may start far ahead of shorter ones and still reach the range.
    for (int d = 0; d < kDirectionCount; ++d) {
        const std::vector<std::int32_t>& w = sortedWriters[d];
        reach[d].resize(w.size());
        std::int64_t furthest = -1;
        for (std::size_t k = 0; k < w.size(); ++k) {
            furthest = std::max(furthest, clampedLast(m.points_[static_cast<std::size_t>(w[k])]));
            reach[d][k] = furthest;
        }
    }

    // Findings by level, each level in point order (which is table and row order).
    std::array<std::vector<Finding>, 3> byLevel;
    for (std::vector<Finding>& level : byLevel) level.reserve(count);
    m.others_.reserve(count);
    // A finding stores where its other points begin in others_ and how many there are. The
    // position is taken before the insertion, and it stays right when others_ grows, which a
    // pointer would not.
    const auto add = [&](FindingKind kind, int point, std::span<const int> others) {
        byLevel[static_cast<std::size_t>(levelOf(kind))].push_back(
            {kind, point, static_cast<std::uint32_t>(m.others_.size()),
             static_cast<std::uint32_t>(others.size())});
        m.others_.insert(m.others_.end(), others.begin(), others.end());
    };
    std::vector<int> overlapping;
    for (std::size_t i = 0; i < count; ++i) {
        const AreaPoint& p = m.points_[i];
        const std::size_t d = index(directionOf(p.table));
        const int self = static_cast<int>(i);
        const std::int64_t first = p.firstBit, last = clampedLast(p);
        // Uses the real end. The point goes on through the tests below with the part inside the
        // area, so it can get a further finding.
        if (p.lastBit >= kAreaBits) add(FindingKind::PastAreaEnd, self, {});

        // The other writers sharing bits with this point, ascending.
        overlapping.clear();
        const std::vector<std::int32_t>& w = sortedWriters[d];
        // The number of writers that start at or before this point's last bit. Later ones cannot
        // overlap it, so the walk begins right before this place.
        const std::ptrdiff_t end = startsBefore[d][static_cast<std::size_t>(last + 1)];
        for (std::ptrdiff_t k = end - 1; k >= 0 && reach[d][static_cast<std::size_t>(k)] >= first;
             --k) {
            const std::int32_t other = w[static_cast<std::size_t>(k)];
            // reach says that some writer up to this place gets as far as the range, not that this
            // one does. With writers on 0-31, 8-15 and 16-23, a reader on 24-31 passes all three
            // and keeps the first.
            if (other != self && clampedLast(m.points_[static_cast<std::size_t>(other)]) >= first)
                overlapping.push_back(other);
        }
        // The walk yields the writers by descending start; the search for the later row and the
        // message need them by point number.
        std::sort(overlapping.begin(), overlapping.end());

        if (writes[i]) {
            // Each pair once, on the later row.
            const auto later = std::lower_bound(overlapping.begin(), overlapping.end(), self);
            if (later != overlapping.begin())
                add(FindingKind::SharedWriterBits, self,
                    {overlapping.data(), static_cast<std::size_t>(later - overlapping.begin())});
            // Equal counts at both ends mean that not one bit of the range has a reader. A single
            // read bit is enough to avoid this finding.
            if (readBefore[d][static_cast<std::size_t>(last + 1)] ==
                readBefore[d][static_cast<std::size_t>(first)])
                add(FindingKind::Unused, self, {});
        } else if (overlapping.empty()) {
            add(FindingKind::Unfed, self, {});
        } else if (overlapping.size() > 1) {
            // Reported even when the writers together cover the whole point, since its value is
            // then put together from several sources.
            add(FindingKind::SpansWriters, self, overlapping);
        } else if (writtenBefore[d][static_cast<std::size_t>(last + 1)] -
                       writtenBefore[d][static_cast<std::size_t>(first)] !=
                   last - first + 1) {
            // One writer overlaps, so the written bits in the range are its bits. For a reader on
            // 8 to 23 and a writer on 8 to 15 there are 8 of 16, and the point is partly covered.
            add(FindingKind::PartlyCovered, self, overlapping);
        }
    }
    m.findings_.reserve(byLevel[0].size() + byLevel[1].size() + byLevel[2].size());
    for (std::vector<Finding>& level : byLevel)
        for (Finding& f : level) m.findings_.push_back(std::move(f));
    return m;
}

// Fills its lists on the first call although it is const, and returns at once on later ones, so
// points_ has to be complete before the first call.
void AreaModel::indexUsers() const {
    if (usersIndexed_) return;
    usersIndexed_ = true;
    // Counted, then filled: one flat list per direction.
    for (int d = 0; d < kDirectionCount; ++d) offsets_[d].assign(kAreaBits + 1, 0);
    for (const AreaPoint& p : points_) {
        std::int32_t* offsets = offsets_[index(directionOf(p.table))].data();
        // Counted one entry further on, so that the sums below turn the counts into starting
        // places: the users of bit b lie from offsets_[d][b] up to, but not including,
        // offsets_[d][b + 1]. A point of 16 bits takes 16 entries.
        for (std::int64_t b = p.firstBit; b <= clampedLast(p); ++b) ++offsets[b + 1];
    }
    std::array<std::vector<std::int32_t>, kDirectionCount> fill;
    for (int d = 0; d < kDirectionCount; ++d) {
        for (int b = 0; b < kAreaBits; ++b) offsets_[d][b + 1] += offsets_[d][b];
        users_[d].resize(static_cast<std::size_t>(offsets_[d][kAreaBits]));
        // The last offset is the total and no bucket's start, so it is left out of the moving
        // positions.
        fill[d].assign(offsets_[d].begin(), offsets_[d].end() - 1);
    }
    for (std::size_t i = 0; i < points_.size(); ++i) {
        const AreaPoint& p = points_[i];
        const std::size_t d = index(directionOf(p.table));
        for (std::int64_t b = p.firstBit; b <= clampedLast(p); ++b)
            users_[d][static_cast<std::size_t>(fill[d][b]++)] = static_cast<std::int32_t>(i);
    }
}

std::vector<int> AreaModel::pointsAt(Direction direction, int bit) const {
    const std::size_t d = index(direction);
    // Tested before the index is made, so a bit outside the area costs nothing and gives an empty
    // list, as an unused bit does.
    if (bit < 0 || bit >= kAreaBits) return {};
    indexUsers();
    std::vector<int> result(users_[d].begin() + offsets_[d][bit],
                            users_[d].begin() + offsets_[d][bit + 1]);
    std::sort(result.begin(), result.end());
    return result;
}

// Counts findings, not points, and follows levelOf, so it changes with the ranking there.
int AreaModel::errorCount() const {
    return static_cast<int>(std::count_if(findings_.begin(), findings_.end(), [](const Finding& f) {
        return levelOf(f.kind) == Level::Error;
    }));
}

// Written as byte and bit: bit 99 is "12.3", bits 80 to 111 are "10.0-13.7". The end is not cut to
// the area, so a reader of the message sees how far a point runs out, up to the cap set when the
// point was made.
std::string bitRangeText(const AreaPoint& p) {
    const auto at = [](std::int64_t bit) {
        return std::to_string(bit / 8) + "." + std::to_string(bit % 8);
    };
    return p.firstBit == p.lastBit ? at(p.firstBit) : at(p.firstBit) + "-" + at(p.lastBit);
}

} // namespace lintara::area
