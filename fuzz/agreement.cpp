// The readers of one configuration agree: when the check passes, the image builds and its
// inspection, the EDE file and the MIB list exactly the tables' objects and points. The input
// holds ParGen.xml, SNMP_BACnet_SetAccess.xml and SNMP_Trap.xml in turn, separated by
// kFileSeparator lines; an empty part leaves its file out.

#include "FuzzSupport.h"

#include "support/ConfigurationAgreement.h"

using namespace lintara;
using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parts = fuzz::splitInput(fuzz::asText(data, size), 3);
    const char* names[3] = {"ParGen.xml", "SNMP_BACnet_SetAccess.xml", "SNMP_Trap.xml"};
    for (std::size_t i = 0; i < 3; ++i) fuzz::inputFile(names[i], parts[i], "conf", true);
    const agreement::Verdict v = agreement::judge(fuzz::scratchFolder() / "conf");
    require(v.disagreement.empty(), "a checked configuration reads alike everywhere",
            v.disagreement);
    return 0;
}
