/*
 * Loads, checks and writes the two grids of the BACnet objects table, with one set of checks
 * steered by a GridRules record per grid. findBacnetTableFaults walks the read grid and then the
 * write grid, hands filled rows to checkRow and ends with the row count over both;
 * checkBacnetTables passes on the first fault found. Name clashes are a separate pass, since they
 * concern pairs of rows, also across the grids. Loading and saving both name the read section
 * first.
 */
#include "core/tables/BacnetTable.h"

#include "core/common/AtomicFile.h"
#include "core/common/Text.h"
#include "core/common/Xml.h"
#include "core/image/ImageBytes.h"
#include "core/parameters/ParGenSchema.h"
#include "core/parameters/CommunicationSettings.h"
#include "core/tables/BacnetObjectTypes.h"
#include "core/tables/CellReading.h"
#include "core/tables/TableFile.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>
#include <utility>

namespace lintara {

namespace {

constexpr const PointTableFacts& kRead = facts(PointTable::BacnetRead);
constexpr const PointTableFacts& kWrite = facts(PointTable::BacnetWrite);

// The checks that differ between the two grids.
struct GridRules {
    bool writeGrid;
    TextId engUnitEntry;
    TextId positionEntry;
    TextId startBitEntry;
    TextId endEntry;
    TextId mnemonicEntry;
    TextId dataTypeEntry;
    // For the read grid a Length outside one byte; for the write grid one that differs from the
    // type's, which the message then ends with.
    TextId lengthEntry;
    TextId nameLengthEntry;
    TextId rowsAfterEmptyEntry;
    // Set for the read grid only: a write row's Length is compared with its type's writeLength
    // instead.
    bool checkLengthRange;
};

constexpr GridRules kReadRules = {.writeGrid = false,
                                  .engUnitEntry = TextId::BacnetReadEngUnitRange,
                                  .positionEntry = TextId::BacnetReadPositionRange,
                                  .startBitEntry = TextId::BacnetReadBitRange,
                                  .endEntry = TextId::BacnetReadTooManyBytes,
                                  .mnemonicEntry = TextId::BacnetReadMnemonicSeparator,
                                  .dataTypeEntry = TextId::BacnetReadDataTypeUnknown,
                                  .lengthEntry = TextId::BacnetReadLengthRange,
                                  .nameLengthEntry = TextId::BacnetReadMnemonicTooLong,
                                  .rowsAfterEmptyEntry = TextId::BacnetReadRowsAfterEmpty,
                                  .checkLengthRange = true};
constexpr GridRules kWriteRules = {.writeGrid = true,
                                   .engUnitEntry = TextId::BacnetWriteEngUnitRange,
                                   .positionEntry = TextId::BacnetWritePositionRange,
                                   .startBitEntry = TextId::BacnetWriteBitRange,
                                   .endEntry = TextId::BacnetWriteTooManyBytes,
                                   .mnemonicEntry = TextId::BacnetWriteMnemonicSeparator,
                                   .dataTypeEntry = TextId::BacnetWriteDataTypeUnknown,
                                   .lengthEntry = TextId::BacnetWriteLengthOfType,
                                   .nameLengthEntry = TextId::BacnetWriteMnemonicTooLong,
                                   .rowsAfterEmptyEntry = TextId::BacnetWriteRowsAfterEmpty,
                                   .checkLengthRange = false};

// The image's record keeps Length and Start Bit in one byte each.
constexpr std::int64_t kLargestByte = 255;

// A missing value, from an empty or unreadable cell, is never within.
bool within(const std::optional<std::int64_t>& value, std::int64_t low, std::int64_t high) {
    return value && *value >= low && *value <= high;
}

// A name as the image holds it: the builder's own encoding, at most `limit` units.
using NameBytes = std::array<std::uint8_t, bacnet::kNameCharsLong + 1>;
// The smaller of limit and buffer size keeps the encoder inside `out`, whatever limit is passed.
std::size_t encodeName(std::string_view name, std::size_t limit, NameBytes& out) {
    return image::encodeText(out.data(), name, std::min(limit, out.size()));
}

// The key of both grids: an empty Data Type ends a table.
static_assert(kRead.keyColumn == kWrite.keyColumn);
// A cell of nothing but blanks counts as empty.
bool filledType(const RowStore& grid, int r) {
    return !trimView(grid.cell(r, kRead.keyColumn)).empty();
}

// The first fault of a row whose Data Type is filled. Every number is read as the image reads
// it; the older checks come first, in their order, then what the image could not hold as it is.
std::optional<TableFault> checkRow(const RowStore& grid, int r, const GridRules& rules,
                                   std::size_t nameChars) {
    // `suffix` is the value a message ends with, such as the highest position or the required
    // Length.
    const auto fault = [r](int column, TextId entry, std::string suffix = {}) {
        return TableFault{r, entry, std::move(suffix), kRowFaultPrefixEntry, column};
    };
    // An empty or unreadable number becomes -1, so it falls under the same range fault as a wrong
    // one.
    const std::int64_t engUnit = cell::integer(grid.cell(r, bacnet::EngUnit)).value_or(-1);
    if (engUnit < 0 || engUnit > 65535) return fault(bacnet::EngUnit, rules.engUnitEntry);
    const std::int64_t position = cell::integer(grid.cell(r, bacnet::Position)).value_or(-1);
    // The Position messages end with the last position.
    if (position < 0 || position >= bacnet::kAreaSize)
        return fault(bacnet::Position, rules.positionEntry, std::to_string(bacnet::kAreaSize - 1));

    // A type this grid does not offer is not reported yet. Until then the row is checked as one of
    // bytes, so a Length that runs past the area is reported before the type.
    const bacnet::ObjectType* type =
        bacnet::gridObjectType(grid.cell(r, bacnet::DataType), rules.writeGrid);
    const bool binary = type != nullptr && type->binary;
    const std::string& bitText = grid.cell(r, bacnet::StartBit);
    const std::optional<std::int64_t> bit = cell::integer(bitText);
    const std::string& lengthText = grid.cell(r, bacnet::Length);
    const std::optional<std::int64_t> length = cell::integer(lengthText);
    if (binary) {
        // One bit lies within the byte at Position, already checked, so a binary row needs no end
        // check.
        if (!within(bit, 0, 7)) return fault(bacnet::StartBit, rules.startBitEntry);
    } else {
        // An empty or unreadable Length counts as 0 here, which fails each range starting at 1.
        // Types without a range get past this point and are judged by the Length rules further
        // down. For the end check, Position 1020 leaves 4 bytes: Length 4 passes, 5 does not.
        const std::int64_t bytes = length.value_or(0);
        if (rules.checkLengthRange && type != nullptr) {
            const bacnet::LengthRange& range = type->readLength;
            if (range.entry && (bytes < range.low || bytes > range.high))
                return fault(bacnet::Length, *range.entry);
        }
        // Position + Length - 1 must stay below the area's size; compared without adding, so
        // that no Length read from a file can overflow.
        if (bytes > bacnet::kAreaSize - position) return fault(bacnet::Length, rules.endEntry);
    }

    // The EDE export separates its columns with ";" and its records with line breaks.
    const std::string& mnemonic = grid.cell(r, bacnet::Mnemonic);
    if (mnemonic.find_first_of(";\r\n") != std::string::npos)
        return fault(bacnet::Mnemonic, rules.mnemonicEntry);

    // Only the types the grid offers: the image leaves out a row of no known type while the
    // exports list it, and a type of the other direction is not what the row serves.
    if (type == nullptr) return fault(bacnet::DataType, rules.dataTypeEntry);
    // An unused Start Bit still reaches the image.
    if (!binary && !trimView(bitText).empty() && !within(bit, 0, 7))
        return fault(bacnet::StartBit, rules.startBitEntry);
    // A binary object takes no bytes: its Length may stay empty (the image holds 0).
    const bool emptyLength = trimView(lengthText).empty();
    // A write row needs exactly its type's Length, so "Analog Out" takes 4 and an empty cell
    // fails; a binary row may have 1 or nothing. A read row may leave it empty if its type has no
    // range, as "Integer Value" does; a negative Length, which the end check lets through, is
    // caught here.
    if (rules.writeGrid) {
        if (!(binary && emptyLength) && length != type->writeLength)
            return fault(bacnet::Length, rules.lengthEntry, std::to_string(type->writeLength));
    } else if (!emptyLength && !within(length, 0, kLargestByte)) {
        return fault(bacnet::Length, rules.lengthEntry);
    }
    // One unit more than allowed is asked for, to tell a full name from a cut one: with a limit of
    // 16, a plain name of 20 letters yields 17 and fails, one of 16 passes. NameBytes has room for
    // that extra unit at the long limit too.
    NameBytes bytes;
    if (encodeName(mnemonic, nameChars + 1, bytes) > nameChars)
        return fault(bacnet::Mnemonic, rules.nameLengthEntry, std::to_string(nameChars));
    return std::nullopt;
}

} // namespace

RowStore makeBacnetGrid(bool writeGrid, int capacity) {
    // Data rows count from 1, hence one row more than the capacity.
    RowStore grid(capacity + 1, columnSpecs((writeGrid ? kWrite : kRead).columns));
    grid.clearData();
    return grid;
}

LongDescriptionsRead readLongDescriptions(const std::filesystem::path& parGenFile) {
    CommunicationSettingsLoad loaded = readCommunicationSettings(parGenFile);
    // The flag is taken from the record whatever the load's outcome; callers find that outcome
    // beside it.
    return {longDescriptions(loaded.record), std::move(loaded.load)};
}

TableLoadReport loadBacnetTable(const std::filesystem::path& file, RowStore& read,
                                RowStore& write) {
    TableLoadReport result;
    // Both grids are emptied before the file is opened, so a failed load does not bring back the
    // rows they held.
    read.clearData();
    write.clearData();
    tablefile::TableLoad loaded = tablefile::loadTableFile(
        file, {{kRead.section, read, kRead.attributes, result.droppedRead},
               {kWrite.section, write, kWrite.attributes, result.droppedWrite}});
    result.load = std::move(loaded.load);
    result.malformed = std::move(loaded.malformed);
    // The counts come in the order of the sections passed above. There may be fewer than two, and
    // a missing one leaves its field of the report untouched.
    if (!loaded.rowsInFile.empty()) result.rowsInFileRead = loaded.rowsInFile.front();
    if (loaded.rowsInFile.size() > 1) result.rowsInFileWrite = loaded.rowsInFile[1];
    return result;
}

std::optional<std::string> writeGridLength(std::string_view dataType) {
    // Searches all types, not just those of the write grid: "analog out" gives "4", while "Analog
    // Input" is found but has no write Length and gives nothing.
    const bacnet::ObjectType* type = bacnet::objectTypeIgnoringCase(dataType);
    if (type == nullptr || type->writeLength == 0) return std::nullopt;
    return std::to_string(type->writeLength);
}

std::size_t bacnetNameChars(int capacity) {
    // The name limit follows from the capacity alone, so callers must pass the one that belongs to
    // the configuration in use. A wrong one shifts both the length check and the clash search.
    return capacity <= rowCapacity(PointTable::BacnetRead, true) ? bacnet::kNameCharsLong
                                                                 : bacnet::kNameChars;
}

std::vector<BacnetTableFault> findBacnetTableFaults(const RowStore& read, const RowStore& write,
                                                    int capacity) {
    std::vector<BacnetTableFault> faults;
    const std::size_t nameChars = bacnetNameChars(capacity);
    // Counts over both grids together, as they share one capacity.
    int count = 0;
    for (const auto& [grid, rules] :
         {std::pair{&read, &kReadRules}, std::pair{&write, &kWriteRules}}) {
        // Starts afresh for each grid: empty rows at the end of the read grid are no gap before
        // the write grid.
        int firstEmpty = 0;
        bool gapReported = false;
        for (int r = 1; r <= grid->lastDataRow(); ++r) {
            if (!filledType(*grid, r)) {
                if (firstEmpty == 0) firstEmpty = r;
                continue;
            }
            // A gap is a fault only once a filled row follows it. With rows 1, 2 and 5 filled, row
            // 5 triggers one fault, placed at row 3; later gaps of the grid add none.
            if (firstEmpty != 0 && !gapReported) {
                faults.push_back(
                    {rules->writeGrid, TableFault{firstEmpty, rules->rowsAfterEmptyEntry, "",
                                                  kRowFaultPrefixEntry, bacnet::DataType}});
                gapReported = true;
            }
            ++count;
            if (std::optional<TableFault> f = checkRow(*grid, r, *rules, nameChars))
                faults.push_back({rules->writeGrid, std::move(*f)});
        }
    }
    // With a capacity of 100, 60 read and 41 write rows are too many. The fault belongs to no row,
    // hence row 0, and stands last, so checkBacnetTables returns it only when no row has a fault.
    if (count > capacity)
        faults.push_back({false, TableFault{0, TextId::TooManyRequests, std::to_string(capacity),
                                            kRowFaultPrefixEntry}});
    return faults;
}

std::optional<TableFault> checkBacnetTables(const RowStore& read, const RowStore& write,
                                            int capacity) {
    std::vector<BacnetTableFault> faults = findBacnetTableFaults(read, write, capacity);
    if (faults.empty()) return std::nullopt;
    return std::move(faults.front().fault);
}

std::vector<BacnetNameClash> findBacnetNameClashes(const RowStore& read, const RowStore& write,
                                                   int capacity) {
    std::vector<BacnetNameClash> clashes;
    const std::size_t nameChars = bacnetNameChars(capacity);
    // The first row to hold each encoded name, as its grid (true: write) and row number.
    std::unordered_map<std::string, std::pair<bool, int>> owners;
    NameBytes bytes;
    for (const auto& [grid, writeGrid] : {std::pair{&read, false}, std::pair{&write, true}}) {
        for (int r = 1; r <= grid->lastDataRow(); ++r) {
            // The objects the image holds: rows of any type it knows, wherever they stand.
            if (bacnet::objectTypeIgnoringCase(trimView(grid->cell(r, bacnet::DataType))) ==
                nullptr)
                continue;
            // Names are compared as shortened: at 16 characters "Temperature Room 1" and
            // "Temperature Room 2" both become "Temperature Room" and clash.
            const std::size_t n = encodeName(grid->cell(r, bacnet::Mnemonic), nameChars, bytes);
            // Rows without a name would otherwise all clash with each other.
            if (n == 0) continue;
            // try_emplace keeps the first owner, so each later row is reported against it: a name
            // in read rows 2 and 5 and write row 1 gives two clashes, both pointing to read row 2.
            const auto [at, added] = owners.try_emplace(
                std::string(reinterpret_cast<const char*>(bytes.data()), n), writeGrid, r);
            if (!added) clashes.push_back({writeGrid, r, at->second.first, at->second.second});
        }
    }
    return clashes;
}

std::string bacnetTableXml(const RowStore& read, const RowStore& write) {
    return tablefile::tableXml(kRead.rootElement,
                               {{kRead.section, read, kRead.keyColumn, kRead.attributes},
                                {kWrite.section, write, kWrite.keyColumn, kWrite.attributes}});
}

Outcome writeBacnetTable(const std::filesystem::path& file, const RowStore& read,
                         const RowStore& write) {
    // The whole text is built in memory before the file is touched.
    return writeFileAtomically(file, bacnetTableXml(read, write), FileAccess::Normal);
}

} // namespace lintara
