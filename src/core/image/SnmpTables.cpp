#include "core/common/Ipv4.h"
#include "core/image/SnmpTables.h"

#include "core/common/Text.h"
#include "core/common/Xml.h"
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

// The attributes of one row, found in a single walk; empty (without data) where missing.
struct RowAttributes {
    std::string_view enable, community, type, onChange, onCommand, onTimer, time, position, bit,
        numBits, description, ipAddress, conversion;
};

// The write grid's attributes are a part of the read grid's, under the same names.
constexpr std::string_view attribute(snmp::ReadColumn column) {
    return snmp::attributeName(column);
}

// Which attribute a name is, looked up by its first letter, as it runs for every attribute.
std::string_view RowAttributes::*slotOf(const char* name) {
    using A = RowAttributes;
    switch (name[0]) {
    case 'B':
        return nameIs(name, attribute(snmp::R_Bit)) ? &A::bit : nullptr;
    case 'C':
        if (nameIs(name, attribute(snmp::R_CommunityName))) return &A::community;
        return nameIs(name, attribute(snmp::R_Conversion)) ? &A::conversion : nullptr;
    case 'D':
        return nameIs(name, attribute(snmp::R_Description)) ? &A::description : nullptr;
    case 'E':
        return nameIs(name, attribute(snmp::R_Enable)) ? &A::enable : nullptr;
    case 'I':
        return nameIs(name, attribute(snmp::R_IPAddress)) ? &A::ipAddress : nullptr;
    case 'N':
        return nameIs(name, attribute(snmp::R_NumBits)) ? &A::numBits : nullptr;
    case 'O':
        if (nameIs(name, attribute(snmp::R_OnChange))) return &A::onChange;
        if (nameIs(name, attribute(snmp::R_OnCommand))) return &A::onCommand;
        return nameIs(name, attribute(snmp::R_OnTimer)) ? &A::onTimer : nullptr;
    case 'P':
        return nameIs(name, attribute(snmp::R_Position)) ? &A::position : nullptr;
    case 'T':
        if (nameIs(name, attribute(snmp::R_Type))) return &A::type;
        return nameIs(name, attribute(snmp::R_Time)) ? &A::time : nullptr;
    default:
        return nullptr;
    }
}

static_assert(attribute(snmp::R_Bit)[0] == 'B' && attribute(snmp::R_CommunityName)[0] == 'C' &&
                  attribute(snmp::R_Conversion)[0] == 'C' &&
                  attribute(snmp::R_Description)[0] == 'D' && attribute(snmp::R_Enable)[0] == 'E' &&
                  attribute(snmp::R_IPAddress)[0] == 'I' && attribute(snmp::R_NumBits)[0] == 'N' &&
                  attribute(snmp::R_OnChange)[0] == 'O' && attribute(snmp::R_OnCommand)[0] == 'O' &&
                  attribute(snmp::R_OnTimer)[0] == 'O' && attribute(snmp::R_Position)[0] == 'P' &&
                  attribute(snmp::R_Type)[0] == 'T' && attribute(snmp::R_Time)[0] == 'T',
              "slotOf looks the names up by their first letter");

RowAttributes attributesOf(pugi::xml_node row) {
    RowAttributes a;
    for (pugi::xml_attribute at = row.first_attribute(); at; at = at.next_attribute()) {
        std::string_view RowAttributes::*slot = slotOf(at.name());
        // The first of a repeated name counts; a missing one stays without data.
        if (slot != nullptr && (a.*slot).data() == nullptr) a.*slot = at.value();
    }
    return a;
}

// The place of the text in the Conversion list; 0, "None", for any other.
std::uint8_t conversionCode(std::string_view text) {
    for (std::size_t k = 1; k < snmp::kConversions.size(); ++k)
        if (cell::isItem(text, snmp::kConversions[k])) return static_cast<std::uint8_t>(k);
    return 0;
}

// A row without Enable is enabled, as the editors and the check load it.
bool enabled(const RowAttributes& a) {
    return cell::ticked(a.enable.data() != nullptr ? a.enable : snmp::kEnableFallback);
}

std::int64_t integerOr(std::string_view text, std::int64_t fallback) {
    return cell::integer(text).value_or(fallback);
}
// What read and write points share.
void fillCommon(SnmpRecord& r, const RowAttributes& a) {
    putText(r.community.data(), r.community.size(), a.community);
    if (snmp::isIntegerType(a.type)) r.flags |= kInteger;
    r.position = static_cast<std::uint16_t>(integerOr(a.position, 0));
    r.bit = static_cast<std::uint16_t>(integerOr(a.bit, 0));
    // Integer points count bits; the others count bytes. Unsigned, so that a huge number from
    // the file wraps like the 16-bit field instead of overflowing.
    auto size = static_cast<std::uint64_t>(integerOr(a.numBits, 1));
    if (!(r.flags & kInteger)) size *= 8u;
    r.size = static_cast<std::uint16_t>(size);
    putText(r.description.data(), r.description.size(), a.description);
    r.conversion = conversionCode(a.conversion);
}

std::string tooMany(const std::filesystem::path& file, const char* table) {
    return fileFault(file) + "the table " + table + " has more than " +
           std::to_string(SnmpTables::kSlots) + " enabled rows, more than the converter takes.";
}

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

SnmpTables::SnmpTables() : read_(kSlots), write_(kSlots) {}

void SnmpTables::reset() {
    std::fill(read_.begin(), read_.end(), SnmpRecord{});
    std::fill(write_.begin(), write_.end(), SnmpRecord{});
    readCount_ = 0;
    writeCount_ = 0;
}

Outcome SnmpTables::readSnmpObjects(const std::filesystem::path& file, ParameterBlock& block,
                                    std::string& buffer) {
    block.setU32(ParameterBlock::kSnmpReadCount, 0);
    block.setU32(ParameterBlock::kSnmpWriteCount, 0);
    block.setU32(ParameterBlock::kSnmpReadTableAddress, deviceAddress(kSnmpReadTableOffset));
    block.setU32(ParameterBlock::kSnmpWriteTableAddress, deviceAddress(kSnmpWriteTableOffset));

    pugi::xml_document doc;
    std::array<pugi::xml_node, 2> sections;
    const Outcome loaded = loadTableSections(
        file, doc, buffer, {sectionName(PointTable::SnmpRead), sectionName(PointTable::SnmpWrite)},
        sections);
    if (!loaded.ok || !sections[0]) return loaded; // a missing file leaves the tables empty
    const pugi::xml_node readSection = sections[0];
    const pugi::xml_node writeSection = sections[1];

    for (pugi::xml_node node = readSection.first_child(); node; node = node.next_sibling()) {
        if (node.type() != pugi::node_element) continue;
        const RowAttributes a = attributesOf(node);
        if (!enabled(a)) continue;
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
    for (pugi::xml_node node = writeSection.first_child(); node; node = node.next_sibling()) {
        if (node.type() != pugi::node_element) continue;
        const RowAttributes a = attributesOf(node);
        if (!enabled(a)) continue;
        if (writeCount_ == kSlots) return Outcome::failure(tooMany(file, "SNMP Write"));
        fillCommon(write_[writeCount_++], a);
    }

    block.setU32(ParameterBlock::kSnmpReadCount, static_cast<std::uint32_t>(readCount_));
    block.setU32(ParameterBlock::kSnmpWriteCount, static_cast<std::uint32_t>(writeCount_));
    return {};
}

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
