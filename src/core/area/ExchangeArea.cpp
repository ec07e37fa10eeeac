#include "area/ExchangeArea.h"

#include "common/Text.h"
#include "tables/BACnetAccess.h"
#include "tables/SnmpAccess.h"
#include "tables/TableFile.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace lintara::area {

namespace {

constexpr std::size_t index(Direction d) { return static_cast<std::size_t>(d); }

// Catalogue entries of our own for the findings and the level names.
constexpr int kPastAreaEndEntry = 1499;
constexpr int kSharedWriterBitsEntry = 1500;
constexpr int kPartlyCoveredEntry = 1501;
constexpr int kSpansWritersEntry = 1502;
constexpr int kUnfedEntry = 1503;
constexpr int kUnusedEntry = 1504;
constexpr int kErrorEntry = 1496;
constexpr int kWarningEntry = 1497;
constexpr int kNoteEntry = 1498;

std::optional<std::int64_t> integerIn(const std::string& text) { return parseInteger(trimView(text)); }

// The bits of a BACnet object: one bit for the binary types, else Length bytes; the write
// grid's Length follows from its type.
std::optional<AreaPoint> bacnetPoint(const RowStore& grid, int r, bool writeGrid) {
    const std::string& type = grid.cell(r, bacnet::DataType);
    const std::optional<std::int64_t> position = integerIn(grid.cell(r, bacnet::Position));
    if (!position || *position < 0 || *position >= kAreaBytes) return std::nullopt;
    AreaPoint p;
    p.table = writeGrid ? Table::BacnetWrite : Table::BacnetRead;
    p.row = r;
    p.name = grid.cell(r, bacnet::Mnemonic);
    const bool binary = writeGrid ? (type == "Binary Out" || type == "Binary Value")
                                  : (type == "Binary Input" || type == "Binary Value");
    if (binary) {
        const std::int64_t bit = integerIn(grid.cell(r, bacnet::StartBit)).value_or(0);
        if (bit < 0 || bit > 7) return std::nullopt;
        p.firstBit = p.lastBit = *position * 8 + bit;
        return p;
    }
    std::optional<std::int64_t> length;
    if (writeGrid) {
        if (const std::optional<std::string> byType = writeGridLength(type))
            length = integerIn(*byType);
    }
    if (!length) length = integerIn(grid.cell(r, bacnet::Length));
    // A length beyond the area ends far past it; capping keeps the arithmetic in range.
    if (!length || *length <= 0) return std::nullopt;
    const std::int64_t bytes = std::min<std::int64_t>(*length, kAreaBytes + 1);
    p.firstBit = *position * 8;
    p.lastBit = (*position + bytes) * 8 - 1;
    return p;
}

// The bits of an enabled SNMP point: Num Bits from Start Bit for "Int", Num Bytes otherwise.
std::optional<AreaPoint> snmpPoint(const RowStore& grid, int r, bool writeGrid) {
    const int typeColumn = writeGrid ? int{snmp::W_Type} : int{snmp::R_Type};
    const int positionColumn = writeGrid ? int{snmp::W_Position} : int{snmp::R_Position};
    const int bitColumn = writeGrid ? int{snmp::W_Bit} : int{snmp::R_Bit};
    const int sizeColumn = writeGrid ? int{snmp::W_NumBits} : int{snmp::R_NumBits};
    const int nameColumn = writeGrid ? int{snmp::W_Description} : int{snmp::R_Description};
    const std::optional<std::int64_t> position = integerIn(grid.cell(r, positionColumn));
    const std::optional<std::int64_t> bit = integerIn(grid.cell(r, bitColumn));
    const std::optional<std::int64_t> size = integerIn(grid.cell(r, sizeColumn));
    if (!position || *position < 0 || *position >= kAreaBytes) return std::nullopt;
    if (!bit || *bit < 0 || *bit > 7 || !size || *size <= 0) return std::nullopt;
    const bool integerPoint = toUpperAscii(grid.cell(r, typeColumn)) == "INT";
    const std::int64_t bits = std::min<std::int64_t>(*size, kAreaBits + 1) * (integerPoint ? 1 : 8);
    AreaPoint p;
    p.table = writeGrid ? Table::SnmpWrite : Table::SnmpRead;
    p.row = r;
    p.name = grid.cell(r, nameColumn);
    p.firstBit = *position * 8 + *bit;
    p.lastBit = p.firstBit + bits - 1;
    return p;
}

std::int64_t clampedLast(const AreaPoint& p) { return std::min<std::int64_t>(p.lastBit, kAreaBits - 1); }

} // namespace

const char* sectionName(Table table) {
    switch (table) {
    case Table::BacnetRead: return "BACnet_in_Read";
    case Table::BacnetWrite: return "BACnet_in_Write";
    case Table::SnmpRead: return "SNMP_Trap_Read";
    case Table::SnmpWrite: return "SNMP_Trap_Write";
    }
    return "";
}

const char* fileName(Table table) {
    return table == Table::BacnetRead || table == Table::BacnetWrite ? "SNMP_BACnet_SetAccess.xml"
                                                                      : "SNMP_Trap.xml";
}

