#include "core/exports/PointListTables.h"

#include "core/common/Text.h"
#include "core/image/Image.h"
#include "core/tables/BacnetTable.h"
#include "core/tables/SnmpTable.h"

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
    tables.bacnetCapacity = bacnet::capacity(limit.longDescriptions);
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

Outcome writeTableFile(const std::filesystem::path& confDir, const ConfigurationTables& tables,
                       PointTable table) {
    const ImageSources files = ImageSources::inFolder(confDir);
    if (isBacnetTable(table))
        return writeBacnetTable(files.bacnetTableFile, tables.bacnetRead, tables.bacnetWrite);
    return writeSnmpTable(files.snmpTableFile, tables.snmpRead, tables.snmpWrite);
}

} // namespace lintara::pointlist
