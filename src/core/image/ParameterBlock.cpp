#include "core/image/ParameterBlock.h"

#include "core/parameters/CommunicationSettings.h"
#include "core/parameters/ParGenSchema.h"
#include "core/parameters/SnmpChoices.h"
#include "core/common/Text.h"
#include "core/common/Xml.h"
#include "core/image/ImageBytes.h"
#include "core/image/ImageLayout.h"
#include "core/image/ParameterFields.h"

#include <cstring>
#include <optional>
#include <string>

namespace lintara::image {

namespace {

using namespace field;

// The block keeps record bytes 0-579 at the front and the reserved tail 580-711 at 1912-2043.
constexpr std::size_t kRecordHead = 580;
constexpr std::size_t kTailInBlock = 1912;
static_assert(kTailInBlock + (ParameterBlock::kRecordSize - kRecordHead) == kChecksum);

// ParGen.xml's values by element; a missing or unreadable value takes the image's default.
class Elements {
public:
    explicit Elements(pugi::xml_node root) : root_(root) {}

    std::string text(pargen::Id id) const {
        std::optional<std::string> t = elementText(root_, {pargen::name(id)});
        return t ? std::move(*t) : std::string(pargen::imageDefault(id));
    }
    std::int64_t integer(pargen::Id id) const {
        const std::int64_t fallback = pargen::number(pargen::imageDefault(id));
        const std::optional<std::string> t = elementText(root_, {pargen::name(id)});
        if (!t) return fallback;
        return parseInteger(*t).value_or(fallback);
    }
    bool isOne(pargen::Id id) const {
        const std::optional<std::string> t = elementText(root_, {pargen::name(id)});
        return t && pargen::isOn(*t);
    }

private:
    pugi::xml_node root_;
};

std::uint32_t baudRate(std::int64_t index) {
    switch (index) {
    case 1:
        return 19200;
    case 2:
        return 38400;
    case 3:
        return 57600;
    case 4:
        return 76800;
    case 5:
        return 115200;
    default:
        return 9600;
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

Outcome ParameterBlock::readParameters(const std::filesystem::path& parGenFile, bool& longNames,
                                       std::string& buffer) {
    std::uint8_t* r = record_.data();
    putU8(r + kMarker, 0x26);
    putU16(r + kReserved58, 0);
    putU32(r + kObjectTableAddress, kImageLoadAddress);

    pugi::xml_document doc;
    const XmlLoad load = loadXmlFile(parGenFile, doc, buffer);
    if (load.status == XmlLoadStatus::Missing) return {};
    if (load.status != XmlLoadStatus::Loaded) return Outcome::failure(load.message);
    const Elements e(documentRoot(doc));

    const std::int64_t type = e.integer(pargen::BacnetType);
    longNames = e.isOne(pargen::LongDescriptions);

    for (int i = 0; i < 4; ++i) {
        putU8(r + kIpAddress + i, e.integer(pargen::octet(pargen::Ip1, i)));
        putU8(r + kSubnetMask + i, e.integer(pargen::octet(pargen::Mask1, i)));
        putU8(r + kGateway + i, e.integer(pargen::octet(pargen::Gateway1, i)));
    }
    if (!e.isOne(pargen::GatewayEnabled)) std::memset(r + kGateway, 255, 4);

    if (type == 0) {
        putU16(r + kUdpPort, e.integer(pargen::UdpPort));
        putText(r + kDeviceName, kDeviceNameUnits, e.text(pargen::DeviceName));
        putU32(r + kIpDeviceInstance, e.integer(pargen::DeviceInstance));
    } else if (type == 1 || type == 2) {
        // Type 2 is a second serial port of sibling converters; this one keeps its fields.
        const std::size_t baud = type == 1 ? kBaudRate : kSecondBaudRate;
        const std::size_t parity = type == 1 ? kParity : kSecondParity;
        putU32(r + baud, baudRate(e.integer(pargen::MstpBaudRate)));
        putU16(r + parity, parityCode(e.integer(pargen::MstpParity)));
        putU8(r + kStationAddress, e.integer(pargen::MstpMacAddress));
        putU32(r + kMstpDeviceInstance, e.integer(pargen::MstpDeviceInstance));
        putText(r + kDeviceName, kDeviceNameUnits, e.text(pargen::MstpDeviceName));
    }

    putU32(r + kArea1024a, 1024);
    putU32(r + kArea1024b, 1024);
    putU32(r + kReserved300, 0);
    putU32(r + kReserved356, 0);

    putText(r + kSnmpName, 16, e.text(pargen::SnmpStationName), kSnmpStationNameUnits);
    putText(r + kSnmpContact, kSnmpContactUnits, e.text(pargen::SnmpContact));
    putText(r + kSnmpLocation, kSnmpLocationUnits, e.text(pargen::SnmpLocation));

    std::uint32_t flags = 0;
    if (e.isOne(pargen::SnmpV1)) flags |= kSnmpV1;
    if (e.isOne(pargen::SnmpV2c)) flags |= kSnmpV2c;
    if (e.isOne(pargen::SnmpV3)) flags |= kSnmpV3;
    if (flags & kSnmpV3) {
        putText(r + kSnmpUser, kSnmpUserUnits, e.text(pargen::SnmpUser));
        const int level = securityLevelIndex(e.text(pargen::SnmpSecurityLevel));
        if (level >= 1) flags |= kAuthentication;
        if (level == 2) flags |= kPrivacy;
        if (flags & kAuthentication) {
            putText(r + kSnmpAuthPass, kPassphraseUnits, e.text(pargen::SnmpAuthPassphrase));
            flags |= authModeIndex(e.text(pargen::SnmpAuthMode)) == 1 ? kAuthSha : kAuthMd5;
        }
        if (flags & kPrivacy) {
            putText(r + kSnmpPrivPass, kPassphraseUnits, e.text(pargen::SnmpPrivPassphrase));
            flags |= privModeIndex(e.text(pargen::SnmpPrivMode)) == 1 ? kPrivAes : kPrivDes;
        }
    }
    putU32(r + kSnmpFlags, flags);
    return {};
}

void ParameterBlock::setObjectCounters(const ObjectCounters& counters) {
    for (std::size_t t = 0; t < kObjectTypeCount; ++t)
        putU32(record_.data() + bacnet::kBacnetObjectTypes[bacnet::kImageOrder[t]].counterOffset,
               counters[t]);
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
