/*
 * Turns the SNMP rows of a configuration into points and serves them: their object identifiers,
 * their values in the exchange area, and the moments and addresses of their notifications.
 * buildAgentPoints makes the points once; the OID, read, check and write functions then work from
 * an AgentPoint alone. A value set by a manager goes through a check function before the matching
 * write function. TrapPlanner keeps a copy of the area and a deadline per point, and compares both
 * with what each call to due passes in.
 */
#include "core/simulation/AgentPoints.h"

#include "core/area/ExchangeArea.h"
#include "core/common/Ipv4.h"
#include "core/common/Text.h"
#include "core/exports/MibFile.h"
#include "core/product/ProductTypes.h"
#include "core/tables/CellReading.h"
#include "core/tables/SnmpColumns.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <utility>

namespace lintara::simulation {

namespace {

constexpr std::uint16_t kTrapPort = 162;

// An empty or unreadable cell counts as 0; the caller decides what that means.
std::int64_t number(const std::string& cell) { return cell::integer(cell).value_or(0); }

// The common stem of pointOid and fixedOid. Notifications leave it after the application arc, so
// notificationOid builds its own.
Oid dataOid() {
    Oid oid = enterpriseOid();
    oid.insert(oid.end(),
               {exports::mib::kGatewayArc, exports::mib::kApplicationArc, exports::mib::kDataArc});
    return oid;
}

} // namespace

AgentPoints buildAgentPoints(const Configuration& configuration) {
    AgentPoints out;
    const exports::MibPoints listed = exports::readMibPoints(configuration);
    if (!listed.outcome.ok) {
        out.outcome = listed.outcome;
        return out;
    }
    // Each row's place as the exchange area reads it, the one reading the BACnet objects take too.
    const area::AreaModel model = area::AreaModel::build(configuration.grids());
    // Keyed by table and row, because read and write rows are numbered separately and the same row
    // number can occur in both. The pointers serve only the lookups in this function; each point
    // copies what it needs.
    std::map<std::pair<PointTable, int>, const area::AreaPoint*> places;
    for (const area::AreaPoint& p : model.points())
        if (!isBacnetTable(p.table)) places[{p.table, p.row}] = &p;

    // Makes one point from a listed row. Both grids are addressed through the read table's column
    // names, and gridColumn translates them for the write grid.
    const auto take = [&](const exports::MibPoint& m, std::size_t slot, bool write) {
        const RowStore& grid =
            write ? configuration.tables.snmpWrite : configuration.tables.snmpRead;
        const auto cell = [&](snmp::ReadColumn c) -> const std::string& {
            return grid.cell(m.row, snmp::gridColumn(c, write));
        };
        AgentPoint p;
        p.write = write;
        p.slot = slot;
        // A row without a description is named after its slot: the third read point becomes
        // "bufferinval3".
        p.name = m.description.empty()
                     ? std::string(write ? "bufferoutval" : "bufferinval") + std::to_string(slot)
                     : m.description;
        p.community = cell(snmp::R_CommunityName);
        p.integer = m.integer;
        p.conversion = conversionOf(cell(snmp::R_Conversion)).value_or(Conversion::None);
        // The check has kept every place inside the area and every size in its range: Num Bits
        // bits of an "Int" point, Num Bytes whole bytes of a "String" point from bit 0.
        const auto place =
            places.find({write ? PointTable::SnmpWrite : PointTable::SnmpRead, m.row});
        // A row without a place keeps size 0: it reads as 0 or an empty string, and writing it
        // changes no bits.
        if (place != places.end()) {
            const std::int64_t bits = place->second->lastBit - place->second->firstBit + 1;
            p.firstBit = place->second->firstBit;
            // lastBit is inclusive, hence the + 1 above. A string on bits 16 to 47 has 32 bits and
            // so size 4; an integer on bits 0 to 11 has size 12.
            p.size = static_cast<int>(std::clamp<std::int64_t>(p.integer ? bits : bits / 8, 0, 32));
        }
        if (!write) {
            p.onChange = cell::ticked(cell(snmp::R_OnChange));
            p.onCommand = cell::ticked(cell(snmp::R_OnCommand));
            p.onTimer = cell::ticked(cell(snmp::R_OnTimer));
            // At least 1 ms, so that a blank or zero Time still puts the next deadline after the
            // present.
            p.periodMs = std::max<std::int64_t>(number(cell(snmp::R_Time)), 1);
            p.ipAddress = cell(snmp::R_IPAddress);
        }
        return p;
    };
    // Slots count from 1 in list order, separately for reads and writes. The slot ends the point's
    // OID, so dropping or reordering entries here would move points to other identifiers.
    for (std::size_t n = 1; n <= listed.read.size(); ++n)
        out.read.push_back(take(listed.read[n - 1], n, false));
    for (std::size_t n = 1; n <= listed.write.size(); ++n)
        out.write.push_back(take(listed.write[n - 1], n, true));
    return out;
}

Oid enterpriseOid() {
    return {1, 3, 6, 1, 4, 1, static_cast<std::uint32_t>(maker::kEnterpriseNumber)};
}

Oid pointOid(const AgentPoint& p) {
    Oid oid = dataOid();
    oid.push_back(p.write ? exports::mib::kBufferOutArc : exports::mib::kBufferInArc);
    oid.push_back(exports::mib::kValuesArc);
    oid.push_back(static_cast<std::uint32_t>(p.slot));
    return oid;
}

// `out` and `block` matter only for Block. The block number follows the buffer arc directly, where
// pointOid puts kValuesArc and then the slot.
Oid fixedOid(FixedObject object, bool out, std::uint32_t block) {
    Oid oid = dataOid();
    switch (object) {
    case FixedObject::Hello:
        oid.push_back(exports::mib::kHelloArc);
        break;
    case FixedObject::CountIn:
        oid.push_back(exports::mib::kCountInArc);
        break;
    case FixedObject::CountOut:
        oid.push_back(exports::mib::kCountOutArc);
        break;
    case FixedObject::Block:
        oid.push_back(out ? exports::mib::kBufferOutArc : exports::mib::kBufferInArc);
        oid.push_back(block);
        break;
    }
    return oid;
}

Oid notificationOid(const AgentPoint& readPoint) {
    Oid oid = enterpriseOid();
    oid.insert(oid.end(),
               {exports::mib::kGatewayArc, exports::mib::kApplicationArc, exports::mib::kTrapsArc,
                exports::mib::kTrapsValuesArc, static_cast<std::uint32_t>(readPoint.slot)});
    return oid;
}

// The text starts with a dot: {1, 3, 6} gives ".1.3.6".
std::string oidText(const Oid& oid) {
    std::string text;
    for (const std::uint32_t arc : oid) text += "." + std::to_string(arc);
    return text;
}

SnmpValue readPoint(const AreaBytes& area, const AgentPoint& p) {
    if (p.integer) {
        const std::uint64_t bits = area.readBits(p.direction(), p.firstBit, p.size);
        // A full 32-bit field is an Integer32 on the wire: its bit pattern, signed.
        if (p.conversion == Conversion::None && p.size == 32) return signedFromBits(bits, 32);
        return snmpIntegerFromBits(p.conversion, bits, p.size);
    }
    // The string always has the point's full size, zero bytes at its end included. firstBit need
    // not fall on a byte boundary, as readBits joins the parts.
    std::string bytes(static_cast<std::size_t>(p.size), '\0');
    for (int i = 0; i < p.size; ++i)
        bytes[static_cast<std::size_t>(i)] =
            static_cast<char>(area.readBits(p.direction(), p.firstBit + 8 * i, 8));
    return bytes;
}

namespace {

std::optional<std::uint64_t> integerBits(const AgentPoint& p, std::int64_t value) {
    // The counterpart of the signed case in readPoint: -1 is stored as 0xFFFFFFFF. In narrower
    // fields a negative value is refused by bitsFromSnmpInteger.
    if (p.conversion == Conversion::None && p.size == 32 && value < 0 && value >= -2147483648LL)
        return static_cast<std::uint64_t>(value) & 0xFFFFFFFFu;
    return bitsFromSnmpInteger(p.conversion, value, p.size);
}

} // namespace

std::optional<SetFault> checkPointValue(const AgentPoint& p, const SnmpValue& value) {
    if (p.integer) {
        const auto* n = std::get_if<std::int64_t>(&value);
        if (n == nullptr) return SetFault::WrongType;
        // The same function as in writePoint, so what is accepted here is what can be stored
        // there.
        if (!integerBits(p, *n)) return SetFault::WrongValue;
        return std::nullopt;
    }
    const auto* s = std::get_if<std::string>(&value);
    if (s == nullptr) return SetFault::WrongType;
    // Shorter strings pass; writePoint fills up the rest.
    if (s->size() > static_cast<std::size_t>(p.size)) return SetFault::WrongLength;
    return std::nullopt;
}

void writePoint(AreaBytes& area, const AgentPoint& p, const SnmpValue& value) {
    // The value must hold the alternative that fits the point, as checkPointValue ensures;
    // std::get throws otherwise. An integer that does not fit is left unwritten.
    if (p.integer) {
        if (const std::optional<std::uint64_t> bits = integerBits(p, std::get<std::int64_t>(value)))
            area.writeBits(p.direction(), p.firstBit, p.size, *bits);
        return;
    }
    // A shorter string leaves the rest of the point's bytes zero.
    const std::string& s = std::get<std::string>(value);
    for (int i = 0; i < p.size; ++i) {
        const auto at = static_cast<std::size_t>(i);
        area.writeBits(p.direction(), p.firstBit + 8 * i, 8,
                       at < s.size() ? static_cast<std::uint8_t>(s[at]) : 0);
    }
}

std::string readBlock(const AreaBytes& area, Direction d, std::uint32_t block) {
    std::string bytes(kBlockBytes, '\0');
    // Blocks count from 1, block 2 starting at byte 128. An unknown number gives a block of zeros.
    // The test comes first because block - 1 would wrap round for 0.
    if (block < 1 || block > exports::mib::kBlocks) return bytes;
    for (int i = 0; i < kBlockBytes; ++i)
        bytes[static_cast<std::size_t>(i)] =
            static_cast<char>(area.byte(d, static_cast<int>(block - 1) * kBlockBytes + i));
    return bytes;
}

std::optional<SetFault> checkBlockValue(const SnmpValue& value) {
    const auto* s = std::get_if<std::string>(&value);
    if (s == nullptr) return SetFault::WrongType;
    if (s->size() > std::size_t{kBlockBytes}) return SetFault::WrongLength;
    return std::nullopt;
}

void writeBlock(AreaBytes& area, std::uint32_t block, const std::string& bytes) {
    if (block < 1 || block > exports::mib::kBlocks) return;
    // In bits: block 2 starts at 1 * 128 * 8 = 1024.
    const std::int64_t first = std::int64_t{block - 1} * kBlockBytes * 8;
    // Unlike writePoint, a short string changes only as many bytes as it has; the rest of the
    // block stays as it was.
    for (std::size_t i = 0; i < bytes.size() && i < std::size_t{kBlockBytes}; ++i)
        area.writeBits(Direction::SnmpToBacnet, first + 8 * static_cast<std::int64_t>(i), 8,
                       static_cast<std::uint8_t>(bytes[i]));
}

bool isLoopback(std::string_view address) {
    const std::optional<std::array<std::uint8_t, 4>> a = parsePlainIpv4(address);
    // The whole 127.x.x.x range counts, not just 127.0.0.1.
    return a && (*a)[0] == 127;
}

std::optional<TrapTarget> parseTrapsTo(std::string_view text) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view host = text.substr(0, colon), port = text.substr(colon + 1);
    unsigned value = 0;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
    // The number must use up all the text after the last colon: "162x" stops early, and an empty
    // port or one too large for unsigned sets `error`.
    if (error != std::errc{} || end != port.data() + port.size() || value < 1 || value > 65535)
        return std::nullopt;
    if (!isLoopback(host)) return std::nullopt;
    return TrapTarget{std::string(host), static_cast<std::uint16_t>(value)};
}

