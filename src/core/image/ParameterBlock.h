#pragma once

#include "core/common/Outcome.h"
#include "core/image/ParameterFields.h"
#include "core/parameters/CommunicationSettings.h"
#include "core/tables/BacnetObjectTypes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace lintara::image {

inline constexpr std::size_t kObjectTypeCount = bacnet::kObjectTypeCount;
using ObjectCounters = std::array<std::uint32_t, kObjectTypeCount>;

// Second section of the image: the communication settings, the object counts, the addresses of
// the other sections and a checksum. Held as the device's packed working record.
class ParameterBlock {
public:
    static constexpr std::size_t kRecordSize = 712;
    static constexpr std::size_t kBlockSize = 2048;

    // Field offsets the other sections set.
    static constexpr std::size_t kSnmpReadCount = field::kSnmpReadCount;
    static constexpr std::size_t kSnmpWriteCount = field::kSnmpWriteCount;
    static constexpr std::size_t kSnmpReadTableAddress = field::kSnmpReadTableAddress;
    static constexpr std::size_t kSnmpWriteTableAddress = field::kSnmpWriteTableAddress;

    // The defaults every build starts from.
    void reset();

    // Fills the record from ParGen.xml as it was read (`parGenFile` names it in messages) and
    // tells whether object names may hold 32 characters. A missing file keeps the defaults; a
    // file that could not be read or parsed fails the build.
    Outcome readParameters(const CommunicationSettingsLoad& loaded,
                           const std::filesystem::path& parGenFile, bool& longNames);

    // The per-type object counts, indexed in object-table order.
    void setObjectCounters(const ObjectCounters& counters);

    void setU32(std::size_t offset, std::uint32_t value);

    // Writes the 2048-byte block with its checksum at image[position]; returns the position
    // after it.
    std::size_t serialise(std::uint8_t* image, std::size_t position) const;

private:
    std::array<std::uint8_t, kRecordSize> record_{};
};

} // namespace lintara::image
