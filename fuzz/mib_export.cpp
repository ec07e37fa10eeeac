// The MIB writer fed from SNMP_Trap.xml.

#include "ExportLines.h"

#include "core/exports/MibFile.h"

using namespace lintara;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto table = fuzz::inputFile("SNMP_Trap.xml", fuzz::asText(data, size));
    const auto out = fuzz::scratchFolder() / "GATEWAY.mib";
    fuzz::checkExport(exports::writeMibFile(out, table), out);
    return 0;
}
