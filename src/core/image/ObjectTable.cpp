#include "core/image/ObjectTable.h"

#include "core/common/Text.h"
#include "core/configuration/Configuration.h"
#include "core/image/ImageBytes.h"
#include "core/image/ImageLayout.h"
#include "core/tables/BacnetColumns.h"
#include "core/tables/BacnetObjectTypes.h"
#include "core/tables/CellReading.h"
#include "core/tables/PointTables.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace lintara::image {

namespace {

// The record groups and counters follow the object types' image order; Data_Type is compared
// with their upper-case names.
constexpr const auto& ObjectTypeOrder = bacnet::kImageNames;

constexpr std::size_t kMnemonicChars = record::object::kNameChars;
constexpr std::size_t kMnemonicCharsLong = record::object::kNameCharsLong;

// The names lie right behind the record slots that reach the image, so nothing overlaps.
constexpr std::size_t kPoolOffset = record::object::poolOffset(false);
constexpr std::size_t kPoolOffsetLong = record::object::poolOffset(true);

// With the record limits enforced the pool cannot overflow: every name takes at most its limit
// and a terminator, behind the empty text at pool byte 0.
static_assert(1 + ObjectTable::kMaxRecords * (kMnemonicChars + 1) <= ObjectTable::kPoolSize);
static_assert(1 + ObjectTable::kMaxRecordsLong * (kMnemonicCharsLong + 1) <=
              ObjectTable::kPoolSize);

// Index into ObjectTypeOrder of a Data_Type read as a list item (blanks around it and letter
// case do not count); -1 for no type. Looked up by the first letter, as it runs for every row.
int objectTypeIndex(std::string_view cellText) {
    const std::string_view text = trimView(cellText);
    static constexpr auto kByLetter = [] {
        std::array<std::array<std::int8_t, 6>, 26> table{};
        for (auto& list : table) list.fill(-1);
        for (std::size_t t = 0; t < ObjectTypeOrder.size(); ++t) {
            auto& list = table[static_cast<std::size_t>(ObjectTypeOrder[t].chars[0] - 'A')];
            std::size_t k = 0;
            while (list[k] >= 0) ++k;
            list[k] = static_cast<std::int8_t>(t);
        }
        return table;
    }();
    if (text.empty()) return -1;
    const char first = static_cast<char>(text[0] & ~0x20);
    if (first < 'A' || first > 'Z') return -1;
    for (const std::int8_t t : kByLetter[static_cast<std::size_t>(first - 'A')]) {
        if (t < 0) break;
        if (cell::isItem(text, ObjectTypeOrder[static_cast<std::size_t>(t)].view())) return t;
    }
    return -1;
}

const char* tableName(int direction) {
    return direction == 0 ? "BACnet in Read" : "BACnet in Write";
}

std::string rowFault(const std::filesystem::path& file, int direction, int row,
                     const char* attribute, const std::string& value) {
    std::string where = fileFault(file) + "row " + std::to_string(row) + " of the table " +
                        tableName(direction) + " ";
    if (trimView(value).empty()) return where + "has no " + attribute + ".";
    return where + "has the " + attribute + " \"" + value + "\", which is not an integer.";
}

} // namespace

ObjectTable::ObjectTable() : records_(kSlots), pool_(kPoolSize) {
    rows_.reserve(kSlots);
    slotOrder_.reserve(kSlots);
}

void ObjectTable::reset() {
    std::fill(records_.begin(), records_.end(), ObjectRecord{});
    std::fill(pool_.begin(), pool_.end(), std::uint8_t{0});
    counters_.fill(0);
    longMode_ = false;
    rows_.clear();
}

