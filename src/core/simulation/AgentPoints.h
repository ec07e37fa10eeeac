#pragma once

#include "core/common/Outcome.h"
#include "core/configuration/Configuration.h"
#include "core/simulation/AreaBytes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The virtual converter's SNMP objects over the exchange area, numbered and named as the MIB
// module numbers and names them, and the decisions of when a read point's notification is due.
namespace lintara::simulation {

using Oid = std::vector<std::uint32_t>;

struct AgentPoint {
    bool write = false;   // an SNMP Write point: managers set it, into SNMP -> BACnet
    std::size_t slot = 0; // its number in the module, from 1
    std::string name;     // the module's name of the object
    std::string community;
    bool integer = false;
    Conversion conversion = Conversion::None;
    std::int64_t firstBit = 0;
    int size = 0; // bits of an "Int" point, bytes of a "String" point
    bool onChange = false, onCommand = false, onTimer = false;
    std::int64_t periodMs = 0;
    std::string ipAddress; // the receiver's address as the row holds it

    Direction direction() const {
        return write ? Direction::SnmpToBacnet : Direction::BacnetToSnmp;
    }
    int bits() const { return integer ? size : size * 8; }
};

// The module's fixed objects beside the points.
enum class FixedObject { Hello, CountIn, CountOut, Block };

struct AgentPoints {
    Outcome outcome;
    std::vector<AgentPoint> read, write;
};

// The enabled rows of a configuration that passed the check, as the MIB module lists them.
AgentPoints buildAgentPoints(const Configuration& configuration);

// Object identifiers (without the ".0" of a scalar's instance).
Oid enterpriseOid();
Oid pointOid(const AgentPoint& p);
Oid fixedOid(FixedObject object, bool out = false, std::uint32_t block = 0);
Oid notificationOid(const AgentPoint& readPoint);
std::string oidText(const Oid& oid);

inline constexpr int kBlockBytes = AreaBytes::kBytes / 8;

// A value as SNMP carries it: an INTEGER or an OCTET STRING.
using SnmpValue = std::variant<std::int64_t, std::string>;

SnmpValue readPoint(const AreaBytes& area, const AgentPoint& p);
// Why a manager's value does not fit a point; nothing when it is stored.
enum class SetFault { WrongType, WrongLength, WrongValue };
std::optional<SetFault> checkPointValue(const AgentPoint& p, const SnmpValue& value);
// Stores a value that passed the check.
void writePoint(AreaBytes& area, const AgentPoint& p, const SnmpValue& value);

std::string readBlock(const AreaBytes& area, Direction d, std::uint32_t block);
// A block takes up to its 128 bytes from its start; a longer string is WrongLength.
std::optional<SetFault> checkBlockValue(const SnmpValue& value);
void writeBlock(AreaBytes& area, std::uint32_t block, const std::string& bytes);

// Where a read point's notifications go: the row's own address only when it is a loopback
// address (at the port of `trapsTo`, else 162); otherwise `trapsTo` when given; otherwise nowhere.
struct TrapTarget {
    std::string host;
    std::uint16_t port = 0;
};
std::optional<TrapTarget> trapTarget(std::string_view rowAddress,
                                     const std::optional<TrapTarget>& trapsTo);
// "HOST:PORT" with a loopback IPv4 host and a port 1 .. 65535.
std::optional<TrapTarget> parseTrapsTo(std::string_view text);
bool isLoopback(std::string_view address);

// The SNMP port the simulator takes: 1024 .. 65535, or 0 for a free one. Ports below 1024 (161
// among them) need privileges it does not ask for.
std::optional<std::uint16_t> snmpAgentPort(std::int64_t port);

enum class TrapCause { Change, Timer, Command };

struct DueTrap {
    std::size_t point = 0; // index into the read points
    TrapCause cause = TrapCause::Change;
};

// Which read points' notifications are due: On Change when the point's bits differ from those
// last seen (the first look only remembers them), On Timer when its Time has passed since the
// last one, On Command when a write took any of its bits since the last call. A call looks at the
// points only when the area differs from the last look, a command came or a timer is due, so a
// call after a request that wrote nothing costs two comparisons of the area.
class TrapPlanner {
public:
    explicit TrapPlanner(const std::vector<AgentPoint>& readPoints);
    // `commands` are the bit extents [first, first + count) written by commands since the last
    // call, on the BACnet -> SNMP side.
    struct Extent {
        std::int64_t firstBit = 0;
        int bits = 0;
    };
    std::vector<DueTrap> due(const AreaBytes& area, std::int64_t nowMs,
                             const std::vector<Extent>& commands = {});
    // The milliseconds until the next timer is due; -1 for none.
    std::int64_t nextTimerIn(std::int64_t nowMs) const;

private:
    const std::vector<AgentPoint>& points_;
    bool looked_ = false;
    std::array<bool, area::kDirectionCount> watched_{}; // directions an On Change point reads
    AreaBytes seen_;                                    // the area at the last look
    std::vector<std::int64_t> nextTimer_;
    std::int64_t firstTimer_ = -1; // the earliest of nextTimer_, -1 for none
};

} // namespace lintara::simulation
