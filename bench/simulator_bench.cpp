// The virtual converter (`lintara-cli simulate`) on loopback, each goal against its floor in the
// same run: a BACnet ReadProperty round trip against a bare UDP echo of the same datagram sizes;
// an SNMP GET of a point against a GET of sysDescr.0 from a stock snmpd; the simulator's CPU
// while a client polls every object of the largest configuration once a second; and its peak
// memory serving the largest configuration against an empty one.
#include "LargestConfiguration.h"
#include "ReadPropertyRequest.h"

#include "core/bacnet/Datagram.h"
#include "core/bacnet/Services.h"
#include "core/configuration/Configuration.h"
#include "core/parameters/CommunicationSettings.h"
#include "core/tables/BacnetTable.h"
#include "core/tables/SnmpTable.h"

#include <benchmark/benchmark.h>

// clang-format off
#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>
// clang-format on

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace lintara;
namespace fs = std::filesystem;
namespace wire = bacnet::wire;
using Clock = std::chrono::steady_clock;

using bench::check;
using bench::fail;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The largest configuration the editors allow (1000 read and 1000 write BACnet objects, 256 + 256
// enabled SNMP points, every parameter set) and an empty one with the same parameters.
struct Configurations {
    Configurations() {
        dir = fs::temp_directory_path() / ("lintara-simulator-bench-" + std::to_string(::getpid()));
        largest = dir / "largest";
        empty = dir / "empty";
        fs::create_directories(largest);
        fs::create_directories(empty);
        bench::writeLargestConfiguration(ConfigurationFolder(largest));
        bench::writeLargestParameters(ConfigurationFolder(empty));
    }
    ~Configurations() {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    fs::path dir, largest, empty;
};

Configurations& configurations() {
    static Configurations c;
    return c;
}

std::uint16_t freeUdpPort() {
    const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<const sockaddr*>(&a), sizeof a);
    socklen_t size = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &size);
    ::close(s);
    return ntohs(a.sin_port);
}

