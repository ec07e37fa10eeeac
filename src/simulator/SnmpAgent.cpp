/*
 * Answers SNMP requests from the device's exchange area and sends notifications, in one select
 * loop shared with the BACnet endpoint. open() registers the objects with net-snmp, each tied to
 * an Entry, then adds the SNMPv3 user and the listening socket. A request first passes
 * accessCheck(), as a whole and then object by object, and reaches handle() through dispatch(),
 * which reads or writes the area. BACnet writes seen on the same loop leave their bit ranges in
 * `commands`, and at the end of a turn the planner names the traps due and sendTrap() sends them.
 * open() has to succeed before serve() is called; close() takes back what open() added, also when
 * open() stopped half way.
 */
#include "simulator/SnmpAgent.h"

#include "core/bacnet/Datagram.h"
#include "core/bacnet/Services.h"
#include "core/exports/MibFile.h"

// clang-format off
#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>
#include <net-snmp/agent/net-snmp-agent-includes.h>
#include <net-snmp/agent/agent_callbacks.h>
#include <net-snmp/library/vacm.h>
// clang-format on

#include <algorithm>
#include <cerrno>
#include <array>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <map>
#include <string_view>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <vector>

namespace lintara::simulator {

using namespace simulation;

namespace {

// Taken from the steady clock, so a change of the system's time does not move the planner's
// timers. Only differences between two readings mean anything.
std::int64_t millisecondsNow() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Copies arc by arc, because net-snmp's oid type need not have the width of the arcs in Oid.
std::vector<oid> wireOid(const Oid& arcs) { return {arcs.begin(), arcs.end()}; }

// One registered object of the module.
struct Entry {
    // The Impl that dispatch(), a plain static function, hands the request back to.
    SnmpAgent::Impl* impl = nullptr;
    // Stays Hello in an entry made for a point, so `point` has to be tested before `kind` is
    // believed.
    FixedObject kind = FixedObject::Hello;
    const AgentPoint* point = nullptr; // a point, else a fixed object
    bool out = false;                  // a block of SNMP -> BACnet
    std::uint32_t block = 0;
    std::string name;
};

const char* versionText(long version) {
    switch (version) {
    case SNMP_VERSION_1:
        return "v1";
    case SNMP_VERSION_2c:
        return "v2c";
    default:
        return "v3";
    }
}

} // namespace

struct SnmpAgent::Impl {
    // Held by reference: the device has to outlive the agent, and it is used without a lock from
    // the thread that runs the loop.
    Device& device;
    const AgentPoints& points;
    CommunicationSettings settings;
    Log log;
    std::optional<TrapTarget> trapsTo;
    std::vector<std::unique_ptr<Entry>> entries;
    // The area as it was before the first write of a set request. It is filled in the action phase
    // and emptied by commit or undo, so it is empty between requests.
    std::optional<AreaBytes> undo;
    long countIn = 0, countOut = 0;
    TrapPlanner planner;
    // Bit ranges written over BACnet in the current turn; serve() hands them to the planner and
    // clears them before the next turn.
    std::vector<TrapPlanner::Extent> commands;
    // Open sessions by "peer community". The community belongs to the session, so two points that
    // notify the same host under different communities need a session each.
    std::map<std::string, netsnmp_session*> trapSessions;
    bool serving = false;
    // What open() registered, undone by close().
    std::vector<netsnmp_handler_registration*> registrations;
    netsnmp_log_handler* logHandler = nullptr;
    // Set by open() as each step is reached, so that close() undoes just those steps; `nsap` does
    // the same with -1 for no socket.
    bool callbacks = false, user = false;
    int nsap = -1;

    // Every point's object identifier with the point, and the community names in use: each
    // request is admitted and each of its objects checked, so they are looked up, not rebuilt.
    std::map<std::vector<oid>, const AgentPoint*> pointsByOid;
    std::size_t pointOidLength = 0;       // the module numbers every point with as many arcs
    std::vector<std::string> communities; // sorted, unique
    mutable std::vector<oid> scratch;

