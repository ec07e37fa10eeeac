#include "core/tables/BacnetTable.h"

#include "core/common/AtomicFile.h"
#include "core/common/Text.h"
#include "core/common/Xml.h"
#include "core/parameters/CommunicationSettings.h"
#include "core/tables/BacnetObjectTypes.h"
#include "core/tables/TableFile.h"

#include <cstdint>
#include <utility>

namespace lintara {

namespace bacnet {
int capacity(bool longDescriptions) { return longDescriptions ? 1000 : 2000; }
} // namespace bacnet

namespace {

using bacnet::kAttributes;
using bacnet::kReadSection;
using bacnet::kWriteSection;

// An empty Data Type ends the table.
int usedRows(const RowStore& grid) { return tablefile::usedRows(grid, bacnet::DataType); }

// The checks that differ between the two grids.
struct GridRules {
    bool writeGrid;
    TextId engUnitEntry;
    TextId positionEntry;
    TextId startBitEntry;
    TextId endEntry;
    TextId mnemonicEntry;
    bool checkLengthRange;
};

constexpr GridRules kReadRules = {.writeGrid = false,
                                  .engUnitEntry = TextId::BacnetReadEngUnitRange,
                                  .positionEntry = TextId::BacnetReadPositionRange,
                                  .startBitEntry = TextId::BacnetReadBitRange,
                                  .endEntry = TextId::BacnetReadTooManyBytes,
                                  .mnemonicEntry = TextId::BacnetReadMnemonicSeparator,
                                  .checkLengthRange = true};
constexpr GridRules kWriteRules = {.writeGrid = true,
                                   .engUnitEntry = TextId::BacnetWriteEngUnitRange,
                                   .positionEntry = TextId::BacnetWritePositionRange,
                                   .startBitEntry = TextId::BacnetWriteBitRange,
                                   .endEntry = TextId::BacnetWriteTooManyBytes,
                                   .mnemonicEntry = TextId::BacnetWriteMnemonicSeparator,
                                   .checkLengthRange = false};

std::int64_t integerOr(const std::string& text, std::int64_t fallback) {
    return parseInteger(text).value_or(fallback);
}

std::optional<TextId> checkRow(const RowStore& grid, int r, const GridRules& rules) {
    const std::string& dataType = grid.cell(r, bacnet::DataType);
    const std::int64_t engUnit = integerOr(grid.cell(r, bacnet::EngUnit), -1);
    if (engUnit < 0 || engUnit > 65535) return rules.engUnitEntry;
    const std::int64_t position = integerOr(grid.cell(r, bacnet::Position), -1);
    if (position < 0 || position >= bacnet::kAreaSize) return rules.positionEntry;

    const bacnet::ObjectType* type = bacnet::gridObjectType(dataType, rules.writeGrid);
    if (type != nullptr && type->binary) {
        if (grid.cell(r, bacnet::StartBit).empty()) return rules.startBitEntry;
    } else {
        const std::int64_t length = integerOr(grid.cell(r, bacnet::Length), 0);
        if (rules.checkLengthRange && type != nullptr) {
            const bacnet::LengthRange& range = type->readLength;
            if (range.entry && (length < range.low || length > range.high)) return range.entry;
        }
        // Position + Length - 1 must stay below the area's size; compared without adding, so
        // that no Length read from a file can overflow.
        if (length > bacnet::kAreaSize - position) return rules.endEntry;
    }

    // The EDE export separates its columns with ";" and its records with line breaks.
    if (grid.cell(r, bacnet::Mnemonic).find_first_of(";\r\n") != std::string::npos)
        return rules.mnemonicEntry;
    return std::nullopt;
}

} // namespace

RowStore makeBacnetGrid(bool writeGrid, int capacity) {
    RowStore grid(capacity + 1, columnSpecs(bacnet::columns(writeGrid)));
    grid.clearData();
    return grid;
}

LongDescriptionsRead readLongDescriptions(const std::filesystem::path& parGenFile) {
    CommunicationSettingsLoad loaded = readCommunicationSettings(parGenFile);
    return {longDescriptions(loaded.record), std::move(loaded.load)};
}

TableLoadReport loadBacnetTable(const std::filesystem::path& file, RowStore& read,
                                RowStore& write) {
    TableLoadReport result;
    read.clearData();
    write.clearData();
    tablefile::TableLoad loaded =
        tablefile::loadTableFile(file, {{kReadSection, read, kAttributes, result.droppedRead},
                                        {kWriteSection, write, kAttributes, result.droppedWrite}});
    result.load = std::move(loaded.load);
    result.malformed = std::move(loaded.malformed);
    return result;
}

std::optional<std::string> writeGridLength(std::string_view dataType) {
    const bacnet::ObjectType* type = bacnet::objectTypeIgnoringCase(dataType);
    if (type == nullptr || type->writeLength == 0) return std::nullopt;
    return std::to_string(type->writeLength);
}

std::optional<TableFault> checkBacnetTables(const RowStore& read, const RowStore& write,
                                            int capacity) {
    const std::string lastPosition = std::to_string(bacnet::kAreaSize - 1);
    int count = 0;
    for (const auto& [grid, rules] :
         {std::pair{&read, &kReadRules}, std::pair{&write, &kWriteRules}}) {
        const int rows = usedRows(*grid);
        for (int r = 1; r <= rows; ++r) {
            ++count;
            if (const std::optional<TextId> entry = checkRow(*grid, r, *rules)) {
                // The Position messages end with the last position.
                const bool positionFault = *entry == rules->positionEntry;
                return TableFault{r, *entry, positionFault ? lastPosition : std::string(),
                                  kRowFaultPrefixEntry};
            }
        }
    }
    if (count > capacity)
        return TableFault{0, TextId::TooManyRequests, std::to_string(capacity),
                          kRowFaultPrefixEntry};
    return std::nullopt;
}

std::string bacnetTableXml(const RowStore& read, const RowStore& write) {
    return tablefile::tableXml(bacnet::kRootElement,
                               {{kReadSection, read, bacnet::DataType, kAttributes},
                                {kWriteSection, write, bacnet::DataType, kAttributes}});
}

Outcome writeBacnetTable(const std::filesystem::path& file, const RowStore& read,
                         const RowStore& write) {
    return writeFileAtomically(file, bacnetTableXml(read, write), FileAccess::Normal);
}

} // namespace lintara
