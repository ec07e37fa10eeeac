/*
 * Packs the enabled SNMP rows of two grids into fixed arrays of 256 records and writes those as
 * the read and write tables of the image. A row passes from grid cells to a RowAttributes, through
 * fillCommon() to an SnmpRecord, and through putRecord() to its 48 bytes. Reading appends at the
 * current counts and sets flags by OR, so reset() must come before each read. It also stores the
 * counts and table addresses in the parameter block, which therefore has to be serialised after
 * the read.
 */
#include "core/common/Ipv4.h"
#include "core/image/SnmpTables.h"

#include "core/common/Text.h"
#include "core/configuration/Configuration.h"
#include "core/image/ImageBytes.h"
#include "core/image/ImageLayout.h"
#include "core/tables/CellReading.h"
#include "core/tables/PointTables.h"
#include "core/tables/SnmpColumns.h"
#include "core/tables/RowOperations.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>

namespace lintara::image {

namespace {

constexpr std::uint8_t kOnChange = record::snmp::kOnChange;
constexpr std::uint8_t kOnCommand = record::snmp::kOnCommand;
constexpr std::uint8_t kOnTimer = record::snmp::kOnTimer;
constexpr std::uint8_t kInteger = record::snmp::kInteger;

// The cells of one row; the write grid lacks the read grid's trap columns, which stay empty.
struct RowAttributes {
    // Views own no text, so a row must be used up before its grid changes.
    std::string_view enable, community, type, onChange, onCommand, onTimer, time, position, bit,
        numBits, description, ipAddress, conversion;
};

RowAttributes readRow(const RowStore& grid, int r) {
    RowAttributes a;
    const auto at = [&](int column) -> std::string_view { return grid.cell(r, column); };
    a.enable = at(snmp::R_Enable);
    a.community = at(snmp::R_CommunityName);
    a.type = at(snmp::R_Type);
    a.onChange = at(snmp::R_OnChange);
    a.onCommand = at(snmp::R_OnCommand);
    a.onTimer = at(snmp::R_OnTimer);
    a.time = at(snmp::R_Time);
    a.position = at(snmp::R_Position);
    a.bit = at(snmp::R_Bit);
    a.numBits = at(snmp::R_NumBits);
    a.description = at(snmp::R_Description);
    a.ipAddress = at(snmp::R_IPAddress);
    a.conversion = at(snmp::R_Conversion);
    return a;
}

RowAttributes writeRow(const RowStore& grid, int r) {
    RowAttributes a;
    const auto at = [&](int column) -> std::string_view { return grid.cell(r, column); };
    a.enable = at(snmp::W_Enable);
    a.community = at(snmp::W_CommunityName);
    a.type = at(snmp::W_Type);
    a.position = at(snmp::W_Position);
    a.bit = at(snmp::W_Bit);
    a.numBits = at(snmp::W_NumBits);
    a.description = at(snmp::W_Description);
    a.conversion = at(snmp::W_Conversion);
    return a;
}

// The place of the text in the Conversion list; 0, "None", for any other.
std::uint8_t conversionCode(std::string_view text) {
    // Place 0 needs no comparison, since a text without a match gets 0 anyway.
    for (std::size_t k = 1; k < snmp::kConversions.size(); ++k)
        if (cell::isItem(text, snmp::kConversions[k])) return static_cast<std::uint8_t>(k);
    return 0;
}

// A row without Enable was loaded as enabled, as the editors and the check load it.
bool enabled(const RowAttributes& a) { return cell::ticked(a.enable); }

std::int64_t integerOr(std::string_view text, std::int64_t fallback) {
    return cell::integer(text).value_or(fallback);
}
// What read and write points share.
void fillCommon(SnmpRecord& r, const RowAttributes& a) {
    putText(r.community.data(), r.community.size(), a.community);
    // The flag has to be set before the size is worked out, because the size depends on it.
    if (snmp::isIntegerType(a.type)) r.flags |= kInteger;
    // The cast keeps the low 16 bits: 65537 becomes 1.
    r.position = static_cast<std::uint16_t>(integerOr(a.position, 0));
    r.bit = static_cast<std::uint16_t>(integerOr(a.bit, 0));
    // Integer points count bits; the others count bytes. Unsigned, so that a huge number from
    // the file wraps like the 16-bit field instead of overflowing.
    auto size = static_cast<std::uint64_t>(integerOr(a.numBits, 1));
    // A string of 16 bytes is stored as 128 bits. Without a readable number the 1 above gives an
    // integer point 1 bit and a string 8 bits.
    if (!(r.flags & kInteger)) size *= 8u;
    r.size = static_cast<std::uint16_t>(size);
    putText(r.description.data(), r.description.size(), a.description);
    r.conversion = conversionCode(a.conversion);
}

std::string tooMany(const std::filesystem::path& file, const char* table) {
    return fileFault(file) + "the table " + table + " has more than " +
           std::to_string(SnmpTables::kSlots) + " enabled rows, more than the converter takes.";
}

// The fields tile the 48 bytes and the two arrays are as wide as their fields, so a slot is
// overwritten completely and nothing of the buffer's earlier content remains.
void putRecord(std::uint8_t* out, const SnmpRecord& r) {
    namespace field = record::snmp;
    record::put(out, field::kPosition, r.position);
    record::put(out, field::kBit, r.bit);
    record::put(out, field::kSizeInBits, r.size);
    record::put(out, field::kConversion, r.conversion);
    record::put(out, field::kFlags, r.flags);
    record::put(out, field::kTime, r.time);
    std::memcpy(out + field::kCommunity.offset, r.community.data(), r.community.size());
    std::memcpy(out + field::kDescription.offset, r.description.data(), r.description.size());
    record::put(out, field::kIpAddress, r.ipAddress);
}

} // namespace

// The slots exist from the start and are filled by index; neither vector grows during a read.
SnmpTables::SnmpTables() : read_(kSlots), write_(kSlots) {}

// Clearing the counts alone would not do: serialise() writes the unused slots as well, and old
// points would reach the image.
void SnmpTables::reset() {
    std::fill(read_.begin(), read_.end(), SnmpRecord{});
    std::fill(write_.begin(), write_.end(), SnmpRecord{});
    readCount_ = 0;
    writeCount_ = 0;
}

Outcome SnmpTables::readSnmpObjects(const RowStore& read, const RowStore& write,
                                    const TableLoadReport& load, const std::filesystem::path& file,
                                    ParameterBlock& block) {
    // The counts start at 0 and get their real values only after both tables were read, so a
    // failed read leaves 0 in the block.
    block.setU32(ParameterBlock::kSnmpReadCount, 0);
    block.setU32(ParameterBlock::kSnmpWriteCount, 0);
    block.setU32(ParameterBlock::kSnmpReadTableAddress, deviceAddress(kSnmpReadTableOffset));
    block.setU32(ParameterBlock::kSnmpWriteTableAddress, deviceAddress(kSnmpWriteTableOffset));

    const RowsOfFile rows =
        rowsOfFile(load, read, write, fileFault(file), sectionName(PointTable::SnmpRead),
                   sectionName(PointTable::SnmpWrite));
    if (!rows.outcome.ok) return rows.outcome;

    // Grid rows count from 1, while record slots count from 0.
    for (int row = 1; row <= rows.read; ++row) {
        const RowAttributes a = readRow(read, row);
        // A disabled row takes no slot: with rows 1 and 3 enabled and row 2 not, row 3 lands in
        // slot 1.
        if (!enabled(a)) continue;
        // Tested before a slot is taken, so 256 enabled rows fit and one more fails instead of
        // writing past the array.
        if (readCount_ == kSlots) return Outcome::failure(tooMany(file, "SNMP Read"));
        SnmpRecord& r = read_[readCount_++];
        fillCommon(r, a);
        if (cell::ticked(a.onChange)) r.flags |= kOnChange;
        if (cell::ticked(a.onCommand)) r.flags |= kOnCommand;
        if (cell::ticked(a.onTimer)) r.flags |= kOnTimer;
        r.time = static_cast<std::uint32_t>(integerOr(a.time, 0));
        // A faulty address is taken as far as it goes; the table's check reports it.
        const Ipv4Address ip = parseIpv4(a.ipAddress);
        r.ipAddress = std::uint32_t(ip.octets[0]) << 24 | std::uint32_t(ip.octets[1]) << 16 |
                      std::uint32_t(ip.octets[2]) << 8 | std::uint32_t(ip.octets[3]);
    }
    for (int row = 1; row <= rows.write; ++row) {
        const RowAttributes a = writeRow(write, row);
        if (!enabled(a)) continue;
        if (writeCount_ == kSlots) return Outcome::failure(tooMany(file, "SNMP Write"));
        // `time`, `ipAddress` and the trap flags keep the zeros of reset() for write points.
        fillCommon(write_[writeCount_++], a);
    }

    block.setU32(ParameterBlock::kSnmpReadCount, static_cast<std::uint32_t>(readCount_));
    block.setU32(ParameterBlock::kSnmpWriteCount, static_cast<std::uint32_t>(writeCount_));
    return {};
}

// Unused slots go out as zero records, so the write table starts at a fixed distance of 256 * 48 =
// 12288 bytes whatever the number of points.
std::size_t SnmpTables::serialise(std::uint8_t* image, std::size_t position) const {
    std::uint8_t* out = image + position;
    for (const SnmpRecord& r : read_) {
        putRecord(out, r);
        out += kRecordSize;
    }
    for (const SnmpRecord& r : write_) {
        putRecord(out, r);
        out += kRecordSize;
    }
    return position + 2 * kSnmpTableSize;
}

} // namespace lintara::image
