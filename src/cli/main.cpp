// lintara-cli: what the windows do, from a shell. Each command is one entry of kCommands.
#include "cli/CommandFiles.h"
#include "cli/ConfigurationCommands.h"
#include "cli/PointListCommands.h"
#include "cli/SimulateCommand.h"
#include "core/area/ConfigurationCheck.h"
#include "core/common/AtomicFile.h"
#include "core/common/Text.h"
#include "core/configuration/Configuration.h"
#include "core/exports/EdeFile.h"
#include "core/exports/EdeStandardFiles.h"
#include "core/exports/MibFile.h"
#include "core/image/Image.h"
#include "core/language/TextCatalogue.h"
#include "core/projects/ConfigurationLock.h"

#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace lintara;
using cli::kBadUsage;
using cli::kFailure;
using cli::kSuccess;

// The message goes to standard error, so it never mixes with an export written to standard output.
// Returning kFailure lets a command report and end in a single return statement.
int reportFailure(const std::string& message) {
    std::fprintf(stderr, "lintara-cli: %s\n", message.c_str());
    return kFailure;
}

// The configuration check before an output is written: its errors are reported and nothing is
// written, so no output holds what the check refused. The writer is handed the same loaded
// configuration that passed.
Outcome checkBefore(const Configuration& configuration, area::Output output) {
    // The refusal and its lines take their wording from this catalogue, so it has to be filled
    // before the check runs. No line limit is passed on, so the default SIZE_MAX applies and every
    // error that blocks the output is listed.
    TextCatalogue texts;
    texts.loadEnglishDefaults();
    return area::checkBeforeWriting(configuration, output, texts);
}

// Held until the command ends. `build` writes bin/bank1.bin and takes it alone; the exports take
// it shared, so no writer changes a file between their check and their reading.
LockAttempt lockFolder(const std::filesystem::path& confDir, LockMode mode) {
    // Callers keep the returned LockAttempt in a local variable for the rest of the command and
    // test its outcome before they load the configuration, so a refused lock ends the command with
    // nothing read.
    TextCatalogue texts;
    texts.loadEnglishDefaults();
    return lockConfiguration(confDir, mode, texts);
}

// build CONFDIR: compiles the configuration folder into CONFDIR/bin/bank1.bin, as "Update
// Device" does.
int build(std::span<char* const> arguments, bool /*force*/) {
    // main has matched the number of arguments against the entry in kCommands before this runs, so
    // arguments[0] exists and needs no test here.
    const std::filesystem::path confDir = pathFromUtf8(arguments[0]);
    if (const Outcome folder = cli::requireConfiguration(confDir); !folder.ok)
        return reportFailure(folder.message);
    // The lock comes before the load. In the reverse order another program could change the folder
    // in between, and the image would be compiled from contents the folder no longer holds.
    const LockAttempt lock = lockFolder(confDir, LockMode::Exclusive);
    if (!lock.outcome.ok) return reportFailure(lock.outcome.message);
    const Configuration configuration = loadConfiguration(ConfigurationFolder(confDir));
    if (const Outcome checked = checkBefore(configuration, area::Output::Image); !checked.ok)
        return reportFailure(checked.message);
    const Outcome result = compileConfiguration(configuration);
    return result.ok ? kSuccess : reportFailure(result.message);
}

// The configuration's name is its folder's name, whatever way the folder is written.
std::string configurationNameOf(const std::filesystem::path& confDir) {
    // A name such as "." has no useful last part until it is made absolute, and normalising can
    // leave a trailing separator. "/srv/plant/." becomes "/srv/plant/", whose filename is empty,
    // so the parent "/srv/plant" is taken and the name is "plant".
    std::filesystem::path p = std::filesystem::absolute(confDir).lexically_normal();
    if (p.filename().empty()) p = p.parent_path();
    return utf8FromPath(p.filename());
}

// Declared ahead because the definitions form a circle: ede calls badUsage, badUsage prints
// usageText, usageText walks kCommands, and kCommands holds the address of ede.
int badUsage(const std::string& why);

