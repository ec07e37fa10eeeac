/*
 * Holds the shared tables of facts about file elements, object types, point tables and columns to
 * what the rest of the code makes of them. Some tests go through the real writers and loaders: a
 * record or grid becomes XML, which is parsed again and compared by name and order, or a written
 * file is loaded into the grids. Others compare the facts with values spelled out here, above all
 * kStoredTables, whose entries drive three of the point table tests. The last test sets the two
 * SNMP column tables side by side.
 */
#include "core/area/ExchangeArea.h"
#include "core/common/Text.h"
#include "core/common/Xml.h"
#include "core/image/ParameterBlock.h"
#include "core/language/TextCatalogue.h"
#include "core/parameters/CommunicationSettings.h"
#include "core/parameters/ParGenSchema.h"
#include "core/tables/BacnetObjectTypes.h"
#include "core/tables/BacnetTable.h"
#include "core/tables/PointTables.h"
#include "core/tables/SnmpTable.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace lintara::test {
namespace {

// Writes the record as XML, parses that text again and returns the names of the root's children in
// file order.
std::vector<std::string> writtenElements(const CommunicationSettings& record) {
    pugi::xml_document doc;
    const std::string xml = communicationSettingsXml(record);
    // A fatal ASSERT_TRUE is not possible here, because it can only be used in functions that
    // return void.
    EXPECT_TRUE(doc.load_buffer(xml.data(), xml.size()));
    std::vector<std::string> names;
    for (const pugi::xml_node& e : doc.document_element().children()) names.push_back(e.name());
    return names;
}

// An element added to the table but not to the record would never be written.
TEST(ParGenSchemaTest, TheFileHoldsEveryElementOnceInTableOrder) {
    std::vector<std::string> expected;
    for (const pargen::Element& e : pargen::kElements) expected.push_back(e.name);
    // Comparing vectors checks the order as well as the names, with the record at its defaults.
    EXPECT_EQ(writtenElements(CommunicationSettings{}), expected);

    // In MS/TP mode the description limit moves behind the MS/TP elements.
    CommunicationSettings mstp;
    mstp.bacnetMode = static_cast<int>(BacnetMode::Mstp);
    const std::vector<std::string> names = writtenElements(mstp);
    // Compared without regard to order: changing the mode may move an element, but must not lose,
    // add or double one.
    EXPECT_EQ(std::multiset<std::string>(names.begin(), names.end()),
              std::multiset<std::string>(expected.begin(), expected.end()));
    // Stops the test before names is indexed below, should the list be too short.
    ASSERT_EQ(names.size(), expected.size());
    // The enumerator serves as a place in the list: where the table has MstpNetworkNumber, the
    // file must have the description limit in this mode.
    const std::size_t limitPlace = static_cast<std::size_t>(pargen::MstpNetworkNumber);
    EXPECT_EQ(names[limitPlace], pargen::name(pargen::LongDescriptions));
}

TEST(ParGenSchemaTest, EditorDefaultsPassTheChecksInBothModes) {
    CommunicationSettings record;
    EXPECT_EQ(findCommunicationFault(record), std::nullopt);
    // Only the mode changes between the two calls, so the defaults of the MS/TP elements have to
    // be valid as they stand.
    record.bacnetMode = static_cast<int>(BacnetMode::Mstp);
    EXPECT_EQ(findCommunicationFault(record), std::nullopt);
}

TEST(BacnetObjectTypesTest, NamesAreDistinctAndTheImageSlotsAndCountersTooInsideTheRecord) {
    std::set<std::string> names;
    std::set<std::size_t> counters;
    std::set<int> edeNumbers;
    for (const bacnet::ObjectType& t : bacnet::kBacnetObjectTypes) {
        SCOPED_TRACE(std::string(t.name));
        // Folded to upper case first, so that two names differing only in case count as
        // duplicates. The lookup that ignores case could not tell them apart.
        EXPECT_TRUE(names.insert(toUpperAscii(t.name)).second);
        EXPECT_TRUE(counters.insert(t.counterOffset).second);
        EXPECT_TRUE(edeNumbers.insert(t.edeNumber).second);
        // A counter takes four bytes. With distinct offsets that are multiples of 4, no two
        // counters can overlap, and the next check keeps the last byte of each inside the record.
        EXPECT_EQ(t.counterOffset % 4, 0u);
        EXPECT_LE(t.counterOffset + 4, image::ParameterBlock::kRecordSize);
        // A write row's Length follows from its type, so every write type needs one.
        EXPECT_EQ(t.inWrite, t.writeLength != 0);
        // Addresses are compared, so the lookups must return the entry of the table itself and not
        // an equal copy.
        EXPECT_EQ(bacnet::objectTypeIgnoringCase(toUpperAscii(t.name)), &t);
        // The flag picks the grid, false for read and true for write. A type that the grid does
        // not offer must give a null pointer, even though its name is known.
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
    // The message is made of the prefix, the row number, the fault's own text and its suffix. Row
    // 1 is the only row filled, hence the "1".
    EXPECT_EQ(bacnetFault->message(texts),
              texts[kRowFaultPrefixEntry] + "1" + texts[bacnetFault->entry] + bacnetFault->suffix);

    RowStore snmpRead = makeSnmpGrid(false);
    RowStore snmpWrite = makeSnmpGrid(true);
    snmpRead.setCell(1, snmp::R_CommunityName, "Public");
    const std::optional<TableFault> snmpFault = checkSnmpTables(snmpRead, snmpWrite);
    ASSERT_TRUE(snmpFault);
    // No suffix is expected here, so the check passes only if this fault carries an empty one.
    EXPECT_EQ(snmpFault->message(texts),
              texts[kSnmpRowFaultPrefixEntry] + "1" + texts[snmpFault->entry]);

    // A fault of the whole table names no row.
    const TableFault whole{0, TextId::DescriptionsNotDistinct, {}, kSnmpRowFaultPrefixEntry};
    // Row 0 marks such a fault. Its prefix entry is set all the same and must not appear in the
    // message.
    EXPECT_EQ(whole.message(texts), texts[TextId::DescriptionsNotDistinct]);
}

// ---- the four point tables -------------------------------------------------------------------

// What the files hold and the command line names: stored elsewhere, so it never changes.
struct StoredTable {
    PointTable table;
    const char* name;
    // Two tables share each file and root element; the section tells them apart.
    const char* file;
    const char* root;
    const char* section;
    bool bacnet, write;
    // The attribute whose empty cell ends the table when it is written.
    const char* key;
    // The limit without and with long descriptions: 2000 and 1000 rows for BACnet, 256 in both
    // cases for SNMP.
    int rows, rowsWithLongDescriptions;
    // In the order in which they stand in a row of the file.
    std::vector<std::string> attributes;
};
// Has to stand before kStoredTables, whose entries copy it: within one source file such objects
// are initialised in the order of their definitions.
const std::vector<std::string> kBacnetAttributes = {"Data_Type", "Eng_Unit", "Position", "Bit",
                                                    "Length",    "Swap",     "Mnemonic"};
// Spelled out by hand and not taken from facts(), since the tests would then compare the code with
// itself.
const StoredTable kStoredTables[] = {
    {PointTable::BacnetRead, "bacnet-read", "SNMP_BACnet_SetAccess.xml", "BACnet_to_Modbus",
     "BACnet_in_Read", true, false, "Data_Type", 2000, 1000, kBacnetAttributes},
    {PointTable::BacnetWrite, "bacnet-write", "SNMP_BACnet_SetAccess.xml", "BACnet_to_Modbus",
     "BACnet_in_Write", true, true, "Data_Type", 2000, 1000, kBacnetAttributes},
    {PointTable::SnmpRead,
     "snmp-read",
     "SNMP_Trap.xml",
     "SNMP_Trap",
     "SNMP_Trap_Read",
     false,
     false,
     "Community_Name",
     256,
     256,
     {"Enable", "Community_Name", "Type", "On_Change", "On_Command", "On_Timer", "Time", "Position",
      "Bit", "NumBits", "Description", "IP_Address", "Conversion", "Mnemonic"}},
    {PointTable::SnmpWrite,
     "snmp-write",
     "SNMP_Trap.xml",
     "SNMP_Trap",
     "SNMP_Trap_Write",
     false,
     true,
     "Community_Name",
     256,
     256,
     {"Enable", "Community_Name", "Type", "Position", "Bit", "NumBits", "Description", "Conversion",
      "Mnemonic"}},
};

std::vector<std::string> attributeNames(const PointTableFacts& f) {
    std::vector<std::string> names;
    for (const tablefile::AttributeColumn& a : f.attributes) names.push_back(a.name);
    return names;
}

TEST(PointTablesTest, FactsAreTheStoredOnes) {
    // A table added to kPointTables fails here until it gets an entry in kStoredTables, so none
    // goes unchecked.
    ASSERT_EQ(std::size(kStoredTables), std::size(kPointTables));
    for (const StoredTable& e : kStoredTables) {
        SCOPED_TRACE(e.name);
        const PointTableFacts& f = facts(e.table);
        EXPECT_EQ(f.table, e.table);
        EXPECT_EQ(f.name, e.name);
        EXPECT_EQ(tableFromName(e.name), e.table);
        EXPECT_STREQ(f.file, e.file);
        EXPECT_STREQ(f.rootElement, e.root);
        EXPECT_STREQ(f.section, e.section);
        EXPECT_EQ(f.bacnet, e.bacnet);
        EXPECT_EQ(f.write, e.write);
        EXPECT_EQ(rowCapacity(e.table), e.rows);
        EXPECT_EQ(rowCapacity(e.table, true), e.rowsWithLongDescriptions);
        EXPECT_EQ(attributeNames(f), e.attributes);
        // The grid's columns are the row number and the stored ones, in the same places.
        ASSERT_EQ(f.columns.size(), f.attributes.size() + 1);
        // The column stored with an attribute is an index into columns, and the descriptor found
        // there must name the same attribute.
        for (const tablefile::AttributeColumn& a : f.attributes)
            EXPECT_STREQ(f.columns[static_cast<std::size_t>(a.column)].attribute, a.name);
        EXPECT_STREQ(f.columns[static_cast<std::size_t>(f.keyColumn)].attribute, e.key);
    }
    // The lookup needs the whole name in its exact case: neither a leading part nor upper case
    // finds a table.
    EXPECT_FALSE(tableFromName("bacnet"));
    EXPECT_FALSE(tableFromName("SNMP-READ"));
}

// A grid of the table with rows 1 .. `rows` filled; row `emptyKey` has all but its key cell.
RowStore filledGrid(const StoredTable& e, int capacity, int rows, int emptyKey) {
    const PointTableFacts& f = facts(e.table);
    RowStore grid = e.bacnet ? makeBacnetGrid(e.write, capacity) : makeSnmpGrid(e.write);
    for (int r = 1; r <= rows; ++r)
        for (const tablefile::AttributeColumn& a : f.attributes)
            grid.setCell(r, a.column, "v" + std::to_string(r));
    // Cleared after the loop, which would otherwise fill the cell again. An emptyKey of 0 leaves
    // the filled rows complete.
    if (emptyKey > 0) grid.setCell(emptyKey, f.keyColumn, "");
    return grid;
}

// The writers put each table under its own section, in its attributes' order, and end it at
// its first empty key cell.
TEST(PointTablesTest, TheWriterEndsEachTableAtItsKeyInItsOwnSection) {
    for (const StoredTable& e : kStoredTables) {
        SCOPED_TRACE(e.name);
        // Index 0 is the read grid and index 1 the write grid. Only the table under test gets
        // data: rows 1 to 3, with the key of row 2 empty. Row 3 is complete and must still not be
        // written, because the table ends at row 2.
        RowStore grids[2] = {filledGrid(e, 4, 0, 0), filledGrid(e, 4, 0, 0)};
        grids[e.write ? 1 : 0] = filledGrid(e, 4, 3, 2);
        const std::string xml =
            e.bacnet ? bacnetTableXml(grids[0], grids[1]) : snmpTableXml(grids[0], grids[1]);
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_buffer(xml.data(), xml.size()));
        const pugi::xml_node root = doc.document_element();
        EXPECT_STREQ(root.name(), e.root);
        int rows = 0;
        for (const pugi::xml_node section : root.children()) {
            const auto count = std::distance(section.begin(), section.end());
            // The string_view makes this a comparison of texts; two plain character pointers would
            // be compared by address. Any section of another name must be empty, as its grid is.
            if (std::string_view(section.name()) != e.section) {
                EXPECT_EQ(count, 0) << section.name();
                continue;
            }
            // Counts sections with the expected name, not rows of the table. The check after the
            // loop wants exactly one, so a missing section is noticed too.
            ++rows;
            ASSERT_EQ(count, 1);
            std::vector<std::string> names;
            for (const pugi::xml_attribute a : section.first_child().attributes()) {
                names.push_back(a.name());
                // The value "v1" shows that the one row written is row 1.
                EXPECT_STREQ(a.value(), "v1");
            }
            EXPECT_EQ(names, e.attributes);
        }
        EXPECT_EQ(rows, 1) << "sections named " << e.section;
    }
}

class PointTablesFileTest : public test::TempDirTest {};

// Loading a folder fills each grid from its own file and section, up to the table's rows.
TEST_F(PointTablesFileTest, TheLoaderFillsEachGridUpToItsRows) {
    for (const StoredTable& e : kStoredTables) {
        SCOPED_TRACE(e.name);
        std::string rows;
        // One row more than the table can take, 2001 for BACnet and 257 for SNMP, so that the
        // loader has to drop exactly one.
        for (int r = 1; r <= e.rows + 1; ++r) {
            rows += "<row";
            for (const std::string& a : e.attributes)
                rows += " " + a + "=\"x" + std::to_string(r) + "\"";
            rows += "/>";
        }
        // The other section of the same file, written empty, so that rows loaded into the wrong
        // direction show up.
        const std::string other = e.bacnet ? (e.write ? "BACnet_in_Read" : "BACnet_in_Write")
                                           : (e.write ? "SNMP_Trap_Read" : "SNMP_Trap_Write");
        const std::string section =
            std::string("<") + e.section + ">" + rows + "</" + e.section + ">";
        const std::string empty = "<" + other + "/>";
        // The read section comes first whichever of the two holds the rows.
        test::writeBytes(dir() / e.file, std::string("<") + e.root + ">" +
                                             (e.write ? empty + section : section + empty) + "</" +
                                             e.root + ">");
        const area::LoadedTables loaded = loadTables(ConfigurationFolder(dir()));
        // Only one of the two table files exists in each round, so the absence of the other must
        // not be reported as a fault.
        EXPECT_EQ(loaded.faults, std::vector<std::string>{});
        // Indexed by the value of PointTable below, so the order here has to follow that
        // enumeration.
        const RowStore* grids[] = {&loaded.bacnetRead, &loaded.bacnetWrite, &loaded.snmpRead,
                                   &loaded.snmpWrite};
        for (const PointTable t : kPointTables) {
            const RowStore& grid = *grids[static_cast<std::size_t>(t)];
            EXPECT_EQ(grid.lastDataRow(), rowCapacity(t));
            const std::string key = grid.cell(1, keyColumn(t));
            // Only the grid of the table under test may have a key in row 1; the other three must
            // have stayed empty.
            EXPECT_EQ(key, t == e.table ? "x1" : "") << tableName(t);
        }
        const RowStore& grid = *grids[static_cast<std::size_t>(e.table)];
        EXPECT_EQ(grid.lastDataRow(), e.rows);
        // The last row holds its own number, "x2000" or "x256", so the row dropped is the surplus
        // one at the end of the file.
        EXPECT_EQ(grid.cell(e.rows, keyColumn(e.table)), "x" + std::to_string(e.rows));
        const TableLoadReport& report = e.bacnet ? loaded.bacnetLoad : loaded.snmpLoad;
        EXPECT_EQ(e.write ? report.droppedWrite : report.droppedRead, 1);
        EXPECT_EQ(e.write ? report.rowsInFileWrite : report.rowsInFileRead, e.rows + 1);
        // The rounds share one folder and the loader reads both files. Left in place, the BACnet
        // file would still fill its write grid in the SNMP rounds and break the check for empty
        // grids.
        std::filesystem::remove(dir() / e.file);
    }
}

// The write grid has the read grid's columns but the trap's triggers and receiver, in their
// order and alike but for the titles and the room for notes.
TEST(PointTablesTest, SnmpWriteColumnsAreTheReadColumnsLessTheReadGridOnes) {
    // Sorts the read columns into those the write grid should repeat and those it should lack,
    // keeping their order.
    std::vector<const ColumnDescriptor*> kept;
    std::vector<std::string> dropped;
    for (const ColumnDescriptor& c : snmp::kReadColumns) {
        if (snmp::isReadGridOnly(c.column))
            dropped.push_back(c.attribute);
        else
            kept.push_back(&c);
    }
    EXPECT_EQ(dropped, (std::vector<std::string>{"On_Change", "On_Command", "On_Timer", "Time",
                                                 "IP_Address"}));
    // The row number and 14 attributes less the five dropped leave ten columns. The sizes must
    // agree before both lists are indexed together.
    ASSERT_EQ(kept.size(), snmp::kWriteColumns.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const ColumnDescriptor& r = *kept[i];
        const ColumnDescriptor& w = snmp::kWriteColumns[i];
        // The attribute is null for the row number, which is not stored. EXPECT_STREQ below takes
        // two null pointers as equal, so that column passes as well.
        SCOPED_TRACE(w.attribute == nullptr ? "N" : w.attribute);
        // Each descriptor carries its own place in its table. Entries taken over from the read
        // columns need new numbers, because the dropped ones leave gaps.
        EXPECT_EQ(w.column, static_cast<int>(i));
        EXPECT_STREQ(w.attribute, r.attribute);
        EXPECT_STREQ(w.fallback, r.fallback);
        EXPECT_EQ(w.kind, r.kind);
        EXPECT_EQ(w.items, r.items);
        EXPECT_EQ(w.maxLength, r.maxLength);
        EXPECT_EQ(w.readOnly, r.readOnly);
        EXPECT_EQ(w.hidden, r.hidden);
        EXPECT_EQ(w.width, i == std::size_t{snmp::W_Mnemonic} ? 500 : r.width);
        // Each write column needs a title entry of its own; sharing the one of the read column
        // fails.
        EXPECT_NE(w.titleEntry, r.titleEntry);
        EXPECT_EQ(w.hintEntry.has_value(), r.hintEntry.has_value());
        // Without this condition, two columns that both lack a hint would compare as equal and
        // fail the check inside.
        if (w.hintEntry) {
            EXPECT_NE(w.hintEntry, r.hintEntry);
        }
    }
}

} // namespace
} // namespace lintara::test