// A program in the background with its standard output and error in one pipe; stopped with
// SIGINT (then SIGKILL) when the value goes.
class Child {
public:
    Child(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {}) {
        int out[2];
        if (::pipe(out) != 0) fail("no pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::dup2(out[1], STDERR_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            for (const std::string& e : environment) ::putenv(const_cast<char*>(e.c_str()));
            std::vector<char*> args;
            for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            ::execv(args[0], args.data());
            ::_exit(127);
        }
        ::close(out[1]);
        out_ = out[0];
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() {
        if (pid_ > 0) {
            ::kill(pid_, SIGINT);
            const auto end = Clock::now() + std::chrono::seconds(5);
            while (::waitpid(pid_, nullptr, WNOHANG) == 0) {
                if (Clock::now() > end) {
                    ::kill(pid_, SIGKILL);
                    ::waitpid(pid_, nullptr, 0);
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        if (out_ >= 0) ::close(out_);
    }

    // Reads until `pattern` matches the output and then until the output rests for `quiet`;
    // false when 30 seconds pass or the output ends first.
    bool waitFor(const std::regex& pattern, std::chrono::milliseconds quiet) {
        const auto end = Clock::now() + std::chrono::seconds(30);
        bool seen = false;
        while (Clock::now() < end) {
            if (!seen && std::regex_search(text_, pattern)) seen = true;
            pollfd p{out_, POLLIN, 0};
            const int ready = ::poll(&p, 1, seen ? static_cast<int>(quiet.count()) : 200);
            if (ready == 0 && seen) return true;
            if (ready <= 0) continue;
            char buffer[65536];
            const ssize_t got = ::read(out_, buffer, sizeof buffer);
            if (got <= 0) return seen;
            text_.append(buffer, static_cast<std::size_t>(got));
        }
        return false;
    }
    pid_t pid() const { return pid_; }
    const std::string& output() const { return text_; }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string text_;
};

// CPU seconds (user and system) a process has used so far.
double cpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t paren = text.rfind(')');
    if (paren == std::string::npos) return 0;
    std::istringstream fields(text.substr(paren + 2));
    std::string field;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    unsigned long long utime = 0, stime = 0;
    for (int k = 3; k <= 15 && fields >> field; ++k) {
        if (k == 14) utime = std::stoull(field);
        if (k == 15) stime = std::stoull(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// A line of /proc/<pid>/status in kB (VmHWM: the peak resident memory).
long statusKb(pid_t pid, const std::string& key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(key + ":")) return std::stol(line.substr(key.size() + 1));
    return -1;
}

// `lintara-cli simulate` on free loopback ports, with what its listing names.
struct Simulator {
    explicit Simulator(const fs::path& conf)
        : child(
              {LINTARA_CLI, "simulate", conf.string(), "--bacnet-port", "0", "--snmp-port", "0"}) {
        // The listing is flushed at once after the SNMP agent's line.
        if (!child.waitFor(std::regex("SNMP agent on 127\\.0\\.0\\.1:[0-9]+"),
                           std::chrono::milliseconds(300)))
            fail("simulate did not start:\n" + child.output());
        std::istringstream lines(child.output());
        const std::regex start("BACnet device ([0-9]+) .* on 127\\.0\\.0\\.1:([0-9]+) \\(UDP\\)");
        const std::regex object("^  (read |write) ([0-9]+):([0-9]+) \"");
        const std::regex snmp("^SNMP agent on 127\\.0\\.0\\.1:([0-9]+)");
        const std::regex point("^  read +([0-9.]+)\\.0 \\S+ community \"([^\"]*)\"");
        for (std::string line; std::getline(lines, line);) {
            std::smatch m;
            if (std::regex_search(line, m, start)) {
                device = {8, static_cast<std::uint32_t>(std::stoul(m[1]))};
                bacnetPort = static_cast<std::uint16_t>(std::stoi(m[2]));
            } else if (std::regex_search(line, m, object)) {
                objects.push_back({static_cast<std::uint16_t>(std::stoi(m[2])),
                                   static_cast<std::uint32_t>(std::stoul(m[3]))});
            } else if (std::regex_search(line, m, snmp)) {
                snmpPort = static_cast<std::uint16_t>(std::stoi(m[1]));
            } else if (std::regex_search(line, m, point)) {
                readPoints.push_back({m[1].str() + ".0", m[2].str()});
            }
        }
        if (bacnetPort == 0 || snmpPort == 0) fail("simulate's listing:\n" + child.output());
    }

    Child child;
    wire::ObjectId device;
    std::uint16_t bacnetPort = 0, snmpPort = 0;
    std::vector<wire::ObjectId> objects;
    std::vector<std::pair<std::string, std::string>> readPoints; // OID, community
};

// The simulator of the largest configuration, shared by the benchmarks that ask it.
Simulator& largestSimulator() {
    static Simulator s(configurations().largest);
    return s;
}

// A ReadProperty of Present_Value (of Object_Name for the device).
wire::Bytes readPropertyRequest(wire::ObjectId object, std::uint8_t invokeId) {
    return bench::readPropertyRequest(
        object, object.type == 8 ? wire::property::ObjectName : wire::property::PresentValue,
        invokeId);
}

// A plain UDP socket on loopback asking one server at a time.
class UdpClient {
public:
    UdpClient() {
        socket_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        timeval wait{2, 0};
        ::setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    }
    ~UdpClient() { ::close(socket_); }
    UdpClient(const UdpClient&) = delete;
    UdpClient& operator=(const UdpClient&) = delete;

    // Sends and waits for the answer: its size (0 for none) and the time taken.
    std::pair<std::size_t, double> roundTrip(std::uint16_t port, const wire::Bytes& datagram) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const auto started = Clock::now();
        ::sendto(socket_, datagram.data(), datagram.size(), 0,
                 reinterpret_cast<const sockaddr*>(&to), sizeof to);
        const ssize_t got = ::recv(socket_, answer.data(), answer.size(), 0);
        const double took = seconds(Clock::now() - started);
        return {got > 0 ? static_cast<std::size_t>(got) : 0, took};
    }
    // Whether the last answer is a ReadProperty answer with a value.
    bool lastIsValue(std::size_t size) const {
        const wire::DatagramResult d = wire::decodeDatagram(std::span(answer.data(), size));
        if (!d.datagram || !d.datagram->apdu || d.datagram->apdu->type != wire::PduType::ComplexAck)
            return false;
        const auto values = wire::parseReadPropertyAck(d.datagram->apdu->data);
        return values && !values->empty();
    }

    std::vector<std::uint8_t> answer = std::vector<std::uint8_t>(2048);

private:
    int socket_ = -1;
};

// The floor of a round trip: a process of its own, as the simulator is, that answers each
// datagram with as many bytes as its first two bytes ask for, and nothing else. (An echo thread
// of the client's own process would leave out the switch between processes every server pays.)
class EchoServer {
public:
    EchoServer() {
        socket_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(socket_, reinterpret_cast<const sockaddr*>(&a), sizeof a);
        socklen_t size = sizeof a;
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&a), &size);
        port = ntohs(a.sin_port);
        // Allocated before the fork: the child only receives and sends until it is killed.
        std::vector<std::uint8_t> in(2048), out(2048);
        child_ = ::fork();
        if (child_ < 0) fail("no echo process");
        if (child_ == 0) {
            for (;;) {
                sockaddr_in from{};
                socklen_t fromSize = sizeof from;
                const ssize_t got = ::recvfrom(socket_, in.data(), in.size(), 0,
                                               reinterpret_cast<sockaddr*>(&from), &fromSize);
                if (got < 2) continue;
                const std::size_t answer =
                    std::min<std::size_t>(static_cast<std::size_t>(in[0] << 8 | in[1]), out.size());
                ::sendto(socket_, out.data(), answer, 0, reinterpret_cast<const sockaddr*>(&from),
                         fromSize);
            }
        }
    }
    ~EchoServer() {
        ::kill(child_, SIGKILL);
        ::waitpid(child_, nullptr, 0);
        ::close(socket_);
    }
    EchoServer(const EchoServer&) = delete;
    EchoServer& operator=(const EchoServer&) = delete;

    std::uint16_t port = 0;

private:
    int socket_ = -1;
    pid_t child_ = -1;
};

// A ReadProperty of every object of a simulator, each with the size of its answer.
struct Poll {
    explicit Poll(const Simulator& s) {
        std::uint8_t invoke = 0;
        for (const wire::ObjectId& o : s.objects)
            requests.push_back(readPropertyRequest(o, ++invoke));
        if (requests.empty()) requests.push_back(readPropertyRequest(s.device, ++invoke));
    }
    // Asks every object once; false when an answer is missing or no value.
    bool once(UdpClient& client, std::uint16_t port, std::vector<std::size_t>* sizes = nullptr) {
        for (const wire::Bytes& r : requests) {
            const auto [size, took] = client.roundTrip(port, r);
            (void)took;
            if (size == 0 || !client.lastIsValue(size)) return false;
            if (sizes != nullptr) sizes->push_back(size);
        }
        return true;
    }
    std::vector<wire::Bytes> requests;
};

void counters(benchmark::State& state, double goal, double floor, double limit,
              const char* unit = "_us", double scale = 1e6) {
    state.counters[std::string("goal") + unit] = goal * scale;
    state.counters[std::string("floor") + unit] = floor * scale;
    state.counters["ratio"] = floor > 0 ? goal / floor : 0;
    state.counters["limit"] = limit;
}

// A ReadProperty of Present_Value, object after object, against the echo of datagrams of the
// same sizes. The client builds its requests beforehand and reads each answer after the clock.
void ReadPropertyRoundTrip(benchmark::State& state) {
    Simulator& s = largestSimulator();
    Poll poll(s);
    UdpClient client;
    std::vector<std::size_t> sizes;
    if (!poll.once(client, s.bacnetPort, &sizes)) {
        state.SkipWithError("simulate did not answer every ReadProperty");
        return;
    }
    // The same requests to the echo, each asking for its answer's size.
    std::vector<wire::Bytes> echoes = poll.requests;
    for (std::size_t k = 0; k < echoes.size(); ++k) {
        echoes[k][0] = static_cast<std::uint8_t>(sizes[k] >> 8);
        echoes[k][1] = static_cast<std::uint8_t>(sizes[k] & 0xFF);
    }
    EchoServer echo;
    std::vector<double> goal, floor;
    std::size_t k = 0;
    for (auto _ : state) {
        const std::size_t i = k % poll.requests.size();
        // Alternating which goes first, so neither always finds the caches warm.
        const bool echoFirst = k++ % 2 == 1;
        std::pair<std::size_t, double> f{}, g{};
        if (echoFirst) f = client.roundTrip(echo.port, echoes[i]);
        g = client.roundTrip(s.bacnetPort, poll.requests[i]);
        if (!echoFirst) f = client.roundTrip(echo.port, echoes[i]);
        if (g.first != sizes[i] || f.first != sizes[i]) {
            state.SkipWithError("a round trip was lost");
            break;
        }
        goal.push_back(g.second);
        floor.push_back(f.second);
        state.SetIterationTime(g.second);
    }
    counters(state, median(goal), median(floor), 1.5);
}
BENCHMARK(ReadPropertyRoundTrip)->UseManualTime()->Unit(benchmark::kMicrosecond);

std::optional<std::string> findProgram(const std::string& name) {
    std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    path += ":/usr/sbin:/usr/local/sbin:/sbin";
    std::istringstream dirs(path);
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && ::access((fs::path(dir) / name).c_str(), X_OK) == 0)
            return (fs::path(dir) / name).string();
    return std::nullopt;
}

// One SNMPv2c session of net-snmp's library to a loopback agent.
class SnmpSession {
public:
    SnmpSession(std::uint16_t port, const std::string& community) {
        static const bool ready = [] {
            ::setenv("MIBS", "", 1);
            netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_READ_CONFIGS, 1);
            netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_LOAD,
                                   1);
            netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_SAVE,
                                   1);
            init_snmp("lintara-simulator-bench");
            return true;
        }();
        (void)ready;
        std::string peer = "udp:127.0.0.1:" + std::to_string(port);
        std::string name = community;
        netsnmp_session s;
        snmp_sess_init(&s);
        s.version = SNMP_VERSION_2c;
        s.peername = peer.data();
        s.community = reinterpret_cast<u_char*>(name.data());
        s.community_len = name.size();
        s.timeout = 2000000;
        s.retries = 0;
        handle_ = snmp_sess_open(&s);
    }
    ~SnmpSession() {
        if (handle_ != nullptr) snmp_sess_close(handle_);
    }
    SnmpSession(const SnmpSession&) = delete;
    SnmpSession& operator=(const SnmpSession&) = delete;
    bool open() const { return handle_ != nullptr; }

    // One GET; the time taken, or nothing when it fails or the object is not there.
    std::optional<double> get(const std::vector<oid>& name) {
        netsnmp_pdu* pdu = snmp_pdu_create(SNMP_MSG_GET);
        snmp_add_null_var(pdu, name.data(), name.size());
        netsnmp_pdu* response = nullptr;
        const auto started = Clock::now();
        const int status = snmp_sess_synch_response(handle_, pdu, &response);
        const double took = seconds(Clock::now() - started);
        const bool ok = status == STAT_SUCCESS && response != nullptr &&
                        response->errstat == SNMP_ERR_NOERROR && response->variables != nullptr &&
                        response->variables->type != SNMP_NOSUCHOBJECT &&
                        response->variables->type != SNMP_NOSUCHINSTANCE;
        if (response != nullptr) snmp_free_pdu(response);
        return ok ? std::optional<double>(took) : std::nullopt;
    }

