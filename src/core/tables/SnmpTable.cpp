#include "core/common/Ipv4.h"
#include "core/tables/SnmpTable.h"

#include "core/common/AtomicFile.h"
#include "core/common/Text.h"
#include "core/tables/MibNames.h"
#include "core/tables/RowOperations.h"
#include "core/tables/TableFile.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace lintara {

namespace {

// A description equal to a name of the MIB module's own; the message ends with the description.
constexpr TextId kReadModuleNameEntry = TextId::SnmpReadDescriptionMibName;
constexpr TextId kWriteModuleNameEntry = TextId::SnmpWriteDescriptionMibName;
using snmp::kReadSection;
using snmp::kWriteSection;

using snmp::kReadAttributes;
using snmp::kWriteAttributes;

constexpr int kEnable = snmp::R_Enable;
static_assert(snmp::W_Enable == kEnable);

constexpr std::int64_t kMaxTime = 1000000000; // ms

void resetGrid(RowStore& grid) {
    grid.clearData();
    for (int r = 1; r <= grid.lastDataRow(); ++r) grid.setCell(r, kEnable, "Y");
}

bool isSet(std::string_view flag) { return toUpperAscii(flag) == "Y"; }

// Where a grid keeps the checked values, and the entries of its faults. The read grid alone has
// On Timer, Time and IP Address; the write grid leaves their columns kNone and their entries out.
constexpr int kNone = -1;
struct GridRules {
    int communityName, type, onTimer = kNone, time = kNone, position, bit, numBits, description,
                             ipAddress = kNone, conversion;
    TextId communityEntry, typeEntry, timeEntry{}, positionEntry, bitEntry, stringBitEntry,
        intBitsEntry, stringBytesEntry, descriptionEntry, ipEntry{}, conversionEntry;
    TextId positionRangeEntry, areaEndEntry; // the point must lie inside the exchange area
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
};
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
};

bool inRange(const std::string& text, std::int64_t low, std::int64_t high) {
    const std::int64_t n = parseInteger(text).value_or(-1);
    return n >= low && n <= high;
}

// Checks an enabled row; its description is gathered for the uniqueness rule.
std::optional<TextId> checkRow(const RowStore& grid, int r, const GridRules& g,
                               std::vector<std::string>& descriptions) {
    const auto cell = [&](int column) -> const std::string& { return grid.cell(r, column); };
    if (!isValidCommunityName(cell(g.communityName))) return g.communityEntry;
    if (trimView(cell(g.type)).empty()) return g.typeEntry;
    const bool integerPoint = snmp::isIntegerType(cell(g.type));
    if (g.onTimer != kNone && isSet(cell(g.onTimer)) && !inRange(cell(g.time), 1, kMaxTime))
        return g.timeEntry;
    if (trimView(cell(g.position)).empty()) return g.positionEntry;
    const std::string_view bit = trimView(cell(g.bit));
    if (bit.empty()) return g.bitEntry;
    if (!integerPoint && bit != "0") return g.stringBitEntry;
    // Bits of an integer point, bytes of a string.
    if (!inRange(cell(g.numBits), 1, integerPoint ? 32 : 16))
        return integerPoint ? g.intBitsEntry : g.stringBytesEntry;
    // The image would make the converter read or write past the end of its area.
    const std::int64_t position = parseInteger(trimView(cell(g.position))).value_or(-1);
    if (position < 0 || position >= bacnet::kAreaSize) return g.positionRangeEntry;
    const std::int64_t firstBit = position * 8 + parseInteger(bit).value_or(0);
    const std::int64_t size = parseInteger(cell(g.numBits)).value_or(0); // in range, checked above
    if (firstBit + (integerPoint ? size : size * 8) > std::int64_t{bacnet::kAreaSize} * 8)
        return g.areaEndEntry;
    if (!isValidPointDescription(cell(g.description))) return g.descriptionEntry;
    descriptions.push_back(cell(g.description));
    if (g.ipAddress != kNone && !parseIpv4(cell(g.ipAddress)).valid) return g.ipEntry;
    if (trimView(cell(g.conversion)).empty()) return g.conversionEntry;
    return std::nullopt;
}

} // namespace

