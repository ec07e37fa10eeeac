/*
 * Holds the fixed table of converters and answers questions about one row of it. A product is
 * found by its type number, and the row then supplies the captions, versions and codes the other
 * functions work from. The step buttons are kept as one packed text per row, which is split on
 * demand into rows of captions. Nothing here changes at run time, so references and views taken
 * from the table stay valid for the whole run.
 */
#include "core/product/ProductTypes.h"

#include "core/common/Version.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace lintara {

namespace {

// The type numbers are identifiers and not positions: 5 is absent and the numbering jumps from 21
// to 1001, so a row must be looked up by its first field. Fields are filled by position, so their
// order has to follow the struct. The two version fields may differ, as they do for type 20.
constexpr ProductInfo kProducts[] = {
    {0, "LT30110", "Marvolt - Lintara LT30110 - BACnet / Modbus m ",
     "BACnet / Modbus Master - Converter", "1.704", "1.704", "", "",
     "Set Modbus Access+Set BACnet Access;Set BDT Access;BACnet EDE File"},
    {1, "LT30121", "Marvolt - Lintara LT30121 - M-Bus / BACnet ", "M-Bus / BACnet - Converter",
     "1.511", "1.511", "", "", "M-Bus;BACnet EDE File"},
    {2, "LT30132", "Marvolt - Lintara LT30132 - BACnet / Modbus s ",
     "BACnet / Modbus Slave - Converter", "1.301", "1.301", "", "",
     "Set BACnet Access;Set BDT Access;BACnet EDE File"},
    {3, "LT30143", "Marvolt - Lintara LT30143 - BACnet / Modbus TCP m ",
     "BACnet / Modbus TCP Master - Converter", "1.405", "1.405", "", "",
     "Set Modbus Access+Set BACnet Access;BACnet EDE File"},
    {4, "LT30154", "Marvolt - Lintara LT30154 - BACnet / Modbus TCP s ",
     "BACnet / Modbus TCP Slave - Converter", "1.103", "1.103", "", "",
     "Set BACnet Access;Objects Map"},
    {6, "LT30165", "Marvolt - Lintara LT30165 - BACnet / PROFIBUS s ",
     "BACnet / PROFIBUS Slave - Converter", "1.203", "1.203", "", "",
     "Set BACnet Access;Objects Map;PROFIBUS GSD"},
    {7, "LT30176", "Marvolt - Lintara LT30176 - BACnet / CAN ", "BACnet / CAN - Converter", "1.201",
     "1.201", "", "",
     "Receive Frames+Info Receive;Send Frames+Info Send;Set BACnet Access;Set BDT Access;"
     "BACnet EDE File"},
    {8, "LT30187", "Marvolt - Lintara LT30187 - BACnet / CANopen ", "BACnet / CANopen - Converter",
     "1.002", "1.002", "", "",
     "Set SDO Server;Set SDO Client;Set PDO Access;Set BACnet Access;Set BDT Access;"
     "Objects Map+EDS File"},
    {9, "LT30198", "Marvolt - Lintara LT30198 - BACnet / PROFINET ",
     "BACnet / PROFINET - Converter", "1.302", "1.302", "", "",
     "Set BACnet Access;Set BDT Access;BACnet EDE File;PROFINET XML"},
    {10, "LT30209", "Marvolt - Lintara LT30209 - BACnet / DeviceNet m ",
     "BACnet / DeviceNet Master - Converter", "1.000", "1.000", "", "",
     "DeviceNet Network+Define Offset;Set BACnet Access;Objects Map"},
    {11, "LT30210", "Marvolt - Lintara LT30210 - BACnet / DeviceNet s ",
     "BACnet / DeviceNet Slave - Converter", "1.001", "1.001", "", "",
     "Set BACnet Access;BACnet EDE File"},
    {12, "LT30221", "Marvolt - Lintara LT30221 - BACnet / EtherNet/IP ",
     "BACnet / EtherNet/IP - Converter", "1.004", "1.004", "", "", "Set BACnet Access;Objects Map"},
    {13, "LT30232", "Marvolt - Lintara LT30232 - BACnet / J1939 ", "BACnet / J1939 - Converter",
     "1.000", "1.000", "", "", "Receive Frames;Send Frames;Set BACnet Access;Objects Map"},
    {14, "LT30243", "Marvolt - Lintara LT30243 - BACnet / NMEA 2000 ",
     "BACnet / NMEA 2000 - Converter", "1.000", "1.000", "", "",
     "Receive NMEA 2000;Send NMEA 2000;Set BACnet Access;Objects Map"},
    {15, "LT30254", "Marvolt - Lintara LT30254 - BACnet / Ethernet ",
     "BACnet / Ethernet - Converter", "1.000", "1.000", "", "", "Set BACnet Access;Objects Map"},
    {16, "LT30265", "Marvolt - Lintara LT30265 - BACnet / KNX ", "BACnet / KNX - Converter",
     "1.010", "1.010", "", "", "KNX Access;Set BACnet Access;Objects Map"},
    {17, "LT30276", "Marvolt - Lintara LT30276 - BACnet / SNMP ", "BACnet / SNMP - Converter",
     kSoftwareVersion, kSoftwareVersion, "DC30276", "GX30276",
     "Set BACnet Access;Set SNMP Access;BACnet EDE File;SNMP MIB"},
    {18, "LT30287", "Marvolt - Lintara LT30287 - BACnet / DMX ", "BACnet / DMX - Converter",
     "1.004", "1.004", "", "", "Set BACnet Access;DMX Default Value;Objects Map"},
    {19, "LT30298", "Marvolt - Lintara LT30298 - BACnet / SNMP Manager ",
     "BACnet / SNMP Manager - Converter", "1.202", "1.202", "", "",
     "Set BACnet Access;SNMP Manager;Objects Map"},
    {20, "LTQRB702", "Marvolt - Lintara LTQRB702 - M-Bus / BACnet ", "M-Bus / BACnet - Converter",
     "2.001", "1.102", "", "", "M-Bus;Objects Map"},
    {21, "LT30309", "Marvolt - Lintara LT30309 - M-Bus Wireless / BACnet slave ",
     "M-Bus Wireless / BACnet slave - Converter", "1.005", "1.005", "", "",
     "M-Bus;BACnet EDE File"},
    {1001, "LT30310", "Marvolt - Lintara GX30310 BACnet IP Slave / M-Bus Master ",
     "BACnet IP Slave / M-Bus Master - Converter", "1.102", "1.102", "", "",
     "M-Bus;Set BDT Access;BACnet EDE File"},
    {1002, "LT30321", "Marvolt - Lintara GX30321 PROFINET / M-Bus Master ",
     "PROFINET / M-Bus Master - Converter", "1.001", "1.001", "", "",
     "M-Bus;PROFINET XML;PROFINET Map"},
    {1003, "LT30332", "Marvolt - Lintara GX30332 Modbus TCP Slave / M-Bus Master ",
     "Modbus TCP Slave / M-Bus Master - Converter", "1.001", "1.001", "", "", "M-Bus;Modbus Map"},
    {2016, "NV-PR-TQ8-ZL", "Norwick - Lintara NV-PR-TQ8-ZL - BACnet / KNX ",
     "Gateway BACnet IP/MS TP server - KNX TP", "1.010", "1.010", "", "",
     "KNX Access;Set BACnet Access;Objects Map"},
};

} // namespace

