// The EDE writer: ParGen.xml and SNMP_BACnet_SetAccess.xml in one input, separated by a
// kFileSeparator line; an empty part leaves its file out.

#include "ExportLines.h"

#include "core/configuration/Configuration.h"
#include "core/exports/EdeFile.h"

#include <ctime>

using namespace lintara;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parts = fuzz::splitInput(fuzz::asText(data, size), 2);
    const auto communication = fuzz::inputFile("ParGen.xml", parts[0], "conf", true);
    fuzz::inputFile("SNMP_BACnet_SetAccess.xml", parts[1], "conf", true);
    const Configuration configuration =
        loadConfiguration(ConfigurationFolder(communication.parent_path()));
    const auto out = fuzz::scratchFolder() / "export.csv";
    // A fixed time: the same input gives the same file.
    std::tm time{};
    time.tm_year = 126;
    time.tm_mday = 1;
    fuzz::checkExport(exports::writeEdeFile(out, "Configuration", configuration, time), out);
    return 0;
}
