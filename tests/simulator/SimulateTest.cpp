// `lintara-cli simulate` as a user runs it, answered to an independent BACnet client (a node
// script over the npm package the setup script installs into the build folder).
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
    int position = 0;
    for (const lintara::bacnet::ObjectType& t : lintara::bacnet::kBacnetObjectTypes) {
        for (const bool writeGrid : {false, true}) {
            if (writeGrid ? !t.inWrite : !t.inRead) continue;
            const std::int64_t length =
                writeGrid ? t.writeLength : (t.readLength.entry ? t.readLength.high : 1);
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

// A UDP port that was free a moment ago, for the client's own socket.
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

// A UDP port on 127.0.0.1 held for as long as the value lives.
struct HeldPort {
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

// lintara-cli simulate in the background, its standard output read through a pipe.
class Simulator {
public:
    explicit Simulator(const std::vector<std::string>& arguments) {
        int out[2];
        if (::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::dup2(out[1], STDERR_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            std::vector<char*> argv;
            std::string cli = LINTARA_CLI;
            argv.push_back(cli.data());
            std::vector<std::string> copies = arguments;
            for (std::string& a : copies) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(cli.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        out_ = out[0];
    }
    ~Simulator() {
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) ::close(out_);
    }

    // Reads output until `pattern` matches it or 10 seconds pass; the first group, if any.
    std::optional<std::string> waitFor(const std::regex& pattern) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            std::smatch m;
            if (std::regex_search(text_, m, pattern)) return m.size() > 1 ? m[1].str() : m[0].str();
            pollfd p{out_, POLLIN, 0};
            if (::poll(&p, 1, 200) <= 0) continue;
            char buffer[4096];
            const ssize_t got = ::read(out_, buffer, sizeof buffer);
            if (got <= 0) break;
            text_.append(buffer, static_cast<std::size_t>(got));
        }
        std::smatch m;
        if (std::regex_search(text_, m, pattern)) return m.size() > 1 ? m[1].str() : m[0].str();
        return std::nullopt;
    }

    // Sends `signal` and waits up to 10 seconds for the exit; its code, or -1.
    int stop(int signal) {
        ::kill(pid_, signal);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                drain();
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }
    const std::string& output() const { return text_; }

private:
    // What is left in the pipe after the exit, up to its end.
    void drain() {
        char buffer[4096];
        for (;;) {
            pollfd p{out_, POLLIN, 0};
            if (::poll(&p, 1, 1000) <= 0) return;
            const ssize_t got = ::read(out_, buffer, sizeof buffer);
            if (got <= 0) return;
            text_.append(buffer, static_cast<std::size_t>(got));
        }
    }

    pid_t pid_ = -1;
    int out_ = -1;
    bool exited_ = false;
    std::string text_;
};

class SimulateCommand : public CliRunTest {
protected:
    // A run that is meant to end by itself: stopped after 20 seconds should it serve instead.
    CliOutcome runBounded(const std::vector<std::string>& arguments) const {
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
    const CliOutcome checked = run({"check", conf.string()});
    ASSERT_EQ(checked.exitCode, 0) << checked.out << checked.err;
    const CliOutcome ede = run({"ede", conf.string(), (dir() / "boiler.csv").string()});
    ASSERT_EQ(ede.exitCode, 0) << ede.err;

    Simulator simulator({"simulate", conf.string(), "--bacnet-port", "0", "--verbose"});
    const std::optional<std::string> port =
        simulator.waitFor(std::regex("on 127\\.0\\.0\\.1:([0-9]+) \\(UDP\\)"));
    ASSERT_TRUE(port) << simulator.output();
    EXPECT_NE(simulator.output().find("BACnet device 4711 \"boiler\""), std::string::npos);

    const CliOutcome client =
        runCommand("NODE_PATH='" + (kClientFolder / "node_modules").string() +
                   "' timeout 60 node '" + kClientScript.string() + "' " + *port + " 4711 '" +
                   (dir() / "boiler.csv").string() + "' " + std::to_string(freeUdpPort()));
    EXPECT_EQ(client.exitCode, 0) << client.out << client.err;
    EXPECT_NE(client.out.find("\nok\n"), std::string::npos) << client.out << client.err;
    std::size_t objects = 0;
    for (const lintara::bacnet::ObjectType& t : lintara::bacnet::kBacnetObjectTypes)
        objects += (t.inRead ? 1 : 0) + (t.inWrite ? 1 : 0);
    EXPECT_NE(client.out.find("the device and " + std::to_string(objects) + " objects"),
              std::string::npos)
        << client.out;

    // --verbose: a line per request.
    EXPECT_TRUE(simulator.waitFor(std::regex("WriteProperty from 127\\.0\\.0\\.1:[0-9]+ 1:0")))
        << simulator.output();
    EXPECT_EQ(simulator.stop(SIGINT), 0) << simulator.output();
    EXPECT_NE(simulator.output().find("stopped"), std::string::npos);
}

TEST_F(SimulateCommand, StopsCleanlyOnSigterm) {
    const fs::path conf = dir() / "boiler";
    copyConfiguration(kFixtures / "configurations" / "clean", conf);
    Simulator simulator({"simulate", conf.string(), "--bacnet-port", "0"});
    ASSERT_TRUE(simulator.waitFor(std::regex("on 127\\.0\\.0\\.1:([0-9]+)"))) << simulator.output();
    EXPECT_EQ(simulator.stop(SIGTERM), 0) << simulator.output();
}

TEST_F(SimulateCommand, RefusesAConfigurationThatFailsTheCheckAndBadUsage) {
    const fs::path faulty = dir() / "faulty";
    copyConfiguration(kFixtures / "configurations" / "faulty", faulty);
    const CliOutcome refused = runBounded({"simulate", faulty.string(), "--bacnet-port", "0"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("error"), std::string::npos) << refused.err;
    EXPECT_EQ(refused.out.find("simulating"), std::string::npos);

    const fs::path conf = dir() / "boiler";
    copyConfiguration(kFixtures / "configurations" / "clean", conf);
    const HeldPort taken;
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
    };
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
        EXPECT_EQ(o.out.find("simulating"), std::string::npos);
    }

    // What it serves cannot be reported: it does not go on unseen.
    const CliOutcome full = runCommand("(timeout 20 \"" LINTARA_CLI "\" simulate \"" +
                                       conf.string() + "\" --bacnet-port 0 >/dev/full)");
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