private:
    void* handle_ = nullptr;
};

std::vector<oid> oidOf(const std::string& text) {
    std::vector<oid> arcs;
    std::istringstream in(text);
    for (std::string arc; std::getline(in, arc, '.');)
        if (!arc.empty()) arcs.push_back(std::stoul(arc));
    return arcs;
}

// A stock snmpd on a free loopback port with a configuration of one line, nothing persisted.
struct StockAgent {
    StockAgent(const std::string& program, const fs::path& dir) {
        fs::create_directories(dir);
        // Not a line per request: nobody reads the pipe once it has started, and the floor
        // should not pay for writing a log.
        std::ofstream(dir / "snmpd.conf")
            << "rocommunity public 127.0.0.1\ndontLogTCPWrappersConnects yes\n";
        port = freeUdpPort();
        child = std::make_unique<Child>(
            std::vector<std::string>{program, "-f", "-Lo", "-C", "-c",
                                     (dir / "snmpd.conf").string(),
                                     "udp:127.0.0.1:" + std::to_string(port)},
            std::vector<std::string>{"SNMP_PERSISTENT_DIR=" + dir.string(), "MIBS="});
        if (!child->waitFor(std::regex("NET-SNMP version"), std::chrono::milliseconds(100)))
            port = 0;
    }
    std::uint16_t port = 0;
    std::unique_ptr<Child> child;
};