    // Builds the lookups that access checks use. The map points into `points`, so those lists must
    // not change or move afterwards. When two points share an identifier, emplace keeps the first.
    // Communities are sorted and made unique for the binary search: points with "b", "a", "b"
    // leave {"a", "b"}.
    Impl(Device& d, const AgentPoints& p, const CommunicationSettings& s, Log l)
        : device(d), points(p), settings(s), log(std::move(l)), planner(p.read) {
        for (const auto* list : {&points.read, &points.write})
            for (const AgentPoint& point : *list) {
                std::vector<oid> at = wireOid(pointOid(point));
                pointOidLength = at.size();
                pointsByOid.emplace(std::move(at), &point);
                communities.push_back(point.community);
            }
        std::sort(communities.begin(), communities.end());
        communities.erase(std::unique(communities.begin(), communities.end()), communities.end());
    }

    // The log may be an empty function, and calling one would throw.
    void say(const std::string& line) const {
        if (log) log(line);
    }

    bool communityKnown(const std::string& community) const {
        return std::binary_search(communities.begin(), communities.end(), community);
    }

    // Whether a request may see `name`: v1 and v2c see a point through its own community name.
    int viewOf(const netsnmp_pdu* pdu, const oid* name, std::size_t length) const {
        // A v3 request carries no community; admit() has already checked its user and level.
        if (pdu->version == SNMP_VERSION_3) return VACM_SUCCESS;
        if (pointsByOid.empty() || length < pointOidLength) return VACM_SUCCESS;
        // `name` may go on past the point with its instance, so only the leading arcs are
        // compared: with points of 12 arcs, a 13-arc name ending in .0 is found by its first 12. A
        // shorter name cannot be a point, and names that match no point, such as the fixed
        // objects, are open to any admitted community. The scratch vector keeps its capacity,
        // which spares an allocation per object.
        scratch.assign(name, name + pointOidLength);
        const auto found = pointsByOid.find(scratch);
        if (found == pointsByOid.end()) return VACM_SUCCESS;
        // The community in a PDU is counted, not terminated by a zero, so its length has to go
        // with it.
        const std::string_view community(reinterpret_cast<const char*>(pdu->community),
                                         pdu->community_len);
        return found->second->community == community ? VACM_SUCCESS : VACM_NOTINVIEW;
    }

    // Judges the request as a whole. For v1 and v2c, a community that belongs to at least one
    // point is enough here; viewOf() then hides the points of other communities.
    int admit(const netsnmp_pdu* pdu) const {
        switch (pdu->version) {
        case SNMP_VERSION_1:
        case SNMP_VERSION_2c: {
            if (!(pdu->version == SNMP_VERSION_1 ? settings.snmpV1 : settings.snmpV2c))
                return VACM_NOSECNAME;
            const std::string community(reinterpret_cast<const char*>(pdu->community),
                                        pdu->community_len);
            return communityKnown(community) ? VACM_SUCCESS : VACM_NOSECNAME;
        }
        case SNMP_VERSION_3: {
            if (!settings.snmpV3) return VACM_NOSECNAME;
            const std::string user(pdu->securityName, pdu->securityNameLen);
            if (user != settings.snmpUser) return VACM_NOSECNAME;
            // The configured level is the least a request must have.
            return pdu->securityLevel >= settings.securityLevel + 1 ? VACM_SUCCESS : VACM_NOACCESS;
        }
        default:
            return VACM_NOSECNAME;
        }
    }

