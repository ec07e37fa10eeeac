#include "core/image/ParameterBlock.h"

#include "core/parameters/CommunicationSettings.h"
#include "core/parameters/SnmpChoices.h"
#include "core/common/Text.h"
#include "core/common/Xml.h"
#include "core/image/ImageBytes.h"
#include "core/image/ImageLayout.h"

#include <cstring>
#include <optional>
#include <string>

namespace lintara::image {

namespace {

// Offsets in the working record.
constexpr std::size_t kFixed125000 = 0;
constexpr std::size_t kBaudRate = 12;
constexpr std::size_t kDataBits = 16;
constexpr std::size_t kParity = 18;
constexpr std::size_t kIpAddress = 40;
constexpr std::size_t kSubnetMask = 44;
constexpr std::size_t kGateway = 48;
constexpr std::size_t kFixed10000 = 52;
constexpr std::size_t kFixed10001 = 54;
constexpr std::size_t kUdpPort = 56;
constexpr std::size_t kReserved58 = 58;
constexpr std::size_t kSecondBaudRate = 60;
constexpr std::size_t kSecondDataBits = 64;
constexpr std::size_t kSecondParity = 66;
constexpr std::size_t kDeviceName = 80;
constexpr std::size_t kMarker = 96;
constexpr std::size_t kArea1024a = 116;
constexpr std::size_t kArea1024b = 120;
constexpr std::size_t kObjectTableAddress = 248;
constexpr std::size_t kStationAddress = 256;
constexpr std::size_t kReserved300 = 300;
constexpr std::size_t kIpDeviceInstance = 352;
constexpr std::size_t kReserved356 = 356;
constexpr std::size_t kMstpDeviceInstance = 412;
constexpr std::size_t kSnmpFlags = 432;
constexpr std::size_t kSnmpName = 440;
constexpr std::size_t kSnmpContact = 456;
constexpr std::size_t kSnmpLocation = 472;
constexpr std::size_t kSnmpUser = 488;
constexpr std::size_t kSnmpAuthPass = 508;
constexpr std::size_t kSnmpPrivPass = 524;

// Where each object counter goes, in object-table order.
constexpr std::array<std::size_t, kObjectTypeCount> kCounterOffsets = {
    268, // ANALOG INPUT
    272, // ANALOG OUT
    276, // BINARY INPUT
    280, // BINARY OUT
    292, // LARGE ANALOG VALUE
    296, // DATETIME VALUE
    288, // POSITIVE INTEGER VALUE
    284, // CHARACTERSTRING VALUE
    380, // INTEGER VALUE
    384, // MULTI STATE INPUT
    388, // MULTI STATE OUTPUT
    392, // MULTI STATE VALUE
    372, // ANALOG VALUE
    376, // BINARY VALUE
    396, // LIFE SAFETY POINT
    400, // LIFE SAFETY ZONE
    404, // ACCESS DOOR
    408, // ACCUMULATOR
    576, // OCTET STRING
};

// The block keeps record bytes 0-579 at the front and the reserved tail 580-711 at 1912-2043.
constexpr std::size_t kRecordHead = 580;
constexpr std::size_t kTailInBlock = 1912;
constexpr std::size_t kChecksum = 2044;
static_assert(kTailInBlock + (ParameterBlock::kRecordSize - kRecordHead) == kChecksum);

constexpr std::uint32_t kSnmpV1 = 0x001;
constexpr std::uint32_t kSnmpV2c = 0x002;
constexpr std::uint32_t kSnmpV3 = 0x004;
constexpr std::uint32_t kAuthentication = 0x010;
constexpr std::uint32_t kPrivacy = 0x020;
constexpr std::uint32_t kAuthMd5 = 0x040;
constexpr std::uint32_t kAuthSha = 0x080;
constexpr std::uint32_t kPrivDes = 0x100;
constexpr std::uint32_t kPrivAes = 0x200;

// ParGen.xml's values by element name; a missing or unreadable value takes the caller's default.
class Elements {
public:
    explicit Elements(pugi::xml_node root) : root_(root) {}

