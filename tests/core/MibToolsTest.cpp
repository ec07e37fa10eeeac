// The exported module checked by the MIB compilers that network managers use: net-snmp resolves
// every name to its OID and libsmi reports no error.
#include "core/exports/MibFile.h"

#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace lintara::exports {
namespace {

namespace fs = std::filesystem;
using test::readBytes;

struct ToolRun {
    int status = -1;
    std::string output; // standard output and error together
};

ToolRun runShell(const std::string& command, const fs::path& outputFile) {
    ToolRun r;
    r.status = std::system((command + " >\"" + outputFile.string() + "\" 2>&1").c_str());
    r.output = readBytes(outputFile);
    return r;
}

class MibToolsTest : public test::TempDirTest {
protected:
    void SetUp() override {
        for (const char* tool : {"snmptranslate", "smilint"})
            ASSERT_EQ(std::system((std::string("command -v ") + tool + " >/dev/null").c_str()), 0)
                << tool << " is not installed (scripts/setup.sh installs it)";
        fs::create_directories(mibs());
        for (const char* module : {"SNMPv2-SMI.txt", "SNMPv2-TC.txt", "RFC1155-SMI.txt"})
            fs::copy_file(fs::path(LINTARA_FIXTURES) / "mibs" / module, mibs() / module);
    }
    fs::path mibs() const { return dir() / "mibs"; }
    fs::path module() const { return mibs() / "GATEWAY.mib"; }
};

TEST_F(MibToolsTest, EveryNameResolvesAndTheModuleHasNoError) {
    // Both types, empty descriptions among named ones, and a disabled row that takes no number.
    std::vector<MibPoint> read, write;
    for (int i = 1; i <= 12; ++i) {
        read.push_back({i % 3 == 0 ? std::string() : "temp" + std::to_string(i), i % 2 == 0});
        write.push_back({i % 4 == 0 ? std::string() : "setp" + std::to_string(i), i % 2 == 1});
    }
    ASSERT_TRUE(writeLines(module(), mibLines(read, write)).ok);

    // Name and expected OID below enterprises.32473.
    std::vector<std::pair<std::string, std::string>> names;
    const std::string base = ".1.3.6.1.4.1.32473.1.1.";
    for (std::size_t n = 1; n <= read.size(); ++n) {
        const std::string name = read[n - 1].description.empty() ? "bufferinval" + std::to_string(n)
                                                                 : read[n - 1].description;
        names.push_back({name, base + "1.4.9." + std::to_string(n)});
        names.push_back({"trapval" + std::to_string(n), base + "2.1." + std::to_string(n)});
    }
    for (std::size_t m = 1; m <= write.size(); ++m) {
        const std::string name = write[m - 1].description.empty()
                                     ? "bufferoutval" + std::to_string(m)
                                     : write[m - 1].description;
        names.push_back({name, base + "1.5.9." + std::to_string(m)});
    }
    names.push_back({"hellostring", base + "1.1"});
    names.push_back({"bufferoutblk8", base + "1.5.8"});
    names.push_back({"identity", ".1.3.6.1.4.1.32473.2"});

    for (const auto& [name, oid] : names) {
        const ToolRun r =
            runShell("snmptranslate -M \"" + mibs().string() + "\" -m GATEWAY -On GATEWAY::" + name,
                     dir() / "snmptranslate.txt");
        EXPECT_EQ(r.status, 0) << name << ": " << r.output;
        // net-snmp's own complaints about the standard modules go to standard error; the OID is
        // the last line.
        EXPECT_THAT(r.output, ::testing::EndsWith(oid + "\n")) << name;
    }

    const ToolRun lint =
        runShell("SMIPATH=\"" + mibs().string() + "\" smilint -l 3 \"" + module().string() + "\"",
                 dir() / "smilint.txt");
    EXPECT_EQ(lint.output, "") << "smilint -l 3 reports:\n" << lint.output;
}

// The check is worth something only if smilint does report a faulty module.
TEST_F(MibToolsTest, SmilintReportsAFaultyModule) {
    std::vector<std::string> lines = mibLines({{"temp", true}}, {});
    for (std::string& line : lines)
        if (line.starts_with("trapval1 "))
            line = "trapval1 NOTIFICATION-TYPE SYNTAX INTEGER MAX-ACCESS read-only STATUS current "
                   "DESCRIPTION \"temp\" ::= { trapsval 1 }";
    ASSERT_TRUE(writeLines(module(), lines).ok);
    const ToolRun lint =
        runShell("SMIPATH=\"" + mibs().string() + "\" smilint -l 3 \"" + module().string() + "\"",
                 dir() / "smilint.txt");
    EXPECT_THAT(lint.output, ::testing::HasSubstr("syntax error"));
}

} // namespace
} // namespace lintara::exports
