// `lintara-cli simulate` as a user runs it, answered to an independent BACnet client (a node
// script over the npm package the setup script installs into the build folder).
#include "ChildProcess.h"
#include "support/Loopback.h"
#include "support/CliRun.h"
#include "support/TempDir.h"

#include "core/tables/BacnetObjectTypes.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <filesystem>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace lintara::test {
namespace {

namespace fs = std::filesystem;

const fs::path kClientFolder = LINTARA_BACNET_CLIENT_DIR;
const fs::path kClientScript = LINTARA_BACNET_CLIENT_SCRIPT;
const fs::path kFixtures = LINTARA_FIXTURES;

void copyConfiguration(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (const char* name : {"ParGen.xml", "SNMP_BACnet_SetAccess.xml", "SNMP_Trap.xml"})
        fs::copy_file(from / name, to / name);
}

// One object of every type each BACnet grid offers, each at its own place: the Analog Input
// first (units 62) and the Analog Out first among the write objects.
void writeEveryType(const fs::path& conf) {
    std::string read, write;
    // Both grids draw on this one counter, so a read row and a write row do not get the same place
    // either.
    int position = 0;
    for (const lintara::bacnet::ObjectType& t : lintara::bacnet::kBacnetObjectTypes) {
        for (const bool writeGrid : {false, true}) {
            if (writeGrid ? !t.inWrite : !t.inRead) continue;
            // A read row takes the upper limit of the type's length where the type has a length
            // entry, and 1 where it has none; a write row takes the type's fixed write length.
            const std::int64_t length =
                writeGrid ? t.writeLength : (t.readLength.entry ? t.readLength.high : 1);
            // The type name is cut to 12 characters, so a mnemonic has at most 14. The ending
            // keeps the two rows of a type apart when it is offered in both grids.
            std::string name(t.name.substr(0, 12));
            name += writeGrid ? " w" : " r";
            (writeGrid ? write : read) +=
                "<row Data_Type=\"" + std::string(t.name) + "\" Eng_Unit=\"" +
                (t.name == "Analog Input" ? "62" : "95") + "\" Position=\"" +
                std::to_string(position) + "\" Bit=\"" + (t.binary ? "2" : "") + "\" Length=\"" +
                std::to_string(length) + "\" Swap=\"\" Mnemonic=\"" + name + "\"/>\n";
            position += 8;
        }
    }
    lintara::test::writeBytes(conf / "SNMP_BACnet_SetAccess.xml",
                              "<BACnet_to_Modbus><BACnet_in_Read>\n" + read +
                                  "</BACnet_in_Read><BACnet_in_Write>\n" + write +
                                  "</BACnet_in_Write></BACnet_to_Modbus>");
}

// A UDP port on 127.0.0.1 held for as long as the value lives.
struct HeldPort {
    // The port in the zeroed address is 0, so the system picks a free one, and getsockname then
    // tells which. The socket is UDP because that is what the simulator has to find occupied.
    HeldPort() {
        socket = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(socket, reinterpret_cast<const sockaddr*>(&a), sizeof a);
        socklen_t size = sizeof a;
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&a), &size);
        port = ntohs(a.sin_port);
    }
    ~HeldPort() { ::close(socket); }
    int socket = -1;
    std::uint16_t port = 0;
};

class SimulateCommand : public CliRunTest {
protected:
    // A run that is meant to end by itself: stopped after 20 seconds should it serve instead.
    CliOutcome runBounded(const std::vector<std::string>& arguments) const {
        // LINTARA_CLI has to be a string literal, since it is joined to its neighbours at compile
        // time. When the time runs out, timeout itself exits with 124, which none of the expected
        // codes equals, so a run that serves by mistake fails the test instead of hanging it.
        std::string command = "timeout 20 \"" LINTARA_CLI "\"";
        for (const std::string& a : arguments) command += " '" + a + "'";
        return runCommand(command);
    }
};

TEST_F(SimulateCommand, AnIndependentClientFindsReadsAndWritesTheDevice) {
    if (!fs::exists(kClientFolder / "node_modules" / "@bacnet-js" / "client"))
        GTEST_SKIP() << "the BACnet client is not installed in " << kClientFolder
                     << " (bash scripts/setup.sh installs it with npm)";
    const fs::path conf = dir() / "boiler";
    copyConfiguration(kFixtures / "configurations" / "clean", conf);
    fs::remove(conf / "SNMP_BACnet_SetAccess.xml");
    writeEveryType(conf);
    // The generated rows must pass the check first, because simulate refuses a configuration with
    // errors; a mistake in writeEveryType then shows here and not as a simulator that never
    // starts.
    const CliOutcome checked = run({"check", conf.string()});
    ASSERT_EQ(checked.exitCode, 0) << checked.out << checked.err;
    // The exported list is handed to the client script below, so the client compares the device
    // with the export and not with anything this test computes.
    const CliOutcome ede = run({"ede", conf.string(), (dir() / "boiler.csv").string()});
    ASSERT_EQ(ede.exitCode, 0) << ede.err;

    // Port 0 lets the system choose, so parallel runs do not collide; the port really taken is
    // read from the line the simulator prints.
    ChildProcess simulator(LINTARA_CLI,
                           {"simulate", conf.string(), "--bacnet-port", "0", "--verbose"});
    const std::optional<std::string> port =
        simulator.waitFor(std::regex("on 127\\.0\\.0\\.1:([0-9]+) \\(UDP\\)"));
    ASSERT_TRUE(port) << simulator.output();
    EXPECT_NE(simulator.output().find("BACnet device 4711 \"boiler\""), std::string::npos);

    // The client gets the simulator's port, the device number, the exported list and a free UDP
    // port, in this order. The limit of 60 seconds keeps a hanging script from blocking the run.
    const CliOutcome client =
        runCommand("NODE_PATH='" + (kClientFolder / "node_modules").string() +
                   "' timeout 60 node '" + kClientScript.string() + "' " + *port + " 4711 '" +
                   (dir() / "boiler.csv").string() + "' " + std::to_string(freePort(SOCK_DGRAM)));
    EXPECT_EQ(client.exitCode, 0) << client.out << client.err;
    EXPECT_NE(client.out.find("\nok\n"), std::string::npos) << client.out << client.err;
    // A type offered in both grids counts twice, just as writeEveryType wrote two rows for it.
    std::size_t objects = 0;
    for (const lintara::bacnet::ObjectType& t : lintara::bacnet::kBacnetObjectTypes)
        objects += (t.inRead ? 1 : 0) + (t.inWrite ? 1 : 0);
    EXPECT_NE(client.out.find("the device and " + std::to_string(objects) + " objects"),
              std::string::npos)
        << client.out;

    // --verbose: a line per request.
    EXPECT_TRUE(simulator.waitFor(std::regex("WriteProperty from 127\\.0\\.0\\.1:[0-9]+ 1:0")))
        << simulator.output();
    // stop also collects the last output after the exit, which the search for the closing message
    // below depends on.
    EXPECT_EQ(simulator.stop(SIGINT), 0) << simulator.output();
    EXPECT_NE(simulator.output().find("stopped"), std::string::npos);
}