    // Reads the value afresh at each call, so get, the log line after a set and later requests all
    // see the area as it is at that moment. For a block, `out` picks the direction: bufferoutblk2
    // reads block 2 of SnmpToBacnet.
    SnmpValue valueOf(const Entry& e) const {
        if (e.point != nullptr) return readPoint(device.area(), *e.point);
        switch (e.kind) {
        case FixedObject::Hello:
            return settings.snmpStationName;
        case FixedObject::CountIn:
            return std::int64_t{countIn};
        case FixedObject::CountOut:
            return std::int64_t{countOut};
        case FixedObject::Block:
            return readBlock(device.area(),
                             e.out ? Direction::SnmpToBacnet : Direction::BacnetToSnmp, e.block);
        }
        return std::int64_t{0};
    }

    // Text for the log only; the value sent is not shortened. A string ends at its first zero byte
    // and other bytes outside printable ASCII become dots, so the bytes 'A', 'B', 1, 'C', 0, 0 are
    // shown as "AB.C".
    static std::string shown(const SnmpValue& v) {
        if (const auto* n = std::get_if<std::int64_t>(&v)) return std::to_string(*n);
        const std::string& s = std::get<std::string>(v);
        std::string text = "\"";
        for (const char c : s) {
            if (c == '\0') break;
            text += (c >= ' ' && c <= '~') ? c : '.';
        }
        return text + "\"";
    }

    // Called by net-snmp once per phase. A get has one phase; a set goes through reserve, action
    // and commit, with undo in place of commit when an action fails. The scalar helper turns a
    // get-next into a get before it arrives here, so that mode needs no case of its own.
    int handle(Entry& e, netsnmp_agent_request_info* info, netsnmp_request_info* requests) {
        const char* version = versionText(info->asp->pdu->version);
        for (netsnmp_request_info* r = requests; r != nullptr; r = r->next) {
            netsnmp_variable_list* vb = r->requestvb;
            switch (info->mode) {
            case MODE_GET: {
                const SnmpValue v = valueOf(e);
                if (const auto* n = std::get_if<std::int64_t>(&v)) {
                    // ASN_INTEGER values are handed to net-snmp as a long with the size of a long,
                    // so the 64-bit value is converted first.
                    const long value = static_cast<long>(*n);
                    snmp_set_var_typed_value(vb, ASN_INTEGER, &value, sizeof value);
                } else {
                    const std::string& s = std::get<std::string>(v);
                    snmp_set_var_typed_value(vb, ASN_OCTET_STR, s.data(), s.size());
                }
                say("SNMP " + std::string(version) + " get " + e.name + ".0 = " + shown(v));
                break;
            }
            // Only checks, and writes nothing. An error set here makes net-snmp drop the whole
            // request before any action, so a request with one bad value among several leaves the
            // area untouched.
            case MODE_SET_RESERVE1: {
                SnmpValue v;
                if (vb->type == ASN_INTEGER)
                    v = std::int64_t{*vb->val.integer};
                else if (vb->type == ASN_OCTET_STR)
                    v = std::string(reinterpret_cast<const char*>(vb->val.string), vb->val_len);
                else
                    v = SnmpValue{};
                std::optional<SetFault> fault;
                if (vb->type != ASN_INTEGER && vb->type != ASN_OCTET_STR)
                    fault = SetFault::WrongType;
                else if (e.point != nullptr)
                    fault = checkPointValue(*e.point, v);
                else if (e.kind == FixedObject::Block)
                    fault = checkBlockValue(v);
                else if (!std::holds_alternative<std::int64_t>(v))
                    fault = SetFault::WrongType;
                if (fault) {
                    const int code = *fault == SetFault::WrongType     ? SNMP_ERR_WRONGTYPE
                                     : *fault == SetFault::WrongLength ? SNMP_ERR_WRONGLENGTH
                                                                       : SNMP_ERR_WRONGVALUE;
                    netsnmp_set_request_error(info, r, code);
                    say("SNMP " + std::string(version) + " set " + e.name +
                        ".0 refused: " + snmp_errstring(code));
                }
                break;
            }
            case MODE_SET_ACTION: {
                // Copied once per request: when a request sets three objects, the second and third
                // find the copy already there. Copying again would put the first object's new
                // value into the state to go back to.
                if (!undo) undo = device.area();
                if (vb->type == ASN_INTEGER) {
                    const std::int64_t n = *vb->val.integer;
                    if (e.point != nullptr)
                        writePoint(device.area(), *e.point, n);
                    else if (e.kind == FixedObject::CountOut)
                        countOut = static_cast<long>(n);
                } else {
                    // The reserve phase let only integers and octet strings through, so what is
                    // not an integer here is a string.
                    const std::string s(reinterpret_cast<const char*>(vb->val.string), vb->val_len);
                    if (e.point != nullptr)
                        writePoint(device.area(), *e.point, s);
                    else if (e.kind == FixedObject::Block)
                        writeBlock(device.area(), e.block, s);
                }
                break;
            }
            case MODE_SET_UNDO:
                // net-snmp may call this for several objects of the request. The first call puts
                // the area back and drops the copy, and the later ones find nothing to do.
                if (undo) device.area() = *undo;
                undo.reset();
                break;
            case MODE_SET_COMMIT:
                undo.reset();
                // Counts objects, not requests: a request that sets three points adds 3. Writing
                // countout itself is left out of the count.
                if (e.kind != FixedObject::CountOut || e.point != nullptr) ++countIn;
                say("SNMP " + std::string(version) + " set " + e.name +
                    ".0 = " + shown(valueOf(e)));
                break;
            default:
                break;
            }
        }
        return SNMP_ERR_NOERROR;
    }

