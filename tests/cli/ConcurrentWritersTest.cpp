// Several lintara-cli commands on one configuration folder at once, as separate programs: no
// command reports done while its change is lost, and a command that cannot have the folder in
// time refuses and names it.
#include "support/CliRun.h"

#include "core/common/Text.h"
#include "core/language/TextCatalogue.h"
#include "core/projects/ConfigurationLock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace lintara::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

const char* const kReadHeader = "Data Type,Eng. Unit,Position,Start Bit,Length,Mnemonic\r\n";
const char* const kWriteHeader = "Data Type,Eng. Unit,Position,Start Bit,Mnemonic\r\n";

class ConcurrentWriters : public CliRunTest {
protected:
    TextCatalogue texts() const {
        TextCatalogue c;
        c.loadEnglishDefaults();
        return c;
    }
    static std::string quoted(const std::string& s) { return "\"" + s + "\""; }
    std::string commandLine(const std::vector<std::string>& arguments) const {
        std::string line = quoted(LINTARA_CLI);
        for (const std::string& a : arguments) line += " " + quoted(a);
        return line;
    }
    // Starts every command at the same time and waits for all of them.
    std::vector<CliOutcome> runAtOnce(const std::vector<std::vector<std::string>>& commands) const {
        std::string line;
        for (std::size_t i = 0; i < commands.size(); ++i) {
            const std::string n = std::to_string(i);
            line += "( " + commandLine(commands[i]) + " >" + quoted((dir() / ("o" + n)).string()) +
                    " 2>" + quoted((dir() / ("e" + n)).string()) + "; echo $? >" +
                    quoted((dir() / ("c" + n)).string()) + " ) & ";
        }
        EXPECT_EQ(runCommand(line + "wait").exitCode, 0);
        std::vector<CliOutcome> outcomes;
        for (std::size_t i = 0; i < commands.size(); ++i) {
            const std::string n = std::to_string(i);
            CliOutcome r;
            r.exitCode = std::stoi(readBytes(dir() / ("c" + n)));
            r.out = readBytes(dir() / ("o" + n));
            r.err = readBytes(dir() / ("e" + n));
            outcomes.push_back(r);
        }
        return outcomes;
    }
    // A BACnet read and a BACnet write point list, each of one row named after `tag`.
    void writePointLists(const std::string& tag) const {
        writeBytes(dir() / "r.csv",
                   std::string(kReadHeader) + "Analog Input,62,0,,4,R" + tag + "\r\n");
        writeBytes(dir() / "w.csv",
                   std::string(kWriteHeader) + "Binary Out,95,10,3,W" + tag + "\r\n");
    }
    // A configuration folder with nothing in it but an empty SNMP table: the folder is one, and
    // the BACnet table is written by the commands under test.
    void makeConfiguration(const fs::path& conf) const {
        fs::create_directories(conf / "bin");
        writeBytes(conf / "SNMP_Trap.xml",
                   "<SNMP_Trap><SNMP_Trap_Read/><SNMP_Trap_Write/></SNMP_Trap>");
    }
    std::vector<std::string> import(const fs::path& conf, const char* table,
                                    const char* csv) const {
        return {"import", conf.string(), "--table", table, (dir() / csv).string()};
    }
};

// The two halves of one file, imported at once: both land, whichever comes first.
TEST_F(ConcurrentWriters, TwoImportsOfTheHalvesOfOneFileKeepBoth) {
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const fs::path conf = dir() / ("Plant" + std::to_string(round));
        makeConfiguration(conf);
        const std::string tag = std::to_string(round);
        writePointLists(tag);
        const std::vector<CliOutcome> r = runAtOnce(
            {import(conf, "bacnet-read", "r.csv"), import(conf, "bacnet-write", "w.csv")});
        for (const CliOutcome& o : r) EXPECT_EQ(o.exitCode, 0) << o.err;
        const std::string file = readBytes(conf / "SNMP_BACnet_SetAccess.xml");
        EXPECT_THAT(file, HasSubstr("Mnemonic=\"R" + tag + "\""));
        EXPECT_THAT(file, HasSubstr("Mnemonic=\"W" + tag + "\""));
    }
}

