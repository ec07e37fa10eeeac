/*
 * Moves point lists between a configuration folder and CSV files, and exports the tables to a
 * workbook. The commands keep one order: arguments, folder, lock, loading the tables, then
 * converting and writing; the exports claim their output before they lock. The lock is a local
 * variable of the command and so lasts until it returns. An import changes the loaded tables in
 * memory first and calls the writer only after its tests have passed, so a refused import leaves
 * the folder as it was.
 */
#include "cli/PointListCommands.h"

#include "cli/CommandFiles.h"

#include "core/common/AtomicFile.h"
#include "core/common/FileRead.h"
#include "core/common/Text.h"
#include "core/exports/CsvPointList.h"
#include "core/exports/PointListTables.h"
#include "core/language/TextId.h"
#include "core/exports/PointListWorkbook.h"
#include "core/language/TextCatalogue.h"
#include "core/projects/ConfigurationLock.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lintara::cli {

namespace {

using namespace pointlist;

int fail(const std::string& message) {
    std::fprintf(stderr, "lintara-cli: %s\n", message.c_str());
    return kFailure;
}

int badUsage(const std::string& message) {
    std::fprintf(stderr, "lintara-cli: %s\n", message.c_str());
    return kBadUsage;
}

// CONFDIR --table T FILE with the flags `flagName` and `secondFlagName` allowed anywhere after
// CONFDIR.
struct TableArguments {
    // Folder, file and table are filled in only when `error` stays empty, so a caller has to test
    // `error` before it uses them.
    ConfigurationFolder folder;
    std::string file; // as given: "-" is standard output
    PointTable table = PointTable::BacnetRead;
    bool flag = false;
    bool secondFlag = false;
    std::string error; // bad usage
};
// Sorts the arguments into the table, the flags and the rest, and counts the rest at the end. An
// argument that is no known option counts as positional: CONFDIR OUT.csv --foo gives three and is
// refused. For the same reason --force must not be among the arguments; the caller takes it out
// and passes it as `force`.
TableArguments parseTableArguments(std::span<char* const> arguments, std::string_view flagName,
                                   std::string_view secondFlagName = {}) {
    TableArguments parsed;
    std::vector<std::string_view> positional;
    std::optional<PointTable> table;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view a = arguments[i];
        if (a == "--table") {
            if (i + 1 == arguments.size()) {
                parsed.error = "--table needs a table name";
                return parsed;
            }
            // Steps onto the value, so that arguments[i] in the message below is the name that was
            // not recognised.
            table = tableFromName(arguments[++i]);
            if (!table) {
                parsed.error = "unknown table \"" + std::string(arguments[i]) +
                               "\" (bacnet-read, bacnet-write, snmp-read or snmp-write)";
                return parsed;
            }
        } else if (a == flagName) {
            parsed.flag = true;
        } else if (!secondFlagName.empty() && a == secondFlagName) {
            // Guarded by the test for an empty name, since an empty argument would otherwise match
            // the default of a command that has no second flag.
            parsed.secondFlag = true;
        } else {
            positional.push_back(a);
        }
    }
    if (!table)
        parsed.error = "--table is missing";
    else if (positional.size() != 2)
        parsed.error = "expected CONFDIR and a file name";
    if (!parsed.error.empty()) return parsed;
    parsed.table = *table;
    parsed.folder = ConfigurationFolder(pathFromUtf8(positional[0]));
    parsed.file = std::string(positional[1]);
    return parsed;
}

// The command line has no language setting: titles are the built-in English ones.
TextCatalogue englishCatalogue() {
    TextCatalogue catalogue;
    catalogue.loadEnglishDefaults();
    return catalogue;
}

// Held for the whole command: an import excludes every other program that reads or writes the
// folder, an export only writers, so it reads one state of all files.
LockAttempt lockFolder(const std::filesystem::path& confDir, LockMode mode) {
    return lockConfiguration(confDir, mode, englishCatalogue());
}

} // namespace

// Writes one table as CSV, with `flag` choosing attribute names over titles for the header.
// Loading has to succeed for the folder as a whole, although a single table is written.
int exportPointList(std::span<char* const> arguments, bool force) {
    const TableArguments a = parseTableArguments(arguments, "--attribute-names");
    if (!a.error.empty()) return badUsage(a.error);
    if (const Outcome folder = requireConfiguration(a.folder.path()); !folder.ok)
        return fail(folder.message);
    // The final true lets "-" stand for standard output, which suits CSV text; the workbook export
    // passes false.
    const OutputClaim claim = claimOutput(a.file, a.folder.path(), force, true);
    if (!claim.outcome.ok) return refuse(claim);
    const LockAttempt lock = lockFolder(a.folder.path(), LockMode::Shared);
    if (!lock.outcome.ok) return fail(lock.outcome.message);
    ConfigurationTables tables;
    if (const Outcome load = loadConfigurationTables(a.folder, tables); !load.ok)
        return fail(load.message);
    const TextCatalogue catalogue = englishCatalogue();
    const std::string csv =
        exportCsv(tables.grid(a.table), a.table,
                  a.flag ? HeaderNames::Attributes : HeaderNames::Titles, catalogue);
    const Outcome written = writeOutputFile(claim.output.file, csv);
    return written.ok ? kSuccess : fail(written.message);
}