    // `at` is the object without its instance; net-snmp's scalar helper answers for the .0 below
    // it. The Entry is owned by `entries`, and net-snmp keeps only a bare pointer to it. It lives
    // on the heap, so that pointer stays good while the vector grows.
    Outcome registerEntry(std::unique_ptr<Entry> e, const Oid& at, bool writable) {
        e->impl = this;
        const std::vector<oid> wire = wireOid(at);
        netsnmp_handler_registration* reg = netsnmp_create_handler_registration(
            e->name.c_str(), &Impl::dispatch, wire.data(), wire.size(),
            writable ? HANDLER_CAN_RWRITE : HANDLER_CAN_RONLY);
        if (reg == nullptr) return Outcome::failure("net-snmp refused the object " + e->name);
        reg->my_reg_void = e.get();
        if (netsnmp_register_scalar(reg) != MIB_REGISTERED_OK)
            return Outcome::failure("net-snmp refused the object " + e->name);
        registrations.push_back(reg);
        entries.push_back(std::move(e));
        return Outcome::done();
    }

    // net-snmp calls a plain function, so the Entry stored with the registration leads back to the
    // Impl.
    static int dispatch(netsnmp_mib_handler*, netsnmp_handler_registration* reg,
                        netsnmp_agent_request_info* info, netsnmp_request_info* requests) {
        auto* e = static_cast<Entry*>(reg->my_reg_void);
        return e->impl->handle(*e, info, requests);
    }

    static constexpr std::array<int, 3> kAccessChecks = {SNMPD_CALLBACK_ACM_CHECK,
                                                         SNMPD_CALLBACK_ACM_CHECK_INITIAL,
                                                         SNMPD_CALLBACK_ACM_CHECK_SUBTREE};

