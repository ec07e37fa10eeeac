// The SNMP side of `lintara-cli simulate`, asked by net-snmp's own command-line tools with the
// exported MIB module loaded by name, and the one exchange area seen from both protocols.
#include "ChildProcess.h"
#include "support/Loopback.h"
#include "support/CliRun.h"
#include "support/TempDir.h"

#include "core/bacnet/Datagram.h"
#include "core/bacnet/Services.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace lintara::test {
namespace {

namespace fs = std::filesystem;
namespace wire = bacnet::wire;

const fs::path kFixtures = LINTARA_FIXTURES;
const fs::path kSmiModules = LINTARA_SMI_MODULES;

void writeText(const fs::path& file, const std::string& text) {
    // The temporary stream closes at the end of the statement, so a program started next finds the
    // whole text. An existing file is replaced, which lets a test write ParGen.xml again.
    std::ofstream(file, std::ios::binary) << text;
}

// The boiler of the fixtures with SNMPv3 on and points of every kind: the BACnet Analog Output
// "setpoint" (REAL at byte 8) is read by two SNMP points, converted and raw; the SNMP write
// points feed the BACnet inputs at bytes 0 and 4.
struct V3Mode {
    // The three texts go into the XML exactly as given, so they must be spelled as the
    // configuration spells them, for example "Auth NoPriv" with its space.
    const char* level;
    const char* auth;
    const char* priv;
};

// Only level, authentication and privacy mode vary. User and pass phrases stay fixed, because the
// client options in the tests repeat them word for word.
void writeParGen(const fs::path& conf, const V3Mode& v3) {
    writeText(conf / "ParGen.xml", std::string(R"(<Par_Gen>
  <BACnet_Type>0</BACnet_Type>
  <BACnet_IP1>10</BACnet_IP1>
  <BACnet_IP2>1</BACnet_IP2>
  <BACnet_IP3>2</BACnet_IP3>
  <BACnet_IP4>3</BACnet_IP4>
  <BACnet_PORT>47809</BACnet_PORT>
  <BACnet_NAME_STA>boiler</BACnet_NAME_STA>
  <BACnet_DEV_IDE>4711</BACnet_DEV_IDE>
  <SNMP_Name_of_Station>plantroom</SNMP_Name_of_Station>
  <SNMP_VERSION1>1</SNMP_VERSION1>
  <SNMP_VERSION2>1</SNMP_VERSION2>
  <SNMP_VERSION3>1</SNMP_VERSION3>
  <SNMP_VER3_USER>operator</SNMP_VER3_USER>
  <SNMP_VER3_SECURITY_LEVEL>)") + v3.level +
                                       R"(</SNMP_VER3_SECURITY_LEVEL>
  <SNMP_VER3_AUTHORITY>authphrase1</SNMP_VER3_AUTHORITY>
  <SNMP_VER3_AUTHORITY_MODE>)" + v3.auth +
                                       R"(</SNMP_VER3_AUTHORITY_MODE>
  <SNMP_VER3_PRIVACY>privphrase1</SNMP_VER3_PRIVACY>
  <SNMP_VER3_PRIVACY_MODE>)" + v3.priv +
                                       R"(</SNMP_VER3_PRIVACY_MODE>
</Par_Gen>
)");
}

