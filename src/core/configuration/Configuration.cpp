#include "core/configuration/Configuration.h"

#include "core/tables/BacnetTable.h"
#include "core/tables/PointTables.h"
#include "core/tables/SnmpTable.h"

namespace lintara {

namespace {

void noteFaults(const TableLoadReport& report, std::vector<std::string>& faults) {
    if (!report.load.message.empty()) faults.push_back(report.load.message);
    if (!report.malformed.empty()) faults.push_back(report.malformed);
}

} // namespace

LoadedTables loadTables(const ConfigurationFolder& folder) {
    LoadedTables t;
    const int capacity = rowCapacity(PointTable::BacnetRead);
    t.bacnetRead = makeBacnetGrid(false, capacity);
    t.bacnetWrite = makeBacnetGrid(true, capacity);
    t.snmpRead = makeSnmpGrid(false);
    t.snmpWrite = makeSnmpGrid(true);
    t.bacnetLoad = loadBacnetTable(folder.bacnetTableFile(), t.bacnetRead, t.bacnetWrite);
    noteFaults(t.bacnetLoad, t.faults);
    t.snmpLoad = loadSnmpTable(folder.snmpTableFile(), t.snmpRead, t.snmpWrite);
    noteFaults(t.snmpLoad, t.faults);
    return t;
}

Configuration loadConfiguration(const ConfigurationFolder& folder) {
    Configuration c;
    c.folder = folder;
    c.communication = readCommunicationSettings(folder.communicationFile());
    c.tables = loadTables(folder);
    return c;
}

} // namespace lintara
