#pragma once

#include "core/common/Outcome.h"
#include "core/image/ParameterBlock.h"
#include "core/image/RecordLayout.h"
#include "core/tables/RowStore.h"
#include "core/tables/TableLoadReport.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace lintara::image {

// One enabled SNMP point.
struct SnmpRecord {
    std::uint16_t position = 0;
    std::uint16_t bit = 0;
    std::uint16_t size = 0;      // in bits
    std::uint8_t conversion = 0; // 0 none, 1 float, 2 ×10, 3 ×100, 4 /10, 5 /100
    std::uint8_t flags = 0;      // 0x01 on change, 0x02 on command, 0x04 on timer, 0x08 integer
    std::uint32_t time = 0;      // ms between traps; read points only
    std::array<std::uint8_t, record::snmp::kCommunity.width> community{};
    std::array<std::uint8_t, record::snmp::kDescription.width> description{};
    std::uint32_t ipAddress = 0; // trap receiver, first octet in the high byte; read points only
};

// Third and fourth sections of the image: the enabled rows of SNMP_Trap.xml, packed in file
// order, 256 slots for each direction.
class SnmpTables {
public:
    static constexpr std::size_t kSlots = record::snmp::kSlots;
    static constexpr std::size_t kRecordSize = record::snmp::kRecordSize;

    SnmpTables();

    void reset();

    // Reads SNMP_Trap.xml from its two loaded grids, every row the file held, and sets the
    // counts and table addresses in `block`. A missing file leaves both tables empty. Fails on
    // more than 256 rows or enabled rows of one direction and on a file that did not load
    // (`file` names it in messages).
    Outcome readSnmpObjects(const RowStore& read, const RowStore& write,
                            const TableLoadReport& load, const std::filesystem::path& file,
                            ParameterBlock& block);

    std::size_t readCount() const { return readCount_; }
    std::size_t writeCount() const { return writeCount_; }

    // Writes the read table and then the write table (24 576 bytes) at image[position]; returns
    // the position after them.
    std::size_t serialise(std::uint8_t* image, std::size_t position) const;

private:
    std::vector<SnmpRecord> read_;
    std::vector<SnmpRecord> write_;
    std::size_t readCount_ = 0;
    std::size_t writeCount_ = 0;
};

} // namespace lintara::image