// ede CONFDIR OUT [--layout 2.3]: the EDE file of the configuration, as "BACnet EDE File" writes
// it; layout 2.3 writes the standard file set beside OUT instead.
int ede(std::span<char* const> arguments, bool force) {
    // The option may stand before, between or after the two paths. "--layout" as the last word has
    // no value to take and is kept as a path, so "CONFDIR OUT --layout" counts three paths and is
    // refused as bad usage.
    std::vector<char*> paths;
    std::string_view layout = "2";
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (std::string_view(arguments[i]) == "--layout" && i + 1 < arguments.size())
            layout = arguments[++i];
        else
            paths.push_back(arguments[i]);
    }
    if (paths.size() != 2) return badUsage("ede takes CONFDIR and OUT");
    // The layout is settled before the folder is touched, so a mistyped value is answered with
    // exit status 2 whatever state the configuration is in.
    if (layout != "2" && layout != "2.3")
        return badUsage("ede knows the layouts 2 and 2.3, not \"" + std::string(layout) + "\"");
    const std::filesystem::path confDir = pathFromUtf8(paths[0]);
    if (const Outcome folder = cli::requireConfiguration(confDir); !folder.ok)
        return reportFailure(folder.message);
    const LockAttempt lock = lockFolder(confDir, LockMode::Shared);
    if (!lock.outcome.ok) return reportFailure(lock.outcome.message);
    if (layout == "2.3") {
        if (std::string_view(paths[1]) == "-")
            return badUsage("ede --layout 2.3 writes four files, not standard output");
        const exports::EdeFileSet set = exports::edeFileSet(pathFromUtf8(paths[1]));
        // Every name of the set is claimed before the configuration is loaded. One refused name
        // therefore ends the command before writeEdeFileSet is reached, and the set is not left
        // half replaced.
        for (const std::filesystem::path& out : set.all()) {
            const cli::OutputClaim claim =
                cli::claimOutput(utf8FromPath(out), confDir, force, false);
            // Two cases share this branch. A failed claim is handed to cli::refuse; a claim that
            // succeeded but turned out to be a stream is refused here, since a set of several
            // files cannot go into one.
            if (!claim.outcome.ok || claim.output.stream)
                return claim.outcome.ok ? reportFailure("\"" + utf8FromPath(out) +
                                                        "\" is no file the set can be put in")
                                        : cli::refuse(claim);
        }
        const Configuration configuration = loadConfiguration(ConfigurationFolder(confDir));
        if (const Outcome checked = checkBefore(configuration, area::Output::EdeFile); !checked.ok)
            return reportFailure(checked.message);
        const Outcome result =
            exports::writeEdeFileSet(set, configurationNameOf(confDir), configuration);
        return result.ok ? kSuccess : reportFailure(result.message);
    }
    // Standard output and streams are written as named; a file name gets its ".csv".
    const std::string_view named = paths[1];
    // Both tests look at the name as typed, before any ending is added: once ".csv" were appended,
    // "-" would be an ordinary file name and a FIFO's path would name a different file.
    const bool asNamed = named == "-" || isStreamOutput(pathFromUtf8(named));
    const cli::OutputClaim claim = cli::claimOutput(
        asNamed ? std::string(named) : exports::edeFileName(named), confDir, force, true);
    if (!claim.outcome.ok) return cli::refuse(claim);
    const Configuration configuration = loadConfiguration(ConfigurationFolder(confDir));
    if (const Outcome checked = checkBefore(configuration, area::Output::EdeFile); !checked.ok)
        return reportFailure(checked.message);
    // The writer gets the file of the claim, not paths[1], because the claimed name may carry the
    // added ending.
    const Outcome result =
        exports::writeEdeFile(claim.output.file, configurationNameOf(confDir), configuration);
    return result.ok ? kSuccess : reportFailure(result.message);
}