// A GET of the simulator's SNMP read points, one after another, against a GET of sysDescr.0
// from snmpd, both through net-snmp's library in this process.
void SnmpGetOfAPoint(benchmark::State& state) {
    const std::optional<std::string> snmpd = findProgram("snmpd");
    if (!snmpd) {
        state.SkipWithError("snmpd is missing (bash scripts/setup.sh installs net-snmp's snmpd); "
                            "the SNMP GET is not measured");
        return;
    }
    Simulator& s = largestSimulator();
    StockAgent stock(*snmpd, configurations().dir / "snmpd");
    if (stock.port == 0 || s.readPoints.empty()) {
        state.SkipWithError(("snmpd did not start: " + stock.child->output()).c_str());
        return;
    }
    SnmpSession point(s.snmpPort, s.readPoints.front().second);
    SnmpSession scalar(stock.port, "public");
    std::vector<std::vector<oid>> points;
    for (const auto& [name, community] : s.readPoints)
        if (community == s.readPoints.front().second) points.push_back(oidOf(name));
    const std::vector<oid> sysDescr = oidOf("1.3.6.1.2.1.1.1.0");
    std::vector<double> goal, floor;
    std::size_t k = 0;
    for (auto _ : state) {
        const std::size_t i = k % points.size();
        const bool floorFirst = k++ % 2 == 1;
        std::optional<double> f, g;
        if (floorFirst) f = scalar.get(sysDescr);
        g = point.get(points[i]);
        if (!floorFirst) f = scalar.get(sysDescr);
        if (!g || !f) {
            state.SkipWithError(!g ? "a GET of the simulator failed" : "a GET of snmpd failed");
            break;
        }
        goal.push_back(*g);
        floor.push_back(*f);
        state.SetIterationTime(*g);
    }
    counters(state, median(goal), median(floor), 1.2);
}
BENCHMARK(SnmpGetOfAPoint)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The simulator's CPU over `spanSeconds` seconds, as a share of one core, while a client asks
// every object once at the start of each second (or, `polling` false, while nobody asks).
void CpuWhilePolled(benchmark::State& state, bool polling) {
    Simulator& s = largestSimulator();
    Poll poll(s);
    UdpClient client;
    constexpr int kSeconds = 5;
    double share = 0;
    std::vector<double> passes;
    for (auto _ : state) {
        const double before = cpuSeconds(s.child.pid());
        const auto started = Clock::now();
        for (int second = 0; second < kSeconds; ++second) {
            std::this_thread::sleep_until(started + std::chrono::seconds(second));
            if (!polling) continue;
            const auto pass = Clock::now();
            if (!poll.once(client, s.bacnetPort)) {
                state.SkipWithError("simulate did not answer every ReadProperty");
                return;
            }
            passes.push_back(seconds(Clock::now() - pass));
        }
        std::this_thread::sleep_until(started + std::chrono::seconds(kSeconds));
        const double used = cpuSeconds(s.child.pid()) - before;
        share = used / seconds(Clock::now() - started);
        state.SetIterationTime(polling ? median(passes) : seconds(Clock::now() - started));
    }
    state.counters["cpu_percent"] = share * 100;
    state.counters["objects"] = static_cast<double>(s.objects.size());
    if (polling) {
        state.counters["pass_ms"] = median(passes) * 1000;
        state.counters["limit_percent"] = 5;
    }
}
BENCHMARK_CAPTURE(CpuWhilePolled, every_object_each_second, true)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CpuWhilePolled, idle, false)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Peak resident memory of simulate serving the largest configuration (after one poll of every
// object) against serving the empty one (after one read of its device).
void PeakMemory(benchmark::State& state) {
    long largestKb = 0, emptyKb = 0;
    for (auto _ : state) {
        UdpClient client;
        {
            Simulator empty(configurations().empty);
            Poll poll(empty);
            if (!poll.once(client, empty.bacnetPort)) {
                state.SkipWithError("the empty configuration's simulator did not answer");
                return;
            }
            emptyKb = statusKb(empty.child.pid(), "VmHWM");
        }
        {
            Simulator largest(configurations().largest);
            Poll poll(largest);
            if (!poll.once(client, largest.bacnetPort)) {
                state.SkipWithError("the largest configuration's simulator did not answer");
                return;
            }
            largestKb = statusKb(largest.child.pid(), "VmHWM");
        }
    }
    state.counters["goal_kB"] = static_cast<double>(largestKb);
    state.counters["floor_kB"] = static_cast<double>(emptyKb);
    state.counters["ratio"] =
        emptyKb > 0 ? static_cast<double>(largestKb) / static_cast<double>(emptyKb) : 0;
    state.counters["limit"] = 1.2;
}
BENCHMARK(PeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Client, echo, snmpd and simulator share one CPU (the children inherit it), so that every
    // server pays the same wake-up; on a virtual machine a wake-up on another CPU varies by tens
    // of microseconds with where the scheduler puts each process. LINTARA_BENCH_UNPINNED=1 lets
    // the scheduler place them.
    if (std::getenv("LINTARA_BENCH_UNPINNED") == nullptr) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(static_cast<unsigned>(std::max(::sched_getcpu(), 0)), &one);
        if (::sched_setaffinity(0, sizeof one, &one) != 0) std::perror("sched_setaffinity");
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