std::optional<TrapTarget> trapTarget(std::string_view rowAddress,
                                     const std::optional<TrapTarget>& trapsTo) {
    // The row's address as the network would take it: the plain form, no blanks around it.
    const std::optional<std::array<std::uint8_t, 4>> a = parsePlainIpv4(trimView(rowAddress));
    if (a && (*a)[0] == 127) return TrapTarget{formatIpv4(*a), trapsTo ? trapsTo->port : kTrapPort};
    return trapsTo;
}

std::optional<std::uint16_t> snmpAgentPort(std::int64_t port) {
    if (port != 0 && (port < 1024 || port > 65535)) return std::nullopt;
    return static_cast<std::uint16_t>(port);
}

namespace {

// Whether `count` bits from `firstBit` of a direction differ between two areas.
bool bitsDiffer(const AreaBytes& a, const AreaBytes& b, Direction d, std::int64_t firstBit,
                int count) {
    // readBits returns at most 64 bits, so a 32-byte string, 256 bits, takes four comparisons.
    for (int at = 0; at < count; at += 64) {
        const int n = std::min(64, count - at);
        if (a.readBits(d, firstBit + at, n) != b.readBits(d, firstBit + at, n)) return true;
    }
    return false;
}

} // namespace

// Keeps a reference to the caller's vector, which must outlive the planner and keep its size and
// order: nextTimer_ and DueTrap::point use the same indexes. A deadline of -1 means not started.
TrapPlanner::TrapPlanner(const std::vector<AgentPoint>& readPoints)
    : points_(readPoints), nextTimer_(readPoints.size(), -1) {
    for (const AgentPoint& p : readPoints)
        if (p.onChange) watched_[static_cast<std::size_t>(p.direction())] = true;
}

