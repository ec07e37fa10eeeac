// The virtual converter served from a thread of its own with the SNMP agent opened from the
// module, as the Simulate window serves it, asked by net-snmp's command-line tools: serving
// again in the same process, and BACnet alone when SNMP cannot be served.
#include "ChildProcess.h"
#include "support/CliRun.h"
#include "support/Loopback.h"

#include "core/configuration/Configuration.h"
#include "core/simulation/AgentPoints.h"
#include "core/simulation/Device.h"
#include "simulator/SimulatorService.h"
#include "simulator/SnmpModule.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace lintara::test {
namespace {

namespace fs = std::filesystem;
using simulator::SimulatorService;

const fs::path kClean = fs::path(LINTARA_FIXTURES) / "configurations" / "clean";
const fs::path kModuleFolder = LINTARA_SNMP_MODULE_DIR;

// A UDP socket holding 127.0.0.1:`port` (0: a free one) while it lives.
class HeldPort {
public:
    explicit HeldPort(std::uint16_t port = 0) {
        socket_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bound_ = ::bind(socket_, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
        socklen_t size = sizeof a;
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&a), &size);
        port_ = ntohs(a.sin_port);
    }
    ~HeldPort() { ::close(socket_); }
    HeldPort(const HeldPort&) = delete;
    HeldPort& operator=(const HeldPort&) = delete;
    bool bound() const { return bound_; }
    std::uint16_t port() const { return port_; }

private:
    int socket_ = -1;
    bool bound_ = false;
    std::uint16_t port_ = 0;
};

class SimulatorServiceTest : public CliRunTest {
protected:
    void SetUp() override {
        CliRunTest::SetUp();
        for (const char* tool : {"snmpget", "snmpset"})
            if (!haveTool(tool))
                GTEST_SKIP() << tool << " is missing (bash scripts/setup.sh installs it)";
        configuration_ = loadConfiguration(ConfigurationFolder(kClean));
        points_ = simulation::buildAgentPoints(configuration_);
        ASSERT_TRUE(points_.outcome.ok) << points_.outcome.message;
    }

    Outcome start(SimulatorService& service, std::uint16_t snmpPort,
                  const fs::path& folder = kModuleFolder) {
        simulation::Device::Built built = simulation::Device::build(configuration_);
        EXPECT_TRUE(built.outcome.ok) << built.outcome.message;
        simulator::SimulatorOptions options;
        options.snmpPort = snmpPort;
        options.snmpModuleFolder = folder;
        return service.start(std::move(built.device), points_, configuration_.settings(), options);
    }

    const simulation::AgentPoint& point(const std::string& name) const {
        for (const auto* list : {&points_.read, &points_.write})
            for (const simulation::AgentPoint& p : *list)
                if (p.name == name) return p;
        throw std::runtime_error("no point " + name);
    }
    std::string oid(const std::string& name) const {
        return simulation::oidText(simulation::pointOid(point(name))) + ".0";
    }
    // One tool, one try of at most 3 seconds; the value alone.
    CliOutcome tool(const std::string& name, std::uint16_t port, const std::string& rest) const {
        return runCommand(
            name + " -v2c -c public -Oqv -t 3 -r 0 127.0.0.1:" + std::to_string(port) + " " + rest);
    }

    Configuration configuration_;
    simulation::AgentPoints points_;
};