TEST_F(SimulateCommand, StopsCleanlyOnSigterm) {
    const fs::path conf = dir() / "boiler";
    copyConfiguration(kFixtures / "configurations" / "clean", conf);
    ChildProcess simulator(LINTARA_CLI, {"simulate", conf.string(), "--bacnet-port", "0"});
    // The signal may be sent only after the simulator has reported its port. One that arrived
    // during startup could end the process by the signal's default action, and stop would then
    // return -1 instead of 0.
    ASSERT_TRUE(simulator.waitFor(std::regex("on 127\\.0\\.0\\.1:([0-9]+)"))) << simulator.output();
    EXPECT_EQ(simulator.stop(SIGTERM), 0) << simulator.output();
}

TEST_F(SimulateCommand, RefusesAConfigurationThatFailsTheCheckAndBadUsage) {
    const fs::path faulty = dir() / "faulty";
    copyConfiguration(kFixtures / "configurations" / "faulty", faulty);
    // Exit code 1 stands for a well-formed command that could not be carried out; the table below
    // keeps it apart from 2 for wrong usage.
    const CliOutcome refused = runBounded({"simulate", faulty.string(), "--bacnet-port", "0"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("error"), std::string::npos) << refused.err;
    EXPECT_EQ(refused.out.find("simulating"), std::string::npos);

    const fs::path conf = dir() / "boiler";
    copyConfiguration(kFixtures / "configurations" / "clean", conf);
    // Held until the end of the test, so the last case of the table finds its BACnet port
    // occupied.
    const HeldPort taken;
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
    };
    // The first nine cases are turned down for their arguments alone: a missing value, numbers
    // outside the port range such as 65536, which is one more than 16 bits hold, a trap target off
    // the loopback or without a port, a second folder. The last three parse well and fail on what
    // they name, so they end with 1.
    const Case cases[] = {
        {{"simulate"}, 2},
        {{"simulate", conf.string(), "--bacnet-port"}, 2},
        {{"simulate", conf.string(), "--bacnet-port", "65536"}, 2},
        {{"simulate", conf.string(), "--bacnet-port", "-1"}, 2},
        {{"simulate", conf.string(), "--snmp-port", "161"}, 2},
        {{"simulate", conf.string(), "--snmp-port", "65536"}, 2},
        {{"simulate", conf.string(), "--traps-to", "192.0.2.1:162"}, 2},
        {{"simulate", conf.string(), "--traps-to", "127.0.0.1"}, 2},
        {{"simulate", conf.string(), conf.string()}, 2},
        {{"simulate", conf.string(), "--address", "no.such.address", "--bacnet-port", "0"}, 1},
        {{"simulate", (dir() / "missing").string()}, 1},
        {{"simulate", conf.string(), "--bacnet-port", std::to_string(taken.port)}, 1},
    };
    for (const Case& c : cases) {
        const CliOutcome o = runBounded(c.arguments);
        EXPECT_EQ(o.exitCode, c.exitCode) << c.arguments.back() << ": " << o.err;
        // A refusal must come before the announcement, or a user would read that the device is
        // served when it is not.
        EXPECT_EQ(o.out.find("simulating"), std::string::npos);
    }

    // What it serves cannot be reported: it does not go on unseen.
    const CliOutcome full = runCommand("(timeout 20 \"" LINTARA_CLI "\" simulate \"" +
                                       conf.string() + "\" --bacnet-port 0 >/dev/full)");
    // Writing to /dev/full fails as on a full disk, so the listing cannot get out. A code of 124
    // here would mean that the simulator went on serving until timeout ended it.
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_NE(full.err.find("standard output"), std::string::npos) << full.err;

    const CliOutcome help = run({"--help"});
    EXPECT_NE(help.out.find("simulate CONFDIR [--address A] [--bacnet-port N] [--snmp-port N] "
                            "[--traps-to HOST:PORT] [--verbose]"),
              std::string::npos)
        << help.out;
}

} // namespace
} // namespace lintara::test
