// What every command of lintara-cli shares: the configuration folder it is given, the one rule
// for the output it writes, and an exit code that tells the truth.
#include "support/CliRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace lintara::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

// These three constants make up one configuration that every writer in kWriters accepts. A row
// that fails the check would break most tests here at once, and for the wrong reason.
const char* const kParGen = "<Par_Gen><BACnet_DEV_IDE>47808</BACnet_DEV_IDE></Par_Gen>";
// CliTest.cpp has constants of this name and the next with other contents. The unnamed namespace
// keeps the two sets apart when both files are linked into one program.
const char* const kBacnetTable =
    "<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Analog Input\" Eng_Unit=\"62\" "
    "Position=\"0\" Bit=\"\" Length=\"4\" Swap=\"\" Mnemonic=\"Room temp 1\"/>"
    "</BACnet_in_Read><BACnet_in_Write/></BACnet_to_Modbus>";
const char* const kSnmpTable =
    "<SNMP_Trap><SNMP_Trap_Read/><SNMP_Trap_Write><row Enable=\"Y\" Community_Name=\"public\" "
    "Type=\"Int\" Position=\"0\" Bit=\"0\" NumBits=\"32\" Description=\"temp\" "
    "Conversion=\"None\" Mnemonic=\"\"/></SNMP_Trap_Write></SNMP_Trap>";

// For command lines that go through the shell. Double quotes protect spaces, but a dollar sign,
// backquote, backslash or double quote in the path would still be interpreted, so the test
// folder's path must hold none.
std::string quote(const fs::path& p) { return "\"" + p.string() + "\""; }

// Adds a ready configuration and two ways to look for damage: configurationFiles() is compared
// before and after a run, and leftovers() must come back empty. Most tests loop over kWriters, so
// a new output command gets the shared rules checked by adding one entry there.
class CommandFilesTest : public CliRunTest {
protected:
    fs::path conf() const { return dir() / "Plant"; }
    void writeConfiguration() const {
        writeBytes(conf() / "ParGen.xml", kParGen);
        writeBytes(conf() / "SNMP_BACnet_SetAccess.xml", kBacnetTable);
        writeBytes(conf() / "SNMP_Trap.xml", kSnmpTable);
        // Placeholder bytes and no real image. A test that has the image read must run build
        // first, as AReportThatCannotBeWrittenFails does.
        writeBytes(conf() / "bin" / "bank1.bin", "image");
    }
    // Every file below the configuration folder with its bytes.
    std::map<std::string, std::string> configurationFiles() const {
        // Folders get an entry of their own, so an empty folder that appears or vanishes makes the
        // maps differ as well.
        std::map<std::string, std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(conf()))
            files[fs::relative(e.path(), conf()).string()] =
                e.is_regular_file() ? readBytes(e.path()) : "(folder)";
        return files;
    }
    // The names of the writers' temporary files in a folder.
    static std::vector<std::string> leftovers(const fs::path& folder) {
        // Looks in this one folder and not below it, so it has to be given the folder OUT is in.
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().filename().string().starts_with(".lintara-"))
                names.push_back(e.path().filename().string());
        return names;
    }
};

// A command that writes a named output: its arguments for a configuration and an OUT, and what
// the start of its output is.
struct Writer {
    const char* name;
    // OUT comes last in every entry, but what stands between it and the folder differs, so each
    // writer builds its own list.
    std::function<std::vector<std::string>(const std::string& conf, const std::string& out)>
        arguments;
    // Used with StartsWith() as a C string, so it must not contain a zero byte, even for the
    // binary formats.
    const char* starts;
    bool text; // may go to standard output as "-"
};
// Tests index nothing here and simply loop, so entries may be added in any order. The picture
// entry exists only in builds with LINTARA_WITH_AREA_PICTURE; without it the loops cover the other
// four.
const std::vector<Writer> kWriters = {
    {"ede",
     [](auto c, auto o) {
         return std::vector<std::string>{"ede", c, o};
     },
     "PROJECT_NAME;", true},
    {"mib",
     [](auto c, auto o) {
         return std::vector<std::string>{"mib", c, o};
     },
     "GATEWAY DEFINITIONS", true},
    {"export",
     [](auto c, auto o) {
         // The expected start below is split after the byte order mark for a reason: a hex escape
         // takes in all hex digits that follow, so \xBF joined to "Data" would swallow the D and
         // the a.
         return std::vector<std::string>{"export", c, "--table", "bacnet-read", o};
     },
     "\xEF\xBB\xBF"
     "Data Type,",
     true},
    {"workbook",
     [](auto c, auto o) {
         // PK opens every ordinary zip archive, which is what a workbook file is. Being binary, it
         // may not go to standard output.
         return std::vector<std::string>{"workbook", c, o};
     },
     "PK", false},
#ifdef LINTARA_WITH_AREA_PICTURE
    {"map --png",
     [](auto c, auto o) {
         return std::vector<std::string>{"map", c, "--png", o};
     },
     "\x89PNG", false},
#endif
};

