/*
 * Reads the communication settings and both point-table files into one value, gathering table
 * faults beside the data instead of stopping at the first. From one file's load report, rowsOfFile
 * then derives either the row counts an output may use or a failure. Each pair of grids is built
 * before its loader runs, because the loader takes both.
 */
#include "core/configuration/Configuration.h"

#include "core/tables/BacnetTable.h"
#include "core/tables/PointTables.h"
#include "core/tables/SnmpTable.h"

#include <algorithm>

namespace lintara {

namespace {

// An empty message means no fault; one file can add two entries.
void noteFaults(const TableLoadReport& report, std::vector<std::string>& faults) {
    if (!report.load.message.empty()) faults.push_back(report.load.message);
    if (!report.malformed.empty()) faults.push_back(report.malformed);
}

} // namespace

LoadedTables loadTables(const ConfigurationFolder& folder) {
    LoadedTables t;
    // The read table's capacity sizes the write grid too.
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

RowsOfFile rowsOfFile(const TableLoadReport& load, const RowStore& read, const RowStore& write,
                      const std::string& opening, const char* readSection,
                      const char* writeSection) {
    RowsOfFile rows;
    // A missing file passes on to the counts below.
    if (load.load.status != XmlLoadStatus::Loaded && load.load.status != XmlLoadStatus::Missing) {
        rows.outcome = Outcome::failure(load.load.message);
        return rows;
    }
    if (!load.malformed.empty()) {
        rows.outcome = Outcome::failure(load.malformed);
        return rows;
    }
    const auto within = [&](const RowStore& grid, int inFile, const char* section, int& count) {
        // With 100 rows kept, 100 in the file pass and 101 fail; a negative last row counts as 0.
        const int kept = std::max(grid.lastDataRow(), 0);
        if (inFile > kept) {
            rows.outcome = Outcome::failure(opening + "the section " + section + " holds " +
                                            std::to_string(inFile) + " rows, more than the " +
                                            std::to_string(kept) + " it takes.");
            return false;
        }
        count = std::max(inFile, 0);
        return true;
    };
    // The write section is checked only once the read section fits, so the first failure stands.
    // If the write section fails, rows.read is already set, so look at the outcome before the
    // counts.
    if (within(read, load.rowsInFileRead, readSection, rows.read))
        within(write, load.rowsInFileWrite, writeSection, rows.write);
    return rows;
}

Configuration loadConfiguration(const ConfigurationFolder& folder) {
    Configuration c;
    c.folder = folder;
    c.communication = readCommunicationSettings(folder.communicationFile());
    c.tables = loadTables(folder);
    return c;
}

} // namespace lintara
