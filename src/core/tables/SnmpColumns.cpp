/*
 * Builds the choice lists that the SNMP column descriptors name as their items, in display order.
 */
#include "core/tables/SnmpColumns.h"

namespace lintara::snmp {

std::vector<std::string> communityItems() { return {"Public", "Private"}; }
std::vector<std::string> typeItems() { return {kIntType, kStringType}; }
std::vector<std::string> conversionItems() { return {kConversions.begin(), kConversions.end()}; }

} // namespace lintara::snmp
