// Find over the text columns of a grid.
#include "core/tables/BacnetTable.h"
#include "core/tables/CellFind.h"

#include <gtest/gtest.h>

namespace lintara::test {
namespace {

using namespace lintara::bacnet;
using Found = std::optional<std::pair<int, int>>;

TEST(CellFind, NextAndPreviousWrapOverTheTextColumnsIgnoringCase) {
    RowStore grid = makeBacnetGrid(false, 10);
    grid.setCell(2, Mnemonic, "Pump hall");
    grid.setCell(5, EngUnit, "62");
    grid.setCell(7, Mnemonic, "PUMP yard");
    grid.setCell(8, DataType, "Analog Input"); // a drop-down list: not searched
    grid.setCell(9, Swap, "pump");             // hidden: not searched

    EXPECT_EQ(findCell(grid, "pump", 1, 1, true), Found({2, Mnemonic}));
    EXPECT_EQ(findCell(grid, "pump", 2, Mnemonic, true), Found({7, Mnemonic}));
    EXPECT_EQ(findCell(grid, "pump", 7, Mnemonic, true), Found({2, Mnemonic})) << "wraps";
    EXPECT_EQ(findCell(grid, "pump", 2, Mnemonic, false), Found({7, Mnemonic})) << "wraps back";
    EXPECT_EQ(findCell(grid, "pump", 7, Mnemonic, false), Found({2, Mnemonic}));
    EXPECT_EQ(findCell(grid, "pump", 7, Mnemonic, true), findCell(grid, "PUMP", 8, 1, true));
    EXPECT_EQ(findCell(grid, "62", 1, 1, true), Found({5, EngUnit}));
    grid.setCell(1, EngUnit, "62");
    EXPECT_EQ(findCell(grid, "62", 1, DataType, true), Found({1, EngUnit})) << "from a list cell";
    EXPECT_EQ(findCell(grid, "62", 5, DataType, false), Found({1, EngUnit}));
    EXPECT_EQ(findCell(grid, "pump hall", 2, Mnemonic, true), Found({2, Mnemonic})) << "only match";
    EXPECT_EQ(findCell(grid, "analog", 1, 1, true), std::nullopt);
    EXPECT_EQ(findCell(grid, "", 1, 1, true), std::nullopt);
}

} // namespace
} // namespace lintara::test
