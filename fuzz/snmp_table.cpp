// The SNMP points table, SNMP_Trap.xml.

#include "TableRoundTrip.h"

#include "core/tables/SnmpTable.h"

using namespace lintara;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static RowStore read = makeSnmpGrid(false);
    static RowStore write = makeSnmpGrid(true);
    // Filled rows after an empty Community Name are refused, and saving leaves them out.
    static_assert(int{snmp::R_CommunityName} == int{snmp::W_CommunityName});
    fuzz::checkTableRoundTrip("SNMP_Trap.xml", fuzz::asText(data, size), read, write, loadSnmpTable,
                              checkSnmpTables, snmpTableXml, int{snmp::R_CommunityName});
    return 0;
}