    // net-snmp's own shutdown frees parts of its state twice in an agent that read no
    // configuration, so what open() added is taken away one by one: the process may open
    // another agent later.
    void close() {
        // Each step leaves its own mark cleared, so a second call finds nothing to undo.
        for (auto& [key, session] : trapSessions) snmp_close(session);
        trapSessions.clear();
        if (nsap >= 0) netsnmp_deregister_agent_nsap(nsap); // closes the listening socket
        nsap = -1;
        // Handlers go before `entries` is cleared, because until then net-snmp still holds
        // pointers into it.
        for (auto r = registrations.rbegin(); r != registrations.rend(); ++r)
            netsnmp_unregister_handler(*r);
        registrations.clear();
        entries.clear();
        if (callbacks)
            for (const int minor : kAccessChecks)
                snmp_unregister_callback(SNMP_CALLBACK_APPLICATION, minor, &Impl::accessCheck, this,
                                         1);
        callbacks = false;
        if (user) {
            // Users are filed under the engine's identifier as well as their name, so the lookup
            // needs both.
            std::array<u_char, 64> engine{};
            const std::size_t length = snmpv3_get_engineID(engine.data(), engine.size());
            // usm_remove_user hands back the list, not the user taken out of it.
            if (usmUser* u = usm_get_user(engine.data(), length,
                                          const_cast<char*>(settings.snmpUser.c_str()))) {
                usm_remove_user(u);
                usm_free_user(u);
            }
        }
        user = false;
        if (logHandler != nullptr) netsnmp_remove_loghandler(logHandler);
        logHandler = nullptr;
        serving = false;
    }

    // The verdict travels back in `errorcode`; the return value says only that the callback ran.
    // The first check judges the whole request, the last one a single object.
    static int accessCheck(int, int minor, void* server, void* client) {
        auto* view = static_cast<view_parameters*>(server);
        const auto* self = static_cast<const Impl*>(client);
        if (minor == SNMPD_CALLBACK_ACM_CHECK_INITIAL)
            view->errorcode = self->admit(view->pdu);
        else if (minor == SNMPD_CALLBACK_ACM_CHECK_SUBTREE)
            view->errorcode = VACM_SUBTREE_UNKNOWN; // look at each object
        else
            view->errorcode = self->viewOf(view->pdu, view->name, view->namelen);
        return SNMP_ERR_NOERROR;
    }

    void sendTrap(const AgentPoint& p, TrapCause cause) {
        // Without a target for this point the notification is dropped quietly and is not counted.
        const std::optional<TrapTarget> to = trapTarget(p.ipAddress, trapsTo);
        if (!to) return;
        const std::string peer = "udp:" + to->host + ":" + std::to_string(to->port);
        const std::string key = peer + " " + p.community;
        // Inserts a null session when the key is new, which is what the test below looks for.
        netsnmp_session*& session = trapSessions[key];
        if (session == nullptr) {
            netsnmp_session s;
            snmp_sess_init(&s);
            s.version = SNMP_VERSION_2c;
            s.peername = const_cast<char*>(peer.c_str());
            std::string community = p.community;
            s.community = reinterpret_cast<u_char*>(community.data());
            s.community_len = community.size();
            s.callback = nullptr;
            // snmp_open makes its own copy of the session with its peer and community, so the
            // local strings may go out of scope.
            session = snmp_open(&s);
            if (session == nullptr) {
                say("SNMP notification " + p.name + " not sent: no session to " + peer);
                // Takes the null entry out again, so that the next notification tries once more
                // and close() meets only open sessions.
                trapSessions.erase(key);
                return;
            }
        }
        netsnmp_pdu* pdu = snmp_pdu_create(SNMP_MSG_TRAP2);
        static const oid upTimeOid[] = {1, 3, 6, 1, 2, 1, 1, 3, 0};
        static const oid trapOidOid[] = {1, 3, 6, 1, 6, 3, 1, 1, 4, 1, 0};
        const u_long upTime = netsnmp_get_agent_uptime();
        // An SNMPv2 notification has to begin with sysUpTime.0 and then snmpTrapOID.0; the point's
        // own value follows them.
        snmp_pdu_add_variable(pdu, upTimeOid, std::size(upTimeOid), ASN_TIMETICKS, &upTime,
                              sizeof upTime);
        const std::vector<oid> trap = wireOid(notificationOid(p));
        snmp_pdu_add_variable(pdu, trapOidOid, std::size(trapOidOid), ASN_OBJECT_ID, trap.data(),
                              trap.size() * sizeof(oid));
        std::vector<oid> object = wireOid(pointOid(p));
        // The value is named by the instance that a get would read, so the .0 is added here.
        object.push_back(0);
        const SnmpValue v = readPoint(device.area(), p);
        if (const auto* n = std::get_if<std::int64_t>(&v)) {
            const long value = static_cast<long>(*n);
            snmp_pdu_add_variable(pdu, object.data(), object.size(), ASN_INTEGER, &value,
                                  sizeof value);
        } else {
            const std::string& s = std::get<std::string>(v);
            snmp_pdu_add_variable(pdu, object.data(), object.size(), ASN_OCTET_STR, s.data(),
                                  s.size());
        }
        // On success the library owns and frees the PDU. On failure it is still ours to free, and
        // countout stays as it was.
        if (snmp_send(session, pdu) == 0) {
            snmp_free_pdu(pdu);
            return;
        }
        ++countOut;
        const char* why = cause == TrapCause::Change  ? "change"
                          : cause == TrapCause::Timer ? "timer"
                                                      : "command";
        say("SNMP notification trapval" + std::to_string(p.slot) + " (" + why + ") " + p.name +
            " = " + shown(v) + " to " + to->host + ":" + std::to_string(to->port));
    }

