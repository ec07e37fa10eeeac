// The MIB writer fed from SNMP_Trap.xml, loaded as the check loads it.

#include "ExportLines.h"

#include "core/configuration/Configuration.h"
#include "core/exports/MibFile.h"

using namespace lintara;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto table = fuzz::inputFile("SNMP_Trap.xml", fuzz::asText(data, size), "conf");
    const Configuration configuration = loadConfiguration(ConfigurationFolder(table.parent_path()));
    const auto out = fuzz::scratchFolder() / "GATEWAY.mib";
    fuzz::checkExport(exports::writeMibFile(out, configuration), out);
    return 0;
}
