#include "core/common/Text.h"
#include "core/common/Xml.h"
#include "core/image/ParameterBlock.h"
#include "core/language/TextCatalogue.h"
#include "core/parameters/CommunicationSettings.h"
#include "core/parameters/ParGenSchema.h"
#include "core/tables/BacnetObjectTypes.h"
#include "core/tables/BacnetTable.h"
#include "core/tables/SnmpTable.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <set>
#include <string>
#include <vector>

namespace lintara::test {
namespace {

std::vector<std::string> writtenElements(const CommunicationSettings& record) {
    pugi::xml_document doc;
    const std::string xml = communicationSettingsXml(record);
    EXPECT_TRUE(doc.load_buffer(xml.data(), xml.size()));
    std::vector<std::string> names;
    for (const pugi::xml_node& e : doc.document_element().children()) names.push_back(e.name());
    return names;
}

// An element added to the table but not to the record would never be written.
TEST(ParGenSchemaTest, TheFileHoldsEveryElementOnceInTableOrder) {
    std::vector<std::string> expected;
    for (const pargen::Element& e : pargen::kElements) expected.push_back(e.name);
    EXPECT_EQ(writtenElements(CommunicationSettings{}), expected);

    // In MS/TP mode the description limit moves behind the MS/TP elements.
    CommunicationSettings mstp;
    mstp.bacnetMode = static_cast<int>(BacnetMode::Mstp);
    const std::vector<std::string> names = writtenElements(mstp);
    EXPECT_EQ(std::multiset<std::string>(names.begin(), names.end()),
              std::multiset<std::string>(expected.begin(), expected.end()));
    ASSERT_EQ(names.size(), expected.size());
    const std::size_t limitPlace = static_cast<std::size_t>(pargen::MstpNetworkNumber);
    EXPECT_EQ(names[limitPlace], pargen::name(pargen::LongDescriptions));
}

TEST(ParGenSchemaTest, EditorDefaultsPassTheChecksInBothModes) {
    CommunicationSettings record;
    EXPECT_EQ(findCommunicationFault(record), std::nullopt);
    record.bacnetMode = static_cast<int>(BacnetMode::Mstp);
    EXPECT_EQ(findCommunicationFault(record), std::nullopt);
}

TEST(BacnetObjectTypesTest, NamesAreDistinctAndTheImageSlotsAndCountersTooInsideTheRecord) {
    std::set<std::string> names;
    std::set<std::size_t> counters;
    std::set<int> edeNumbers;
    for (const bacnet::ObjectType& t : bacnet::kBacnetObjectTypes) {
        SCOPED_TRACE(std::string(t.name));
        EXPECT_TRUE(names.insert(toUpperAscii(t.name)).second);
        EXPECT_TRUE(counters.insert(t.counterOffset).second);
        EXPECT_TRUE(edeNumbers.insert(t.edeNumber).second);
        EXPECT_EQ(t.counterOffset % 4, 0u);
        EXPECT_LE(t.counterOffset + 4, image::ParameterBlock::kRecordSize);
        // A write row's Length follows from its type, so every write type needs one.
        EXPECT_EQ(t.inWrite, t.writeLength != 0);
        EXPECT_EQ(bacnet::objectTypeIgnoringCase(toUpperAscii(t.name)), &t);
        EXPECT_EQ(bacnet::gridObjectType(t.name, false), t.inRead ? &t : nullptr);
        EXPECT_EQ(bacnet::gridObjectType(t.name, true), t.inWrite ? &t : nullptr);
    }
}

// The checks, the exchange area, the image and the MIB all take a point's kind from here.
// Blanks around it are ignored, as for every list item.
TEST(SnmpColumnsTest, OnlyIntInAnyCaseIsAnIntegerType) {
    const std::pair<const char*, bool> cases[] = {
        {"Int", true},           {"INT", true},      {"int", true},    {"iNt", true},
        {"String", false},       {"Integer", false}, {"In", false},    {"", false},
        {" Int", true},          {"Int ", true},     {" iNT\t", true}, {"I nt", false},
        {"\x49\x0E\x54", false}, {"\xC9nt", false}};
    for (const auto& [type, integer] : cases) EXPECT_EQ(snmp::isIntegerType(type), integer) << type;
}

TEST(TableFaultTest, RowFaultsOpenWithTheirOwnTablesRowPrefix) {
    TextCatalogue texts;
    texts.loadEnglishDefaults();

    RowStore read = makeBacnetGrid(false, 2);
    RowStore write = makeBacnetGrid(true, 2);
    read.setCell(1, bacnet::DataType, "Analog Input");
    read.setCell(1, bacnet::EngUnit, "x");
    const std::optional<TableFault> bacnetFault = checkBacnetTables(read, write, 2);
    ASSERT_TRUE(bacnetFault);
    EXPECT_EQ(bacnetFault->message(texts),
              texts[kRowFaultPrefixEntry] + "1" + texts[bacnetFault->entry] + bacnetFault->suffix);

    RowStore snmpRead = makeSnmpGrid(false);
    RowStore snmpWrite = makeSnmpGrid(true);
    snmpRead.setCell(1, snmp::R_CommunityName, "Public");
    const std::optional<TableFault> snmpFault = checkSnmpTables(snmpRead, snmpWrite);
    ASSERT_TRUE(snmpFault);
    EXPECT_EQ(snmpFault->message(texts),
              texts[kSnmpRowFaultPrefixEntry] + "1" + texts[snmpFault->entry]);

    // A fault of the whole table names no row.
    const TableFault whole{0, TextId::DescriptionsNotDistinct, {}, kSnmpRowFaultPrefixEntry};
    EXPECT_EQ(whole.message(texts), texts[TextId::DescriptionsNotDistinct]);
}

} // namespace
} // namespace lintara::test