// Puts the rows of a CSV file into one table. `flag` is --append and `secondFlag` is
// --allow-empty.
int importPointList(std::span<char* const> arguments) {
    const TableArguments a = parseTableArguments(arguments, "--append", "--allow-empty");
    if (!a.error.empty()) return badUsage(a.error);
    if (const Outcome folder = requireConfiguration(a.folder.path()); !folder.ok)
        return fail(folder.message);
    // From loading the tables to writing the file: another import of the same file in between
    // would be lost.
    const LockAttempt lock = lockFolder(a.folder.path(), LockMode::Exclusive);
    if (!lock.outcome.ok) return fail(lock.outcome.message);
    ConfigurationTables tables;
    if (const Outcome load = loadConfigurationTables(a.folder, tables); !load.ok)
        return fail(load.message);
    std::string bytes;
    if (const Outcome read = readWholeFile(pathFromUtf8(a.file), bytes); !read.ok)
        return fail(read.message);

    const TextCatalogue catalogue = englishCatalogue();
    const CsvRead read = readCsv(bytes, a.table, catalogue);
    // One faulty line rejects the whole file. The faults are all listed first, so the user can
    // mend them in one go.
    if (!read.faults.empty()) {
        for (const CsvFault& f : read.faults)
            std::fprintf(stderr, "%s\n", faultMessage(f, catalogue).c_str());
        return fail("nothing imported");
    }
    // Only a notice: the import goes on with the text as it was read.
    if (read.encoding == TextEncoding::Windows1252)
        std::fprintf(stderr, "%s\n", catalogue[TextId::CsvReadAsWindows1252].c_str());

    // A file of nothing but its header is as likely a slip as the wish to empty the table.
    if (read.rows.empty() && !a.flag && !a.secondFlag)
        return fail(catalogue[TextId::ImportEmptiesTable] +
                    "; nothing imported (--allow-empty imports it)");

    // A reference into `tables`, so the rows placed here are the ones that fileFaults() checks and
    // writeImportedRows() receives.
    RowStore& grid = tables.grid(a.table);
    // Asked before placeRows(), because afterwards the grid holds the new rows and no longer shows
    // what was there.
    if (a.flag)
        if (const std::optional<std::string> overwrite = appendOverwrites(grid, a.table, catalogue))
            return fail(*overwrite + "; nothing imported");
    const Placement placement = placeRows(grid, a.table, read.rows, a.flag);
    // A single row without room stops the import, so the list is not cut short unnoticed. With 3
    // rows too many the message ends in 3.
    if (placement.refused > 0)
        return fail(catalogue[TextId::RowsOverCapacity] + std::to_string(placement.refused) +
                    "; nothing imported");
    // Runs after the placing and on all the tables, so the new rows are judged together with what
    // the folder already holds. That is why each message names its table.
    const std::vector<RowFault> faults = fileFaults(tables, a.table, catalogue);
    if (!faults.empty()) {
        // The name is printed by length, with its size as the precision, so it need not end in a
        // zero byte.
        for (const RowFault& f : faults)
            std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(tableName(f.table).size()),
                         tableName(f.table).data(), f.message.c_str());
        return fail("the tables do not pass the check; nothing written");
    }
    const Outcome written = writeImportedRows(a.folder, tables, a.table, placement.firstRow);
    return written.ok ? kSuccess : fail(written.message + " Nothing imported.");
}

// Takes both positions without counting them: the caller has to pass at least CONFDIR and
// OUT.xlsx, in this order, with --force already taken out.
int exportWorkbook(std::span<char* const> arguments, bool force) {
    const std::filesystem::path confDir = pathFromUtf8(arguments[0]);
    if (const Outcome folder = requireConfiguration(confDir); !folder.ok)
        return fail(folder.message);
    // A workbook is no text: "-" is no standard output here.
    const OutputClaim claim = claimOutput(arguments[1], confDir, force, false);
    if (!claim.outcome.ok) return refuse(claim);
    const LockAttempt lock = lockFolder(confDir, LockMode::Shared);
    if (!lock.outcome.ok) return fail(lock.outcome.message);
    ConfigurationTables tables;
    if (const Outcome load = loadConfigurationTables(ConfigurationFolder(confDir), tables);
        !load.ok)
        return fail(load.message);
    const Outcome written = writePointListWorkbook(claim.output.file, tables, englishCatalogue());
    return written.ok ? kSuccess : fail(written.message);
}

} // namespace lintara::cli