// The BACnet grids come unchanged from the clean fixture; the SNMP rows are written to lie over
// the same bytes. The order of the read rows matters as well: the notification test knows them by
// number, from trapval1 for "setpoint" to trapval4 for "ticking".
void writeConfiguration(const fs::path& conf) {
    fs::create_directories(conf);
    const fs::path clean = kFixtures / "configurations" / "clean";
    fs::copy_file(clean / "SNMP_BACnet_SetAccess.xml", conf / "SNMP_BACnet_SetAccess.xml");
    writeParGen(conf, {"Auth Priv", "SHA", "AES"});
    // 192.0.2.20 is a documentation address: its notifications go to --traps-to instead.
    writeText(conf / "SNMP_Trap.xml", R"(<SNMP_Trap><SNMP_Trap_Read>
<row Enable="Y" Community_Name="public" Type="Int" On_Change="Y" On_Command="N" On_Timer="N" Time="" Position="8" Bit="0" NumBits="32" Description="setpoint" IP_Address="192.0.2.20" Conversion="Float * 10" Mnemonic=""/>
<row Enable="Y" Community_Name="public" Type="Int" On_Change="N" On_Command="N" On_Timer="N" Time="" Position="8" Bit="0" NumBits="32" Description="rawsetpoint" IP_Address="192.0.2.20" Conversion="None" Mnemonic=""/>
<row Enable="Y" Community_Name="public" Type="Int" On_Change="N" On_Command="Y" On_Timer="N" Time="" Position="10" Bit="0" NumBits="8" Description="commanded" IP_Address="127.0.0.1" Conversion="None" Mnemonic=""/>
<row Enable="Y" Community_Name="public" Type="String" On_Change="N" On_Command="N" On_Timer="Y" Time="300" Position="100" Bit="0" NumBits="2" Description="ticking" IP_Address="192.0.2.20" Conversion="None" Mnemonic=""/>
</SNMP_Trap_Read><SNMP_Trap_Write>
<row Enable="Y" Community_Name="public" Type="Int" Position="0" Bit="0" NumBits="32" Description="flowtemp" Conversion="Float" Mnemonic=""/>
<row Enable="Y" Community_Name="public" Type="Int" Position="4" Bit="3" NumBits="1" Description="pumprun" Conversion="None" Mnemonic=""/>
<row Enable="Y" Community_Name="private" Type="String" Position="16" Bit="0" NumBits="4" Description="tag" Conversion="None" Mnemonic=""/>
</SNMP_Trap_Write></SNMP_Trap>
)");
}

class SnmpAgentTest : public CliRunTest {
protected:
    void SetUp() override {
        CliRunTest::SetUp();
        // A skip or a failed assertion in SetUp keeps the test body from running, so the tests can
        // rely on the tools and on the exported module.
        for (const char* tool : {"snmpget", "snmpset", "snmpwalk", "snmpbulkwalk", "snmptrapd"})
            if (!haveTool(tool))
                GTEST_SKIP() << tool << " is missing (bash scripts/setup.sh installs net-snmp's "
                             << "snmp and snmptrapd packages)";
        conf_ = dir() / "boiler";
        writeConfiguration(conf_);
        mibs_ = dir() / "mibs";
        fs::create_directories(mibs_);
        // The module is exported from the very configuration that is simulated, so it has to be
        // written first. The tools then find the points by name, and a mismatch between export and
        // agent shows as a failed request.
        const CliOutcome mib = run({"mib", conf_.string(), (mibs_ / "GATEWAY.mib").string()});
        ASSERT_EQ(mib.exitCode, 0) << mib.err;
        // The port must be known before the simulator starts, since it is passed on its command
        // line and the trap receiver listens on the same one.
        trapPort_ = freePort(SOCK_DGRAM);
    }

    // Can be called repeatedly in one test: emplace first destroys the previous ChildProcess,
    // which kills and reaps it, and then starts a new one that reads the configuration as it is
    // now. The method returns once both ports have been reported, so requests can follow at once.
    void startSimulator() {
        simulator_.emplace(LINTARA_CLI, std::vector<std::string>{
                                            "simulate", conf_.string(), "--bacnet-port", "0",
                                            "--snmp-port", "0", "--traps-to",
                                            "127.0.0.1:" + std::to_string(trapPort_), "--verbose"});
        // The search starts at the beginning of the output and takes the first match, so the
        // BACnet line has to come before any other line with an address of this form.
        const auto port = simulator_->waitFor(std::regex("on 127\\.0\\.0\\.1:([0-9]+) \\(UDP\\)"));
        ASSERT_TRUE(port) << simulator_->output();
        bacnetPort_ = static_cast<std::uint16_t>(std::stoi(*port));
        const auto snmp = simulator_->waitFor(std::regex("SNMP agent on 127\\.0\\.0\\.1:([0-9]+)"));
        ASSERT_TRUE(snmp) << simulator_->output();
        snmpPort_ = static_cast<std::uint16_t>(std::stoi(*snmp));
    }

