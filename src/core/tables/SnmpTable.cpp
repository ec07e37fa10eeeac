/*
 * Keeps the two grids of SNMP points, read and write, from loading to saving. A load resets both
 * grids, lets tablefile fill them from the XML sections and then numbers the enabled rows;
 * inserting or deleting a row ends with the same numbering. The check walks the read grid before
 * the write grid, stops at the first fault of each row through checkRow, and only then compares
 * descriptions across both grids. Each grid ends at its first blank key cell, for the check as for
 * the XML. Writing runs no check of its own, so a caller that wants only valid tables on disk has
 * to check first.
 */
#include "core/common/Ipv4.h"
#include "core/tables/SnmpTable.h"

#include "core/common/AtomicFile.h"
#include "core/common/Text.h"
#include "core/tables/CellReading.h"
#include "core/tables/MibNames.h"
#include "core/tables/RowOperations.h"
#include "core/tables/TableFile.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace lintara {

namespace {

// A description equal to a name of the MIB module's own; the message ends with the description.
constexpr TextId kReadModuleNameEntry = TextId::SnmpReadDescriptionMibName;
constexpr TextId kWriteModuleNameEntry = TextId::SnmpWriteDescriptionMibName;
constexpr const PointTableFacts& kRead = facts(PointTable::SnmpRead);
constexpr const PointTableFacts& kWrite = facts(PointTable::SnmpWrite);

// One column number serves both grids, so functions that get a bare RowStore need not know which
// of the two it is. The assertion stops the build if the two layouts drift apart.
constexpr int kEnable = snmp::R_Enable;
static_assert(snmp::W_Enable == kEnable);

// About 11.6 days; it stays below 2147483647, the largest signed 32-bit number.
constexpr std::int64_t kMaxTime = 1000000000; // ms

// Enable is set after the clearing, so every data row ends up ticked. Column 0 is not numbered
// here; loadSnmpTable does that once the rows are filled.
void resetGrid(RowStore& grid) {
    grid.clearData();
    for (int r = 1; r <= grid.lastDataRow(); ++r) grid.setCell(r, kEnable, "Y");
}

// Where a grid keeps the checked values, and the entries of its faults. The read grid alone has
// On Timer, Time and IP Address; the write grid leaves their columns kNone and their entries out.
constexpr int kNone = -1;
struct GridRules {
    int communityName, type, onTimer = kNone, time = kNone, position, bit, numBits, description,
                             ipAddress = kNone, conversion;
    TextId communityEntry, typeEntry, timeEntry{}, positionEntry, bitEntry, stringBitEntry,
        intBitsEntry, stringBytesEntry, descriptionEntry, ipEntry{}, conversionEntry;
    TextId positionRangeEntry, areaEndEntry; // the point must lie inside the exchange area
    // What the image and the MIB would cut, wrap or read otherwise.
    TextId communityLengthEntry, typeItemEntry, bitRangeEntry, descriptionLengthEntry,
        conversionItemEntry, unusedTimeEntry{}, rowsAfterEndEntry;
};
constexpr GridRules kReadRules = {
    .communityName = snmp::R_CommunityName,
    .type = snmp::R_Type,
    .onTimer = snmp::R_OnTimer,
    .time = snmp::R_Time,
    .position = snmp::R_Position,
    .bit = snmp::R_Bit,
    .numBits = snmp::R_NumBits,
    .description = snmp::R_Description,
    .ipAddress = snmp::R_IPAddress,
    .conversion = snmp::R_Conversion,
    .communityEntry = TextId::SnmpReadCommunityInvalid,
    .typeEntry = TextId::SnmpReadTypeMissing,
    .timeEntry = TextId::SnmpReadTimeRange,
    .positionEntry = TextId::SnmpReadPositionMissing,
    .bitEntry = TextId::SnmpReadStartBitMissing,
    .stringBitEntry = TextId::SnmpReadStringStartBit,
    .intBitsEntry = TextId::SnmpReadBitsRange,
    .stringBytesEntry = TextId::SnmpReadBytesRange,
    .descriptionEntry = TextId::SnmpReadDescriptionInvalid,
    .ipEntry = TextId::SnmpReadIpAddressInvalid,
    .conversionEntry = TextId::SnmpReadConversionMissing,
    .positionRangeEntry = TextId::SnmpReadPositionRange,
    .areaEndEntry = TextId::SnmpReadPastAreaEnd,
    .communityLengthEntry = TextId::SnmpReadCommunityTooLong,
    .typeItemEntry = TextId::SnmpReadTypeUnknown,
    .bitRangeEntry = TextId::SnmpReadStartBitRange,
    .descriptionLengthEntry = TextId::SnmpReadDescriptionTooLong,
    .conversionItemEntry = TextId::SnmpReadConversionUnknown,
    .unusedTimeEntry = TextId::SnmpReadTimeUnusedRange,
    .rowsAfterEndEntry = TextId::SnmpReadRowsAfterEmpty,
};
// The fields not named here keep their defaults. checkRow compares only onTimer and ipAddress with
// kNone and then reads time without a test, so onTimer and time must be set or left out together.
constexpr GridRules kWriteRules = {
    .communityName = snmp::W_CommunityName,
    .type = snmp::W_Type,
    .position = snmp::W_Position,
    .bit = snmp::W_Bit,
    .numBits = snmp::W_NumBits,
    .description = snmp::W_Description,
    .conversion = snmp::W_Conversion,
    .communityEntry = TextId::SnmpWriteCommunityInvalid,
    .typeEntry = TextId::SnmpWriteTypeMissing,
    .positionEntry = TextId::SnmpWritePositionMissing,
    .bitEntry = TextId::SnmpWriteStartBitMissing,
    .stringBitEntry = TextId::SnmpWriteStringStartBit,
    .intBitsEntry = TextId::SnmpWriteBitsRange,
    .stringBytesEntry = TextId::SnmpWriteBytesRange,
    .descriptionEntry = TextId::SnmpWriteDescriptionInvalid,
    .conversionEntry = TextId::SnmpWriteConversionMissing,
    .positionRangeEntry = TextId::SnmpWritePositionRange,
    .areaEndEntry = TextId::SnmpWritePastAreaEnd,
    .communityLengthEntry = TextId::SnmpWriteCommunityTooLong,
    .typeItemEntry = TextId::SnmpWriteTypeUnknown,
    .bitRangeEntry = TextId::SnmpWriteStartBitRange,
    .descriptionLengthEntry = TextId::SnmpWriteDescriptionTooLong,
    .conversionItemEntry = TextId::SnmpWriteConversionUnknown,
    .rowsAfterEndEntry = TextId::SnmpWriteRowsAfterEmpty,
};

// Text that is no integer counts as -1 and so falls outside each range used in this file, whose
// low ends are 0 or 1. A range reaching down to -1 would let such text in.
bool inRange(std::string_view text, std::int64_t low, std::int64_t high) {
    const std::int64_t n = cell::integer(text).value_or(-1);
    return n >= low && n <= high;
}

bool isConversion(std::string_view text) {
    for (const char* item : snmp::kConversions)
        if (cell::isItem(text, item)) return true;
    return false;
}

// A fault and the column of the cell holding it.
struct CellFault {
    TextId entry;
    int column;
};

// The first fault of an enabled row. The image keeps names in 16 bytes with room for their end
// and its numbers in 16- and 32-bit fields: whatever would not fit is refused here.
std::optional<CellFault> checkRow(const RowStore& grid, int r, const GridRules& g) {
    // The order of the checks decides which fault a row shows, and later checks lean on earlier
    // ones: the size sum, for instance, needs a known type, a start bit from 0 to 7 and a position
    // inside the area.
    const auto at = [&](int column) -> const std::string& { return grid.cell(r, column); };
    // An empty name passes this test. findSnmpTableFaults hands over only rows before the first
    // blank key cell.
    if (!isValidCommunityName(at(g.communityName)))
        return CellFault{g.communityEntry, g.communityName};
    // After the check above the name holds ASCII letters and digits only, so its size in bytes is
    // also its number of characters.
    if (at(g.communityName).size() > std::size_t{snmp::kNameLength})
        return CellFault{g.communityLengthEntry, g.communityName};
    if (trimView(at(g.type)).empty()) return CellFault{g.typeEntry, g.type};
    // An unknown type has to stop here: the code below knows just two cases and would measure
    // anything that is not an integer point as a string.
    if (!cell::isItem(at(g.type), snmp::kIntType) && !cell::isItem(at(g.type), snmp::kStringType))
        return CellFault{g.typeItemEntry, g.type};
    // Chooses the unit of the size column for the rest of the row: bits for an integer point,
    // bytes for a string.
    const bool integerPoint = snmp::isIntegerType(at(g.type));
    if (g.onTimer != kNone) {
        // A ticked timer needs a time from 1 up; without the tick a blank cell or 0 will do. So
        // "0" is refused in a ticked row and accepted in an unticked one.
        if (cell::ticked(at(g.onTimer))) {
            if (!inRange(at(g.time), 1, kMaxTime)) return CellFault{g.timeEntry, g.time};
        } else if (!trimView(at(g.time)).empty() && !inRange(at(g.time), 0, kMaxTime)) {
            return CellFault{g.unusedTimeEntry, g.time}; // still stored in the image
        }
    }
    if (trimView(at(g.position)).empty()) return CellFault{g.positionEntry, g.position};
    const std::string_view bitText = trimView(at(g.bit));
    if (bitText.empty()) return CellFault{g.bitEntry, g.bit};
    // Unreadable text becomes -1 and is refused by one of the next two tests: a string point gets
    // the entry for a start bit other than 0, an integer point the one for the range 0 to 7.
    const std::int64_t bit = cell::integer(bitText).value_or(-1);
    if (!integerPoint && bit != 0) return CellFault{g.stringBitEntry, g.bit};
    if (bit < 0 || bit > 7) return CellFault{g.bitRangeEntry, g.bit};
    // Bits of an integer point, bytes of a string.
    if (!inRange(at(g.numBits), 1, integerPoint ? 32 : 16))
        return CellFault{integerPoint ? g.intBitsEntry : g.stringBytesEntry, g.numBits};
    // The image would make the converter read or write past the end of its area.
    const std::int64_t position = cell::integer(at(g.position)).value_or(-1);
    // A position that cannot be read arrives here as -1; a blank one was refused earlier with its
    // own entry. Bounding the position first also keeps the multiplication by 8 below from
    // overflowing on a huge number.
    if (position < 0 || position >= bacnet::kAreaSize)
        return CellFault{g.positionRangeEntry, g.position};
    // Everything is counted in bits from the start of the area. Position 10 with bit 3 gives first
    // bit 83; an integer of 12 bits then ends before bit 95. A string of 4 bytes at position 10
    // starts at bit 80 and ends before bit 112.
    const std::int64_t firstBit = position * 8 + bit;
    const std::int64_t size = cell::integer(at(g.numBits)).value_or(0); // checked above
    // The sum is the first bit after the point, so a point that ends exactly with the area passes.
    // The fault is put on the size cell because position and start bit have each passed on their
    // own.
    if (firstBit + (integerPoint ? size : size * 8) > std::int64_t{bacnet::kAreaSize} * 8)
        return CellFault{g.areaEndEntry, g.numBits};
    if (!isValidPointDescription(at(g.description)))
        return CellFault{g.descriptionEntry, g.description};
    if (at(g.description).size() > std::size_t{snmp::kNameLength})
        return CellFault{g.descriptionLengthEntry, g.description};
    // There is no separate test for a blank address; parseIpv4 alone decides whether the text will
    // do.
    if (g.ipAddress != kNone && !parseIpv4(at(g.ipAddress)).valid)
        return CellFault{g.ipEntry, g.ipAddress};
    // Blank and unknown conversions have different entries, so the blank test must come first.
    if (trimView(at(g.conversion)).empty()) return CellFault{g.conversionEntry, g.conversion};
    if (!isConversion(at(g.conversion))) return CellFault{g.conversionItemEntry, g.conversion};
    return std::nullopt;
}

} // namespace

