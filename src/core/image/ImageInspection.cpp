#include "core/image/ImageInspection.h"

#include "core/common/FileRead.h"
#include "core/common/Text.h"
#include "core/image/ImageLayout.h"
#include "core/image/ObjectTable.h"
#include "core/image/ParameterFields.h"
#include "core/image/SnmpTables.h"
#include "core/tables/BacnetObjectTypes.h"

#include <array>
#include <cstdio>
#include <string_view>
#include <system_error>

namespace lintara::image {

namespace {

// The image's layout as the builder writes it: its sections, fields, object types and record
// sizes all come from the builder's own definitions.
using namespace field;
constexpr std::size_t kObjectSlots = ObjectTable::kMaxRecords;
constexpr std::size_t kObjectRecordSize = ObjectTable::kRecordSize;
constexpr std::size_t kSnmpSlots = SnmpTables::kSlots;
constexpr std::size_t kSnmpRecordSize = SnmpTables::kRecordSize;
constexpr std::size_t kChecksumOffset = kChecksum;

enum class Kind { U8, U16, U32, Hex32, Octets, Text, SnmpFlags, Secret };
struct Field {
    const char* name;
    std::size_t offset;
    Kind kind;
    std::size_t width; // texts
};
constexpr Field kFields[] = {
    {"fixed125000", kFixed125000, Kind::U32, 0},
    {"mstpBaudRate", kBaudRate, Kind::U32, 0},
    {"dataBits", kDataBits, Kind::U16, 0},
    {"mstpParity", kParity, Kind::U16, 0},
    {"ipAddress", kIpAddress, Kind::Octets, 0},
    {"subnetMask", kSubnetMask, Kind::Octets, 0},
    {"gateway", kGateway, Kind::Octets, 0},
    {"fixed10000", kFixed10000, Kind::U16, 0},
    {"fixed10001", kFixed10001, Kind::U16, 0},
    {"udpPort", kUdpPort, Kind::U16, 0},
    {"secondMstpBaudRate", kSecondBaudRate, Kind::U32, 0},
    {"secondDataBits", kSecondDataBits, Kind::U16, 0},
    {"secondMstpParity", kSecondParity, Kind::U16, 0},
    {"deviceName", kDeviceName, Kind::Text, 16},
    {"marker", kMarker, Kind::U8, 0},
    {"areaSizeIn", kArea1024a, Kind::U32, 0},
    {"areaSizeOut", kArea1024b, Kind::U32, 0},
    {"objectTableAddress", kObjectTableAddress, Kind::Hex32, 0},
    {"mstpStationAddress", kStationAddress, Kind::U8, 0},
    {"ipDeviceInstance", kIpDeviceInstance, Kind::U32, 0},
    {"mstpDeviceInstance", kMstpDeviceInstance, Kind::U32, 0},
    {"snmpReadCount", kSnmpReadCount, Kind::U32, 0},
    {"snmpWriteCount", kSnmpWriteCount, Kind::U32, 0},
    {"snmpReadTableAddress", kSnmpReadTableAddress, Kind::Hex32, 0},
    {"snmpWriteTableAddress", kSnmpWriteTableAddress, Kind::Hex32, 0},
    {"snmpFlags", kSnmpFlags, Kind::SnmpFlags, 0},
    {"snmpSystemName", kSnmpName, Kind::Text, 16},
    {"snmpContact", kSnmpContact, Kind::Text, 16},
    {"snmpLocation", kSnmpLocation, Kind::Text, 16},
    {"snmpV3User", kSnmpUser, Kind::Text, 20},
    {"snmpV3AuthPassPhrase", kSnmpAuthPass, Kind::Secret, 16},
    {"snmpV3PrivPassPhrase", kSnmpPrivPass, Kind::Secret, 16},
    {"checksum", kChecksumOffset, Kind::Hex32, 0},
};

constexpr std::pair<std::uint32_t, const char*> kSnmpFlagNames[] = {
    {kSnmpV1, "v1"},           {kSnmpV2c, "v2c"},     {kSnmpV3, "v3"},
    {kAuthentication, "auth"}, {kPrivacy, "priv"},    {kAuthMd5, "authMD5"},
    {kAuthSha, "authSHA"},     {kPrivDes, "privDES"}, {kPrivAes, "privAES"}};

std::uint16_t u16(const std::uint8_t* at) { return std::uint16_t(at[0] | at[1] << 8); }
std::uint32_t u32(const std::uint8_t* at) {
    return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 |
           std::uint32_t(at[3]) << 24;
}

std::string hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

// The device's one byte per character, shown as the Latin-1 characters they stand for.
std::string text(const std::uint8_t* at, std::size_t width) {
    std::string out;
    for (std::size_t i = 0; i < width && at[i] != 0; ++i) {
        const std::uint8_t c = at[i];
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

InspectedField decode(const Field& f, const std::uint8_t* block) {
    const std::uint8_t* at = block + f.offset;
    InspectedField out{f.name, {}, true, 0};
    switch (f.kind) {
    case Kind::U8:
        out.number = at[0];
        break;
    case Kind::U16:
        out.number = u16(at);
        break;
    case Kind::U32:
        out.number = u32(at);
        break;
    case Kind::Hex32:
        out.number = u32(at);
        out.text = hex(u32(at));
        return out;
    case Kind::Octets:
        out.isNumber = false;
        out.text = std::to_string(at[0]) + "." + std::to_string(at[1]) + "." +
                   std::to_string(at[2]) + "." + std::to_string(at[3]);
        return out;
    case Kind::Text:
        out.isNumber = false;
        out.text = text(at, f.width);
        return out;
    case Kind::Secret: {
        // Pass phrases are not shown; only whether one is set.
        out.isNumber = false;
        const std::size_t n = text(at, f.width).size();
        out.text = n == 0 ? "(empty)" : "(set)";
        return out;
    }
    case Kind::SnmpFlags: {
        const std::uint32_t flags = u32(at);
        out.number = flags;
        out.text = hex(flags);
        std::string names;
        for (const auto& [bit, name] : kSnmpFlagNames)
            if (flags & bit) names += std::string(names.empty() ? "" : " ") + name;
        if (!names.empty()) out.text += " (" + names + ")";
        return out;
    }
    }
    out.text = std::to_string(out.number);
    return out;
}

InspectedSnmpPoint snmpPoint(const std::uint8_t* at, bool readRecord) {
    InspectedSnmpPoint p;
    p.position = u16(at);
    p.bit = u16(at + 2);
    p.size = u16(at + 4);
    p.conversion = at[6];
    p.flags = at[7];
    p.time = u32(at + 8);
    p.community = text(at + 12, 16);
    p.description = text(at + 28, 16);
    if (readRecord) {
        const std::uint32_t ip = u32(at + 44);
        p.ipAddress = std::to_string(ip >> 24) + "." + std::to_string(ip >> 16 & 0xFF) + "." +
                      std::to_string(ip >> 8 & 0xFF) + "." + std::to_string(ip & 0xFF);
    }
    return p;
}

} // namespace

std::uint32_t parameterBlockChecksum(std::span<const std::uint8_t> block) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < kChecksumOffset && i < block.size(); ++i) sum += block[i];
    return sum;
}

bool ImageInspection::ok() const {
    if (!read.ok) return false;
    for (const ImageVerification& v : verifications)
        if (!v.ok) return false;
    return true;
}

ImageInspection inspectImage(std::span<const std::uint8_t> bytes) {
    ImageInspection r;
    if (bytes.size() != kImageSize) {
        r.read = Outcome::failure("the image holds " + std::to_string(bytes.size()) +
                                  " bytes instead of " + std::to_string(kImageSize));
        return r;
    }
    const std::uint8_t* block = bytes.data() + kParameterBlockOffset;
    for (const Field& f : kFields) r.parameters.push_back(decode(f, block));

    const auto verify = [&](std::string what, bool ok, std::string detail) {
        r.verifications.push_back({std::move(what), ok, std::move(detail)});
    };
    const std::uint32_t stored = u32(block + kChecksumOffset);
    const std::uint32_t computed = parameterBlockChecksum({block, kParameterBlockSize});
    verify("checksum", stored == computed, "stored " + hex(stored) + ", computed " + hex(computed));
    const std::pair<const char*, std::pair<std::size_t, std::size_t>> addresses[] = {
        {"objectTableAddress", {kObjectTableAddress, kObjectTableOffset}},
        {"snmpReadTableAddress", {kSnmpReadTableAddress, kSnmpReadTableOffset}},
        {"snmpWriteTableAddress", {kSnmpWriteTableAddress, kSnmpWriteTableOffset}},
    };
    for (const auto& [name, where] : addresses) {
        const std::uint32_t address = u32(block + where.first);
        const std::uint32_t expected = deviceAddress(where.second);
        verify(name, address == expected, "stored " + hex(address) + ", expected " + hex(expected));
    }

    // The records lie grouped by type in table order, as many of each as its counter says.
    std::size_t total = 0;
    std::array<std::uint32_t, bacnet::kObjectTypeCount> counts{};
    for (std::size_t t = 0; t < bacnet::kObjectTypeCount; ++t) {
        counts[t] = u32(block + bacnet::kBacnetObjectTypes[bacnet::kImageOrder[t]].counterOffset);
        r.objectCounts.push_back({std::string(bacnet::kImageNames[t].view()),
                                  std::to_string(counts[t]), true, counts[t]});
        if (counts[t] <= kObjectSlots)
            total += counts[t]; // compared before adding: no overflow
        else
            total = kObjectSlots + 1;
    }
    const bool countsFit = total <= kObjectSlots;
    verify("objectCount", countsFit,
           countsFit ? std::to_string(total) + " records"
                     : "the counts add up to more than " + std::to_string(kObjectSlots));
    if (countsFit) {
        std::size_t slot = 0;
        std::size_t badNames = 0;
        for (std::size_t t = 0; t < bacnet::kObjectTypeCount; ++t) {
            for (std::uint32_t k = 0; k < counts[t]; ++k, ++slot) {
                const std::uint8_t* at =
                    bytes.data() + kObjectTableOffset + slot * kObjectRecordSize;
                InspectedObject o;
                o.type = std::string(bacnet::kImageNames[t].view());
                o.position = u32(at);
                o.engUnit = u16(at + 4);
                o.length = at[6];
                o.direction = at[7];
                o.mnemonicAddress = u32(at + 8);
                o.rowNumber = u16(at + 12);
                o.bit = at[14];
                // The name must lie inside the object table section.
                const std::uint32_t base = deviceAddress(kObjectTableOffset);
                if (o.mnemonicAddress >= base && o.mnemonicAddress - base < kObjectTableSize) {
                    const std::size_t offset = o.mnemonicAddress - base;
                    o.name = text(bytes.data() + offset, kObjectTableSize - offset);
                } else {
                    ++badNames;
                }
                r.objects.push_back(std::move(o));
            }
        }
        verify("objectNameAddresses", badNames == 0,
               badNames == 0 ? "all inside the object table"
                             : std::to_string(badNames) + " outside the object table");
    }

    const std::uint32_t readCount = u32(block + kSnmpReadCount);
    const std::uint32_t writeCount = u32(block + kSnmpWriteCount);
    const bool snmpFits = readCount <= kSnmpSlots && writeCount <= kSnmpSlots;
    verify("snmpCounts", snmpFits,
           std::to_string(readCount) + " read, " + std::to_string(writeCount) + " write");
    if (snmpFits) {
        for (std::uint32_t i = 0; i < readCount; ++i)
            r.snmpRead.push_back(
                snmpPoint(bytes.data() + kSnmpReadTableOffset + i * kSnmpRecordSize, true));
        for (std::uint32_t i = 0; i < writeCount; ++i)
            r.snmpWrite.push_back(
                snmpPoint(bytes.data() + kSnmpWriteTableOffset + i * kSnmpRecordSize, false));
    }
    return r;
}

ImageInspection inspectImageFile(const std::filesystem::path& file) {
    ImageInspection r;
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    if (!std::filesystem::exists(status)) {
        r.read = Outcome::failure("The file \"" + utf8FromPath(file) + "\" does not exist.");
        return r;
    }
    if (!std::filesystem::is_regular_file(status)) {
        r.read = Outcome::failure("The file \"" + utf8FromPath(file) + "\" is not a regular file.");
        return r;
    }
    std::string bytes;
    if (r.read = readWholeFile(file, bytes); !r.read.ok) return r;
    ImageInspection inspected =
        inspectImage({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    if (!inspected.read.ok)
        inspected.read.message =
            "The file \"" + utf8FromPath(file) + "\": " + inspected.read.message + ".";
    return inspected;
}

} // namespace lintara::image
