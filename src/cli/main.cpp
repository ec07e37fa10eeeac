// lintara-cli: what the windows do, from a shell. Each command is one entry of kCommands.
#include "PointListCommands.h"
#include "image/Image.h"

#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace {

using namespace lintara;

constexpr int kSuccess = 0;
constexpr int kFailure = 1;
constexpr int kBadUsage = 2;

int reportFailure(const std::string& message) {
    std::fprintf(stderr, "lintara-cli: %s\n", message.c_str());
    return kFailure;
}

// build CONFDIR: compiles the configuration folder into CONFDIR/bin/bank1.bin, as "Update
// Device" does.
int build(std::span<char* const> arguments) {
    const std::filesystem::path confDir(arguments[0]);
    const ImageResult result = compileConfiguration(confDir);
    return result.ok ? kSuccess : reportFailure(result.message);
}

struct Command {
    std::string_view name;
    std::string_view arguments; // as shown in the usage text
    std::string_view summary;
    std::size_t argumentCount;
    int (*run)(std::span<char* const> arguments);
    std::size_t optionalArguments = 0; // flags a command may take beyond argumentCount
};

constexpr Command kCommands[] = {
    {"build", "CONFDIR", "compile the configuration folder CONFDIR into CONFDIR/bin/bank1.bin", 1,
     build},
    {"export", "CONFDIR --table T OUT.csv", "write table T (bacnet-read, bacnet-write, snmp-read, "
     "snmp-write) as CSV; --attribute-names heads the columns with the file's names", 4,
     cli::exportPointList, 1},
    {"import", "CONFDIR --table T IN.csv", "replace table T with the CSV rows (--append: add "
     "them); writes nothing unless the tables pass the check", 4, cli::importPointList, 1},
    {"workbook", "CONFDIR OUT.xlsx", "write the four tables as one spreadsheet workbook", 2,
     cli::exportWorkbook},
};

void printUsage(std::FILE* to) {
    std::fprintf(to, "Usage: lintara-cli COMMAND [ARGUMENTS]\n\nCommands:\n");
    for (const Command& c : kCommands) {
        const std::string head = std::string(c.name) + " " + std::string(c.arguments);
        std::fprintf(to, "  %-20s %.*s\n", head.c_str(), static_cast<int>(c.summary.size()),
                     c.summary.data());
    }
}

int badUsage(const std::string& why) {
    std::fprintf(stderr, "lintara-cli: %s\n\n", why.c_str());
    printUsage(stderr);
    return kBadUsage;
}

} // namespace

int main(int argc, char** argv) {
    const std::span<char* const> args(argv, static_cast<std::size_t>(argc));
    if (args.size() < 2) return badUsage("no command given");
    const std::string_view name = args[1];
    if (name == "--help" || name == "-h" || name == "help") {
        printUsage(stdout);
        return kSuccess;
    }
    for (const Command& c : kCommands) {
        if (c.name != name) continue;
        const std::span<char* const> rest = args.subspan(2);
        if (rest.size() < c.argumentCount || rest.size() > c.argumentCount + c.optionalArguments)
            return badUsage(std::string(name) + " takes " + std::to_string(c.argumentCount) +
                            " argument" + (c.argumentCount == 1 ? "" : "s") + ", " +
                            std::to_string(rest.size()) + " given");
        return c.run(rest);
    }
    return badUsage("unknown command \"" + std::string(name) + "\"");
}
