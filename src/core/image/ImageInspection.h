#pragma once

#include "core/common/Outcome.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

// Reading a compiled bank1.bin back into named fields, and verifying what can be verified: the
// parameter block's checksum, the section addresses it names, the counts, and that every record
// holds only what the builder can write.
namespace lintara::image {

// One decoded value: a number or a text, shown as `text` either way.
struct InspectedField {
    std::string name;
    std::string text;
    bool isNumber = false;
    std::uint64_t number = 0;
};

struct InspectedObject {
    std::string type; // the object type, from the record's place among the counts
    std::uint32_t position = 0;
    std::uint16_t engUnit = 0;
    std::uint8_t length = 0;
    std::uint8_t direction = 0; // 0 read, 1 write
    std::uint32_t mnemonicAddress = 0;
    std::uint16_t rowNumber = 0;
    std::uint8_t bit = 0;
    std::string name;
};

struct InspectedSnmpPoint {
    std::uint16_t position = 0, bit = 0, size = 0;
    std::uint8_t conversion = 0, flags = 0;
    std::uint32_t time = 0;
    std::string community, description;
    std::string ipAddress; // dotted
};

// One verification: what was checked and whether it holds. A fault of one record also names
// its table ("objects", "snmpRead", "snmpWrite"), its 1-based place there and the field.
struct ImageVerification {
    std::string what;
    bool ok = true;
    std::string detail;
    std::string table;
    std::size_t record = 0;
    std::string field;
};

struct ImageInspection {
    Outcome read; // whether the file was read and is an image; when not, nothing else is set
    std::vector<InspectedField> parameters;
    std::vector<InspectedField> objectCounts;
    std::vector<InspectedObject> objects;
    std::vector<InspectedSnmpPoint> snmpRead, snmpWrite;
    bool longNames = false; // the object table's layout for 32-character names
    std::vector<ImageVerification> verifications;

    // No read fault and every verification holds.
    bool ok() const;
};

ImageInspection inspectImage(std::span<const std::uint8_t> bytes);
ImageInspection inspectImageFile(const std::filesystem::path& file);

// The sum of the block's bytes 0 .. 2043, as the converter computes it.
std::uint32_t parameterBlockChecksum(std::span<const std::uint8_t> block);

} // namespace lintara::image