// One point can be reported several times in a call, once for each cause that applies. nowMs must
// come from a clock that does not go negative, because negative deadlines mean "none".
std::vector<DueTrap> TrapPlanner::due(const AreaBytes& area, std::int64_t nowMs,
                                      const std::vector<Extent>& commands) {
    // On the first call seen_ holds no earlier look, so a difference from it is not a change.
    // Commands count even then.
    const bool first = !looked_;
    // Both directions against the last look: two 1 KiB comparisons a turn, and right whichever
    // copy of this code wrote the bytes (the windowed program's SNMP module carries one).
    bool changed = false;
    bool differs = false;
    for (std::size_t d = 0; d < watched_.size(); ++d) {
        const auto direction = static_cast<Direction>(d);
        if (area.bytes(direction) == seen_.bytes(direction)) continue;
        // Set for unwatched directions too, so that seen_ is brought up to date and the same
        // difference is not found again on the next call.
        differs = true;
        if (watched_[d]) changed = true;
    }
    // The first call always goes through the points, as that is where their timers are started.
    const bool timers = first || (firstTimer_ >= 0 && nowMs >= firstTimer_);
    std::vector<DueTrap> out;
    if ((changed && !first) || !commands.empty() || timers) {
        for (std::size_t i = 0; i < points_.size(); ++i) {
            const AgentPoint& p = points_[i];
            if (p.onChange && changed && !first &&
                bitsDiffer(area, seen_, p.direction(), p.firstBit, p.bits()))
                out.push_back({i, TrapCause::Change});
            if (p.onCommand) {
                const bool taken =
                    std::any_of(commands.begin(), commands.end(), [&](const Extent& e) {
                        // Both extents are half open: a write to bits 0 to 15 does not touch a
                        // point starting at bit 16.
                        return e.firstBit < p.firstBit + p.bits() &&
                               p.firstBit < e.firstBit + e.bits;
                    });
                if (taken) out.push_back({i, TrapCause::Command});
            }
            if (p.onTimer && timers) {
                if (nextTimer_[i] < 0) {
                    // Starting a timer reports nothing; the first notification comes one period
                    // later.
                    nextTimer_[i] = nowMs + p.periodMs;
                } else if (nowMs >= nextTimer_[i]) {
                    out.push_back({i, TrapCause::Timer});
                    // Counted from now and not from the missed deadline: with a period of 5000, a
                    // deadline of 6000 met at 6200 is followed by 11200. A long pause so gives one
                    // notification, not a burst.
                    nextTimer_[i] = nowMs + p.periodMs;
                }
            }
        }
        if (timers) {
            // Deadlines change only in a pass with `timers` set, so the earliest needs finding
            // only here. Points without a timer stay at -1 and are passed over.
            firstTimer_ = -1;
            for (const std::int64_t t : nextTimer_)
                if (t >= 0 && (firstTimer_ < 0 || t < firstTimer_)) firstTimer_ = t;
        }
    }
    // What was looked at becomes the last seen.
    if (first || differs) seen_ = area;
    looked_ = true;
    return out;
}

std::int64_t TrapPlanner::nextTimerIn(std::int64_t nowMs) const {
    // An overdue timer gives 0. Before the first call to due no timer runs, so the answer is -1.
    return firstTimer_ < 0 ? -1 : std::max<std::int64_t>(firstTimer_ - nowMs, 0);
}

} // namespace lintara::simulation