// Takes its list by value, so the caller's arguments stay as they were. The extra one lands after
// OUT, where --force must be accepted too.
std::vector<std::string> with(std::vector<std::string> arguments, const char* extra) {
    arguments.push_back(extra);
    return arguments;
}

TEST_F(CommandFilesTest, AnExistingOutIsReplacedOnlyWithForceAndKeepsItsRights) {
    writeConfiguration();
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(w.name);
        // ".csv" so that ede writes the name as given.
        const fs::path out = dir() / "out.csv";
        writeBytes(out, "old");
        // Owner-only rights differ from what a new file usually gets (0666 less a umask of 022 is
        // 0644), so a replacement that forgot to carry them over would show.
        ASSERT_EQ(::chmod(out.c_str(), 0600), 0);
        const CliOutcome kept = run(w.arguments(conf().string(), out.string()));
        EXPECT_EQ(kept.exitCode, 1);
        EXPECT_THAT(kept.err, HasSubstr(out.string()));
        EXPECT_THAT(kept.err, HasSubstr("--force"));
        EXPECT_EQ(readBytes(out), "old");

        const CliOutcome forced = run(with(w.arguments(conf().string(), out.string()), "--force"));
        EXPECT_EQ(forced.exitCode, 0) << forced.err;
        EXPECT_THAT(readBytes(out), StartsWith(w.starts));
        struct stat st {};
        ASSERT_EQ(::stat(out.c_str(), &st), 0);
        // The mask drops the file type bits: a regular file's 0100600 becomes 0600.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << "a private file stays private";
        EXPECT_THAT(leftovers(dir()), IsEmpty());
        fs::remove(out);
    }
}

TEST_F(CommandFilesTest, NoOutputReplacesAFileOrFolderOfTheConfiguration) {
    writeConfiguration();
    fs::create_symlink(conf() / "SNMP_Trap.xml", dir() / "trap-link.csv");
    fs::create_symlink(conf() / "bin" / "bank1.bin", dir() / "image-link.csv");
    fs::create_symlink(conf(), dir() / "folder-link.csv");
    // Creating a link does not need its target. Writing through this one would add a
    // BACnet_BDT.xml to the configuration, so it has to be refused although no file would be
    // replaced.
    fs::create_symlink(conf() / "BACnet_BDT.xml", dir() / "bdt-link.csv"); // leads nowhere yet
    fs::create_directory_symlink(conf(), dir() / "Plant-link");
    const std::string c = conf().string();
    // Through links, "./", another letter case, files not there yet: by what they are.
    const std::vector<std::string> named = {
        c + "/SNMP_Trap.xml",
        c + "/./ParGen.xml",
        c + "/snmp_bacnet_setaccess.XML",
        (dir() / "Plant-link" / "SNMP_Trap.xml").string(),
        c + "/BACnet_BDT.xml",
        c + "/bin/bank1.bin",
        c + "/bin",
        c,
        c + "/",
        c + "/bin/../ParGen.xml",
    };
    const std::vector<std::string> linked = {
        (dir() / "trap-link.csv").string(), (dir() / "image-link.csv").string(),
        (dir() / "folder-link.csv").string(), (dir() / "bdt-link.csv").string()};
    // Taken once, before any writer runs; the comparison after the loops then covers all of them
    // together.
    const auto before = configurationFiles();
    for (const Writer& w : kWriters) {
        // ede adds ".csv" to a name: only the links end in it.
        for (const std::string& out : std::string(w.name) == "ede" ? linked : named) {
            SCOPED_TRACE(std::string(w.name) + " " + out);
            // With --force given, the rule about existing files cannot be what stops the run. Only
            // the protection of the configuration is left to do so.
            const CliOutcome r = run(with(w.arguments(c, out), "--force"));
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_THAT(r.err, HasSubstr("is part of the configuration"));
        }
        for (const std::string& out : linked) {
            SCOPED_TRACE(std::string(w.name) + " " + out);
            EXPECT_EQ(run(with(w.arguments(c, out), "--force")).exitCode, 1);
        }
    }
    EXPECT_EQ(configurationFiles(), before);
    // The refusal must also leave the link itself alone and not put a regular file in its place.
    EXPECT_TRUE(fs::is_symlink(dir() / "trap-link.csv"));
}