// An import, a build and an export at once: the image and the exported list each show the
// configuration either before or after the import, never half of it.
TEST_F(ConcurrentWriters, ImportBuildAndExportAtOnceEndInConsistentFiles) {
    const fs::path before = dir() / "Before";
    const fs::path after = dir() / "After";
    makeConfiguration(before);
    makeConfiguration(after);
    writePointLists("0");
    ASSERT_EQ(run(import(before, "bacnet-read", "r.csv")).exitCode, 0);
    ASSERT_EQ(run(import(after, "bacnet-read", "r.csv")).exitCode, 0);
    writePointLists("1");
    ASSERT_EQ(run(import(after, "bacnet-write", "w.csv")).exitCode, 0);
    std::vector<std::string> images, lists;
    for (const fs::path& conf : {before, after}) {
        ASSERT_EQ(run({"build", conf.string()}).exitCode, 0);
        images.push_back(readBytes(conf / "bin" / "bank1.bin"));
        ASSERT_EQ(run({"export", conf.string(), "--table", "bacnet-write",
                       (dir() / "list.csv").string(), "--force"})
                      .exitCode,
                  0);
        lists.push_back(readBytes(dir() / "list.csv"));
    }
    ASSERT_NE(images[0], images[1]);

    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const fs::path conf = dir() / ("Plant" + std::to_string(round));
        makeConfiguration(conf);
        fs::copy_file(before / "SNMP_BACnet_SetAccess.xml", conf / "SNMP_BACnet_SetAccess.xml");
        const fs::path list = dir() / ("list" + std::to_string(round) + ".csv");
        const std::vector<CliOutcome> r =
            runAtOnce({import(conf, "bacnet-write", "w.csv"),
                       {"build", conf.string()},
                       {"export", conf.string(), "--table", "bacnet-write", list.string()}});
        for (const CliOutcome& o : r) EXPECT_EQ(o.exitCode, 0) << o.err;
        EXPECT_EQ(readBytes(conf / "SNMP_BACnet_SetAccess.xml"),
                  readBytes(after / "SNMP_BACnet_SetAccess.xml"));
        const std::string image = readBytes(conf / "bin" / "bank1.bin");
        EXPECT_TRUE(image == images[0] || image == images[1]);
        const std::string exported = readBytes(list);
        EXPECT_TRUE(exported == lists[0] || exported == lists[1]) << exported;
    }
}

// While another program holds the folder, writers wait their bound and then refuse, naming the
// folder, and write nothing; readers share the folder with readers.
TEST_F(ConcurrentWriters, WritersRefuseAFolderAnotherProgramHoldsAndReadersShareIt) {
    const fs::path conf = dir() / "Plant";
    makeConfiguration(conf);
    writePointLists("0");
    ASSERT_EQ(run(import(conf, "bacnet-read", "r.csv")).exitCode, 0);
    const std::string table = readBytes(conf / "SNMP_BACnet_SetAccess.xml");
    writePointLists("1");

    const LockAttempt reading = lockConfiguration(conf, LockMode::Shared, texts());
    ASSERT_TRUE(reading.outcome.ok) << reading.outcome.message;
    ASSERT_TRUE(reading.lock.held());
    const std::vector<CliOutcome> r =
        runAtOnce({import(conf, "bacnet-write", "w.csv"),
                   {"build", conf.string()},
                   {"export", conf.string(), "--table", "bacnet-read", (dir() / "l.csv").string()},
                   {"check", conf.string()},
                   {"mib", conf.string(), (dir() / "out.mib").string()}});
    const std::string refusal =
        "lintara-cli: " + texts()[TextId::ConfigurationInUse] + "\"" + utf8FromPath(conf) + "\"\n";
    for (const int writer : {0, 1}) {
        SCOPED_TRACE(writer);
        EXPECT_EQ(r[static_cast<std::size_t>(writer)].exitCode, 1);
        EXPECT_EQ(r[static_cast<std::size_t>(writer)].err, refusal);
    }
    for (const int reader : {2, 3, 4}) {
        SCOPED_TRACE(reader);
        EXPECT_EQ(r[static_cast<std::size_t>(reader)].exitCode, 0)
            << r[static_cast<std::size_t>(reader)].err;
    }
    EXPECT_EQ(readBytes(conf / "SNMP_BACnet_SetAccess.xml"), table);
    EXPECT_FALSE(fs::exists(conf / "bin" / "bank1.bin"));
}

// A writer that finds the folder held waits for it rather than refusing at once.
TEST_F(ConcurrentWriters, AWriterWaitsForTheFolderToBeFree) {
    const fs::path conf = dir() / "Plant";
    makeConfiguration(conf);
    writePointLists("1");
    LockAttempt writing = lockConfiguration(conf, LockMode::Exclusive, texts());
    ASSERT_TRUE(writing.lock.held()) << writing.outcome.message;
    CliOutcome imported;
    std::thread other([&] { imported = run(import(conf, "bacnet-write", "w.csv")); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(fs::exists(conf / "SNMP_BACnet_SetAccess.xml")) << "written past the lock";
    writing.lock.release();
    other.join();
    EXPECT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_THAT(readBytes(conf / "SNMP_BACnet_SetAccess.xml"), HasSubstr("Mnemonic=\"W1\""));
}

} // namespace
} // namespace lintara::test