RowStore makeSnmpGrid(bool writeGrid) {
    const PointTableFacts& table = writeGrid ? kWrite : kRead;
    // Row 0 is not a data row, hence the extra row: the points take rows 1 to table.rows.
    RowStore grid(table.rows + 1, columnSpecs(table.columns));
    resetGrid(grid);
    return grid;
}

// The old contents are gone even when the file cannot be read. If a row turns out malformed, the
// rows before it stay filled, and a section after it is not loaded at all.
TableLoadReport loadSnmpTable(const std::filesystem::path& file, RowStore& read, RowStore& write) {
    TableLoadReport result;
    resetGrid(read);
    resetGrid(write);
    tablefile::TableLoad loaded = tablefile::loadTableFile(
        file, {{kRead.section, read, kRead.attributes, result.droppedRead},
               {kWrite.section, write, kWrite.attributes, result.droppedWrite}});
    result.load = std::move(loaded.load);
    result.malformed = std::move(loaded.malformed);
    // The list has one entry per section found, in the order given above. It is empty when the
    // file did not load and has a single entry when loading ended within or right after the read
    // section.
    if (!loaded.rowsInFile.empty()) result.rowsInFileRead = loaded.rowsInFile.front();
    if (loaded.rowsInFile.size() > 1) result.rowsInFileWrite = loaded.rowsInFile[1];
    // Numbering comes last because the file may change Enable, and it also runs after a failed
    // load, when the rows are freshly reset.
    numberEnabledRows(read);
    numberEnabledRows(write);
    return result;
}