    // The MIB search path: the exported module and the SMI modules it imports.
    std::string mibOptions() const {
        // Folders in -M are parted by colons, and -m names the one module to load; its imports are
        // looked up in the same folders.
        return "-M '" + mibs_.string() + ":" + kSmiModules.string() +
               ":/usr/share/snmp/mibs' -m GATEWAY";
    }
    // One net-snmp tool against the simulator, one try of at most 3 seconds.
    CliOutcome tool(const std::string& name, const std::string& security,
                    const std::string& rest) const {
        // With -r 0 a lost or ignored request is not sent again, so an expected "Timeout" costs 3
        // seconds and a SET cannot reach the agent twice. The security text goes in front of the
        // address, so it can carry other tool options too, such as -Ir.
        return runCommand(name + " " + mibOptions() + " -t 3 -r 0 " + security +
                          " 127.0.0.1:" + std::to_string(snmpPort_) + " " + rest);
    }

    fs::path conf_, mibs_;
    // All three are in host byte order. The SNMP and BACnet ports stay 0 until startSimulator has
    // read them from the output.
    std::uint16_t snmpPort_ = 0, trapPort_ = 0, bacnetPort_ = 0;
    // Empty until startSimulator, so that a test can still change the configuration or start a
    // trap receiver first.
    std::optional<ChildProcess> simulator_;
};

struct Security {
    const char* name;
    const char* options;
};
// The v3 entry must agree with the level, modes and phrases that writeConfiguration puts into
// ParGen.xml.
const Security kSecurities[] = {
    {"v1", "-v1 -c public"},
    {"v2c", "-v2c -c public"},
    {"v3authPriv", "-v3 -u operator -l authPriv -a SHA -A authphrase1 -x AES -X privphrase1"},
};

TEST_F(SnmpAgentTest, EachVersionGetsAndSetsThePointsByTheirMibNames) {
    startSimulator();
    // Counts up before each SET, so the versions write 11, 12 and 13. Because no value comes
    // twice, a GET cannot pass on what the version before it left.
    long value = 10;
    for (const Security& s : kSecurities) {
        SCOPED_TRACE(s.name);
        ++value;
        const CliOutcome set =
            tool("snmpset", s.options, "GATEWAY::flowtemp.0 i " + std::to_string(value));
        EXPECT_EQ(set.exitCode, 0) << set.out << set.err;
        // hellostring answers with the station name from ParGen.xml, so this one request covers a
        // configured text as well as the value just set.
        const CliOutcome get =
            tool("snmpget", s.options, "GATEWAY::flowtemp.0 GATEWAY::hellostring.0");
        EXPECT_EQ(get.exitCode, 0) << get.err;
        EXPECT_NE(get.out.find("GATEWAY::flowtemp.0 = INTEGER: " + std::to_string(value)),
                  std::string::npos)
            << get.out;
        EXPECT_NE(get.out.find("GATEWAY::hellostring.0 = STRING: \"plantroom\""), std::string::npos)
            << get.out;
    }
    // Every accepted SET counts in countin.
    const CliOutcome count = tool("snmpget", kSecurities[1].options, "GATEWAY::countin.0");
    EXPECT_NE(count.out.find("INTEGER: 3"), std::string::npos) << count.out;
    // The last round is the v3 one, so its line in the verbose output carries 13.
    EXPECT_TRUE(simulator_->waitFor(std::regex("SNMP v3 set flowtemp\\.0 = 13")))
        << simulator_->output();
    // Pass phrases are never shown.
    EXPECT_EQ(simulator_->output().find("phrase1"), std::string::npos);
    EXPECT_EQ(simulator_->stop(SIGINT), 0) << simulator_->output();
}

