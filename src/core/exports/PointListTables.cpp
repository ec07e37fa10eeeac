/*
 * Loads a configuration's point tables for the exchange, checks them and writes imported rows
 * back. loadConfigurationTables refuses whatever would lose rows and then moves the grids into
 * ConfigurationTables. fileFaults and writeImportedRows work on those grids, so loading comes
 * first. Writing replaces one section of the table file, or creates the file from both grids when
 * there is none.
 */
#include "core/exports/PointListTables.h"

#include "core/common/AtomicFile.h"
#include "core/common/ReadLimits.h"
#include "core/common/Text.h"
#include "core/configuration/Configuration.h"
#include "core/language/TextId.h"
#include "core/tables/BacnetTable.h"
#include "core/tables/SnmpTable.h"
#include "core/tables/TableFile.h"

#include <algorithm>

namespace lintara::pointlist {

namespace {

// A missing file gives no fault here, so a configuration without a table file can still be loaded.
std::string loadFault(const XmlLoad& load) {
    return load.status == XmlLoadStatus::Malformed || load.status == XmlLoadStatus::Unreadable
               ? load.message
               : std::string();
}

std::string droppedMessage(const std::filesystem::path& file, int dropped) {
    return "The file \"" + utf8FromPath(file) + "\" holds " + std::to_string(dropped) +
           " rows more than its tables can hold; they would be lost.";
}

// Why a table file loaded into grids of the given capacities cannot be taken: unreadable,
// malformed, or rows beyond a grid's capacity.
std::string tableFault(const TableLoadReport& report, const std::filesystem::path& file,
                       int readCapacity, int writeCapacity) {
    // One message is returned, the most basic fault first: a file that did not load, then
    // malformed content, then too many rows.
    std::string fault = loadFault(report.load);
    if (fault.empty()) fault = report.malformed;
    // Each grid is counted by itself, so spare room in one does not hide an excess in the other.
    // With capacities of 100 and files of 130 read and 90 write rows, 30 are dropped.
    const int dropped = std::max(0, report.rowsInFileRead - readCapacity) +
                        std::max(0, report.rowsInFileWrite - writeCapacity);
    if (fault.empty() && dropped > 0) fault = droppedMessage(file, dropped);
    return fault;
}

} // namespace

// The write grid of SNMP is returned after the switch, so every path returns a grid.
RowStore& ConfigurationTables::grid(PointTable table) {
    switch (table) {
    case PointTable::BacnetRead:
        return bacnetRead;
    case PointTable::BacnetWrite:
        return bacnetWrite;
    case PointTable::SnmpRead:
        return snmpRead;
    case PointTable::SnmpWrite:
        break;
    }
    return snmpWrite;
}

// The cast is sound because the other overload merely picks a member and changes nothing, and the
// result is const again.
const RowStore& ConfigurationTables::grid(PointTable table) const {
    return const_cast<ConfigurationTables*>(this)->grid(table);
}

// The grids are handed over at the very end, after every check has passed, so a failed load leaves
// the grids in `tables` as they were.
Outcome loadConfigurationTables(const ConfigurationFolder& folder, ConfigurationTables& tables) {
    Configuration configuration = loadConfiguration(folder);
    if (std::string fault = loadFault(configuration.communication.load); !fault.empty())
        return Outcome::failure(std::move(fault));
    // The configuration's grids are as large as any file may be; the tables here are as large as
    // the editor makes them, and a file with more rows than that is refused.
    tables.bacnetCapacity =
        rowCapacity(PointTable::BacnetRead, longDescriptions(configuration.settings()));
    LoadedTables& loaded = configuration.tables;
    if (std::string fault = tableFault(loaded.bacnetLoad, folder.bacnetTableFile(),
                                       tables.bacnetCapacity, tables.bacnetCapacity);
        !fault.empty())
        return Outcome::failure(std::move(fault));
    // The SNMP grids keep the size they were loaded with, so their own last data row is the limit.
    if (std::string fault =
            tableFault(loaded.snmpLoad, folder.snmpTableFile(), loaded.snmpRead.lastDataRow(),
                       loaded.snmpWrite.lastDataRow());
        !fault.empty())
        return Outcome::failure(std::move(fault));
    // Cuts the grids to the editor's size, with one row more for row 0. This has to follow the
    // check above, or surplus rows would vanish without a message.
    loaded.bacnetRead.setRowCount(tables.bacnetCapacity + 1);
    loaded.bacnetWrite.setRowCount(tables.bacnetCapacity + 1);
    tables.bacnetRead = std::move(loaded.bacnetRead);
    tables.bacnetWrite = std::move(loaded.bacnetWrite);
    tables.snmpRead = std::move(loaded.snmpRead);
    tables.snmpWrite = std::move(loaded.snmpWrite);
    return Outcome::done();
}

// The check covers both grids of the file that holds `table`, so the list can also contain faults
// of the other direction.
std::vector<RowFault> fileFaults(const ConfigurationTables& tables, PointTable table,
                                 const TextCatalogue& catalogue) {
    if (isBacnetTable(table))
        return bacnetFaults(tables.bacnetRead, tables.bacnetWrite, tables.bacnetCapacity,
                            catalogue);
    return snmpFaults(tables.snmpRead, tables.snmpWrite, catalogue);
}

std::optional<std::string> appendOverwrites(const RowStore& grid, PointTable table,
                                            const TextCatalogue& catalogue) {
    // A gap is looked for in the table's key column; without one there is nothing to warn about
    // and no text is returned.
    const std::optional<tablefile::RowGap> gap = tablefile::findRowGap(grid, keyColumn(table));
    if (!gap) return std::nullopt;
    return catalogue[TextId::AppendOverwritesRows] + std::to_string(gap->emptyRow);
}

// Takes the rows from the grid of `table`, so the imported rows must be in it already.
Outcome writeImportedRows(const ConfigurationFolder& folder, const ConfigurationTables& tables,
                          PointTable table, int firstRow) {
    const PointTableFacts& info = facts(table);
    const std::filesystem::path file =
        isBacnetTable(table) ? folder.bacnetTableFile() : folder.snmpTableFile();

    // The file is read again here and the section is renewed from `firstRow` on; the switch below
    // decides by how that reading went.
    tablefile::SectionRewrite rewrite = tablefile::rewriteSection(
        file, {info.section, tables.grid(table), info.keyColumn, info.attributes}, firstRow);
    std::string xml;
    switch (rewrite.load.status) {
    case XmlLoadStatus::Loaded:
        // A file that loaded can still be refused for rewriting; the reason then becomes the
        // message.
        if (!rewrite.refused.empty()) return Outcome::failure(std::move(rewrite.refused));
        xml = std::move(rewrite.xml);
        break;
    case XmlLoadStatus::Missing: // a folder without the file: both grids, one of them empty
        xml = info.bacnet ? bacnetTableXml(tables.bacnetRead, tables.bacnetWrite)
                          : snmpTableXml(tables.snmpRead, tables.snmpWrite);
        break;
    // A file that exists but cannot be read is left alone instead of being replaced from the
    // grids, which might lose its content.
    case XmlLoadStatus::Malformed:
    case XmlLoadStatus::Unreadable:
        return Outcome::failure(std::move(rewrite.load.message));
    }
    // A file its own readers would refuse is not written.
    if (xml.size() > kMaxFileBytes)
        return Outcome::failure("The file \"" + utf8FromPath(file) + "\" would hold " +
                                std::to_string(xml.size()) + " bytes, more than the " +
                                std::to_string(kMaxFileBytes) + " its readers take.");
    // Every refusal has returned by now, so the old file stays untouched until this point. A text
    // of exactly kMaxFileBytes is still written.
    return writeFileAtomically(file, xml, FileAccess::Normal);
}

} // namespace lintara::pointlist