RowStore makeSnmpGrid(bool writeGrid) {
    RowStore grid(snmp::kRows + 1, columnSpecs(snmp::columns(writeGrid)));
    resetGrid(grid);
    return grid;
}

TableLoadReport loadSnmpTable(const std::filesystem::path& file, RowStore& read, RowStore& write) {
    TableLoadReport result;
    resetGrid(read);
    resetGrid(write);
    tablefile::TableLoad loaded = tablefile::loadTableFile(
        file, {{kReadSection, read, kReadAttributes, result.droppedRead},
               {kWriteSection, write, kWriteAttributes, result.droppedWrite}});
    result.load = std::move(loaded.load);
    result.malformed = std::move(loaded.malformed);
    numberEnabledRows(read);
    numberEnabledRows(write);
    return result;
}

void insertSnmpRow(RowStore& grid, int r) {
    if (r < 1 || r > grid.lastDataRow()) return;
    insertRow(grid, r);
    grid.setCell(r, kEnable, "Y");
    numberEnabledRows(grid);
}

void deleteSnmpRow(RowStore& grid, int r) {
    if (r < 1 || r > grid.lastDataRow()) return;
    deleteRow(grid, r);
    grid.setCell(grid.lastDataRow(), kEnable, "Y");
    numberEnabledRows(grid);
}

void numberEnabledRows(RowStore& grid) {
    int n = 1;
    for (int r = 1; r <= grid.lastDataRow(); ++r)
        grid.setCell(r, 0, isSet(grid.cell(r, kEnable)) ? std::to_string(n++) : std::string());
}

bool isValidCommunityName(std::string_view text) {
    for (const char c : text) {
        const bool allowed =
            (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!allowed) return false;
    }
    return true;
}

bool isValidPointDescription(std::string_view text) {
    if (text.empty()) return true;
    return text.front() >= 'a' && text.front() <= 'z' && isValidCommunityName(text);
}

std::optional<TableFault> checkSnmpTables(const RowStore& read, const RowStore& write) {
    std::vector<std::string> descriptions;
    for (const auto& [grid, rules] :
         {std::pair{&read, &kReadRules}, std::pair{&write, &kWriteRules}}) {
        const int rows = tablefile::usedRows(*grid, rules->communityName);
        for (int r = 1; r <= rows; ++r) {
            if (!isSet(grid->cell(r, kEnable))) continue;
            if (const std::optional<TextId> entry = checkRow(*grid, r, *rules, descriptions))
                return TableFault{r, *entry, {}, kSnmpRowFaultPrefixEntry};
            // The MIB names the point's object by its description.
            const std::string& description = grid->cell(r, rules->description);
            if (isMibModuleName(description))
                return TableFault{r, grid == &read ? kReadModuleNameEntry : kWriteModuleNameEntry,
                                  description, kSnmpRowFaultPrefixEntry};
        }
    }
    // The MIB names its objects by description, so two equal ones cannot both be exported.
    for (std::size_t i = 0; i < descriptions.size(); ++i)
        for (std::size_t j = i + 1; j < descriptions.size(); ++j)
            if (descriptions[i] == descriptions[j])
                return TableFault{0, TextId::DescriptionsNotDistinct, {}, kSnmpRowFaultPrefixEntry};
    return std::nullopt;
}

std::string snmpTableXml(const RowStore& read, const RowStore& write) {
    return tablefile::tableXml(snmp::kRootElement,
                               {{kReadSection, read, snmp::R_CommunityName, kReadAttributes},
                                {kWriteSection, write, snmp::W_CommunityName, kWriteAttributes}});
}

Outcome writeSnmpTable(const std::filesystem::path& file, const RowStore& read,
                       const RowStore& write) {
    return writeFileAtomically(file, snmpTableXml(read, write), FileAccess::Normal);
}

} // namespace lintara