    // Only looks at the datagram; the endpoint's responder answers it. Whatever is not a
    // well-formed WriteProperty request to a writable object with bits of its own is passed over.
    // An object at bit 32 with 16 bits leaves the range {32, 16}.
    void noteBacnetRequest(std::span<const std::uint8_t> bytes) {
        // A write to a BACnet Write object is a command for the read points on its bits.
        const bacnet::wire::DatagramResult d = bacnet::wire::decodeDatagram(bytes);
        if (!d.datagram || !d.datagram->apdu) return;
        const bacnet::wire::Apdu& a = *d.datagram->apdu;
        if (a.type != bacnet::wire::PduType::ConfirmedRequest ||
            a.service != static_cast<std::uint8_t>(bacnet::wire::ConfirmedService::WriteProperty))
            return;
        const auto q = bacnet::wire::parseWriteProperty(a.data);
        if (!q.request) return;
        const SimObject* o = device.find(q.request->object);
        if (o != nullptr && o->write && o->bits > 0) commands.push_back({o->firstBit, o->bits});
    }
};

// The Impl gets the member `points_`, not the parameter, which is already moved from. Its lookups,
// planner and entries refer to those lists for as long as the agent lives.
SnmpAgent::SnmpAgent(Device& device, AgentPoints points, const CommunicationSettings& settings,
                     Log log)
    : points_(std::move(points)) {
    impl_ = std::make_unique<Impl>(device, points_, settings, std::move(log));
}

// Members are destroyed in reverse order, `points_` before `impl_`. Closing in the body takes the
// registrations out of net-snmp while the points they lead to still exist.
SnmpAgent::~SnmpAgent() {
    if (impl_) impl_->close();
}

Outcome SnmpAgent::open(const SnmpAgentOptions& options) {
    Impl& m = *impl_;
    m.trapsTo = options.trapsTo;
    // Nothing of the machine's own SNMP set-up is read, and nothing is kept between runs.
    ::setenv("MIBS", "", 1);
    // These switches are set before init_agent and init_snmp, which act on them.
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_READ_CONFIGS, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_PERSIST_STATE, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_LOAD, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_SAVE, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_APPLICATION_ID, NETSNMP_DS_AGENT_ROLE, 0); // master
    netsnmp_ds_set_boolean(NETSNMP_DS_APPLICATION_ID, NETSNMP_DS_AGENT_AGENTX_MASTER, 0);
    const std::string ports = "udp:" + options.address + ":" + std::to_string(options.port);
    // Logging is switched off first, so that the handler registered next, for errors and worse on
    // standard error, is the one in use.
    snmp_disable_log();
    m.logHandler = netsnmp_register_loghandler(NETSNMP_LOGHANDLER_STDERR, LOG_ERR);
    // Once per process; a later agent finds it done.
    if (init_agent("lintara") != 0) return Outcome::failure("net-snmp's agent did not start");