TEST_F(SimulatorServiceTest, StopThenStartServesSnmpAgainInOneProcess) {
    SimulatorService service;
    for (const int value : {11, 22, 33}) {
        SCOPED_TRACE(value);
        ASSERT_TRUE(start(service, 0).ok);
        ASSERT_EQ(service.snmpProblem(), "");
        const std::uint16_t port = service.snmpPort();
        ASSERT_NE(port, 0);
        const CliOutcome set =
            tool("snmpset", port, oid("flowtemp") + " i " + std::to_string(value));
        ASSERT_EQ(set.exitCode, 0) << set.err;
        // The set is in the live area and in the recent requests once its answer came.
        const SimulatorService::Snapshot s = service.snapshot();
        EXPECT_EQ(simulation::readPoint(s.area, point("flowtemp")),
                  simulation::SnmpValue{std::int64_t{value}});
        ASSERT_FALSE(s.recent.empty());
        EXPECT_EQ(s.recent.back(), "SNMP v2c set flowtemp.0 = " + std::to_string(value));
        // A value handed in is what the next request reads.
        service.put(point("pumprun"), std::int64_t{value % 2});
        const CliOutcome got = tool("snmpget", port, oid("pumprun") + " " + oid("flowtemp"));
        EXPECT_EQ(got.out, std::to_string(value % 2) + "\n" + std::to_string(value) + "\n")
            << got.err;
        service.stop();
        EXPECT_TRUE(HeldPort(port).bound()) << "the SNMP port is closed on stop";
    }
}

// The SNMPv3 user is made anew by each agent: a later one takes the pass phrase the configuration
// holds now, and the earlier phrase no longer opens it.
TEST_F(SimulatorServiceTest, ALaterAgentTakesTheUsersNewPassPhrase) {
    CommunicationSettings& v3 = configuration_.communication.record;
    v3.snmpV3 = true;
    v3.snmpUser = "operator";
    v3.securityLevel = 1; // authentication, no privacy
    v3.authMode = 1;      // SHA
    const std::string phrases[] = {"firstphrase1", "secondphrase2"};
    SimulatorService service;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        v3.authPassphrase = phrases[round];
        ASSERT_TRUE(start(service, 0).ok);
        ASSERT_EQ(service.snmpProblem(), "");
        for (int phrase = 0; phrase < 2; ++phrase) {
            const CliOutcome got =
                runCommand("snmpget -v3 -u operator -l authNoPriv -a SHA -A " + phrases[phrase] +
                           " -Oqv -t 3 -r 0 127.0.0.1:" + std::to_string(service.snmpPort()) + " " +
                           oid("flowtemp"));
            EXPECT_EQ(got.exitCode == 0, phrase == round) << phrases[phrase] << ": " << got.err;
        }
        service.stop();
    }
}

TEST_F(SimulatorServiceTest, BacnetIsServedAloneWhenSnmpCannotBe) {
    HeldPort busy;
    ASSERT_TRUE(busy.bound());
    fs::create_directories(dir() / "nomodule");
    fs::create_directories(dir() / "folder" / simulator::kSnmpModuleFile);
    struct Case {
        const char* name;
        fs::path folder;
        std::uint16_t port;
        std::string problem;
    };
    const Case cases[] = {
        {"no module in the folder", dir() / "nomodule", 0,
         "the SNMP module " + (dir() / "nomodule" / "lintara-snmp.so").string() + " is missing"},
        {"a folder where the module would be", dir() / "folder", 0,
         "the SNMP module " + (dir() / "folder" / "lintara-snmp.so").string() + " is not a file"},
        {"a folder not known as a whole path", "app", 0,
         "the program folder is not known, so the SNMP module is not loaded"},
        {"the SNMP port busy", kModuleFolder, busy.port(),
         "cannot serve SNMP on 127.0.0.1:" + std::to_string(busy.port()) + " (UDP)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatorService service;
        ASSERT_TRUE(start(service, c.port, c.folder).ok);
        EXPECT_TRUE(service.serving());
        EXPECT_EQ(service.snmpPort(), 0);
        EXPECT_EQ(service.snmpProblem(), c.problem);
        EXPECT_FALSE(HeldPort(service.port()).bound()) << "BACnet is served";
        // Hand values still go into the area.
        service.put(point("flowtemp"), std::int64_t{5});
        service.stop();
    }
    // An agent that could not open left nothing registered behind it.
    SimulatorService service;
    ASSERT_TRUE(start(service, 0).ok);
    ASSERT_EQ(service.snmpProblem(), "");
    const CliOutcome got = tool("snmpget", service.snmpPort(), oid("flowtemp"));
    EXPECT_EQ(got.out, "0\n") << got.err;
}

} // namespace
} // namespace lintara::test