// A row outside the data rows, row 0 included, changes nothing. The whole grid is renumbered
// because the rows from r on have moved.
void insertSnmpRow(RowStore& grid, int r) {
    if (r < 1 || r > grid.lastDataRow()) return;
    insertRow(grid, r);
    grid.setCell(r, kEnable, "Y");
    numberEnabledRows(grid);
}

void deleteSnmpRow(RowStore& grid, int r) {
    if (r < 1 || r > grid.lastDataRow()) return;
    deleteRow(grid, r);
    // Deleting moves the rows below r up, so the emptied row that needs its tick back is the last
    // one, not r.
    grid.setCell(grid.lastDataRow(), kEnable, "Y");
    numberEnabledRows(grid);
}

void numberEnabledRows(RowStore& grid) {
    // The counter advances on ticked rows only: Enable "Y", "N", "Y" gives "1", "", "2". Ticked
    // rows count even when their other cells are empty.
    int n = 1;
    for (int r = 1; r <= grid.lastDataRow(); ++r)
        grid.setCell(r, 0,
                     cell::ticked(grid.cell(r, kEnable)) ? std::to_string(n++) : std::string());
}

bool isValidCommunityName(std::string_view text) {
    for (const char c : text) {
        // The spelled-out ranges do not depend on the locale, and the bytes of a non-ASCII UTF-8
        // character fall outside all three.
        const bool allowed =
            (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!allowed) return false;
    }
    return true;
}