TEST_F(CommandFilesTest, StreamsAreWrittenInPlaceAndDashIsStandardOutput) {
    writeConfiguration();
    const fs::path fifo = dir() / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path received = dir() / "received";
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(w.name);
        // A pipe: read by another program while it is written, and still a pipe afterwards.
        std::string command =
            "cat " + quote(fifo) + " > " + quote(received) + " & \"" LINTARA_CLI "\"";
        for (const std::string& a : w.arguments(conf().string(), fifo.string()))
            command += " \"" + a + "\"";
        // The program's exit code is saved before wait, which would overwrite $?. The wait itself
        // lets cat finish, so that the received file is complete when it is read below.
        const CliOutcome piped = runCommand("(" + command + "; s=$?; wait; exit $s)");
        EXPECT_EQ(piped.exitCode, 0) << piped.err;
        EXPECT_THAT(readBytes(received), StartsWith(w.starts));
        // Writing a temporary file and renaming it over OUT would have turned the pipe into a
        // regular file. This also shows that ede does not add .csv to the name of a pipe.
        EXPECT_TRUE(fs::is_fifo(fifo));

        // A device: a full disk is a failure, the device stays.
        const CliOutcome full = run(w.arguments(conf().string(), "/dev/full"));
        EXPECT_EQ(full.exitCode, 1);
        EXPECT_THAT(full.err, HasSubstr("/dev/full"));
        EXPECT_THAT(full.err, HasSubstr("No space left on device"));
        EXPECT_TRUE(fs::is_character_file("/dev/full"));

        const CliOutcome dash = run(w.arguments(conf().string(), "-"));
        if (w.text) {
            EXPECT_EQ(dash.exitCode, 0) << dash.err;
            EXPECT_THAT(dash.out, StartsWith(w.starts));
        } else {
            // Binary output to "-" is bad usage, hence 2 and not 1, and not one byte of it may
            // have been printed.
            EXPECT_EQ(dash.exitCode, 2);
            EXPECT_THAT(dash.out, IsEmpty());
        }
        EXPECT_FALSE(fs::exists(dir() / "-"));
        EXPECT_FALSE(fs::exists(conf() / "-"));
    }
    EXPECT_THAT(leftovers(dir()), IsEmpty());
}

TEST_F(CommandFilesTest, AnOutNameOfTheLongestLegalLengthIsWritten) {
    writeConfiguration();
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(w.name);
        // 251 letters and ".csv" make 255, the usual limit for a file name on Linux. A temporary
        // name made by lengthening OUT's own name would go past it.
        const fs::path out = dir() / (std::string(251, 'o') + ".csv");
        const CliOutcome r = run(w.arguments(conf().string(), out.string()));
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_THAT(readBytes(out), StartsWith(w.starts));
        fs::remove(out);
    }
}

