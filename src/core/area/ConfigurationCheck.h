#pragma once

#include "core/area/ExchangeArea.h"
#include "core/common/Outcome.h"
#include "core/language/TextCatalogue.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Every check the editors run on OK, on the stored files of a configuration, plus the
// exchange-area findings; unlike the editors it goes on past the first fault.
namespace lintara::area {

struct ConfigurationFault {
    std::string file;  // "ParGen.xml", "SNMP_BACnet_SetAccess.xml", "SNMP_Trap.xml"
    std::string table; // the file's section, empty for a fault of the whole file
    int row = 0;       // 1-based row of that section, 0 for none
    Level level = Level::Error;
    std::string message; // in the catalogue's language
};

struct ConfigurationCheck {
    std::vector<ConfigurationFault> faults; // parameters, BACnet table, SNMP table, then the area
    int errorCount() const;
};

ConfigurationCheck checkConfiguration(const Configuration& configuration,
                                      const TextCatalogue& texts);

// "error", "warning", "note": the level as the command line and the gate's messages name it.
const char* levelWord(Level level);

// One fault as a line: `file:table:row: level: message`, "-" where there is no table or row.
std::string faultLine(const ConfigurationFault& fault);

// What an output of a configuration reads, and so which files' errors keep it from being
// written: the image reads all three files, the EDE file ParGen.xml and the BACnet table, the
// MIB module the SNMP table.
enum class Output { Image, EdeFile, MibFile };

// The check as the gate of an output: done when the files `output` reads hold no error;
// otherwise a failure whose message is the catalogue's refusal followed by one line per error.
// Nothing an output holds can then differ from what was checked.
// `maxLines` caps the lines listed (a window shows the first ones and how many more there are;
// `check` lists them all).
inline constexpr std::size_t kErrorsShownInAWindow = 20;
Outcome checkBeforeWriting(const Configuration& configuration, Output output,
                           const TextCatalogue& texts, std::size_t maxLines = SIZE_MAX);

// The area findings as faults, each naming its point's file, section and row.
std::vector<ConfigurationFault> areaFaults(const AreaModel& model, const TextCatalogue& texts);

// The finding's message without file, table and row: the point's name, its bits, the text and
// the other points involved.
std::string findingMessage(const AreaModel& model, const Finding& finding,
                           const TextCatalogue& texts);

} // namespace lintara::area
