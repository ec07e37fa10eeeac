/*
 * Decodes a finished configuration image back into parameters, object records and SNMP points, and
 * checks them against the layout definitions the builder uses. The file entry point reads the
 * bytes and hands them to the in-memory inspection, which checks the size, decodes the parameter
 * block and takes the record counts from it. Records are decoded only when those counts fit their
 * tables, so no record offset leaves its table. Values and verifications gather in one
 * ImageInspection; a faulty value is noted and decoding goes on, and ok() sums up the outcome.
 */
#include "core/image/ImageInspection.h"

#include "core/common/FileRead.h"
#include "core/common/Text.h"
#include "core/image/ImageLayout.h"
#include "core/image/ParameterFields.h"
#include "core/image/RecordLayout.h"
#include "core/tables/BacnetColumns.h"
#include "core/tables/BacnetObjectTypes.h"
#include "core/tables/SnmpColumns.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace lintara::image {

namespace {

// The image's layout as the builder writes it: its sections, fields, object types and records
// all come from the builder's own definitions.
using namespace field;
namespace obj = record::object;
namespace pt = record::snmp;
constexpr std::size_t kChecksumOffset = kChecksum;
// Ties the highest conversion number accepted in a record to the list of conversions: changing one
// without the other stops the compilation.
static_assert(snmp::kConversions.size() == pt::kLastConversion + 1u);

// Selects how decode() reads and shows a field. Hex32 and SnmpFlags give both a number and a text,
// Octets four bytes in stored order, and Secret no more than whether something is set.
enum class Kind { U8, U16, U32, Hex32, Octets, Text, SnmpFlags, Secret };
struct Field {
    const char* name;
    std::size_t offset;
    Kind kind;
    std::size_t width; // texts
};
// Offsets count from the start of the parameter block, and the fields are reported in this order.
// A pass phrase must be listed as Secret, since Text would print it. The width is read for Text
// and Secret alone, so the other kinds carry 0.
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

// The names are joined in this order. A set bit that has no entry here still shows in the
// hexadecimal value before the names.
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
    // The longest result is "0xFFFFFFFF", 11 bytes with its terminator.
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

// The device's one byte per character, shown as the Latin-1 characters they stand for.
std::string text(const std::uint8_t* at, std::size_t width) {
    std::string out;
    // Stops at the first zero byte or at the width, so a field without a terminator is not read
    // past its end.
    for (std::size_t i = 0; i < width && at[i] != 0; ++i) {
        const std::uint8_t c = at[i];
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            // Codes from 0x80 up become two UTF-8 bytes: 0xE9 gives 0xC3 (0xC0 | 3) and 0xA9 (0x80
            // | 0x29), the letter é.
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

InspectedField decode(const Field& f, const std::uint8_t* block) {
    const std::uint8_t* at = block + f.offset;
    // Starts out as a number. The plain integer kinds break out of the switch and share the
    // decimal text made at the end; the other kinds set their own text and return.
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
        // The octets are taken in stored order, unlike the address of an SNMP read point, which is
        // read as one integer with the first octet in its top bits.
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
    p.position = static_cast<std::uint16_t>(record::get(at, pt::kPosition));
    p.bit = static_cast<std::uint16_t>(record::get(at, pt::kBit));
    p.size = static_cast<std::uint16_t>(record::get(at, pt::kSizeInBits));
    p.conversion = static_cast<std::uint8_t>(record::get(at, pt::kConversion));
    p.flags = static_cast<std::uint8_t>(record::get(at, pt::kFlags));
    p.time = record::get(at, pt::kTime);
    p.community = text(at + pt::kCommunity.offset, pt::kCommunity.width);
    p.description = text(at + pt::kDescription.offset, pt::kDescription.width);
    // Write records have no address to show, so theirs is left unset here; inspectSnmpTable checks
    // that the stored bytes are zero.
    if (readRecord) {
        // The first octet is the highest byte: 0xC0A80001 reads as 192.168.0.1.
        const std::uint32_t ip = record::get(at, pt::kIpAddress);
        p.ipAddress = std::to_string(ip >> 24) + "." + std::to_string(ip >> 16 & 0xFF) + "." +
                      std::to_string(ip >> 8 & 0xFF) + "." + std::to_string(ip & 0xFF);
    }
    return p;
}

// A verification of the whole image or of a whole table.
ImageVerification overall(std::string what, bool ok, std::string detail) {
    // The table and field stay empty and the record is 0, which no single record has, because
    // records are numbered from 1.
    return {std::move(what), ok, std::move(detail), {}, 0, {}};
}

// The place of the first byte that is not zero, if any.
std::optional<std::size_t> firstNonZero(const std::uint8_t* from, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (from[i] != 0) return i;
    return std::nullopt;
}

// The faults of the records of one table, gathered before the table's summary.
class RecordFaults {
public:
    // The table name goes into each fault's own member, the label opens its title ("object 12
    // length"), and the summary names the verification for the whole table. The pointers are kept
    // without a copy, so the texts must outlive this object; the callers pass literals.
    RecordFaults(const char* table, const char* label, const char* summary)
        : table_(table), label_(label), summary_(summary) {}

    void add(std::size_t record, const char* field, std::string detail) {
        faults_.push_back({std::string(label_) + " " + std::to_string(record) + " " + field, false,
                           std::move(detail), table_, record, field});
    }

    // The summary, then each fault.
    void report(ImageInspection& r, std::size_t records) {
        // The number of faults is known only after the last record, yet the summary comes first in
        // the list, so this runs once the caller's loop has ended.
        r.verifications.push_back(overall(
            summary_, faults_.empty(),
            faults_.empty() ? std::to_string(records) + " records within what the builder writes"
                            : std::to_string(faults_.size()) +
                                  (faults_.size() == 1 ? " fault in " : " faults in ") +
                                  std::to_string(records) + " records"));
        // Moves the faults out, so report() is meant to be called once for each RecordFaults.
        for (ImageVerification& f : faults_) r.verifications.push_back(std::move(f));
    }

private:
    const char* table_;
    const char* label_;
    const char* summary_;
    std::vector<ImageVerification> faults_;
};

// Where a name address points in the pool of one layout.
enum class NameAt { Empty, Name, OutsidePool, InsideName, TooLong };
struct NameLookup {
    NameAt at;
    std::size_t index = 0; // in the pool, for a name
};

NameLookup lookUpName(const std::uint8_t* pool, std::uint32_t address, bool longNames) {
    const std::uint32_t base = obj::poolBase(longNames);
    if (address == base) return {NameAt::Empty};
    // The comparison with the base comes first, because the unsigned subtraction would wrap for a
    // lower address.
    if (address < base || address - base >= obj::kPoolSize) return {NameAt::OutsidePool};
    // The base address has already returned as Empty, so i is at least 1 and the look at the byte
    // before it stays inside the pool.
    const std::size_t i = address - base;
    // A name follows the terminator of the one before it, or the empty text at byte 0.
    if (pool[i - 1] != 0 || pool[i] == 0) return {NameAt::InsideName};
    // The scan below stops one character past the limit, which is enough to tell a name that is
    // too long. With a limit of 32, a name of 32 characters leaves n at 32 and passes, while a
    // longer one leaves it at 33. Reaching the end of the pool without a zero byte counts as too
    // long as well.
    const std::size_t limit = longNames ? obj::kNameCharsLong : obj::kNameChars;
    std::size_t n = 0;
    while (i + n < obj::kPoolSize && pool[i + n] != 0 && n <= limit) ++n;
    if (n > limit || i + n == obj::kPoolSize) return {NameAt::TooLong};
    return {NameAt::Name, i};
}

bool plausibleName(NameAt at) { return at == NameAt::Empty || at == NameAt::Name; }

// The Length a record of the type may hold; binary objects use their bit, not the Length.
std::optional<std::string> lengthFault(const bacnet::ObjectType& type, std::uint8_t direction,
                                       std::uint32_t position, std::uint8_t length) {
    // An unknown direction has no length rule to apply; inspectObjects reports it as a fault of
    // its own.
    if (type.binary || direction > obj::kWrite) return std::nullopt;
    const std::string name(type.name);
    if (direction == obj::kRead && type.readLength.entry &&
        (length < type.readLength.low || length > type.readLength.high))
        return std::to_string(length) + " bytes; " + name + " is read with " +
               std::to_string(type.readLength.low) + " to " + std::to_string(type.readLength.high);
    // A write length of 0 in the type table means there is no fixed length to compare with, so the
    // check is left out.
    if (direction == obj::kWrite && type.writeLength > 0 && length != type.writeLength)
        return std::to_string(length) + " bytes; " + name + " is written with " +
               std::to_string(type.writeLength);
    // The position is tested first so that the subtraction cannot wrap; a position outside the
    // area is reported by the caller. Two bytes before the end of the area, a length of 2 passes
    // and a length of 3 is a fault.
    if (position < std::uint32_t{bacnet::kAreaSize} && length > bacnet::kAreaSize - position)
        return std::to_string(length) + " bytes from byte " + std::to_string(position) +
               " run past the exchange area";
    return std::nullopt;
}

// Decodes the object records and checks each field against what the builder writes.
void inspectObjects(std::span<const std::uint8_t> bytes,
                    const std::array<std::uint32_t, bacnet::kObjectTypeCount>& counts,
                    std::size_t total, ImageInspection& r) {
    // The caller has made sure that total is at most kSlots, and every slot used below relies on
    // it.
    const std::uint8_t* table = bytes.data() + kObjectTableOffset;
    const auto recordAt = [&](std::size_t slot) { return table + slot * obj::kRecordSize; };

    // The layout is not stored: it is the one under which more name addresses make sense, or
    // else more of them lie in its pool.
    if (total <= obj::kSlotsLong) {
        // Index 0 scores the short layout and index 1 the long one. The first number counts
        // addresses that are empty or start a proper name, the second those that lie in the pool
        // at all. A table with more records than the long layout has slots cannot use that layout,
        // so it is not scored.
        std::pair<std::size_t, std::size_t> score[2] = {};
        for (const bool longNames : {false, true}) {
            for (std::size_t slot = 0; slot < total; ++slot) {
                const std::uint32_t address = record::get(recordAt(slot), obj::kNameAddress);
                const NameAt at =
                    lookUpName(table + obj::poolOffset(longNames), address, longNames).at;
                score[longNames].first += plausibleName(at) ? 1 : 0;
                score[longNames].second += at != NameAt::OutsidePool ? 1 : 0;
            }
        }
        // Pairs compare by their first number and then by the second: (5, 7) beats (5, 6), but (6,
        // 6) beats both. Equal scores choose the short layout.
        r.longNames = score[1] > score[0];
    }
    const std::uint8_t* pool = table + obj::poolOffset(r.longNames);
    const std::size_t nameLimit = r.longNames ? obj::kNameCharsLong : obj::kNameChars;

    RecordFaults faults("objects", "object", "objectRecords");
    // One entry for each value a 16-bit row number can take, so a damaged record cannot index
    // outside it.
    std::vector<std::uint16_t> recordOfRow(std::size_t{1} << 16, 0); // 0: no record yet
    std::size_t slot = 0;
    for (std::size_t t = 0; t < bacnet::kObjectTypeCount; ++t) {
        // The counts and the image names are indexed by t, the place in the image, while the type
        // table has its own order and is reached through kImageOrder. Mixing the two would check
        // records against the rules of another type.
        const bacnet::ObjectType& type = bacnet::kBacnetObjectTypes[bacnet::kImageOrder[t]];
        // Starts again for each type, as rows must rise within a type only; recordOfRow covers the
        // types together.
        std::uint16_t previousRow = 0;
        // The slot runs on from type to type: with counts of 3 and 2, the second type begins at
        // slot 3, which is reported as object 4.
        for (std::uint32_t k = 0; k < counts[t]; ++k, ++slot) {
            const std::uint8_t* at = recordAt(slot);
            const std::size_t n = slot + 1;
            InspectedObject o;
            o.type = std::string(bacnet::kImageNames[t].view());
            o.position = record::get(at, obj::kPosition);
            o.engUnit = static_cast<std::uint16_t>(record::get(at, obj::kEngUnit));
            o.length = static_cast<std::uint8_t>(record::get(at, obj::kLength));
            o.direction = static_cast<std::uint8_t>(record::get(at, obj::kDirection));
            o.mnemonicAddress = record::get(at, obj::kNameAddress);
            o.rowNumber = static_cast<std::uint16_t>(record::get(at, obj::kRowNumber));
            o.bit = static_cast<std::uint8_t>(record::get(at, obj::kBit));

            const std::string what = o.type + " row " + std::to_string(o.rowNumber) + ": ";
            if (o.position >= std::uint32_t{bacnet::kAreaSize})
                faults.add(n, "position",
                           what + std::to_string(o.position) + ", past the exchange area's " +
                               std::to_string(bacnet::kAreaSize) + " bytes");
            if (o.bit > 7) faults.add(n, "bit", what + std::to_string(o.bit) + ", not 0 to 7");
            if (o.direction > obj::kWrite)
                faults.add(n, "direction",
                           what + std::to_string(o.direction) + ", neither read (0) nor write (1)");
            if (const auto fault = lengthFault(type, o.direction, o.position, o.length))
                faults.add(n, "length", what + *fault);
            // At most one row fault is reported for a record. Within a type, rows 3, 7, 7 fail at
            // the second 7 because it does not rise; row 7 in two different types is found through
            // recordOfRow.
            if (o.rowNumber == 0) {
                faults.add(n, "rowNumber", what + "rows are numbered from 1");
            } else if (o.rowNumber <= previousRow) {
                faults.add(n, "rowNumber",
                           what + "not after row " + std::to_string(previousRow) +
                               " of the record before it of the same type");
            } else if (recordOfRow[o.rowNumber] != 0) {
                faults.add(n, "rowNumber",
                           what + "also the row of object " +
                               std::to_string(recordOfRow[o.rowNumber]));
            }
            // The first record keeps the row, so later duplicates name that one.
            if (o.rowNumber != 0 && recordOfRow[o.rowNumber] == 0)
                recordOfRow[o.rowNumber] = static_cast<std::uint16_t>(n);
            // Keeps the highest row so far. After rows 5 and 2, a row 4 is still a fault;
            // comparing with the 2 alone would let it pass.
            previousRow = std::max(previousRow, o.rowNumber);

            const NameLookup name = lookUpName(pool, o.mnemonicAddress, r.longNames);
            // Indexed by the value of NameAt, so the texts must keep the order of that enum. The
            // first two are blank because Empty and Name are no faults.
            static constexpr const char* kNameFaults[] = {
                "", "", "outside the name pool", "not the start of a name",
                "a name without its end within the name length"};
            if (name.at == NameAt::Name)
                o.name = text(pool + name.index, nameLimit);
            else if (name.at != NameAt::Empty)
                faults.add(n, "nameAddress",
                           what + hex(o.mnemonicAddress) + ", " +
                               kNameFaults[static_cast<std::size_t>(name.at)]);
            if (const std::uint32_t reserved = record::get(at, obj::kReserved); reserved != 0)
                faults.add(n, "reserved", what + std::to_string(reserved) + " instead of 0");
            // Listed even when it has faults, so the reader sees the decoded values beside them.
            r.objects.push_back(std::move(o));
        }
    }
    faults.report(r, total);

    // The builder clears what no record and no name takes.
    const std::size_t slots = r.longNames ? obj::kSlotsLong : obj::kSlots;
    const std::size_t poolEnd = obj::poolOffset(r.longNames) + obj::kPoolSize;
    // The subtraction cannot wrap: the long layout is chosen only when total is within its slots,
    // and the caller has checked the short one.
    std::optional<std::size_t> stray =
        firstNonZero(recordAt(total), (slots - total) * obj::kRecordSize);
    // firstNonZero counts from where its search began; adding that start gives the byte's place in
    // the object table. The area behind the pool is searched only when the free slots are clean,
    // so one byte is reported.
    if (stray) {
        *stray += total * obj::kRecordSize;
    } else if ((stray = firstNonZero(table + poolEnd, kObjectTableSize - poolEnd))) {
        *stray += poolEnd;
    }
    r.verifications.push_back(
        overall("objectTableFreeBytes", !stray,
                stray ? "byte " + std::to_string(*stray) + " of the object table is not zero"
                      : "the free record slots and the bytes behind the names are zero"));
}

// Decodes the records of one SNMP table and checks each field against what the builder writes.
void inspectSnmpTable(const std::uint8_t* table, std::uint32_t count, bool readTable,
                      ImageInspection& r) {
    RecordFaults faults(readTable ? "snmpRead" : "snmpWrite",
                        readTable ? "SNMP read point" : "SNMP write point",
                        readTable ? "snmpReadRecords" : "snmpWriteRecords");
    // The same code serves both tables. The flag picks the names and the list to fill, and adds
    // the rules that a write point has neither a time nor an address.
    std::vector<InspectedSnmpPoint>& points = readTable ? r.snmpRead : r.snmpWrite;
    // The end of the exchange area in bits, which a point may reach but not pass: from bit 4 of
    // the last byte, 4 bits fit and 5 are a fault.
    constexpr std::uint32_t kAreaBits = std::uint32_t{bacnet::kAreaSize} * 8;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* at = table + i * pt::kRecordSize;
        const std::size_t n = i + 1;
        InspectedSnmpPoint p = snmpPoint(at, readTable);
        const std::string what = "\"" + p.description + "\": ";
        // This flag decides which rules apply: an integer may start at any bit of a byte, while a
        // string takes whole bytes from bit 0.
        const bool integer = (p.flags & pt::kInteger) != 0;

        const bool positionOk = p.position < bacnet::kAreaSize;
        if (!positionOk)
            faults.add(n, "position",
                       what + std::to_string(p.position) + ", past the exchange area's " +
                           std::to_string(bacnet::kAreaSize) + " bytes");
        // Also turned false for a string that starts inside a byte, so that the check for running
        // past the area is made only from a valid start.
        bool bitOk = p.bit <= 7;
        if (!bitOk) {
            faults.add(n, "bit", what + std::to_string(p.bit) + ", not 0 to 7");
        } else if (!integer && p.bit != 0) {
            bitOk = false;
            faults.add(n, "bit", what + std::to_string(p.bit) + "; a string starts at bit 0");
        }
        // For a string, 12 bits fail for not being whole bytes; 0 would pass that test and is
        // caught by the lower bound of 8.
        const bool sizeOk =
            integer ? p.size >= 1 && p.size <= pt::kMaxIntegerBits
                    : p.size % 8 == 0 && p.size >= 8 && p.size <= pt::kMaxStringBytes * 8;
        if (!sizeOk)
            faults.add(n, "sizeBits",
                       what + std::to_string(p.size) +
                           (integer ? " bits; an integer has 1 to 32"
                                    : " bits; a string has 1 to 16 whole bytes"));
        else if (positionOk && bitOk && p.position * 8u + p.bit + p.size > kAreaBits)
            faults.add(n, "sizeBits",
                       what + std::to_string(p.size) + " bits from byte " +
                           std::to_string(p.position) + " bit " + std::to_string(p.bit) +
                           " run past the exchange area");
        if (p.conversion > pt::kLastConversion)
            faults.add(n, "conversion",
                       what + std::to_string(p.conversion) + ", not 0 to " +
                           std::to_string(pt::kLastConversion));
        // The two tables define different flag bits, so a bit that is valid in a read point can be
        // a fault in a write point.
        const std::uint8_t defined = readTable ? pt::kReadFlags : pt::kWriteFlags;
        if (p.flags & ~defined)
            faults.add(n, "flags", what + hex(p.flags) + " sets bits other than " + hex(defined));
        if (!readTable && p.time != 0)
            faults.add(n, "time", what + std::to_string(p.time) + "; write points have none");
        if (!readTable && record::get(at, pt::kIpAddress) != 0)
            faults.add(n, "ipAddress", what + "write points have none");
        for (const auto& [f, name] :
             {std::pair{pt::kCommunity, "community"}, std::pair{pt::kDescription, "description"}}) {
            // At most width - 1 characters, then zero bytes to the end of the field.
            const std::uint8_t* chars = at + f.offset;
            std::size_t end = 0;
            while (end < f.width && chars[end] != 0) ++end;
            // A field filled to its last byte has no terminator and needs its own test, since
            // nothing is left to search. The bytes "AB", 0, 0, "C" fail on the last one, although
            // the decoded text shows just "AB".
            if (end == f.width || firstNonZero(chars + end, f.width - end))
                faults.add(n, name, what + "not a zero-terminated, zero-filled text");
        }
        points.push_back(std::move(p));
    }
    faults.report(r, count);

    // The caller has checked that count is at most kSlots, so the number of free slots cannot
    // wrap.
    const std::optional<std::size_t> stray =
        firstNonZero(table + count * pt::kRecordSize, (pt::kSlots - count) * pt::kRecordSize);
    r.verifications.push_back(
        overall(readTable ? "snmpReadFreeSlots" : "snmpWriteFreeSlots", !stray,
                stray ? "byte " + std::to_string(count * pt::kRecordSize + *stray) +
                            " of the table is not zero"
                      : "the free slots are zero"));
}

} // namespace

std::uint32_t parameterBlockChecksum(std::span<const std::uint8_t> block) {
    // A plain sum of the bytes before the checksum field, kept to 32 bits: 1, 2 and 255 give 258.
    // Bytes from the checksum field on do not count, and a shorter block is summed as far as it
    // goes.
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < kChecksumOffset && i < block.size(); ++i) sum += block[i];
    return sum;
}

