#include "core/language/DefaultTexts.h"
#include "core/language/TextCatalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace lintara {
namespace {

TextCatalogue defaults() {
    TextCatalogue c;
    c.loadEnglishDefaults();
    return c;
}

TEST(TextCatalogueTest, HoldsExactly2400EntriesOnceLoaded) {
    TextCatalogue c;
    EXPECT_EQ(c.size(), 0);
    c.loadEnglishDefaults();
    EXPECT_EQ(c.size(), kCatalogueSize);
    EXPECT_EQ(kCatalogueSize, 2400);
}

TEST(TextCatalogueTest, ShellEntriesHaveTheirEnglishTexts) {
    const std::vector<std::pair<int, std::string>> expected = {
        {0, "Begin"},
        {1, "Step 1"},
        {8, "Step 8"},
        {9, "None Configuration Opened "},
        {10, "Use Step1 to open or create new configuration"},
        {11, "Opened Configuration of the Converter : "},
        {12, "Information"},
        {13, "Options"},
        {14, "Close Configurator"},
        {15, "New Configuration"},
        {16, "Open Configuration"},
        {17, "Update Device"},
        {18, "Error! Project not Valid"},
        {19, "New Version Available. Click Here for more Details"},
        {20, "Set Communication"},
        {21, "The File already exists! Do you want to overwrite the file?"},
        {22, "Step 9"},
        {23, " "},
        {24, " "},
        {25, "Create New Configuration"},
        {26, "Create New Configuration"},
        {27, "Name of the new Configuration"},
        {28, "OK"},
        {29, "Cancel"},
        {30, "Error! Name project is not valid"},
        {31, "Error! Name project is not valid because directory already exists"},
        {32, "Error! Name Project is not valid"},
        {33, "Open Configuration"},
        {34, "Open an Existing Configuration"},
        {35, "List of Avaliable Configurations"},
        {36, "OK"},
        {37, "Cancel"},
        {38, "Software Options"},
        {39, "Software Options"},
        {40, "Language"},
        {41, "Connection Options"},
        {42, "Selected Language : "},
        {43, "Page "},
        {44, " / "},
        {45, "Previous"},
        {46, "Next"},
        {47, "Enable Internet Connection"},
        {48, "Check Software Update at Start of Program"},
        {49, "Check Available Update"},
        {50, "OK"},
        {51, "Cancel"},
        {52, "New Version Available. Click Here for more Details"},
        {53, "No Update Available"},
        {54, "Do you want to change the Language from "},
        {55, " to "},
        {56, "?"},
        {107, "Set BACnet Access"},
        {1277, "BACnet EDE File"},
        {1608, "Data folder :"},
        {1917, "Set SNMP Access"},
        {1918, "SNMP MIB"},
    };
    const TextCatalogue c = defaults();
    for (const auto& [entry, text] : expected)
        EXPECT_EQ(c.byNumber(entry), text) << "entry " << entry;
    for (int step = 1; step <= 8; ++step)
        EXPECT_EQ(c.byNumber(step), "Step " + std::to_string(step));
}

TEST(TextCatalogueTest, BlankBlocksHoldASingleBlank) {
    // 1003 carries the tooltip of the pass-phrase buttons of the communication editor, 1004 and
    // 1005 the BACnet table's Mnemonic faults, 1006 and 1007 the question about rows a table
    // cannot show. Further entries of the blank blocks carry the tool's own texts; each block's
    // remaining entries hold a single blank.
    const std::set<int> taken = {
        1008, 1009, 1010, 1013, 1014,       // the table editors' refusals on OK
        1011, 1012,                         // communication texts the device cannot hold
        1350, 1351, 1352, 1353, 1354, 1355, // device update
        1370,                               // update check
        2087, 2088,                         // SNMP descriptions the MIB module uses
        2140, 2141, 2142, 2143, 2144, 2145, // SNMP values the image or the MIB would change
        2146, 2147, 2148, 2149, 2150, 2151,
        2152, 2153, 2154, 2155,             // grid cells, pastes and row deletions
        2166,                               // edits a closing table dialog would drop
        2180, 2181, 2182, 2183, 2184, 2185, // stored communication parameters the check refuses
        2220, 2221,                         // point-list fields a table cell cannot take
        2222,                               // rows an appending import would overwrite
        2260, 2261, 2262, 2263, 2264,       // two programs writing one configuration
        2240, 2241, 2242, 2243, 2244, 2245, // texts that would break the file they go into
        2333, 2334, 2335, 2336, 2337, 2338, // communication values the device cannot work with
        2339, 2340, 2341, 2342, 2343, 2344, // device update: firmware file, back, outcome
        2361, 2362, 2363, 2364, 2365, 2366, // the virtual converter's window: its controls,
        2367, 2368, 2370, 2371, 2372,       // its status and columns,
        2373, 2374, 2375,                   // hand values and the recent requests
        2376, 2377, 2378, 2379,             // its SNMP port and status
        2386, 2387, 2388, 2389,             // its picture of the area with values
    }; // 1492-1517 (the exchange area) and 1520-1583 (point lists, pasting in the grids) are left
       // out of their blocks below
    const std::vector<std::pair<int, int>> blocks = {
        {23, 24},     {1008, 1016}, {1341, 1399}, {1518, 1519}, {1523, 1529}, {1544, 1544},
        {1547, 1559}, {1569, 1569}, {1584, 1599}, {1609, 1699}, {1705, 1799}, {1807, 1899},
        {2087, 2099}, {2130, 2199}, {2211, 2299}, {2333, 2399}};
    const TextCatalogue c = defaults();
    for (const auto& [first, last] : blocks)
        for (int entry = first; entry <= last; ++entry)
            if (!taken.contains(entry)) {
                EXPECT_EQ(c.byNumber(entry), " ") << "entry " << entry;
            }
}

TEST(TextCatalogueTest, BuiltInTextsAreOrderedUniqueAndInRange) {
    int previous = -1;
    for (const DefaultText& t : englishDefaultTexts()) {
        const int entry = entryNumber(t.id);
        EXPECT_GT(entry, previous) << "entry " << entry << " out of order or repeated";
        EXPECT_GE(entry, 0);
        EXPECT_LT(entry, kCatalogueSize);
        EXPECT_FALSE(t.text.empty()) << "entry " << entry;
        // A language file holds an entry on one line, so no built-in text may need two.
        EXPECT_EQ(t.text.find_first_of("\r\n"), std::string_view::npos) << "entry " << entry;
        previous = entry;
    }
}

TEST(TextCatalogueTest, LoadingDefaultsUndoesEveryChange) {
    TextCatalogue c = defaults();
    c.setByNumber(9, "Keine Konfiguration");
    c.setByNumber(2399, "last");
    c.loadEnglishDefaults();
    EXPECT_EQ(c.size(), kCatalogueSize);
    EXPECT_EQ(c.byNumber(9), "None Configuration Opened ");
    EXPECT_EQ(c.byNumber(2399), " ");
}

TEST(TextCatalogueTest, EntriesOutsideTheListAreNeitherReadNorWritten) {
    TextCatalogue c = defaults();
    c.setByNumber(-1, "x");
    c.setByNumber(kCatalogueSize, "x");
    EXPECT_EQ(c.size(), kCatalogueSize);
    EXPECT_EQ(c.byNumber(-1), "");
    EXPECT_EQ(c.byNumber(kCatalogueSize), "");
    const TextCatalogue empty;
    EXPECT_EQ(empty.byNumber(0), "");
}

} // namespace
} // namespace lintara