    // Marked before the loop, so that close() also clears the callbacks if a later step fails.
    m.callbacks = true;
    for (const int minor : Impl::kAccessChecks)
        snmp_register_callback(SNMP_CALLBACK_APPLICATION, minor, &Impl::accessCheck, &m);

    // Registers one fixed object. `out` and `block` matter only for blocks, which are numbered
    // from 1; only the SNMP to BACnet ones are writable.
    const auto fixed = [&](FixedObject kind, std::string name, bool writable, bool out = false,
                           std::uint32_t block = 0) {
        auto e = std::make_unique<Entry>();
        e->kind = kind;
        e->out = out;
        e->block = block;
        e->name = std::move(name);
        return m.registerEntry(std::move(e), fixedOid(kind, out, block), writable);
    };
    std::vector<Outcome> done;
    done.push_back(fixed(FixedObject::Hello, "hellostring", false));
    done.push_back(fixed(FixedObject::CountIn, "countin", false));
    done.push_back(fixed(FixedObject::CountOut, "countout", true));
    for (std::uint32_t k = 1; k <= exports::mib::kBlocks; ++k) {
        done.push_back(
            fixed(FixedObject::Block, "bufferinblk" + std::to_string(k), false, false, k));
        done.push_back(
            fixed(FixedObject::Block, "bufferoutblk" + std::to_string(k), true, true, k));
    }
    for (const auto* list : {&points_.read, &points_.write})
        for (const AgentPoint& p : *list) {
            auto e = std::make_unique<Entry>();
            e->point = &p;
            e->name = p.name;
            done.push_back(m.registerEntry(std::move(e), pointOid(p), p.write));
        }
    // All registrations are tried first and the first failure is the one reported. What was
    // registered by then stays until close().
    for (const Outcome& o : done)
        if (!o.ok) return o;

    init_snmp("lintara");
    const CommunicationSettings& s = m.settings;
    if (s.snmpV3 && !s.snmpUser.empty()) {
        // Keys are made from the pass phrases for this engine; the phrases are not kept or shown.
        std::string line = s.snmpUser;
        if (s.securityLevel >= 1) {
            line += std::string(" ") + (s.authMode == 1 ? "SHA" : "MD5") + " " + s.authPassphrase;
            if (s.securityLevel >= 2)
                line +=
                    std::string(" ") + (s.privMode == 1 ? "AES" : "DES") + " " + s.privPassphrase;
        }
        // The parser takes a writable, zero-terminated buffer, which the string's own constant
        // text is not.
        std::vector<char> buffer(line.begin(), line.end());
        buffer.push_back('\0');
        usm_parse_create_usmUser("createUser", buffer.data());
        m.user = true;
        std::fill(buffer.begin(), buffer.end(), '\0');
        std::array<u_char, 64> engine{};
        const std::size_t engineLength = snmpv3_get_engineID(engine.data(), engine.size());
        // The parser returns nothing, so looking the user up is the way to learn whether it was
        // taken.
        if (usm_get_user(engine.data(), engineLength, const_cast<char*>(s.snmpUser.c_str())) ==
            nullptr)
            return Outcome::failure("net-snmp did not take the SNMPv3 user " + s.snmpUser);
    }
    // The listening socket is opened here rather than by init_master_agent, so that port 0
    // takes a free port and the port is known.
    netsnmp_transport* transport = netsnmp_transport_open_server("snmp", ports.c_str());
    if (transport != nullptr) m.nsap = netsnmp_register_agent_nsap(transport); // its socket
    if (transport == nullptr || m.nsap < 0)
        return Outcome::failure("cannot serve SNMP on " + options.address + ":" +
                                std::to_string(options.port) + " (UDP)");
    sockaddr_in bound{};
    socklen_t size = sizeof bound;
    // Asks the socket itself, since with port 0 the system chose the number: asked for 0 and given
    // 40123, port() returns 40123. The address holds the port in network byte order, hence ntohs.
    if (::getsockname(transport->sock, reinterpret_cast<sockaddr*>(&bound), &size) == 0)
        port_ = ntohs(bound.sin_port);
    m.serving = true;
    return Outcome::done();
}

