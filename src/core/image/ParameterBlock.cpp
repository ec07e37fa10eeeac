/*
 * Turns the stored communication settings into the 2048-byte parameter section of the image. The
 * data first gathers in a packed 712-byte record: reset() lays down the defaults, readParameters()
 * writes the stored values over them, and the other sections add their counts and addresses
 * through setObjectCounters() and setU32(). serialise() then spreads the record over the block and
 * sums it, so whatever is set after that call is in neither the block nor its checksum. Since
 * reading leaves fields of the unused mode untouched, a reused object needs reset() before each
 * build.
 */
#include "core/image/ParameterBlock.h"

#include "core/parameters/CommunicationSettings.h"
#include "core/parameters/ParGenSchema.h"
#include "core/common/Text.h"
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
// The tail has 712 - 580 = 132 bytes, so it ends at 1912 + 132 = 2044, exactly where the checksum
// starts. Changing one of these sizes without the others breaks the assertion below.
constexpr std::size_t kTailInBlock = 1912;
static_assert(kTailInBlock + (ParameterBlock::kRecordSize - kRecordHead) == kChecksum);

// The stored texts the block takes; a missing value takes the image's default, a number that
// is not an integer too. A number that its field cannot hold is refused rather than wrapped.
class Elements {
public:
    // Only references are kept, so the stored texts and the path must outlive this object.
    Elements(const StoredParGen& stored, const std::filesystem::path& file)
        : stored_(stored), file_(file) {}

    // A value that is present but empty counts as stored and comes back empty; only an absent one
    // takes the default.
    std::string text(pargen::Id id) const {
        const std::optional<std::string>& t = stored_[id];
        return t ? *t : std::string(pargen::imageDefault(id));
    }
    std::int64_t integer(pargen::Id id) const {
        const std::int64_t fallback = pargen::number(pargen::imageDefault(id));
        const std::optional<std::string>& t = stored_[id];
        if (!t) return fallback;
        return parseInteger(*t).value_or(fallback);
    }
    // The integer when `bytes` hold it unsigned; otherwise the first fault is kept.
    std::uint64_t field(pargen::Id id, std::size_t bytes) {
        // One byte allows 0 to 255, so 256 and -1 are both refused; four bytes allow up to
        // 4294967295. The shift is done in 64 bits because 1 << 32 does not fit a 32-bit int, and
        // it limits `bytes` to at most 7.
        const std::int64_t n = integer(id);
        const std::int64_t largest = (std::int64_t{1} << (8 * bytes)) - 1;
        if (n >= 0 && n <= largest) return static_cast<std::uint64_t>(n);
        if (fault_.ok)
            fault_ = Outcome::failure(fileFault(file_) + "the element " + pargen::name(id) +
                                      " holds " + std::to_string(n) + ", which " +
                                      std::to_string(bytes * 8) + " bits cannot hold.");
        // The caller goes on with 0 in the field and must look at fault() before it uses the
        // record.
        return 0;
    }
    const Outcome& fault() const { return fault_; }

private:
    const StoredParGen& stored_;
    const std::filesystem::path& file_;
    Outcome fault_;
};

// Index 0 and any unknown index give 9600, the same rate as the default in reset().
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
std::uint64_t parityCode(std::uint64_t index) { return index == 1 ? 2 : index; }

} // namespace

