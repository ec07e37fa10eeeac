#pragma once

#include "support/TempDir.h"

#include "core/image/Image.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lintara::test {

// Where the sections lie in bank1.bin.
inline constexpr std::size_t kBlock = 67584;     // parameter block
inline constexpr std::size_t kSnmpRead = 69632;  // SNMP read table
inline constexpr std::size_t kSnmpWrite = 81920; // SNMP write table
inline constexpr std::size_t kPool = 32752;      // name pool, normal names
inline constexpr std::size_t kPoolLong = 16368;  // name pool, 32-character names

// An XML element `name` with the given attributes in order; values are escaped.
std::string xmlElement(std::string_view name,
                       std::initializer_list<std::pair<const char*, std::string>> attributes);

// One row of the BACnet table as the editor writes it.
struct BacnetRow {
    std::string type = "Analog Input";
    std::string engUnit = "62";
    std::string position = "0";
    std::string bit = "";
    std::string length = "4";
    std::string mnemonic = "";
};
std::string xml(const BacnetRow& row);

// One row of the SNMP table as the editor writes it (write rows leave out the read-only ones).
struct SnmpRow {
    std::string enable = "Y";
    std::string community = "public";
    std::string type = "Int";
    std::string onChange = "N";
    std::string onCommand = "N";
    std::string onTimer = "N";
    std::string time = "";
    std::string position = "0";
    std::string bit = "0";
    std::string numBits = "8";
    std::string description = "point";
    std::string ipAddress = "";
    std::string conversion = "None";
};
std::string xmlRead(const SnmpRow& row);
std::string xmlWrite(const SnmpRow& row);

// A configuration folder written from short literals, its image, and readers of the image's
// little-endian fields.
class ImageTest : public TempDirTest {
public: // also for the set-up functions of case tables
    std::filesystem::path conf() const { return dir(); }
    std::filesystem::path bank() const { return ConfigurationFolder(conf()).imageFile(); }
    // The folder as the check and the builder read it.
    Configuration configuration() const { return loadConfiguration(ConfigurationFolder(conf())); }

    // ParGen.xml with one child element per name/value pair, in order.
    using Elements = std::vector<std::pair<std::string, std::string>>;
    void writeCommunicationSettings(const Elements& elements);
    // SNMP_BACnet_SetAccess.xml with the given row elements.
    void writeBacnet(const std::vector<std::string>& readRows,
                     const std::vector<std::string>& writeRows);
    void writeBacnet(std::initializer_list<BacnetRow> readRows,
                     std::initializer_list<BacnetRow> writeRows);
    // SNMP_Trap.xml with the given row elements.
    void writeSnmp(const std::vector<std::string>& readRows,
                   const std::vector<std::string>& writeRows);
    // Removes the three project files and the image.
    void clearConfiguration();

    // Builds from the folder; the test fails when the build fails.
    void build();
    Outcome tryBuild();

    std::uint32_t u8(std::size_t offset) const;
    std::uint32_t u16(std::size_t offset) const;
    std::uint32_t u32(std::size_t offset) const;
    // `count` bytes of the image from `offset`, as text (zero bytes included).
    std::string bytes(std::size_t offset, std::size_t count) const;
    // A text field: `text` followed by zero bytes up to `width`.
    static std::string field(std::string_view text, std::size_t width);

    ImageBuilder builder;
};

} // namespace lintara::test
