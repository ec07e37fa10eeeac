#pragma once

#include "core/common/Outcome.h"
#include "core/parameters/CommunicationSettings.h"
#include "core/projects/ConfigurationFolder.h"
#include "core/tables/RowStore.h"
#include "core/tables/TableLoadReport.h"

#include <string>
#include <vector>

// A configuration as every window and command reads it: ParGen.xml and both point-table files
// read once, each in its one place, into one value.
namespace lintara {

// The four grids as the editors hold them (row 0 titles, data from row 1); a table ends at its
// first empty key cell, and disabled SNMP rows take nothing.
struct TableGrids {
    const RowStore& bacnetRead;
    const RowStore& bacnetWrite;
    const RowStore& snmpRead;
    const RowStore& snmpWrite;
};

// Both point-table files loaded as the editors load them, the BACnet grids at their largest
// capacity so that no row of the file is lost before the check counts them. Every row keeps its
// place, also rows after an empty one.
struct LoadedTables {
    RowStore bacnetRead, bacnetWrite, snmpRead, snmpWrite;
    TableGrids grids() const { return {bacnetRead, bacnetWrite, snmpRead, snmpWrite}; }
    std::vector<std::string> faults; // files that could not be read or are malformed
    // What loading each file found: rows beyond the largest capacity, rows the file holds.
    TableLoadReport bacnetLoad, snmpLoad;
};
LoadedTables loadTables(const ConfigurationFolder& folder);

// What an output reads of one loaded point-table file: the rows of each grid that hold the
// file's rows, empty key rows included. A missing file gives none. A file that did not load or
// lacked a section or a required attribute fails with the loader's message; one that held more
// rows than a grid keeps fails with `opening` and the section, as the rows beyond would be lost.
struct RowsOfFile {
    Outcome outcome;
    int read = 0, write = 0;
};
RowsOfFile rowsOfFile(const TableLoadReport& load, const RowStore& read, const RowStore& write,
                      const std::string& opening, const char* readSection,
                      const char* writeSection);

struct Configuration {
    ConfigurationFolder folder;
    // The record, the stored texts it was read from and how reading went; a missing file
    // leaves the defaults.
    CommunicationSettingsLoad communication;
    LoadedTables tables;

    const CommunicationSettings& settings() const { return communication.record; }
    TableGrids grids() const { return tables.grids(); }
};

// Reads the folder's ParGen.xml and both point-table files. Faults are kept in the value (the
// communication load's message, the tables' faults) for the check to report; nothing is
// refused here.
Configuration loadConfiguration(const ConfigurationFolder& folder);

} // namespace lintara