bool isValidPointDescription(std::string_view text) {
    // The empty text must be handled first, as front() needs at least one character. Of the others
    // "temp1" passes, while "Temp1" and "1temp" fail.
    if (text.empty()) return true;
    return text.front() >= 'a' && text.front() <= 'z' && isValidCommunityName(text);
}

std::vector<SnmpTableFault> findSnmpTableFaults(const RowStore& read, const RowStore& write,
                                                std::vector<SnmpRow>* sharing) {
    std::vector<SnmpTableFault> faults;
    struct Described {
        // A view into the grid's cell, not a copy; it holds only because neither grid changes
        // during the call.
        std::string_view description;
        SnmpRow at;
    };
    std::vector<Described> descriptions;
    // The faults are appended in this order, and checkSnmpTables relies on it when it takes the
    // first one.
    for (const SnmpGrid where : {SnmpGrid::Read, SnmpGrid::Write}) {
        const RowStore* grid = where == SnmpGrid::Read ? &read : &write;
        const GridRules* rules = where == SnmpGrid::Read ? &kReadRules : &kWriteRules;
        const int key = (where == SnmpGrid::Read ? kRead : kWrite).keyColumn;
        const auto add = [&](int row, TextId entry, std::string suffix, int column) {
            faults.push_back(
                {where, {row, entry, std::move(suffix), kSnmpRowFaultPrefixEntry, column}});
        };
        // Rows after the first blank key cell are not checked one by one; findRowGap below reports
        // them together.
        const int rows = tablefile::usedRows(*grid, key);
        for (int r = 1; r <= rows; ++r) {
            // A disabled row is neither checked nor compared, so it may repeat the description of
            // an enabled one.
            if (!cell::ticked(grid->cell(r, kEnable))) continue;
            if (const std::optional<CellFault> f = checkRow(*grid, r, *rules)) {
                add(r, f->entry, {}, f->column);
                // Leaving the row here also keeps it out of the comparison of descriptions, so one
                // row is not reported for both.
                continue;
            }
            // The MIB names the point's object by its description.
            const std::string& description = grid->cell(r, rules->description);
            if (isMibModuleName(description)) {
                add(r, where == SnmpGrid::Read ? kReadModuleNameEntry : kWriteModuleNameEntry,
                    description, rules->description);
                continue;
            }
            // Nothing here sets empty descriptions apart: two that get this far count as equal.
            descriptions.push_back({description, {where, r}});
        }
        // Saving would lose the rows after the end, which the image and the MIB would take.
        if (const std::optional<tablefile::RowGap> gap = tablefile::findRowGap(*grid, key))
            add(gap->emptyRow, rules->rowsAfterEndEntry, std::to_string(gap->filledRows), key);
    }
    // The MIB names its objects by description, so two equal ones cannot both be exported.
    std::vector<Described> sorted = descriptions;
    // Sorting puts equal descriptions side by side, so comparing neighbours finds them. It works
    // on a copy because the list of sharing rows must come out in table order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Described& a, const Described& b) {
        return a.description < b.description;
    });
    const auto same = [](const Described& a, const Described& b) {
        return a.description == b.description;
    };
    if (std::adjacent_find(sorted.begin(), sorted.end(), same) == sorted.end()) return faults;
    // One fault stands for all the repeated descriptions, however many there are. Row 0 leaves the
    // row prefix out of its message.
    faults.push_back(
        {SnmpGrid::Both, {0, TextId::DescriptionsNotDistinct, {}, kSnmpRowFaultPrefixEntry}});
    if (sharing != nullptr) {
        const auto shared = [&](const Described& d) {
            // The search must use the same order as the sort. With "a", "b", "b" sorted, "b"
            // yields a range of 2 and is shared, "a" a range of 1 and is not.
            const auto [first, last] = std::equal_range(sorted.begin(), sorted.end(), d,
                                                        [](const Described& a, const Described& b) {
                                                            return a.description < b.description;
                                                        });
            return last - first > 1;
        };
        for (const Described& d : descriptions)
            if (shared(d)) sharing->push_back(d.at);
    }
    return faults;
}

std::optional<TableFault> checkSnmpTables(const RowStore& read, const RowStore& write) {
    std::vector<SnmpTableFault> faults = findSnmpTableFaults(read, write);
    if (faults.empty()) return std::nullopt;
    // The fault can be moved out because the list is local and ends here.
    return std::move(faults.front().fault);
}

// Disabled rows are written too; only a blank key cell ends a section.
std::string snmpTableXml(const RowStore& read, const RowStore& write) {
    return tablefile::tableXml(kRead.rootElement,
                               {{kRead.section, read, kRead.keyColumn, kRead.attributes},
                                {kWrite.section, write, kWrite.keyColumn, kWrite.attributes}});
}

Outcome writeSnmpTable(const std::filesystem::path& file, const RowStore& read,
                       const RowStore& write) {
    // The whole text is built before the file function is called.
    return writeFileAtomically(file, snmpTableXml(read, write), FileAccess::Normal);
}

} // namespace lintara
