// lintara-cli run as a separate program: exit codes, messages and the file it writes.
#include "support/TempDir.h"

#include "core/image/Image.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace lintara::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

struct Outcome {
    int exitCode = -1;
    std::string out, err;
};

class CliTest : public TempDirTest {
protected:
    // Runs lintara-cli with the arguments, each quoted for the shell.
    Outcome run(const std::vector<std::string>& arguments) const {
        std::string command = "\"" LINTARA_CLI "\"";
        for (const std::string& a : arguments) command += " \"" + a + "\"";
        const fs::path out = dir() / "stdout.txt";
        const fs::path err = dir() / "stderr.txt";
        command += " >\"" + out.string() + "\" 2>\"" + err.string() + "\"";
        const int status = std::system(command.c_str());
        Outcome r;
#ifndef _WIN32
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#else
        r.exitCode = status;
#endif
        r.out = readBytes(out);
        r.err = readBytes(err);
        return r;
    }
    fs::path conf() const { return dir() / "Plant"; }
};

TEST_F(CliTest, BuildWritesTheSameImageAsTheCoreAndSaysNothing) {
    writeBytes(conf() / "ParGen.xml", "<Par_Gen><BACnet_Type>1</BACnet_Type></Par_Gen>");
    writeBytes(conf() / "SNMP_BACnet_SetAccess.xml",
               "<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Analog Input\" Eng_Unit=\"62\" "
               "Position=\"0\" Bit=\"\" Length=\"4\" Swap=\"\" Mnemonic=\"T1\"/></BACnet_in_Read>"
               "<BACnet_in_Write/></BACnet_to_Modbus>");
    const Outcome r = run({"build", conf().string()});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_THAT(r.out, IsEmpty());
    EXPECT_THAT(r.err, IsEmpty());

    ImageBuilder builder;
    ASSERT_TRUE(builder.build(ImageSources::inFolder(conf())).ok);
    const auto image = builder.image();
    EXPECT_EQ(readBytes(conf() / "bin" / "bank1.bin"),
              std::string(reinterpret_cast<const char*>(image.data()), image.size()));
}

TEST_F(CliTest, AFailedBuildExitsWithOneAndKeepsTheOlderImage) {
    writeBytes(
        conf() / "SNMP_BACnet_SetAccess.xml",
        "<BACnet_to_Modbus><BACnet_in_Read/><BACnet_in_Write><row Data_Type=\"Analog Out\" "
        "Eng_Unit=\"62\" Position=\"ten\" Length=\"4\"/></BACnet_in_Write></BACnet_to_Modbus>");
    writeBytes(conf() / "bin" / "bank1.bin", "older");
    const Outcome r = run({"build", conf().string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_THAT(r.out, IsEmpty());
    EXPECT_THAT(r.err, HasSubstr("SNMP_BACnet_SetAccess.xml"));
    EXPECT_THAT(r.err, HasSubstr("row 1 of the table BACnet in Write"));
    EXPECT_THAT(r.err, HasSubstr("Position"));
    EXPECT_EQ(readBytes(conf() / "bin" / "bank1.bin"), "older");

    const Outcome missing = run({"build", (dir() / "Nowhere").string()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_THAT(missing.err, HasSubstr("Nowhere"));
    EXPECT_FALSE(fs::exists(dir() / "Nowhere"));
}

TEST_F(CliTest, AConfigurationFileThatIsAFolderFailsTheBuild) {
    fs::create_directories(conf() / "ParGen.xml");
    writeBytes(conf() / "bin" / "bank1.bin", "older");
    const Outcome r = run({"build", conf().string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_THAT(r.err, HasSubstr((conf() / "ParGen.xml").string()));
    EXPECT_EQ(readBytes(conf() / "bin" / "bank1.bin"), "older");
}

TEST_F(CliTest, BadUsageShowsTheUsageAndExitsWithTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {}, {"compile", "x"}, {"build"}, {"build", "a", "b"}, {"BUILD", "a"}};
    for (const auto& arguments : cases) {
        SCOPED_TRACE(testing::PrintToString(arguments));
        const Outcome r = run(arguments);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_THAT(r.out, IsEmpty());
        EXPECT_THAT(r.err, HasSubstr("Usage: lintara-cli"));
        EXPECT_THAT(r.err, HasSubstr("build CONFDIR"));
    }
    EXPECT_FALSE(fs::exists(dir() / "a" / "bin"));

    const Outcome help = run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_THAT(help.out, HasSubstr("build CONFDIR"));
    EXPECT_THAT(help.err, IsEmpty());
}

} // namespace
} // namespace lintara::test
