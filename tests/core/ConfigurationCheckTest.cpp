#include "core/area/ConfigurationCheck.h"

#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <tuple>
#include <vector>

namespace lintara::area {
namespace {

using test::writeBytes;

std::string bacnetRow(const char* type, const char* unit, const char* position, const char* bit,
                      const char* length) {
    return std::string("<row Data_Type=\"") + type + "\" Eng_Unit=\"" + unit + "\" Position=\"" +
           position + "\" Bit=\"" + bit + "\" Length=\"" + length + "\" Swap=\"\" Mnemonic=\"m\"/>";
}
std::string snmpWriteRow(const char* enable, const char* position, const char* description) {
    return std::string("<row Enable=\"") + enable +
           "\" Community_Name=\"public\" Type=\"Int\" Position=\"" + position +
           "\" Bit=\"0\" NumBits=\"8\" Description=\"" + description + "\" Conversion=\"None\"/>";
}

using Line = std::tuple<std::string, int, Level, std::string>; // table, row, level, message start

// The editors' messages, by their opening; the area findings left out.
std::vector<Line> editorLinesOf(const ConfigurationCheck& check) {
    std::vector<Line> out;
    for (const ConfigurationFault& f : check.faults)
        if (f.message.starts_with("!!") || f.message.starts_with("Error"))
            out.emplace_back(f.table, f.row, f.level, f.message.substr(0, 30));
    return out;
}

class ConfigurationCheckTest : public test::TempDirTest {};

// The editors stop at their first fault; the whole check goes on through every row and ends with
// the faults of the whole table.
TEST_F(ConfigurationCheckTest, FindsEveryRowFaultThenTheTableFaults) {
    TextCatalogue texts;
    texts.loadEnglishDefaults();
    writeBytes(dir() / "ParGen.xml",
               "<Par_Gen><BACnet_Desc_Chars_Limit>1</BACnet_Desc_Chars_Limit></Par_Gen>");
    std::string read;
    for (int i = 0; i < 1000; ++i) read += bacnetRow("Integer Value", "0", "0", "", "1");
    read += bacnetRow("Analog Input", "70000", "0", "", "4"); // 1001: unit
    read += bacnetRow("Analog Input", "1", "0", "", "5");     // 1002: length
    writeBytes(dir() / "SNMP_BACnet_SetAccess.xml",
               "<BACnet_to_Modbus><BACnet_in_Read>" + read + "</BACnet_in_Read><BACnet_in_Write>" +
                   bacnetRow("Binary Out", "1", "3", "", "1") + // 1: no start bit
                   "</BACnet_in_Write></BACnet_to_Modbus>");
    writeBytes(dir() / "SNMP_Trap.xml",
               "<SNMP_Trap><SNMP_Trap_Read/><SNMP_Trap_Write>" + snmpWriteRow("Y", "1", "same") +
                   snmpWriteRow("Y", "1024", "bad") + snmpWriteRow("N", "5000", "same") +
                   snmpWriteRow("Y", "2", "same") + "</SNMP_Trap_Write></SNMP_Trap>");

    const ConfigurationCheck check = checkConfiguration(dir(), texts);
    const std::vector<Line> editorLines = editorLinesOf(check);
    const std::vector<Line> expected = {
        {"BACnet_in_Read", 1001, Level::Error, texts[TextId::BacnetReadEngUnitRange].substr(0, 30)},
        {"BACnet_in_Read", 1002, Level::Error,
         texts[TextId::BacnetReadAnalogInputLength].substr(0, 30)},
        {"BACnet_in_Write", 1, Level::Error, texts[TextId::BacnetWriteBitRange].substr(0, 30)},
        {"", 0, Level::Error, texts[TextId::TooManyRequests].substr(0, 30)},
        {"SNMP_Trap_Write", 2, Level::Error, texts[TextId::SnmpWritePositionRange].substr(0, 30)},
        {"", 0, Level::Error, texts[TextId::DescriptionsNotDistinct].substr(0, 30)},
    };
    EXPECT_EQ(editorLines, expected);
    EXPECT_EQ(check.faults[3].message, texts[TextId::TooManyRequests] + "1000");
}

using ParGenLine = std::pair<Level, std::string>;

std::vector<ParGenLine> parGenLinesOf(const ConfigurationCheck& check) {
    std::vector<ParGenLine> out;
    for (const ConfigurationFault& f : check.faults)
        if (f.file == "ParGen.xml") out.emplace_back(f.level, f.message);
    return out;
}

// Every parameter fault at once, each with its own message, whatever else is wrong beside it.
TEST_F(ConfigurationCheckTest, ListsEveryParameterFaultAndTheWarnings) {
    TextCatalogue texts;
    texts.loadEnglishDefaults();
    const struct {
        const char* name;
        std::string file;
        std::vector<ParGenLine> expected;
    } cases[] = {
        {"gateway octet beside an address octet",
         "<Par_Gen><BACnet_IP2>256</BACnet_IP2><BACnet_EN_GAT>1</BACnet_EN_GAT>"
         "<BACnet_GAT4>300</BACnet_GAT4></Par_Gen>",
         {{Level::Error, texts[TextId::IpAddress2Range]},
          {Level::Error, texts[TextId::Gateway4Range]}}},
        {"gateway octet beside a type outside the list",
         "<Par_Gen><BACnet_Type>7</BACnet_Type><BACnet_EN_GAT>1</BACnet_EN_GAT>"
         "<BACnet_GAT4>-1</BACnet_GAT4></Par_Gen>",
         {{Level::Error, texts[TextId::Gateway4Range]},
          {Level::Error, texts[TextId::ParGenValueNotInList] + "BACnet_Type = \"7\""}}},
        {"another root",
         "<Other><BACnet_IP1>10</BACnet_IP1></Other>",
         {{Level::Error, texts[TextId::ParGenRootName] + "Other"}}},
        {"Max Master below the MAC address",
         "<Par_Gen><BACnet_Type>1</BACnet_Type><BACnet_Ser_Baudrate>3</BACnet_Ser_Baudrate>"
         "<BACnet_Ser_DEV_IDE>1</BACnet_Ser_DEV_IDE><BACnet_Ser_ID>20</BACnet_Ser_ID>"
         "<BACnet_Ser_Max_Master>12</BACnet_Ser_Max_Master></Par_Gen>",
         {{Level::Warning, texts[TextId::MaxMasterBelowMacAddress] +
                               "BACnet_Ser_Max_Master = \"12\", BACnet_Ser_ID = \"20\""}}},
        {"device name the image would cut",
         "<Par_Gen><BACnet_NAME_STA>" + std::string(17, 'd') + "</BACnet_NAME_STA></Par_Gen>",
         {{Level::Error, texts[TextId::ParGenTextTooLong] + "BACnet_NAME_STA (1)"}}},
        {"no faults", "<Par_Gen><BACnet_IP1>10</BACnet_IP1></Par_Gen>", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(dir() / "ParGen.xml", c.file);
        const ConfigurationCheck check = checkConfiguration(dir(), texts);
        EXPECT_EQ(parGenLinesOf(check), c.expected);
        EXPECT_EQ(check.errorCount(), static_cast<int>(std::count_if(
                                          c.expected.begin(), c.expected.end(),
                                          [](const auto& l) { return l.first == Level::Error; })));
    }
}

} // namespace
} // namespace lintara::area