Direction directionOf(Table table) {
    return table == Table::BacnetRead || table == Table::SnmpWrite ? Direction::SnmpToBacnet
                                                                   : Direction::BacnetToSnmp;
}

bool isWriter(Table table) { return table == Table::BacnetWrite || table == Table::SnmpWrite; }

Level levelOf(FindingKind kind) {
    switch (kind) {
    case FindingKind::PastAreaEnd: return Level::Error;
    case FindingKind::SharedWriterBits:
    case FindingKind::PartlyCovered:
    case FindingKind::SpansWriters: return Level::Warning;
    case FindingKind::Unfed:
    case FindingKind::Unused: return Level::Note;
    }
    return Level::Note;
}

int textEntry(FindingKind kind) {
    switch (kind) {
    case FindingKind::PastAreaEnd: return kPastAreaEndEntry;
    case FindingKind::SharedWriterBits: return kSharedWriterBitsEntry;
    case FindingKind::PartlyCovered: return kPartlyCoveredEntry;
    case FindingKind::SpansWriters: return kSpansWritersEntry;
    case FindingKind::Unfed: return kUnfedEntry;
    case FindingKind::Unused: return kUnusedEntry;
    }
    return 0;
}

int levelEntry(Level level) {
    switch (level) {
    case Level::Error: return kErrorEntry;
    case Level::Warning: return kWarningEntry;
    case Level::Note: return kNoteEntry;
    }
    return 0;
}

AreaModel AreaModel::build(const TableGrids& grids) {
    AreaModel m;
    // Grid order is table order: the findings come out sorted by table and row.
    const auto addBacnet = [&](const RowStore& grid, bool writeGrid) {
        const int rows = tablefile::usedRows(grid, bacnet::DataType);
        for (int r = 1; r <= rows; ++r)
            if (std::optional<AreaPoint> p = bacnetPoint(grid, r, writeGrid))
                m.points_.push_back(std::move(*p));
    };
    const auto addSnmp = [&](const RowStore& grid, bool writeGrid) {
        const int key = writeGrid ? int{snmp::W_CommunityName} : int{snmp::R_CommunityName};
        const int enable = writeGrid ? int{snmp::W_Enable} : int{snmp::R_Enable};
        const int rows = tablefile::usedRows(grid, key);
        for (int r = 1; r <= rows; ++r) {
            if (toUpperAscii(grid.cell(r, enable)) != "Y") continue;
            if (std::optional<AreaPoint> p = snmpPoint(grid, r, writeGrid))
                m.points_.push_back(std::move(*p));
        }
    };
    addBacnet(grids.bacnetRead, false);
    addBacnet(grids.bacnetWrite, true);
    addSnmp(grids.snmpRead, false);
    addSnmp(grids.snmpWrite, true);

    // Who uses each bit, as offsets into one flat list per direction (counted, then filled).
    for (int d = 0; d < kDirectionCount; ++d) {
        m.offsets_[d].assign(kAreaBits + 1, 0);
    }
    for (const AreaPoint& p : m.points_) {
        std::vector<std::int32_t>& offsets = m.offsets_[index(directionOf(p.table))];
        for (std::int64_t b = p.firstBit; b <= clampedLast(p); ++b) ++offsets[b + 1];
    }
    std::array<std::vector<std::int32_t>, kDirectionCount> fill;
    for (int d = 0; d < kDirectionCount; ++d) {
        for (int b = 0; b < kAreaBits; ++b) m.offsets_[d][b + 1] += m.offsets_[d][b];
        m.users_[d].resize(static_cast<std::size_t>(m.offsets_[d][kAreaBits]));
        fill[d].assign(m.offsets_[d].begin(), m.offsets_[d].end() - 1);
    }
    for (std::size_t i = 0; i < m.points_.size(); ++i) {
        const AreaPoint& p = m.points_[i];
        const std::size_t d = index(directionOf(p.table));
        for (std::int64_t b = p.firstBit; b <= clampedLast(p); ++b)
            m.users_[d][static_cast<std::size_t>(fill[d][b]++)] = static_cast<std::int32_t>(i);
    }

    // Writers and readers of each bit.
    for (int d = 0; d < kDirectionCount; ++d) {
        for (int b = 0; b < kAreaBits; ++b) {
            int writers = 0, readers = 0;
            for (std::int32_t k = m.offsets_[d][b]; k < m.offsets_[d][b + 1]; ++k)
                (isWriter(m.points_[static_cast<std::size_t>(m.users_[d][k])].table) ? writers
                                                                                     : readers)++;
            BitUse use = BitUse::Free;
            if (writers > 1) use = BitUse::Conflict;
            else if (writers == 1) use = readers > 0 ? BitUse::Wired : BitUse::WrittenOnly;
            else if (readers > 0) use = BitUse::ReadOnly;
            m.use_[d][b] = use;
        }
        for (int byte = 0; byte < kAreaBytes; ++byte) {
            bool split = false;
            for (int bit = 1; bit < 8 && !split; ++bit)
                split = m.use_[d][byte * 8 + bit] != m.use_[d][byte * 8];
            m.split_[d][byte] = split;
        }
    }
    for (const AreaPoint& p : m.points_) {
        // A point smaller than a byte, or not starting on one, shows its own bits.
        if (p.firstBit % 8 == 0 && (p.lastBit + 1) % 8 == 0) continue;
        const std::size_t d = index(directionOf(p.table));
        for (std::int64_t b = p.firstBit; b <= clampedLast(p); ++b) m.split_[d][b / 8] = true;
    }

    // The findings of each point, from the users of its bits.
    std::vector<int> seen;
    for (std::size_t i = 0; i < m.points_.size(); ++i) {
        const AreaPoint& p = m.points_[i];
        const std::size_t d = index(directionOf(p.table));
        const bool writer = isWriter(p.table);
        const int self = static_cast<int>(i);
        if (p.lastBit >= kAreaBits) m.findings_.push_back({FindingKind::PastAreaEnd, self, {}});

        std::vector<int> writers, readers;
        seen.clear();
        bool fullyCovered = true; // by the writers found (used for a reader)
        for (std::int64_t b = p.firstBit; b <= clampedLast(p); ++b) {
            bool covered = false;
            for (std::int32_t k = m.offsets_[d][b]; k < m.offsets_[d][b + 1]; ++k) {
                const int other = m.users_[d][k];
                if (other == self) continue;
                const bool otherWrites = isWriter(m.points_[static_cast<std::size_t>(other)].table);
                covered = covered || otherWrites;
                std::vector<int>& into = otherWrites ? writers : readers;
                if (std::find(into.begin(), into.end(), other) == into.end()) into.push_back(other);
            }
            fullyCovered = fullyCovered && covered;
        }
        std::sort(writers.begin(), writers.end());
        std::sort(readers.begin(), readers.end());
        if (writer) {
            // Each pair once, on the later row.
            std::vector<int> earlier;
            for (const int w : writers)
                if (w < self) earlier.push_back(w);
            if (!earlier.empty())
                m.findings_.push_back({FindingKind::SharedWriterBits, self, std::move(earlier)});
            if (readers.empty()) m.findings_.push_back({FindingKind::Unused, self, {}});
        } else if (writers.empty()) {
            m.findings_.push_back({FindingKind::Unfed, self, {}});
        } else if (writers.size() > 1) {
            m.findings_.push_back({FindingKind::SpansWriters, self, std::move(writers)});
        } else if (!fullyCovered) {
            m.findings_.push_back({FindingKind::PartlyCovered, self, std::move(writers)});
        }
    }
    std::stable_sort(m.findings_.begin(), m.findings_.end(), [](const Finding& a, const Finding& b) {
        return levelOf(a.kind) < levelOf(b.kind);
    });
    return m;
}