void ParameterBlock::reset() {
    // Fields not named below, such as the texts and the SNMP flags, rely on this zero fill.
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

Outcome ParameterBlock::readParameters(const CommunicationSettingsLoad& loaded,
                                       const std::filesystem::path& parGenFile, bool& longNames) {
    std::uint8_t* r = record_.data();
    // These three are written ahead of the early returns, so they hold without a settings file
    // too.
    putU8(r + kMarker, 0x26);
    putU16(r + kReserved58, 0);
    putU32(r + kObjectTableAddress, kImageLoadAddress);

    // Both early returns leave `longNames` as the caller set it, so it needs a value beforehand.
    if (loaded.load.status == XmlLoadStatus::Missing) return {};
    if (loaded.load.status != XmlLoadStatus::Loaded) return Outcome::failure(loaded.load.message);
    const CommunicationSettings& settings = loaded.record;
    Elements e(loaded.stored, parGenFile);

    longNames = longDescriptions(settings);

    // The gateway elements are read only while the gateway is enabled; an unusable octet in a
    // disabled one does not fail the build.
    for (int i = 0; i < 4; ++i) {
        putU8(r + kIpAddress + i, e.field(pargen::octet(pargen::Ip1, i), 1));
        putU8(r + kSubnetMask + i, e.field(pargen::octet(pargen::Mask1, i), 1));
        if (settings.gatewayEnabled)
            putU8(r + kGateway + i, e.field(pargen::octet(pargen::Gateway1, i), 1));
    }
    if (!settings.gatewayEnabled) std::memset(r + kGateway, 255, 4);

    // Only the fields of the chosen mode are written. With BACnet/IP the baud rate stays at the
    // 9600 of reset(), otherwise the UDP port stays at 10001.
    if (bacnetMode(settings) == BacnetMode::Ip) {
        putU16(r + kUdpPort, e.field(pargen::UdpPort, 2));
        putU32(r + kIpDeviceInstance, e.field(pargen::DeviceInstance, 4));
    } else {
        putU32(r + kBaudRate, baudRate(e.integer(pargen::MstpBaudRate)));
        putU16(r + kParity, parityCode(e.field(pargen::MstpParity, 2)));
        putU8(r + kStationAddress, e.field(pargen::MstpMacAddress, 1));
        putU32(r + kMstpDeviceInstance, e.field(pargen::MstpDeviceInstance, 4));
    }
    putText(r + kDeviceName, kDeviceNameUnits, e.text(deviceNameElement(settings)));
    // One test serves the numeric fields above, as the first fault is kept. The record is partly
    // filled by then and holds 0 for a refused number. The elements below are read as text, which
    // raises no fault.
    if (!e.fault().ok) return e.fault();

    putU32(r + kArea1024a, 1024);
    putU32(r + kArea1024b, 1024);
    putU32(r + kReserved300, 0);
    putU32(r + kReserved356, 0);

    putText(r + kSnmpName, 16, e.text(pargen::SnmpStationName), kSnmpStationNameUnits);
    putText(r + kSnmpContact, kSnmpContactUnits, e.text(pargen::SnmpContact));
    putText(r + kSnmpLocation, kSnmpLocationUnits, e.text(pargen::SnmpLocation));

    // Example: v2c and v3 with security level 2, authMode 1 and privMode 1 give 0x002 + 0x004 +
    // 0x010 + 0x020 + 0x080 + 0x200 = 0x2B6. Without v3 the user, the pass phrases and the
    // security bits are left out.
    std::uint32_t flags = 0;
    if (settings.snmpV1) flags |= kSnmpV1;
    if (settings.snmpV2c) flags |= kSnmpV2c;
    if (settings.snmpV3) flags |= kSnmpV3;
    if (flags & kSnmpV3) {
        putText(r + kSnmpUser, kSnmpUserUnits, e.text(pargen::SnmpUser));
        if (settings.securityLevel >= 1) flags |= kAuthentication;
        if (settings.securityLevel == 2) flags |= kPrivacy;
        if (flags & kAuthentication) {
            putText(r + kSnmpAuthPass, kPassphraseUnits, e.text(pargen::SnmpAuthPassphrase));
            flags |= settings.authMode == 1 ? kAuthSha : kAuthMd5;
        }
        if (flags & kPrivacy) {
            putText(r + kSnmpPrivPass, kPassphraseUnits, e.text(pargen::SnmpPrivPassphrase));
            flags |= settings.privMode == 1 ? kPrivAes : kPrivDes;
        }
    }
    putU32(r + kSnmpFlags, flags);
    return {};
}

// `t` counts in object-table order; kImageOrder turns it into the index of the type's description,
// which knows where its counter lies.
void ParameterBlock::setObjectCounters(const ObjectCounters& counters) {
    for (std::size_t t = 0; t < kObjectTypeCount; ++t)
        putU32(record_.data() + bacnet::kBacnetObjectTypes[bacnet::kImageOrder[t]].counterOffset,
               counters[t]);
}

// The offset counts in the working record, not in the block, and offset + 4 must stay within
// kRecordSize.
void ParameterBlock::setU32(std::size_t offset, std::uint32_t value) {
    putU32(record_.data() + offset, value);
}

std::size_t ParameterBlock::serialise(std::uint8_t* image, std::size_t position) const {
    std::uint8_t* block = image + position;
    std::memcpy(block, record_.data(), kRecordHead);
    // The gap is cleared explicitly because the checksum covers it: bytes left in the buffer would
    // change the sum.
    std::memset(block + kRecordHead, 0, kTailInBlock - kRecordHead);
    std::memcpy(block + kTailInBlock, record_.data() + kRecordHead, kRecordSize - kRecordHead);
    // At most 2044 * 255 = 521220, so the sum cannot overflow.
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < kChecksum; ++i) sum += block[i];
    putU32(block + kChecksum, sum);
    return position + kBlockSize;
}

} // namespace lintara::image
