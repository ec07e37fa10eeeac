#include "core/tables/BacnetTable.h"

#include "core/common/Text.h"
#include "core/tables/TableFile.h"

#include <array>
#include <cstdint>
#include <utility>

namespace lintara {

namespace bacnet {
int capacity(bool longDescriptions) { return longDescriptions ? 1000 : 2000; }
} // namespace bacnet

const std::vector<std::string> kBacnetReadTypes = {
    "Analog Input",      "Analog Value",           "Binary Input",
    "Binary Value",      "Positive Integer Value", "Large Analog Value",
    "Integer Value",     "Multi State Input",      "Multi State Value",
    "Life Safety Point", "Life Safety Zone",       "Access Door",
    "Accumulator"};

const std::vector<std::string> kBacnetWriteTypes = {
    "Analog Out",    "Analog Value",           "Binary Out",
    "Binary Value",  "Positive Integer Value", "Large Analog Value",
    "Integer Value", "Multi State Output",     "Multi State Value",
    "Access Door"};

namespace {

using tablefile::AttributeColumn;

constexpr const char* kRootName = "BACnet_to_Modbus";
constexpr const char* kReadSection = "BACnet_in_Read";
constexpr const char* kWriteSection = "BACnet_in_Write";

// The file's attribute of each data column, in the order they are written; only Swap may be
// missing.
constexpr std::array<AttributeColumn, 7> kAttributes = {{
    {"Data_Type", bacnet::DataType, nullptr},
    {"Eng_Unit", bacnet::EngUnit, nullptr},
    {"Position", bacnet::Position, nullptr},
    {"Bit", bacnet::StartBit, nullptr},
    {"Length", bacnet::Length, nullptr},
    {"Swap", bacnet::Swap, "N"},
    {"Mnemonic", bacnet::Mnemonic, nullptr},
}};

// An empty Data Type ends the table.
int usedRows(const RowStore& grid) { return tablefile::usedRows(grid, bacnet::DataType); }

// The checks that differ between the two grids.
struct GridRules {
    std::array<const char*, 2> binaryTypes;
    TextId engUnitEntry;
    TextId positionEntry;
    TextId startBitEntry;
    TextId endEntry;
    TextId mnemonicEntry;
    bool checkLengthRange;
};

constexpr GridRules kReadRules = {.binaryTypes = {"Binary Input", "Binary Value"},
                                  .engUnitEntry = TextId::BacnetReadEngUnitRange,
                                  .positionEntry = TextId::BacnetReadPositionRange,
                                  .startBitEntry = TextId::BacnetReadBitRange,
                                  .endEntry = TextId::BacnetReadTooManyBytes,
                                  .mnemonicEntry = TextId::BacnetReadMnemonicSeparator,
                                  .checkLengthRange = true};
constexpr GridRules kWriteRules = {.binaryTypes = {"Binary Out", "Binary Value"},
                                   .engUnitEntry = TextId::BacnetWriteEngUnitRange,
                                   .positionEntry = TextId::BacnetWritePositionRange,
                                   .startBitEntry = TextId::BacnetWriteBitRange,
                                   .endEntry = TextId::BacnetWriteTooManyBytes,
                                   .mnemonicEntry = TextId::BacnetWriteMnemonicSeparator,
                                   .checkLengthRange = false};

struct LengthRange {
    const char* dataType;
    std::int64_t low;
    std::int64_t high;
    TextId entry;
};
// Types not listed here, "Integer Value" among them, take any Length.
constexpr std::array<LengthRange, 10> kReadLengthRanges = {{
    {"Analog Input", 1, 4, TextId::BacnetReadAnalogInputLength},
    {"Positive Integer Value", 1, 4, TextId::BacnetReadPositiveIntegerLength},
    {"Large Analog Value", 1, 8, TextId::BacnetReadLargeAnalogLength},
    {"Analog Value", 1, 4, TextId::BacnetReadAnalogValueLength},
    {"Multi State Input", 1, 4, TextId::BacnetReadMultiStateInputLength},
    {"Multi State Value", 1, 4, TextId::BacnetReadMultiStateValueLength},
    {"Life Safety Point", 1, 2, TextId::BacnetReadLifeSafetyPointLength},
    {"Life Safety Zone", 1, 2, TextId::BacnetReadLifeSafetyZoneLength},
    {"Access Door", 1, 1, TextId::BacnetReadAccessDoorLength},
    {"Accumulator", 1, 4, TextId::BacnetReadAccumulatorLength},
}};

std::int64_t integerOr(const std::string& text, std::int64_t fallback) {
    return parseInteger(text).value_or(fallback);
}

std::optional<TextId> checkRow(const RowStore& grid, int r, const GridRules& rules) {
    const std::string& dataType = grid.cell(r, bacnet::DataType);
    const std::int64_t engUnit = integerOr(grid.cell(r, bacnet::EngUnit), -1);
    if (engUnit < 0 || engUnit > 65535) return rules.engUnitEntry;
    const std::int64_t position = integerOr(grid.cell(r, bacnet::Position), -1);
    if (position < 0 || position >= bacnet::kAreaSize) return rules.positionEntry;

    if (dataType == rules.binaryTypes[0] || dataType == rules.binaryTypes[1]) {
        if (grid.cell(r, bacnet::StartBit).empty()) return rules.startBitEntry;
    } else {
        const std::int64_t length = integerOr(grid.cell(r, bacnet::Length), 0);
        if (rules.checkLengthRange) {
            for (const LengthRange& range : kReadLengthRanges) {
                if (dataType != range.dataType) continue;
                if (length < range.low || length > range.high) return range.entry;
                break;
            }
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
    std::vector<ColumnSpec> columns(bacnet::ColumnCount);
    columns[bacnet::N] = {EditorKind::Text, 0, true, false, 40, {}};
    columns[bacnet::DataType] = {
        EditorKind::List, 0, false, false, 150, writeGrid ? kBacnetWriteTypes : kBacnetReadTypes};
    columns[bacnet::EngUnit] = {EditorKind::Text, 0, false, false, 100, {}};
    columns[bacnet::Position] = {
        EditorKind::List, 0, false, false, 64, tablefile::numberTexts(bacnet::kAreaSize)};
    columns[bacnet::StartBit] = {EditorKind::List, 0, false, false, 64, tablefile::numberTexts(8)};
    // The write grid's Length follows from the Data Type chosen.
    columns[bacnet::Length] = {EditorKind::Text, 0, writeGrid, false, 64, {}};
    columns[bacnet::Swap] = {EditorKind::CheckBox, 0, false, true, 40, {}};
    columns[bacnet::Mnemonic] = {EditorKind::Text, 0, false, false, 250, {}};
    RowStore grid(capacity + 1, std::move(columns));
    grid.clearData();
    return grid;
}

LongDescriptionsRead readLongDescriptions(const std::filesystem::path& parGenFile) {
    LongDescriptionsRead result;
    pugi::xml_document doc;
    result.load = loadXmlFile(parGenFile, doc);
    if (result.load.status != XmlLoadStatus::Loaded) return result;
    const std::optional<std::string> text =
        elementText(documentRoot(doc), {"BACnet_Desc_Chars_Limit"});
    result.longDescriptions = text && *text == "1";
    return result;
}

BacnetTableLoad loadBacnetTable(const std::filesystem::path& file, RowStore& read, RowStore& write) {
    BacnetTableLoad result;
    read.clearData();
    write.clearData();
    tablefile::TableLoad loaded = tablefile::loadTableFile(
        file, {{kReadSection, read, kAttributes, result.droppedRead},
               {kWriteSection, write, kAttributes, result.droppedWrite}});
    result.load = std::move(loaded.load);
    result.malformed = std::move(loaded.malformed);
    return result;
}

std::optional<std::string> writeGridLength(std::string_view dataType) {
    const std::string type = toUpperAscii(dataType);
    if (type == "ANALOG OUT" || type == "ANALOG VALUE") return "4";
    if (type == "BINARY OUT" || type == "BINARY VALUE") return "1";
    if (type == "POSITIVE INTEGER VALUE") return "4";
    if (type == "LARGE ANALOG VALUE") return "8";
    if (type == "INTEGER VALUE") return "4";
    if (type == "MULTI STATE OUTPUT" || type == "MULTI STATE VALUE") return "4";
    if (type == "ACCESS DOOR") return "1";
    return std::nullopt;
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
                return TableFault{r, *entry, positionFault ? lastPosition : std::string()};
            }
        }
    }
    if (count > capacity) return TableFault{0, TextId::TooManyRequests, std::to_string(capacity)};
    return std::nullopt;
}

tablefile::Attributes bacnetAttributeColumns() { return kAttributes; }

std::string bacnetTableXml(const RowStore& read, const RowStore& write) {
    return tablefile::tableXml(kRootName,
                               {{kReadSection, read, bacnet::DataType, kAttributes},
                                {kWriteSection, write, bacnet::DataType, kAttributes}});
}

WriteResult writeBacnetTable(const std::filesystem::path& file, const RowStore& read,
                              const RowStore& write) {
    return writeFileAtomically(file, bacnetTableXml(read, write), FileAccess::Normal);
}

} // namespace lintara
