#pragma once

#include "core/configuration/Configuration.h"
#include "core/exports/ExportFiles.h"

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The EDE file: the converter's BACnet objects as a semicolon-separated list for the object-list
// import of building-management tools.
namespace lintara::exports {

// One line of the object list, in column order.
struct EdeObject {
    std::string keyname;
    std::string deviceInstance;
    std::string objectName;
    int objectType = 0;
    int objectInstance = 0;
    std::string description;
    std::string unitCode;
    // Not in this file's columns; the standard layout shows them.
    bool write = false;                     // a row of BACnet_in_Write
    std::string position, startBit, length; // the row's exchange-area cells as stored
};

struct EdeObjects {
    Outcome outcome;                // a fault of ParGen.xml or the table file
    std::vector<EdeObject> objects; // read rows, then write rows, in file order
    std::string deviceInstance;     // of the selected mode, as stored
    std::string deviceName;         // of the selected mode, as stored
};

// The BACnet object type number of a Data_Type (ASHRAE 135 numbering); any other text counts as
// 0, "ANALOG INPUT".
int bacnetObjectTypeNumber(std::string_view dataType);

// Builds the object list from the configuration's ParGen.xml (device instance of the selected
// mode, name length) and BACnet grids: every row the file held. A missing file is no fault: an
// empty device instance and 16-character names, or no objects.
EdeObjects readEdeObjects(const Configuration& configuration);

// The file's lines: seven heading lines, then one per object. `localTime` is the time of the
// export in local time.
std::vector<std::string> edeLines(std::string_view configurationName,
                                  const std::vector<EdeObject>& objects, const std::tm& localTime);

// Writes the EDE file of the configuration to `out` atomically (CR LF, Windows-1252).
Outcome writeEdeFile(const std::filesystem::path& out, std::string_view configurationName,
                     const Configuration& configuration);
Outcome writeEdeFile(const std::filesystem::path& out, std::string_view configurationName,
                     const Configuration& configuration, const std::tm& localTime);

// "hh:mm:ss dd/mm/yyyy": the time of an export as every EDE file's heading gives it.
std::string edeTimestamp(const std::tm& localTime);

// The time now in local time, as the EDE files stamp it.
std::tm localNow();

// The name the EDE file gets: ".csv" is appended unless the name ends in ".csv" in any case.
std::string edeFileName(std::string_view chosen);

} // namespace lintara::exports