// mib CONFDIR OUT: the MIB module of the configuration, as "SNMP MIB" writes it.
int mib(std::span<char* const> arguments, bool force) {
    // The entry in kCommands asks for exactly two arguments and main takes "--force" out
    // beforehand, so both positions read here are filled.
    const std::filesystem::path confDir = pathFromUtf8(arguments[0]);
    if (const Outcome folder = cli::requireConfiguration(confDir); !folder.ok)
        return reportFailure(folder.message);
    // The output is claimed before the lock is taken, so a refused OUT ends the command without
    // holding up anyone who wants to write the configuration.
    const cli::OutputClaim claim = cli::claimOutput(arguments[1], confDir, force, true);
    if (!claim.outcome.ok) return cli::refuse(claim);
    const LockAttempt lock = lockFolder(confDir, LockMode::Shared);
    if (!lock.outcome.ok) return reportFailure(lock.outcome.message);
    const Configuration configuration = loadConfiguration(ConfigurationFolder(confDir));
    if (const Outcome checked = checkBefore(configuration, area::Output::MibFile); !checked.ok)
        return reportFailure(checked.message);
    const Outcome result = exports::writeMibFile(claim.output.file, configuration);
    return result.ok ? kSuccess : reportFailure(result.message);
}

// The largest std::size_t serves as a marker, not as a count. main has to test for it before it
// compares argument counts, as no command line could reach that number.
constexpr std::size_t kOwnArguments = static_cast<std::size_t>(-1);

// The entries of kCommands are filled by position, so a new field belongs at the end and needs a
// default value, as optionalArguments has; otherwise the existing entries would shift or fail to
// compile.
struct Command {
    std::string_view name;
    std::string_view arguments; // as shown in the usage text
    std::string_view summary;
    std::size_t argumentCount; // kOwnArguments: the command reads its options itself
    bool takesForce;           // --force may stand anywhere after the command
    int (*run)(std::span<char* const> arguments, bool force);
    std::size_t optionalArguments = 0; // flags a command may take beyond argumentCount
};

// The one list behind both the dispatch in main and the usage text. The counts are of words, not
// of options: "export" takes CONFDIR, "--table", T and OUT.csv, which makes 4, and one optional
// flag; "ede" allows 2 more for "--layout" and its value. "--force" is not counted where
// takesForce is true, because main removes it first.
constexpr Command kCommands[] = {
    {"build", "CONFDIR", "compile the configuration folder CONFDIR into CONFDIR/bin/bank1.bin", 1,
     false, build},
    {"ede", "CONFDIR OUT [--force] [--layout 2.3]",
     "write the BACnet EDE file of CONFDIR to OUT (\".csv\" is added unless OUT ends in it or is "
     "\"-\", standard output, or a stream); "
     "--layout 2.3: the standard file set OUT_EDE.csv, OUT_StateTexts.csv, OUT_Units.csv and "
     "OUT_ObjTypes.csv",
     2, true, ede, 2},
    {"mib", "CONFDIR OUT [--force]", "write the SNMP MIB module of CONFDIR to OUT", 2, true, mib},
    {"check", "CONFDIR [--language NAME] [--json]",
     "every editor check and the exchange-area findings, one fault a line", kOwnArguments, false,
     [](std::span<char* const> a, bool) { return cli::checkCommand(a); }},
    {"map", "CONFDIR [--png FILE [--force]]",
     "the exchange area's occupancy as text, or as a picture", kOwnArguments, false,
     [](std::span<char* const> a, bool) { return cli::mapCommand(a); }},
    {"inspect", "FILE.bin [--json]", "decode an image; checksum and section addresses verified",
     kOwnArguments, false, [](std::span<char* const> a, bool) { return cli::inspectCommand(a); }},
    {"export", "CONFDIR --table T OUT.csv [--force]",
     "write table T (bacnet-read, bacnet-write, snmp-read, "
     "snmp-write) as CSV (OUT \"-\": standard output); --attribute-names heads the columns with "
     "the file's names",
     4, true, [](std::span<char* const> a, bool force) { return cli::exportPointList(a, force); },
     1},
    {"import", "CONFDIR --table T IN.csv",
     "replace table T with the CSV rows (--append: add "
     "them; --allow-empty: a file without rows empties the table); writes nothing unless the "
     "tables pass the check",
     4, false, [](std::span<char* const> a, bool) { return cli::importPointList(a); }, 1},
    {"workbook", "CONFDIR OUT.xlsx [--force]", "write the four tables as one spreadsheet workbook",
     2, true, [](std::span<char* const> a, bool force) { return cli::exportWorkbook(a, force); }},
    {"simulate",
     "CONFDIR [--address A] [--bacnet-port N] [--snmp-port N] [--traps-to HOST:PORT] [--verbose]",
     "serve CONFDIR as a virtual converter over BACnet/IP and SNMP (127.0.0.1 and the configured "
     "BACnet port, SNMP on 1161, "
     "unless given) until interrupted",
     kOwnArguments, false, [](std::span<char* const> a, bool) { return cli::simulateCommand(a); }},
};

