#pragma once

#include "core/common/Outcome.h"
#include "core/image/ParameterBlock.h"
#include "core/image/RecordLayout.h"
#include "core/tables/RowStore.h"
#include "core/tables/TableLoadReport.h"
#include "core/tables/RowStore.h"
#include "core/tables/TableLoadReport.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace lintara::image {

// One BACnet object as the converter sees it.
struct ObjectRecord {
    std::uint32_t position = 0; // byte in the exchange area
    std::uint16_t engUnit = 0;
    std::uint8_t length = 0;
    std::uint8_t direction = 0;        // 0 read, 1 write
    std::uint32_t mnemonicAddress = 0; // device address of the name in the pool
    std::uint16_t rowNumber = 0;       // place over the read rows followed by the write rows
    std::uint8_t bit = 0;
};

// First section of the image: the object records grouped by type, then the pool of their
// zero-terminated names.
class ObjectTable {
public:
    static constexpr std::size_t kSlots = 2048;
    static constexpr std::size_t kPoolSize = record::object::kPoolSize;
    static constexpr std::size_t kRecordSize = record::object::kRecordSize;
    static constexpr std::size_t kMaxRecords = record::object::kSlots; // slots the image holds
    static constexpr std::size_t kMaxRecordsLong = record::object::kSlotsLong; // 32-char names

    ObjectTable();

    // Empty records, an empty pool, zero counters.
    void reset();

    // Reads the BACnet rows of SNMP_BACnet_SetAccess.xml from its two loaded grids: every row
    // the file held, also after a row without Data_Type. A missing file leaves the table empty.
    // Cells are read as the check reads them: numbers and the Data_Type with blanks around them.
    // Fails on a row of a known type whose Eng_Unit or Position is empty or not an integer or
    // whose Length is not an integer (empty counts as 0), on more objects than the image holds,
    // and on a file that did not load (`file` names it in messages).
    Outcome readBacnetObjects(const RowStore& read, const RowStore& write,
                              const TableLoadReport& load, const std::filesystem::path& file,
                              bool longNames);

    const ObjectCounters& counters() const { return counters_; }

    // Writes the 67 584-byte section at image[position]; returns the position after it.
    std::size_t serialise(std::uint8_t* image, std::size_t position) const;

private:
    // What one row of the file gave, before it takes its slot.
    struct Row {
        ObjectRecord record;
        const std::string* mnemonic; // a cell of the grid
        int type;                    // index into the type order
    };

    std::vector<ObjectRecord> records_;
    std::vector<std::uint8_t> pool_;
    ObjectCounters counters_{};
    bool longMode_ = false;
    // Scratch of one read, kept between builds so that they do not reallocate.
    std::vector<Row> rows_;
    std::vector<std::uint32_t> slotOrder_;
};

} // namespace lintara::image