    std::optional<std::string> text(const char* name) const { return elementText(root_, {name}); }
    std::string text(const char* name, const char* fallback) const {
        std::optional<std::string> t = text(name);
        return t ? std::move(*t) : std::string(fallback);
    }
    std::int64_t integer(const char* name, std::int64_t fallback) const {
        const std::optional<std::string> t = text(name);
        if (!t) return fallback;
        return parseInteger(*t).value_or(fallback);
    }
    bool isOne(const char* name) const { return text(name) == "1"; }

private:
    pugi::xml_node root_;
};

std::uint32_t baudRate(std::int64_t index) {
    switch (index) {
    case 1: return 19200;
    case 2: return 38400;
    case 3: return 57600;
    case 4: return 76800;
    case 5: return 115200;
    default: return 9600;
    }
}

// The editor's "ODD" and "EVEN" both reach the device as 2.
std::int64_t parityCode(std::int64_t index) { return index == 1 ? 2 : index; }

} // namespace

void ParameterBlock::reset() {
    record_.fill(0);
    std::uint8_t* r = record_.data();
    putU32(r + kFixed125000, 125000);
    putU32(r + kBaudRate, 9600);
    putU16(r + kDataBits, 8);
    const std::uint8_t ip[4] = {192, 168, 2, 205};
    const std::uint8_t mask[4] = {255, 255, 255, 0};
    std::memcpy(r + kIpAddress, ip, 4);
    std::memcpy(r + kSubnetMask, mask, 4);
    std::memset(r + kGateway, 255, 4);
    putU16(r + kFixed10000, 10000);
    putU16(r + kFixed10001, 10001);
    putU16(r + kUdpPort, 10001);
    putU32(r + kSecondBaudRate, 9600);
    putU16(r + kSecondDataBits, 8);
    putU8(r + kMarker, 0x26);
    putU32(r + kObjectTableAddress, kImageLoadAddress);
}

Outcome ParameterBlock::readParameters(const std::filesystem::path& parGenFile,
                                       bool& longNames, std::string& buffer) {
    std::uint8_t* r = record_.data();
    putU8(r + kMarker, 0x26);
    putU16(r + kReserved58, 0);
    putU32(r + kObjectTableAddress, kImageLoadAddress);

    pugi::xml_document doc;
    const XmlLoad load = loadXmlFile(parGenFile, doc, buffer);
    if (load.status == XmlLoadStatus::Missing) return {};
    if (load.status != XmlLoadStatus::Loaded) return Outcome::failure(load.message);
    const Elements e(documentRoot(doc));

    const std::int64_t type = e.integer("BACnet_Type", 0);
    longNames = e.isOne("BACnet_Desc_Chars_Limit");

    static constexpr const char* kIp[4] = {"BACnet_IP1", "BACnet_IP2", "BACnet_IP3", "BACnet_IP4"};
    static constexpr const char* kSm[4] = {"BACnet_SM1", "BACnet_SM2", "BACnet_SM3", "BACnet_SM4"};
    static constexpr const char* kGat[4] = {"BACnet_GAT1", "BACnet_GAT2", "BACnet_GAT3",
                                            "BACnet_GAT4"};
    static constexpr std::int64_t kIpDefault[4] = {192, 168, 0, 5};
    static constexpr std::int64_t kSmDefault[4] = {255, 255, 255, 0};
    static constexpr std::int64_t kGatDefault[4] = {192, 168, 0, 1};
    for (int i = 0; i < 4; ++i) {
        putU8(r + kIpAddress + i, e.integer(kIp[i], kIpDefault[i]));
        putU8(r + kSubnetMask + i, e.integer(kSm[i], kSmDefault[i]));
        putU8(r + kGateway + i, e.integer(kGat[i], kGatDefault[i]));
    }
    if (!e.isOne("BACnet_EN_GAT")) std::memset(r + kGateway, 255, 4);

    if (type == 0) {
        putU16(r + kUdpPort, e.integer("BACnet_PORT", 47808));
        putText(r + kDeviceName, kDeviceNameUnits, e.text("BACnet_NAME_STA", "devicename1"));
        putU32(r + kIpDeviceInstance, e.integer("BACnet_DEV_IDE", 1));
    } else if (type == 1 || type == 2) {
        // Type 2 is a second serial port of sibling converters; this one keeps its fields.
        const std::size_t baud = type == 1 ? kBaudRate : kSecondBaudRate;
        const std::size_t parity = type == 1 ? kParity : kSecondParity;
        putU32(r + baud, baudRate(e.integer("BACnet_Ser_Baudrate", 0)));
        putU16(r + parity, parityCode(e.integer("BACnet_Ser_Parity", 0)));
        putU8(r + kStationAddress, e.integer("BACnet_Ser_ID", 0));
        putU32(r + kMstpDeviceInstance, e.integer("BACnet_Ser_DEV_IDE", 0));
        putText(r + kDeviceName, kDeviceNameUnits, e.text("BACnet_Ser_NAME_STA", "devicename1"));
    }

    putU32(r + kArea1024a, 1024);
    putU32(r + kArea1024b, 1024);
    putU32(r + kReserved300, 0);
    putU32(r + kReserved356, 0);

    putText(r + kSnmpName, 16, e.text("SNMP_Name_of_Station", "SNMPdevice1"),
            kSnmpStationNameUnits);
    putText(r + kSnmpContact, kSnmpContactUnits, e.text("SNMP_Contact", ""));
    putText(r + kSnmpLocation, kSnmpLocationUnits, e.text("SNMP_Location", ""));

    std::uint32_t flags = 0;
    if (e.isOne("SNMP_VERSION1")) flags |= kSnmpV1;
    if (e.isOne("SNMP_VERSION2")) flags |= kSnmpV2c;
    if (e.isOne("SNMP_VERSION3")) flags |= kSnmpV3;
    if (flags & kSnmpV3) {
        putText(r + kSnmpUser, kSnmpUserUnits, e.text("SNMP_VER3_USER", ""));
        const int level = securityLevelIndex(e.text("SNMP_VER3_SECURITY_LEVEL", ""));
        if (level >= 1) flags |= kAuthentication;
        if (level == 2) flags |= kPrivacy;
        if (flags & kAuthentication) {
            putText(r + kSnmpAuthPass, kPassphraseUnits, e.text("SNMP_VER3_AUTHORITY", ""));
            flags |=
                authModeIndex(e.text("SNMP_VER3_AUTHORITY_MODE", "")) == 1 ? kAuthSha : kAuthMd5;
        }
        if (flags & kPrivacy) {
            putText(r + kSnmpPrivPass, kPassphraseUnits, e.text("SNMP_VER3_PRIVACY", ""));
            flags |=
                privModeIndex(e.text("SNMP_VER3_PRIVACY_MODE", "")) == 1 ? kPrivAes : kPrivDes;
        }
    }
    putU32(r + kSnmpFlags, flags);
    return {};
}

void ParameterBlock::setObjectCounters(const ObjectCounters& counters) {
    for (std::size_t t = 0; t < kObjectTypeCount; ++t)
        putU32(record_.data() + kCounterOffsets[t], counters[t]);
}

void ParameterBlock::setU32(std::size_t offset, std::uint32_t value) {
    putU32(record_.data() + offset, value);
}

std::size_t ParameterBlock::serialise(std::uint8_t* image, std::size_t position) const {
    std::uint8_t* block = image + position;
    std::memcpy(block, record_.data(), kRecordHead);
    std::memset(block + kRecordHead, 0, kTailInBlock - kRecordHead);
    std::memcpy(block + kTailInBlock, record_.data() + kRecordHead, kRecordSize - kRecordHead);
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < kChecksum; ++i) sum += block[i];
    putU32(block + kChecksum, sum);
    return position + kBlockSize;
}

} // namespace lintara::image