std::span<const ProductInfo> productTypes() { return kProducts; }

// Walks the table and returns a reference to the first row with this type, so a duplicate number
// would hide the later row. The reference points into static storage and may be kept.
const ProductInfo& productInfo(int type) {
    for (const ProductInfo& p : kProducts)
        if (p.type == type) return p;
    // There is no fallback row: a build whose product type is not in the table, such as 5, ends
    // here on the first call without an argument.
    throw std::out_of_range("unknown product type " + std::to_string(type));
}

// Splits in two levels, first at ";" into rows and then at "+" into the buttons of a row. "Set
// Modbus Access+Set BACnet Access;Set BDT Access;BACnet EDE File" gives three rows with two, one
// and one captions. The captions are views into the product's text and not copies, so that text
// must outlive the result.
std::vector<std::vector<std::string_view>> stepButtonRows(const ProductInfo& product) {
    std::vector<std::vector<std::string_view>> rows;
    std::string_view rest = product.buttons;
    while (!rest.empty()) {
        // Without a further ";" find gives npos, which the minimum turns into the end of the text,
        // so the last row needs no closing separator.
        const std::size_t end = std::min(rest.find(';'), rest.size());
        std::string_view row = rest.substr(0, end);
        // Skips the row and its ";". The limit matters for the last row, where end + 1 would be
        // one past the size and removing that much is undefined. A closing ";" leaves nothing over
        // and so adds no empty row.
        rest.remove_prefix(std::min(end + 1, rest.size()));
        rows.emplace_back();
        while (true) {
            const std::size_t plus = row.find('+');
            // With no "+" left the count is npos, and substr then takes the whole remainder as the
            // last caption.
            rows.back().push_back(row.substr(0, plus));
            if (plus == std::string_view::npos) break;
            row.remove_prefix(plus + 1);
        }
    }
    return rows;
}

// Each view is copied into a string before it is joined. The code goes into the query unescaped,
// which fits the table's codes because they hold only letters, digits and hyphens; for type 17 the
// address ends in "?frompg=LT30276".
std::string homePageUrl(const ProductInfo& product) {
    return "http://" + std::string(maker::kWebHost) + std::string(maker::kHomePagePath) +
           "?frompg=" + std::string(product.code);
}

} // namespace lintara