std::vector<int> AreaModel::pointsAt(Direction direction, int bit) const {
    const std::size_t d = index(direction);
    if (bit < 0 || bit >= kAreaBits || offsets_[d].empty()) return {};
    std::vector<int> result(users_[d].begin() + offsets_[d][bit],
                            users_[d].begin() + offsets_[d][bit + 1]);
    std::sort(result.begin(), result.end());
    return result;
}

int AreaModel::errorCount() const {
    return static_cast<int>(std::count_if(findings_.begin(), findings_.end(), [](const Finding& f) {
        return levelOf(f.kind) == Level::Error;
    }));
}

std::string bitRangeText(const AreaPoint& p) {
    const auto at = [](std::int64_t bit) {
        return std::to_string(bit / 8) + "." + std::to_string(bit % 8);
    };
    return p.firstBit == p.lastBit ? at(p.firstBit) : at(p.firstBit) + "-" + at(p.lastBit);
}

LoadedTables loadTables(const std::filesystem::path& confDir) {
    LoadedTables t;
    const int capacity = bacnet::capacity(false);
    t.bacnetRead = makeBACnetGrid(false, capacity);
    t.bacnetWrite = makeBACnetGrid(true, capacity);
    t.snmpRead = makeSnmpGrid(false);
    t.snmpWrite = makeSnmpGrid(true);
    const BACnetLoad b =
        loadBACnetAccess(confDir / "SNMP_BACnet_SetAccess.xml", t.bacnetRead, t.bacnetWrite);
    if (!b.load.message.empty()) t.faults.push_back(b.load.message);
    if (!b.malformed.empty()) t.faults.push_back(b.malformed);
    t.droppedBacnetRows = b.droppedRead + b.droppedWrite;
    const SnmpLoad s = loadSnmpAccess(confDir / "SNMP_Trap.xml", t.snmpRead, t.snmpWrite);
    if (!s.load.message.empty()) t.faults.push_back(s.load.message);
    if (!s.malformed.empty()) t.faults.push_back(s.malformed);
    t.droppedSnmpRows = s.droppedRead + s.droppedWrite;
    return t;
}

} // namespace lintara::area