bool ImageInspection::ok() const {
    // An image that could not be read has no verifications, and the empty list alone would count
    // as success.
    if (!read.ok) return false;
    for (const ImageVerification& v : verifications)
        if (!v.ok) return false;
    return true;
}

ImageInspection inspectImage(std::span<const std::uint8_t> bytes) {
    ImageInspection r;
    // The offsets used from here on assume a full image, so another size ends the inspection
    // before anything is decoded.
    if (bytes.size() != kImageSize) {
        r.read = Outcome::failure("the image holds " + std::to_string(bytes.size()) +
                                  " bytes instead of " + std::to_string(kImageSize));
        return r;
    }
    const std::uint8_t* block = bytes.data() + kParameterBlockOffset;
    for (const Field& f : kFields) r.parameters.push_back(decode(f, block));

    const auto verify = [&](std::string what, bool ok, std::string detail) {
        r.verifications.push_back(overall(std::move(what), ok, std::move(detail)));
    };
    const std::uint32_t stored = u32(block + kChecksumOffset);
    const std::uint32_t computed = parameterBlockChecksum({block, kParameterBlockSize});
    verify("checksum", stored == computed, "stored " + hex(stored) + ", computed " + hex(computed));
    // Each entry pairs the place of the address field in the parameter block with the image offset
    // of the table it must point to; deviceAddress turns that offset into the expected value.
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
        // The counter is found through the type table, but stored under t, the index
        // inspectObjects uses to walk the groups.
        counts[t] = u32(block + bacnet::kBacnetObjectTypes[bacnet::kImageOrder[t]].counterOffset);
        r.objectCounts.push_back({std::string(bacnet::kImageNames[t].view()),
                                  std::to_string(counts[t]), true, counts[t]});
        // A count above the limit sets the total just past it, and later counts can only add to
        // that or set it there again, so the total cannot fall back into range.
        if (counts[t] <= obj::kSlots)
            total += counts[t]; // compared before adding: no overflow
        else
            total = obj::kSlots + 1;
    }
    const bool countsFit = total <= obj::kSlots;
    verify("objectCount", countsFit,
           countsFit ? std::to_string(total) + " records"
                     : "the counts add up to more than " + std::to_string(obj::kSlots));
    // With counts that do not fit, the records would be read past their table. They are left out
    // then, and the failed objectCount already makes ok() false.
    if (countsFit) inspectObjects(bytes, counts, total, r);

    const std::uint32_t readCount = u32(block + kSnmpReadCount);
    const std::uint32_t writeCount = u32(block + kSnmpWriteCount);
    // Both counts must fit before either table is decoded, so one wrong count leaves both lists of
    // points empty.
    const bool snmpFits = readCount <= pt::kSlots && writeCount <= pt::kSlots;
    verify("snmpCounts", snmpFits,
           std::to_string(readCount) + " read, " + std::to_string(writeCount) + " write" +
               (snmpFits ? "" : ", more than the " + std::to_string(pt::kSlots) + " slots"));
    if (snmpFits) {
        inspectSnmpTable(bytes.data() + kSnmpReadTableOffset, readCount, true, r);
        inspectSnmpTable(bytes.data() + kSnmpWriteTableOffset, writeCount, false, r);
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
    // Checked before reading, because a folder has no bytes to read and a pipe or device might
    // block or not end.
    if (!std::filesystem::is_regular_file(status)) {
        r.read = Outcome::failure("The file \"" + utf8FromPath(file) + "\" is not a regular file.");
        return r;
    }
    std::string bytes;
    if (r.read = readWholeFile(file, bytes); !r.read.ok) return r;
    ImageInspection inspected =
        inspectImage({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    // inspectImage knows no file name and ends its message without a full stop; both are added
    // here to match the messages above.
    if (!inspected.read.ok)
        inspected.read.message =
            "The file \"" + utf8FromPath(file) + "\": " + inspected.read.message + ".";
    return inspected;
}

} // namespace lintara::image