TEST_F(SnmpAgentTest, EverySnmpV3SecurityChoiceIsServed) {
    struct Case {
        V3Mode mode;
        const char* client;
    };
    // Each client line has to match its mode. The last two modes still name a privacy method in
    // the configuration, but their level does not use it, so the client passes no -x; the last one
    // passes no authentication either.
    const Case cases[] = {
        {{"Auth Priv", "MD5", "DES"}, "-l authPriv -a MD5 -A authphrase1 -x DES -X privphrase1"},
        {{"Auth Priv", "SHA", "AES"}, "-l authPriv -a SHA -A authphrase1 -x AES -X privphrase1"},
        {{"Auth NoPriv", "SHA", "DES"}, "-l authNoPriv -a SHA -A authphrase1"},
        {{"NoAuth NoPriv", "MD5", "DES"}, "-l noAuthNoPriv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode.level) + " " + c.mode.auth + " " + c.mode.priv);
        // The file has to be in place before the start, which also replaces the simulator of the
        // previous case. The module from SetUp remains usable, since the points are the same in
        // every case.
        writeParGen(conf_, c.mode);
        startSimulator();
        const CliOutcome get =
            tool("snmpget", std::string("-v3 -u operator ") + c.client, "GATEWAY::hellostring.0");
        EXPECT_NE(get.out.find("\"plantroom\""), std::string::npos) << get.out << get.err;
    }
}

TEST_F(SnmpAgentTest, RefusesValuesThatDoNotFitAndRequestsWithoutAccess) {
    startSimulator();
    const std::string v2c = "-v2c -c public", v2cPrivate = "-v2c -c private";
    struct Case {
        const char* name;
        std::string tool, security, request, expected;
    };
    // Each request breaks one rule, and the expected text is the wording of net-snmp's tools. In
    // the second case 99 would be fine for flowtemp, but the 2 for the one-bit point must turn
    // down the whole request. "tag" has 4 bytes, so the five letters of "abcde" are one too many.
    // For a missing object, a community without access sees the same answer as if the point did
    // not exist.
    const Case cases[] = {
        {"one bit takes 0 or 1", "snmpset", v2c, "GATEWAY::pumprun.0 i 2", "wrongValue"},
        {"a set is stored whole or not at all", "snmpset", v2c,
         "GATEWAY::flowtemp.0 i 99 GATEWAY::pumprun.0 i 2", "wrongValue"},
        // -Ir: the tool would refuse it itself, by the module.
        {"an Int point takes no string", "snmpset", "-Ir " + v2c, "GATEWAY::flowtemp.0 s x",
         "wrongType"},
        {"a string no longer than its bytes", "snmpset", v2cPrivate, "GATEWAY::tag.0 s abcde",
         "wrongLength"},
        {"a read point is not written", "snmpset", v2c, "GATEWAY::setpoint.0 i 1", "notWritable"},
        {"a point is seen through its own community", "snmpget", v2c, "GATEWAY::tag.0",
         "No Such Object"},
        {"an unknown community gets no answer", "snmpget", "-v2c -c nobody", "GATEWAY::flowtemp.0",
         "Timeout"},
        {"less than the configured security level", "snmpget",
         "-v3 -u operator -l authNoPriv -a SHA -A authphrase1", "GATEWAY::flowtemp.0",
         "authorizationError"},
        {"a wrong pass phrase", "snmpget",
         "-v3 -u operator -l authPriv -a SHA -A wrongphrase -x AES -X privphrase1",
         "GATEWAY::flowtemp.0", "Authentication failure"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliOutcome o = tool(c.tool, c.security, c.request);
        // The tools print "No Such Object" as a value on standard output but errors and timeouts
        // on standard error, so both are searched.
        EXPECT_NE((o.out + o.err).find(c.expected), std::string::npos) << o.out << o.err;
    }
    // The refused writes left the area as it was; the private community writes its own point.
    const CliOutcome set = tool("snmpset", v2cPrivate, "GATEWAY::tag.0 s ab");
    // Two letters fit into the 4 bytes of "tag", so a shorter string is accepted where a longer
    // one was refused above.
    EXPECT_EQ(set.exitCode, 0) << set.err;
    // flowtemp at 0 proves that the 99 of the mixed request was not stored. In bufferoutblk1 the
    // pattern below lets only zeros, blanks and line breaks stand before 61 62, the letters "ab",
    // so a leftover of a refused SET in the bytes before them would fail it too.
    const CliOutcome get =
        tool("snmpget", v2c, "GATEWAY::flowtemp.0 GATEWAY::pumprun.0 GATEWAY::bufferoutblk1.0");
    EXPECT_NE(get.out.find("GATEWAY::flowtemp.0 = INTEGER: 0"), std::string::npos) << get.out;
    EXPECT_NE(get.out.find("GATEWAY::pumprun.0 = INTEGER: 0"), std::string::npos) << get.out;
    // Byte 16 of the SNMP -> BACnet side holds "ab".
    EXPECT_TRUE(std::regex_search(
        get.out, std::regex("bufferoutblk1\\.0 = (Hex-)?STRING: ([0 ]|\\n)*61 62")))
        << get.out;
}

TEST_F(SnmpAgentTest, WalkAndBulkWalkListTheModuleInItsOrder) {
    startSimulator();
    for (const char* walker : {"snmpwalk", "snmpbulkwalk"}) {
        SCOPED_TRACE(walker);
        const CliOutcome o = tool(walker, "-v2c -c public", "GATEWAY::gateway");
        EXPECT_EQ(o.exitCode, 0) << o.err;
        std::vector<std::string> names;
        // Only lines of named objects with a value count: the name needs the ending .0 and one of
        // the three types. A string is printed as STRING or Hex-STRING depending on its bytes, so
        // both are allowed.
        const std::regex name("GATEWAY::([a-z0-9]+)\\.0 = (INTEGER|STRING|Hex-STRING)");
        for (auto m = std::sregex_iterator(o.out.begin(), o.out.end(), name);
             m != std::sregex_iterator(); ++m)
            names.push_back((*m)[1].str());
        // Put together in the order a walk must deliver: three general objects, eight blocks and
        // the four read points, then eight blocks and the write points, 25 names in all for this
        // community.
        std::vector<std::string> expected = {"hellostring", "countin", "countout"};
        for (int k = 1; k <= 8; ++k) expected.push_back("bufferinblk" + std::to_string(k));
        expected.insert(expected.end(), {"setpoint", "rawsetpoint", "commanded", "ticking"});
        for (int k = 1; k <= 8; ++k) expected.push_back("bufferoutblk" + std::to_string(k));
        // "tag" belongs to the community "private".
        expected.insert(expected.end(), {"flowtemp", "pumprun"});
        // Comparing whole lists makes a missing, additional, repeated or misplaced object fail,
        // where a search for single names would notice only a missing one.
        EXPECT_EQ(names, expected) << o.out;
    }
}

TEST_F(SnmpAgentTest, BacnetAndSnmpShareOneExchangeArea) {
    startSimulator();
    BacnetClient bacnet(bacnetPort_);
    // SNMP -> BACnet: a "Float" point is the REAL the Analog Input at byte 0 reads.
    ASSERT_EQ(tool("snmpset", "-v2c -c public", "GATEWAY::flowtemp.0 i 57").exitCode, 0);
    // The pair is object type and instance: {0, 0} is the first Analog Input, {3, 0} below the
    // first Binary Input and {1, 0} the first Analog Output. The SET has been answered by now, so
    // its value must be visible at once.
    const std::optional<wire::Value> flow = bacnet.readPresentValue({0, 0});
    ASSERT_TRUE(flow);
    // Must come before std::get, which throws when the value holds another type.
    ASSERT_TRUE(std::holds_alternative<wire::Real>(*flow));
    EXPECT_EQ(std::get<wire::Real>(*flow).value, 57.0f);
    ASSERT_EQ(tool("snmpset", "-v2c -c public", "GATEWAY::pumprun.0 i 1").exitCode, 0);
    // pumprun covers bit 3 of byte 4 alone, and the Binary Input reads that bit as the enumerated
    // value 1.
    const std::optional<wire::Value> pump = bacnet.readPresentValue({3, 0});
    ASSERT_TRUE(pump);
    EXPECT_EQ(std::get<wire::Enumerated>(*pump).value, 1u);

    // BACnet -> SNMP: the REAL written to the Analog Output, with and without Conversion.
    ASSERT_TRUE(bacnet.write({1, 0}, wire::Real{21.5f}));
    // Both points cover the same 32 bits at byte 8. "Float * 10" turns 21.5 into 215, while
    // without a conversion the bits themselves are read as an integer.
    const CliOutcome get =
        tool("snmpget", "-v2c -c public", "GATEWAY::setpoint.0 GATEWAY::rawsetpoint.0");
    EXPECT_NE(get.out.find("GATEWAY::setpoint.0 = INTEGER: 215"), std::string::npos) << get.out;
    // 21.5 as IEEE-754 single: 0x41AC0000.
    EXPECT_NE(get.out.find("GATEWAY::rawsetpoint.0 = INTEGER: 1101791232"), std::string::npos)
        << get.out;
}

TEST_F(SnmpAgentTest, ReadPointsAreNotifiedOnChangeOnCommandAndOnTimer) {
    // The receiver stays in the foreground with -f, so it remains the process that ChildProcess
    // kills, and -Lo sends its log to the pipe. With -C and /dev/null it ignores any configuration
    // on the machine, and without authorization it accepts every community.
    ChildProcess receiver("snmptrapd",
                          {"-f", "-Lo", "-C", "-c", "/dev/null", "--disableAuthorization=yes", "-M",
                           mibs_.string() + ":" + kSmiModules.string() + ":/usr/share/snmp/mibs",
                           "-m", "GATEWAY", "udp:127.0.0.1:" + std::to_string(trapPort_)});
    // Its first output shows that it is up. The simulator starts only afterwards, because UDP
    // notifications sent to a port nobody listens on are lost.
    ASSERT_TRUE(receiver.waitFor(std::regex("NET-SNMP version"))) << receiver.output();
    startSimulator();
    // The listing names where each read point's notifications go.
    EXPECT_NE(simulator_->output().find("commanded community \"public\", notifications to "
                                        "127.0.0.1:" +
                                        std::to_string(trapPort_)),
              std::string::npos)
        << simulator_->output();
    // On Timer, every 300 ms.
    EXPECT_TRUE(receiver.waitFor(std::regex("GATEWAY::trapval4[^\\n]*GATEWAY::ticking\\.0 = ")))
        << receiver.output() << simulator_->output();

    BacnetClient bacnet(bacnetPort_);
    // The area starts with zeros, so this write is a change for "setpoint" and a command for
    // "commanded" together. The REAL 42.0 is 0x42280000 and lies lowest byte first in bytes 8 to
    // 11, as 00 00 28 42, so byte 10 gives 40; "setpoint" reports 42.0 times 10, which is 420.
    ASSERT_TRUE(bacnet.write({1, 0}, wire::Real{42.0f}));
    // On Change, converted as a manager reads it.
    EXPECT_TRUE(receiver.waitFor(std::regex("GATEWAY::trapval1[^\\n]*GATEWAY::setpoint\\.0 = "
                                            "INTEGER: 420")))
        << receiver.output() << simulator_->output();
    // On CMD: the write took the point's bits (byte 10 of the REAL 42.0 is 0x28); its row's
    // loopback address was taken at the port of --traps-to.
    EXPECT_TRUE(receiver.waitFor(
        std::regex("GATEWAY::trapval3[^\\n]*GATEWAY::commanded\\.0 = INTEGER: 40")))
        << receiver.output() << simulator_->output();
    // The same value again is a command but no change.
    ASSERT_TRUE(bacnet.write({1, 0}, wire::Real{42.0f}));
    // Waits until a second command notification is in the text, the sign that the repeated write
    // has been handled; counting earlier could miss a wrong second trapval1. The class [^] also
    // matches line breaks, so the two may be on different lines.
    EXPECT_TRUE(receiver.waitFor(std::regex("trapval3[^]*trapval3"))) << receiver.output();
    // A reference to the receiver's own text, which grows only while waitFor or stop reads, so the
    // counts below all see the same output.
    const std::string& got = receiver.output();
    const auto count = [&](const std::string& what) {
        std::size_t n = 0;
        // Each search goes on one character after the last hit, and npos ends the loop.
        for (std::size_t at = got.find(what); at != std::string::npos; at = got.find(what, at + 1))
            ++n;
        return n;
    };
    // Two writes of 42.0 but one change, from 0 to 42, so exactly one notification is due.
    EXPECT_EQ(count("trapval1"), 1u) << got;
    // The point with no trigger sends nothing.
    EXPECT_EQ(count("trapval2"), 0u) << got;
}

} // namespace
} // namespace lintara::test
