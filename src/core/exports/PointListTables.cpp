#include "exports/PointListTables.h"

#include "common/Text.h"
#include "image/Image.h"
#include "tables/BACnetAccess.h"
#include "tables/SnmpAccess.h"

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
    case PointTable::BacnetRead: return bacnetRead;
    case PointTable::BacnetWrite: return bacnetWrite;
    case PointTable::SnmpRead: return snmpRead;
    case PointTable::SnmpWrite: break;
    }
    return snmpWrite;
}

const RowStore& ConfigurationTables::grid(PointTable table) const {
    return const_cast<ConfigurationTables*>(this)->grid(table);
}

TablesLoad loadConfigurationTables(const std::filesystem::path& confDir, ConfigurationTables& tables) {
    const ImageSources files = ImageSources::inFolder(confDir);
    TablesLoad result;
    const DescLimitRead limit = readDescCharsLimit(files.ParGenFile);
    if (const std::string fault = loadFault(limit.load); !fault.empty()) {
        result.message = fault;
        return result;
    }
    tables.bacnetCapacity = bacnet::capacity(limit.longDescriptions);
    tables.bacnetRead = makeBACnetGrid(false, tables.bacnetCapacity);
    tables.bacnetWrite = makeBACnetGrid(true, tables.bacnetCapacity);
    tables.snmpRead = makeSnmpGrid(false);
    tables.snmpWrite = makeSnmpGrid(true);

    const BACnetLoad bacnetLoad =
        loadBACnetAccess(files.BACnetAccessFile, tables.bacnetRead, tables.bacnetWrite);
    result.message = loadFault(bacnetLoad.load);
    if (result.message.empty()) result.message = bacnetLoad.malformed;
    if (result.message.empty() && bacnetLoad.droppedRead + bacnetLoad.droppedWrite > 0)
        result.message = droppedMessage(files.BACnetAccessFile,
                                        bacnetLoad.droppedRead + bacnetLoad.droppedWrite);
    if (!result.message.empty()) return result;

    const SnmpLoad snmpLoad = loadSnmpAccess(files.SnmpAccessFile, tables.snmpRead, tables.snmpWrite);
    result.message = loadFault(snmpLoad.load);
    if (result.message.empty()) result.message = snmpLoad.malformed;
    if (result.message.empty() && snmpLoad.droppedRead + snmpLoad.droppedWrite > 0)
        result.message =
            droppedMessage(files.SnmpAccessFile, snmpLoad.droppedRead + snmpLoad.droppedWrite);
    result.ok = result.message.empty();
    return result;
}

std::vector<RowFault> fileFaults(const ConfigurationTables& tables, PointTable table,
                                 const TextCatalogue& catalogue) {
    if (isBacnetTable(table))
        return bacnetFaults(tables.bacnetRead, tables.bacnetWrite, tables.bacnetCapacity, catalogue);
    return snmpFaults(tables.snmpRead, tables.snmpWrite, catalogue);
}

WriteResult writeTableFile(const std::filesystem::path& confDir, const ConfigurationTables& tables,
                           PointTable table) {
    const ImageSources files = ImageSources::inFolder(confDir);
    if (isBacnetTable(table))
        return writeBACnetAccess(files.BACnetAccessFile, tables.bacnetRead, tables.bacnetWrite);
    return writeSnmpAccess(files.SnmpAccessFile, tables.snmpRead, tables.snmpWrite);
}

} // namespace lintara::pointlist