// Many runs at once to one OUT: each one succeeds, and OUT is always one whole file.
TEST_F(CommandFilesTest, ConcurrentRunsToOneOutEachWriteAWholeFile) {
    writeConfiguration();
    const fs::path status = dir() / "status";
    fs::create_directory(status);
    struct Case {
        const char* what;
        const char* command;
        fs::path out;
    };
    const Case cases[] = {{"export", "export", dir() / "same.csv"},
                          {"workbook", "workbook", dir() / "same.xlsx"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string arguments = std::string(" ") + c.command + " " + quote(conf());
        if (std::string(c.command) == "export") arguments += " --table bacnet-read";
        arguments += " " + quote(c.out) + " --force";
        // Each of the 20 background runs leaves its exit code in a file named by its number and
        // its messages in err and that number. A plain wait returns 0 whatever the runs returned,
        // so the code asserted next covers the shell alone.
        const CliOutcome r =
            runCommand("for i in $(seq 20); do (\"" LINTARA_CLI "\"" + arguments + " 2>" +
                       quote(status) + "/err$i; echo $? > " + quote(status) + "/$i) & done; wait");
        ASSERT_EQ(r.exitCode, 0);
        for (int i = 1; i <= 20; ++i) {
            // echo adds the line end, so a successful run leaves "0\n".
            EXPECT_EQ(readBytes(status / std::to_string(i)), "0\n") << i;
            EXPECT_THAT(readBytes(status / ("err" + std::to_string(i))), IsEmpty()) << i;
        }
        if (std::string(c.command) == "export") {
            // A single run to standard output gives the reference. The file must equal it in full,
            // which a mixture of two runs or a shortened file would not.
            const CliOutcome one = run({"export", conf().string(), "--table", "bacnet-read", "-"});
            EXPECT_EQ(readBytes(c.out), one.out);
        } else {
            // testzip() returns None when all members read back correctly, else the name of the
            // first bad one. "None is not None" is False, which sys.exit() turns into 0; a bad
            // member gives 1, and so does an archive that cannot be opened.
            const CliOutcome zip = runCommand("\"" LINTARA_PYTHON3 "\" -c \"import sys, zipfile; "
                                              "sys.exit(zipfile.ZipFile(sys.argv[1]).testzip() "
                                              "is not None)\" " +
                                              quote(c.out));
            EXPECT_EQ(zip.exitCode, 0) << zip.err;
        }
        EXPECT_THAT(leftovers(dir()), IsEmpty());
    }
}

// Every command that reads a configuration refuses a folder that is none, the same way.
TEST_F(CommandFilesTest, EveryCommandRefusesAFolderThatIsNoConfiguration) {
    // Three kinds of wrong folder follow: one that does not exist, one that is empty and one that
    // holds only unrelated files.
    writeBytes(dir() / "Notes" / "readme.txt", "not a configuration");
    fs::create_directories(dir() / "Empty");
    // import gets a file that exists, so its refusal is about the folder and not about a missing
    // input.
    writeBytes(dir() / "in.csv", "Data Type\r\n");
    for (const char* folder : {"Nowhere", "Empty", "Notes"}) {
        const std::string f = (dir() / folder).string();
        const std::string out = (dir() / "out.csv").string();
        const std::vector<std::vector<std::string>> commands = {
            {"build", f},
            {"ede", f, out},
            {"mib", f, out},
            {"check", f},
            {"map", f},
            {"export", f, "--table", "bacnet-read", out},
            {"import", f, "--table", "bacnet-read", (dir() / "in.csv").string()},
            {"workbook", f, out},
        };
        const auto before = treeOf(dir());
        for (const auto& arguments : commands) {
            SCOPED_TRACE(testing::PrintToString(arguments));
            const CliOutcome r = run(arguments);
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_THAT(r.err, HasSubstr("not a configuration: \"" + f + "\""));
            EXPECT_THAT(r.out, IsEmpty());
            // Both trees are trimmed as copies, so the snapshot stays whole for the next command.
            // stdout.txt and stderr.txt are exempt; any other difference counts as something
            // written.
            auto after = treeOf(dir());
            after.erase("stdout.txt");
            after.erase("stderr.txt");
            auto expected = before;
            expected.erase("stdout.txt");
            expected.erase("stderr.txt");
            EXPECT_EQ(after, expected) << "nothing is written";
        }
    }
}

// A report that cannot be written is a failure: a full disk, a closed standard output.
TEST_F(CommandFilesTest, AReportThatCannotBeWrittenFails) {
    writeConfiguration();
    // Replaces the placeholder bank1.bin with a real image, without which the two inspect commands
    // could not succeed in the check run.
    ASSERT_EQ(run({"build", conf().string()}).exitCode, 0);
    const std::vector<std::vector<std::string>> commands = {
        {"check", "--json", conf().string()}, // plain, a clean configuration prints nothing
        {"map", conf().string()},
        {"inspect", (conf() / "bin" / "bank1.bin").string()},
        {"inspect", "--json", (conf() / "bin" / "bank1.bin").string()},
        {"--help"},
        {"export", conf().string(), "--table", "bacnet-read", "-"},
        {"mib", conf().string(), "-"},
        {"ede", conf().string(), "-"},
    };
    for (const auto& arguments : commands) {
        std::string command = "\"" LINTARA_CLI "\"";
        for (const std::string& a : arguments) command += " \"" + a + "\"";
        // Without a redirect the command must succeed. The failures expected next can then come
        // only from the output.
        ASSERT_EQ(runCommand(command).exitCode, 0) << runCommand(command).err;
        // The first lets output be opened and fails when it is written; the second closes standard
        // output before the program starts.
        for (const char* redirect : {">/dev/full", ">&-"}) {
            SCOPED_TRACE(testing::PrintToString(arguments) + " " + redirect);
            // The parentheses keep this redirect with the program, whatever is redirected around
            // them.
            const CliOutcome r = runCommand("(" + command + " " + redirect + ")");
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_THAT(r.err, Not(IsEmpty()));
        }
    }
}

TEST_F(CommandFilesTest, MapFailsWhenATableCannotBeRead) {
    writeConfiguration();
    // Two elements are opened and not closed, so the file is not well-formed XML. The BACnet table
    // is intact, and its one read row must still be printed although the run ends with 1.
    writeBytes(conf() / "SNMP_Trap.xml", "<SNMP_Trap><SNMP_Trap_Read>");
    const CliOutcome r = run({"map", conf().string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_THAT(r.err, HasSubstr("SNMP_Trap.xml"));
    EXPECT_THAT(r.out, HasSubstr("BACnet_in_Read row 1")) << "the readable tables are shown";
}

} // namespace
} // namespace lintara::test