// Built from kCommands on each call, so an added command shows up in the help without a change
// here.
std::string usageText() {
    std::string text = "Usage: lintara-cli COMMAND [ARGUMENTS]\n\nCommands:\n";
    for (const Command& c : kCommands) {
        const std::string head = std::string(c.name) + " " + std::string(c.arguments);
        // The length is compared before subtracting because both numbers are unsigned and 28 - 40
        // would wrap to a huge padding. "build CONFDIR" has 13 characters and gets 15 spaces plus
        // the separating one; a head of 28 or more gets just that one.
        text += "  " + head + std::string(head.size() < 28 ? 28 - head.size() : 0, ' ') + " " +
                std::string(c.summary) + "\n";
    }
    return text +
           "\nAn existing OUT is replaced only with --force; a file or folder of the "
           "configuration never is. A FIFO or a device as OUT is written in place. Exit status: "
           "0 done, 1 failed or faults found (the message names the file and the reason), 2 bad "
           "usage.\n";
}

void printUsage(std::FILE* to) { std::fputs(usageText().c_str(), to); }

// The reason comes first and the whole usage text after it, both on standard error, so a script
// that reads standard output does not take the help for data.
int badUsage(const std::string& why) {
    std::fprintf(stderr, "lintara-cli: %s\n\n", why.c_str());
    printUsage(stderr);
    return kBadUsage;
}

} // namespace

int main(int argc, char** argv) {
    const std::span<char* const> args(argv, static_cast<std::size_t>(argc));
    // Fewer than two entries covers a bare program name and also an empty argument list, so
    // args[1] below is valid.
    if (args.size() < 2) return badUsage("no command given");
    const std::string_view name = args[1];
    if (name == "--help" || name == "-h" || name == "help")
        return cli::finishReport(usageText(), kSuccess);
    for (const Command& c : kCommands) {
        if (c.name != name) continue;
        // These commands receive their words untouched, "--help" and "--force" included, and have
        // to deal with them themselves; the false passed here says nothing about what was typed.
        if (c.argumentCount == kOwnArguments) return c.run(args.subspan(2), false);
        std::vector<char*> rest;
        bool force = false;
        for (char* a : args.subspan(2)) {
            // Looked for before the count is checked, so "build --help" prints the help although
            // CONFDIR is absent.
            if (std::string_view(a) == "--help") return cli::finishReport(usageText(), kSuccess);
            // For a command that does not take it, "--force" stays among the arguments and is
            // counted: "build DIR --force" has 2 where 1 is allowed and ends as bad usage.
            if (c.takesForce && std::string_view(a) == "--force")
                force = true;
            else
                rest.push_back(a);
        }
        // The lower bound is what lets the commands index their required arguments without a test.
        // For "ede" the accepted range is 2 to 4.
        if (rest.size() < c.argumentCount || rest.size() > c.argumentCount + c.optionalArguments)
            return badUsage(std::string(name) + " takes " + std::to_string(c.argumentCount) +
                            " argument" + (c.argumentCount == 1 ? "" : "s") + ", " +
                            std::to_string(rest.size()) + " given");
        return c.run(rest, force);
    }
    return badUsage("unknown command \"" + std::string(name) + "\"");
}
