// Generated configurations judged by the property that holds the readers together: what passes
// the check is what the image, its inspection, the EDE file and the MIB hold.
#include "support/ConfigurationAgreement.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace lintara::test {
namespace {

namespace fs = std::filesystem;

class ConfigurationAgreement : public TempDirTest {};

TEST_F(ConfigurationAgreement, TheFixturesAgree) {
    const agreement::Verdict clean =
        agreement::judge(fs::path(LINTARA_FIXTURES) / "configurations" / "clean");
    EXPECT_TRUE(clean.checked);
    EXPECT_EQ(clean.disagreement, "");
    const agreement::Verdict faulty =
        agreement::judge(fs::path(LINTARA_FIXTURES) / "configurations" / "faulty");
    EXPECT_FALSE(faulty.checked);
}

TEST_F(ConfigurationAgreement, GeneratedConfigurationsThatPassTheCheckAgreeEverywhere) {
    constexpr int kConfigurations = 300;
    int checked = 0;
    for (int seed = 1; seed <= kConfigurations; ++seed) {
        const agreement::Generator::Files files =
            agreement::Generator(static_cast<std::uint32_t>(seed)).make();
        const fs::path conf = dir() / ("c" + std::to_string(seed));
        writeBytes(conf / "ParGen.xml", files.parGen);
        writeBytes(conf / "SNMP_BACnet_SetAccess.xml", files.bacnetTable);
        writeBytes(conf / "SNMP_Trap.xml", files.snmpTable);
        const agreement::Verdict v = agreement::judge(conf);
        checked += v.checked ? 1 : 0;
        EXPECT_EQ(v.disagreement, "") << "seed " << seed << "\n"
                                      << files.parGen << files.bacnetTable << files.snmpTable;
        if (!v.disagreement.empty()) break; // one configuration tells the fault
        fs::remove_all(conf);
    }
    // The generator must give the property something to compare.
    EXPECT_GT(checked, kConfigurations / 5);
}

} // namespace
} // namespace lintara::test