Outcome SnmpAgent::serve(BacnetEndpoint& endpoint, Responder& responder,
                         const std::atomic<bool>& stop, const Turn& turn) {
    Impl& m = *impl_;
    const int bacnet = endpoint.descriptor();
    if (bacnet < 0) return Outcome::failure("the BACnet port is not open");
    m.planner.due(m.device.area(), millisecondsNow()); // remembers the values to start from
    while (!stop.load()) {
        if (turn) turn();
        int count = 0;
        fd_set readable;
        FD_ZERO(&readable);
        timeval timeout{0, 200000};
        int block = 0;
        // Adds net-snmp's descriptors to the set and may shorten the timeout to its next alarm. If
        // `block` comes back non-zero the library has no deadline, and the timeout is not to be
        // read.
        snmp_select_info(&count, &readable, &timeout, &block);
        const std::int64_t timer = m.planner.nextTimerIn(millisecondsNow());
        std::int64_t waitMs = block != 0 ? 200 : timeout.tv_sec * 1000 + timeout.tv_usec / 1000;
        // The shortest of three waits wins. With 1 s 500000 µs from the library, 1500 ms is cut to
        // 200; a planner timer due in 35 ms brings it to 35, which becomes {0, 35000}. The cap is
        // what lets `stop` be noticed on a quiet network, and a negative timer means none is
        // running.
        waitMs = std::min<std::int64_t>(waitMs, 200);
        if (timer >= 0) waitMs = std::min(waitMs, timer);
        timeout = {static_cast<time_t>(waitMs / 1000),
                   static_cast<suseconds_t>(waitMs % 1000 * 1000)};
        FD_SET(bacnet, &readable);
        // select wants the highest descriptor plus one, and the BACnet socket may be above all of
        // net-snmp's.
        count = std::max(count, bacnet + 1);
        const int ready = ::select(count, &readable, nullptr, nullptr, &timeout);
        // A wait broken off by a signal is no failure. Neither branch below runs then, as the set
        // holds no usable answer, but the timed work still does.
        if (ready < 0 && errno != EINTR)
            return Outcome::failure(std::string("waiting for requests failed: ") +
                                    std::strerror(errno));
        if (turn) turn();
        if (ready > 0) {
            if (FD_ISSET(bacnet, &readable)) {
                endpoint.receive(responder, m.log, [&](std::span<const std::uint8_t> bytes) {
                    m.noteBacnetRequest(bytes);
                });
                // Leaves only net-snmp's own descriptors in the set for snmp_read.
                FD_CLR(bacnet, &readable);
            }
            snmp_read(&readable);
        } else if (ready == 0) {
            snmp_timeout();
        }
        run_alarms();
        netsnmp_check_outstanding_agent_requests();
        // Comes after both kinds of requests, so that values written by an SNMP set in this turn
        // are already in the device.
        endpoint.sendChanges(responder);
        // `t.point` is an index into the read list, the same one the planner was built from. The
        // command ranges are used for this one call and then cleared, so one BACnet write does not
        // count as a command again on the next turn.
        for (const DueTrap& t : m.planner.due(m.device.area(), millisecondsNow(), m.commands))
            m.sendTrap(points_.read[t.point], t.cause);
        m.commands.clear();
    }
    return Outcome::done();
}

} // namespace lintara::simulator
