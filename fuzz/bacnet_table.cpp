// The BACnet objects table, SNMP_BACnet_SetAccess.xml.

#include "TableRoundTrip.h"

#include "core/tables/BacnetTable.h"

using namespace lintara;

// The first byte is not cut off: it picks the capacity by its lowest bit and is still the start of
// the XML. A file beginning with "<" (0x3C, even) gets the short descriptions.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Both capacities: the first byte chooses, as ParGen.xml's description limit does.
    const bool longDescriptions = size > 0 && (data[0] & 1);
    const int capacity = rowCapacity(PointTable::BacnetRead, longDescriptions);
    // Made once and reused. The first index is the description length and must agree with
    // `capacity`; the second is 0 for the read table, 1 for the write table.
    static RowStore grids[2][2] = {
        {makeBacnetGrid(false, rowCapacity(PointTable::BacnetRead)),
         makeBacnetGrid(true, rowCapacity(PointTable::BacnetRead))},
        {makeBacnetGrid(false, rowCapacity(PointTable::BacnetRead, true)),
         makeBacnetGrid(true, rowCapacity(PointTable::BacnetRead, true))}};
    RowStore* pair = grids[longDescriptions ? 1 : 0];
    fuzz::checkTableRoundTrip(
        "SNMP_BACnet_SetAccess.xml", fuzz::asText(data, size), pair[0], pair[1], loadBacnetTable,
        [capacity](const RowStore& r, const RowStore& w) {
            return checkBacnetTables(r, w, capacity);
        },
        bacnetTableXml, bacnet::DataType);
    return 0;
}
