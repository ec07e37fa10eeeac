#include "core/exports/PointListTables.h"

#include "core/common/AtomicFile.h"
#include "core/common/ReadLimits.h"
#include "core/common/Text.h"
#include "core/image/Image.h"
#include "core/language/TextId.h"
#include "core/tables/BacnetTable.h"
#include "core/tables/SnmpTable.h"
#include "core/tables/TableFile.h"

namespace lintara::pointlist {

namespace {

std::string loadFault(const XmlLoad& load) {
    return load.status == XmlLoadStatus::Malformed || load.status == XmlLoadStatus::Unreadable
               ? load.message
               : std::string();
}

std::string droppedMessage(const std::filesystem::path& file, int dropped) {
    return "The file \"" + utf8FromPath(file) + "\" holds " + std::to_string(dropped) +
           " rows more than its tables can hold; they would be lost.";
}

} // namespace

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

const RowStore& ConfigurationTables::grid(PointTable table) const {
    return const_cast<ConfigurationTables*>(this)->grid(table);
}

Outcome loadConfigurationTables(const std::filesystem::path& confDir, ConfigurationTables& tables) {
    const ImageSources files = ImageSources::inFolder(confDir);
    const LongDescriptionsRead limit = readLongDescriptions(files.communicationFile);
    if (std::string fault = loadFault(limit.load); !fault.empty())
        return Outcome::failure(std::move(fault));
    tables.bacnetCapacity = rowCapacity(PointTable::BacnetRead, limit.longDescriptions);
    tables.bacnetRead = makeBacnetGrid(false, tables.bacnetCapacity);
    tables.bacnetWrite = makeBacnetGrid(true, tables.bacnetCapacity);
    tables.snmpRead = makeSnmpGrid(false);
    tables.snmpWrite = makeSnmpGrid(true);

    const TableLoadReport bacnetLoad =
        loadBacnetTable(files.bacnetTableFile, tables.bacnetRead, tables.bacnetWrite);
    std::string fault = loadFault(bacnetLoad.load);
    if (fault.empty()) fault = bacnetLoad.malformed;
    if (fault.empty() && bacnetLoad.droppedRead + bacnetLoad.droppedWrite > 0)
        fault =
            droppedMessage(files.bacnetTableFile, bacnetLoad.droppedRead + bacnetLoad.droppedWrite);
    if (!fault.empty()) return Outcome::failure(std::move(fault));

    const TableLoadReport snmpLoad =
        loadSnmpTable(files.snmpTableFile, tables.snmpRead, tables.snmpWrite);
    fault = loadFault(snmpLoad.load);
    if (fault.empty()) fault = snmpLoad.malformed;
    if (fault.empty() && snmpLoad.droppedRead + snmpLoad.droppedWrite > 0)
        fault = droppedMessage(files.snmpTableFile, snmpLoad.droppedRead + snmpLoad.droppedWrite);
    if (!fault.empty()) return Outcome::failure(std::move(fault));
    return Outcome::done();
}

std::vector<RowFault> fileFaults(const ConfigurationTables& tables, PointTable table,
                                 const TextCatalogue& catalogue) {
    if (isBacnetTable(table))
        return bacnetFaults(tables.bacnetRead, tables.bacnetWrite, tables.bacnetCapacity,
                            catalogue);
    return snmpFaults(tables.snmpRead, tables.snmpWrite, catalogue);
}

std::optional<std::string> appendOverwrites(const RowStore& grid, PointTable table,
                                            const TextCatalogue& catalogue) {
    const std::optional<tablefile::RowGap> gap = tablefile::findRowGap(grid, keyColumn(table));
    if (!gap) return std::nullopt;
    return catalogue[TextId::AppendOverwritesRows] + std::to_string(gap->emptyRow);
}

Outcome writeImportedRows(const std::filesystem::path& confDir, const ConfigurationTables& tables,
                          PointTable table, int firstRow) {
    const PointTableFacts& info = facts(table);
    const std::filesystem::path file = confDir / info.file;

    tablefile::SectionRewrite rewrite = tablefile::rewriteSection(
        file, {info.section, tables.grid(table), info.keyColumn, info.attributes}, firstRow);
    std::string xml;
    switch (rewrite.load.status) {
    case XmlLoadStatus::Loaded:
        if (!rewrite.refused.empty()) return Outcome::failure(std::move(rewrite.refused));
        xml = std::move(rewrite.xml);
        break;
    case XmlLoadStatus::Missing: // a folder without the file: both grids, one of them empty
        xml = info.bacnet ? bacnetTableXml(tables.bacnetRead, tables.bacnetWrite)
                          : snmpTableXml(tables.snmpRead, tables.snmpWrite);
        break;
    case XmlLoadStatus::Malformed:
    case XmlLoadStatus::Unreadable:
        return Outcome::failure(std::move(rewrite.load.message));
    }
    // A file its own readers would refuse is not written.
    if (xml.size() > kMaxFileBytes)
        return Outcome::failure("The file \"" + utf8FromPath(file) + "\" would hold " +
                                std::to_string(xml.size()) + " bytes, more than the " +
                                std::to_string(kMaxFileBytes) + " its readers take.");
    return writeFileAtomically(file, xml, FileAccess::Normal);
}

} // namespace lintara::pointlist