Outcome ObjectTable::readBacnetObjects(const RowStore& read, const RowStore& write,
                                       const TableLoadReport& load,
                                       const std::filesystem::path& file, bool longNames) {
    longMode_ = longNames;
    const RowsOfFile rows =
        rowsOfFile(load, read, write, fileFault(file), sectionName(PointTable::BacnetRead),
                   sectionName(PointTable::BacnetWrite));
    if (!rows.outcome.ok) return rows.outcome;
    const std::array<const RowStore*, 2> grids = {&read, &write};
    const std::array<int, 2> rowsInFile = {rows.read, rows.write};

    // One walk over the rows the file held: convert what the matching rows hold, in file order,
    // so that the first faulty row is the one reported. Rows of no known type only count in the
    // numbering.
    rows_.clear();
    std::size_t rowNumber = 0;
    for (int direction = 0; direction < 2; ++direction) {
        const RowStore& grid = *grids[static_cast<std::size_t>(direction)];
        for (int c = 1; c <= rowsInFile[static_cast<std::size_t>(direction)]; ++c) {
            ++rowNumber;
            const int type = objectTypeIndex(grid.cell(c, bacnet::DataType));
            if (type < 0) continue;

            const std::string& engUnitText = grid.cell(c, bacnet::EngUnit);
            const std::optional<std::int64_t> engUnit = cell::integer(engUnitText);
            if (!engUnit)
                return Outcome::failure(rowFault(file, direction, c, "Eng_Unit", engUnitText));
            const std::string& positionText = grid.cell(c, bacnet::Position);
            const std::optional<std::int64_t> position = cell::integer(positionText);
            if (!position)
                return Outcome::failure(rowFault(file, direction, c, "Position", positionText));
            // The editor leaves Length empty on binary rows, where the converter does not use it.
            std::int64_t length = 0;
            if (const std::string& lengthText = grid.cell(c, bacnet::Length);
                !trimView(lengthText).empty()) {
                const std::optional<std::int64_t> n = cell::integer(lengthText);
                if (!n) return Outcome::failure(rowFault(file, direction, c, "Length", lengthText));
                length = *n;
            }
            const std::int64_t bit = cell::integer(grid.cell(c, bacnet::StartBit)).value_or(0);

            Row row{};
            row.record.position = static_cast<std::uint32_t>(*position);
            row.record.engUnit = static_cast<std::uint16_t>(*engUnit);
            row.record.length = static_cast<std::uint8_t>(length);
            row.record.direction = static_cast<std::uint8_t>(direction);
            row.record.rowNumber = static_cast<std::uint16_t>(rowNumber);
            row.record.bit = static_cast<std::uint8_t>(bit);
            row.mnemonic = &grid.cell(c, bacnet::Mnemonic);
            row.type = type;
            rows_.push_back(row);
        }
    }

    const std::size_t limit = longNames ? kMaxRecordsLong : kMaxRecords;
    if (rows_.size() > limit)
        return Outcome::failure(fileFault(file) + "it holds " + std::to_string(rows_.size()) +
                                " BACnet objects, more than the converter takes (" +
                                std::to_string(limit) +
                                (longNames ? " with descriptions of up to 32 characters)." : ")."));

    // Grouped by type in table order; within a type the file order (read rows first) stays.
    for (const Row& row : rows_) ++counters_[static_cast<std::size_t>(row.type)];
    std::array<std::size_t, kObjectTypeCount> next{};
    for (std::size_t t = 1; t < kObjectTypeCount; ++t) next[t] = next[t - 1] + counters_[t - 1];

    const std::uint32_t poolBase = deviceAddress(longNames ? kPoolOffsetLong : kPoolOffset);
    const std::size_t nameLimit = longNames ? kMnemonicCharsLong : kMnemonicChars;
    // Names go to the pool in record order, so the slots are filled in that order.
    std::vector<std::uint32_t>& order = slotOrder_;
    order.resize(rows_.size());
    for (std::size_t i = 0; i < rows_.size(); ++i)
        order[next[static_cast<std::size_t>(rows_[i].type)]++] = static_cast<std::uint32_t>(i);

    std::size_t poolIndex = 1;
    for (std::size_t slot = 0; slot < rows_.size(); ++slot) {
        const Row& row = rows_[order[slot]];
        ObjectRecord& record = records_[slot];
        record = row.record;
        const std::size_t n = encodeText(pool_.data() + poolIndex, *row.mnemonic, nameLimit);
        if (n == 0) {
            record.mnemonicAddress = poolBase;
        } else {
            record.mnemonicAddress = poolBase + static_cast<std::uint32_t>(poolIndex);
            poolIndex += n + 1; // the terminator is already zero
        }
    }
    return {};
}

std::size_t ObjectTable::serialise(std::uint8_t* image, std::size_t position) const {
    std::uint8_t* out = image + position;
    const std::size_t slots = longMode_ ? kMaxRecordsLong : kMaxRecords;
    namespace field = record::object;
    for (std::size_t i = 0; i < slots; ++i, out += kRecordSize) {
        const ObjectRecord& r = records_[i];
        record::put(out, field::kPosition, r.position);
        record::put(out, field::kEngUnit, r.engUnit);
        record::put(out, field::kLength, r.length);
        record::put(out, field::kDirection, r.direction);
        record::put(out, field::kNameAddress, r.mnemonicAddress);
        record::put(out, field::kRowNumber, r.rowNumber);
        record::put(out, field::kBit, r.bit);
        record::put(out, field::kReserved, 0);
    }
    std::memcpy(out, pool_.data(), kPoolSize);
    out += kPoolSize;
    std::memset(out, 0, static_cast<std::size_t>(image + position + kObjectTableSize - out));
    return position + kObjectTableSize;
}

} // namespace lintara::image
