// Find over the shown columns of a grid.
#include "core/tables/BacnetTable.h"
#include "core/tables/CellFind.h"
#include "core/tables/SnmpTable.h"

#include <gtest/gtest.h>

namespace lintara::test {
namespace {

using namespace lintara::bacnet;
using Found = std::optional<std::pair<int, int>>;

TEST(CellFind, NextAndPreviousWrapOverTheShownColumnsIgnoringCase) {
    RowStore grid = makeBacnetGrid(false, 10);
    grid.setCell(2, Mnemonic, "Pump hall");
    grid.setCell(5, EngUnit, "62");
    grid.setCell(7, Mnemonic, "PUMP yard");
    grid.setCell(9, Swap, "pump"); // hidden: not searched

    EXPECT_EQ(findCell(grid, "pump", 1, 1, true), Found({2, Mnemonic}));
    // The start cell is passed over, so repeating a search from its last hit moves on to the next
    // one.
    EXPECT_EQ(findCell(grid, "pump", 2, Mnemonic, true), Found({7, Mnemonic}));
    EXPECT_EQ(findCell(grid, "pump", 7, Mnemonic, true), Found({2, Mnemonic})) << "wraps";
    EXPECT_EQ(findCell(grid, "pump", 2, Mnemonic, false), Found({7, Mnemonic})) << "wraps back";
    EXPECT_EQ(findCell(grid, "pump", 7, Mnemonic, false), Found({2, Mnemonic}));
    EXPECT_EQ(findCell(grid, "pump", 7, Mnemonic, true), findCell(grid, "PUMP", 8, 1, true));
    EXPECT_EQ(findCell(grid, "62", 1, 1, true), Found({5, EngUnit}));
    grid.setCell(1, EngUnit, "62");
    // The rest of the start row comes before the next row, so row 1 wins over the match in row 5.
    EXPECT_EQ(findCell(grid, "62", 1, DataType, true), Found({1, EngUnit})) << "from a list cell";
    // Going back from DataType, the 62 further right in the same row is not met first; the search
    // goes up to row 1.
    EXPECT_EQ(findCell(grid, "62", 5, DataType, false), Found({1, EngUnit}));
    // The start cell is tried last, after a full round.
    EXPECT_EQ(findCell(grid, "pump hall", 2, Mnemonic, true), Found({2, Mnemonic})) << "only match";
    EXPECT_EQ(findCell(grid, "analog", 1, 1, true), std::nullopt);
    EXPECT_EQ(findCell(grid, "ump", 9, 1, true), Found({2, Mnemonic})) << "not the hidden cell";

    // The list and number columns are searched like the text columns; check boxes show no text.
    grid.setCell(8, DataType, "Analog Input");
    grid.setCell(4, Position, "1000");
    grid.setCell(6, Length, "4");
    EXPECT_EQ(findCell(grid, "analog", 1, 1, true), Found({8, DataType}));
    // Part of a cell is enough: 100 is found in 1000.
    EXPECT_EQ(findCell(grid, "100", 1, 1, true), Found({4, Position}));
    EXPECT_EQ(findCell(grid, "4", 4, Position, true), Found({6, Length}));
    RowStore snmp = makeSnmpGrid(false);
    snmp.setCell(3, snmp::R_Time, "y");
    // The check box column would match first if its stored Y were searched, as case is ignored.
    EXPECT_EQ(findCell(snmp, "y", 1, 1, true), Found({3, snmp::R_Time})) << "Enable holds Y";
    // An empty text finds nothing, although every cell contains it.
    EXPECT_EQ(findCell(grid, "", 1, 1, true), std::nullopt);
}

} // namespace
} // namespace lintara::test
