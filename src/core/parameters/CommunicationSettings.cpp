#include "core/parameters/CommunicationSettings.h"
#include "core/common/Xml.h"

#include "core/common/AtomicFile.h"
#include "core/parameters/ParGenSchema.h"
#include "core/parameters/SnmpChoices.h"
#include "core/common/Text.h"
#include "core/common/Version.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace lintara {

namespace {

constexpr int kMstpMode = static_cast<int>(BacnetMode::Mstp);

bool isMstp(const CommunicationSettings& r) { return r.bacnetMode == kMstpMode; }

// Where BACnet_Desc_Chars_Limit may stand: after BACnet_DEV_IDE in BACnet/IP mode, after
// BACnet_Ser_Network in MS/TP mode.
enum class DescSlot { IP, MSTP };

// Walks every stored value in file order, so reading and writing share one list of elements.
// The visitor gets text(id, string&), flag(id, bool&), index(id, int&),
// choice(id, int&, items, toIndex) and descLimit(slot, record&).
template <typename Record, typename Visitor>
void visitFields(Record& r, Visitor& v) {
    using pargen::octet;
    for (int i = 0; i < 4; ++i) v.text(octet(pargen::Ip1, i), r.ipAddress[i]);
    for (int i = 0; i < 4; ++i) v.text(octet(pargen::Mask1, i), r.subnetMask[i]);
    for (int i = 0; i < 4; ++i) v.text(octet(pargen::Gateway1, i), r.gateway[i]);
    v.flag(pargen::GatewayEnabled, r.gatewayEnabled);
    v.text(pargen::UdpPort, r.udpPort);
    v.text(pargen::DeviceName, r.deviceName);
    v.text(pargen::DeviceInstance, r.deviceInstance);
    v.descLimit(DescSlot::IP, r);
    v.flag(pargen::BbmdEnabled, r.bbmdEnabled);
    v.flag(pargen::ForeignDeviceEnabled, r.foreignDeviceEnabled);
    v.index(pargen::BacnetType, r.bacnetMode);
    v.index(pargen::MstpBaudRate, r.mstpBaudRate);
    v.index(pargen::MstpParity, r.mstpParity);
    v.text(pargen::MstpMacAddress, r.mstpMacAddress);
    v.text(pargen::MstpDeviceName, r.mstpDeviceName);
    v.text(pargen::MstpMaxMaster, r.mstpMaxMaster);
    v.text(pargen::MstpMaxInfoFrames, r.mstpMaxInfoFrames);
    v.text(pargen::MstpDeviceInstance, r.mstpDeviceInstance);
    v.text(pargen::MstpNetworkNumber, r.mstpNetworkNumber);
    v.descLimit(DescSlot::MSTP, r);
    v.text(pargen::SnmpStationName, r.snmpStationName);
    v.text(pargen::SnmpContact, r.snmpContact);
    v.text(pargen::SnmpLocation, r.snmpLocation);
    v.flag(pargen::SnmpV1, r.snmpV1);
    v.flag(pargen::SnmpV2c, r.snmpV2c);
    v.flag(pargen::SnmpV3, r.snmpV3);
    v.text(pargen::SnmpUser, r.snmpUser);
    v.choice(pargen::SnmpSecurityLevel, r.securityLevel, securityLevelIndex);
    v.text(pargen::SnmpAuthPassphrase, r.authPassphrase);
    v.choice(pargen::SnmpAuthMode, r.authMode, authModeIndex);
    v.text(pargen::SnmpPrivPassphrase, r.privPassphrase);
    v.choice(pargen::SnmpPrivMode, r.privMode, privModeIndex);
}

// Fills a default record from the stored texts; whatever is missing keeps its default.
class Reader {
public:
    explicit Reader(const StoredParGen& stored) : stored_(stored) {}

    void text(pargen::Id id, std::string& value) {
        if (const auto& t = stored_[id]) value = *t;
    }
    void flag(pargen::Id id, bool& value) {
        if (const auto& t = stored_[id]) value = pargen::isOn(*t);
    }
    // A number outside the list keeps the default, so the lists can always show the record.
    void index(pargen::Id id, int& value) {
        const auto& t = stored_[id];
        if (!t) return;
        const std::optional<std::int64_t> n = parseInteger(*t);
        const pargen::Element& e = pargen::element(id);
        if (n && *n >= e.low && *n <= e.high) value = static_cast<int>(*n);
    }
    void choice(pargen::Id id, int& value, int (*toIndex)(std::string_view)) {
        if (const auto& t = stored_[id]) value = toIndex(*t);
    }
    // One stored flag feeds both modes' check boxes, wherever it stands.
    void descLimit(DescSlot slot, CommunicationSettings& r) {
        if (slot != DescSlot::IP) return;
        bool on = false;
        flag(pargen::LongDescriptions, on);
        r.longDescriptionsIp = r.longDescriptionsMstp = on;
    }

private:
    const StoredParGen& stored_;
};

class Writer {
public:
    explicit Writer(pugi::xml_node root) : root_(root) {}

    void text(pargen::Id id, const std::string& value) { put(id, value.c_str()); }
    void flag(pargen::Id id, bool value) { put(id, value ? "1" : "0"); }
    void index(pargen::Id id, int value) { put(id, std::to_string(value).c_str()); }
    void choice(pargen::Id id, int value, int (*)(std::string_view)) {
        const std::span<const char* const> items = pargen::items(id);
        const bool inList = value >= 0 && static_cast<std::size_t>(value) < items.size();
        put(id, items[inList ? static_cast<std::size_t>(value) : 0]);
    }
    // Only the selected mode's check box is saved, at that mode's place.
    void descLimit(DescSlot slot, const CommunicationSettings& r) {
        if (slot == DescSlot::MSTP && isMstp(r))
            flag(pargen::LongDescriptions, r.longDescriptionsMstp);
        if (slot == DescSlot::IP && !isMstp(r))
            flag(pargen::LongDescriptions, r.longDescriptionsIp);
    }

private:
    void put(pargen::Id id, const char* text) {
        root_.append_child(pargen::name(id)).text().set(text);
    }

    pugi::xml_node root_;
};

pugi::xml_document buildDocument(const CommunicationSettings& record) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child(pargen::kRootElement);
    doc.append_child(pugi::node_comment).set_value(kVersionComment);
    Writer writer(root);
    visitFields(record, writer);
    return doc;
}

// Ports that the converter keeps for itself.
constexpr std::int64_t kReservedPorts[] = {10000, 10001};

// The address, mask and gateway octets, in the same order and with the same messages in both
// modes: the device stores them as single bytes whatever the mode.
void addOctets(const CommunicationSettings& r, std::vector<pargen::Id>& ids) {
    for (const pargen::Id first : {pargen::Ip1, pargen::Mask1, pargen::Gateway1}) {
        if (first == pargen::Gateway1 && !r.gatewayEnabled) break;
        for (int i = 0; i < 4; ++i) ids.push_back(pargen::octet(first, i));
    }
}

} // namespace

namespace {

CommunicationSettingsLoad fromDocument(XmlLoad load, const pugi::xml_document& doc) {
    CommunicationSettingsLoad result;
    result.load = std::move(load);
    if (result.load.status != XmlLoadStatus::Loaded) return result;
    const pugi::xml_node root = documentRoot(doc);
    result.stored.root = root.name();
    for (std::size_t i = 0; i < pargen::ElementCount; ++i) {
        result.stored.texts[i] = elementText(root, {pargen::kElements[i].name});
        result.stored.notText[i] = !result.stored.texts[i] && root.child(pargen::kElements[i].name);
    }
    Reader reader(result.stored);
    visitFields(result.record, reader);
    return result;
}

} // namespace

CommunicationSettingsLoad readCommunicationSettings(const std::filesystem::path& file,
                                                    std::string& buffer) {
    pugi::xml_document doc;
    XmlLoad load = loadXmlFile(file, doc, buffer);
    return fromDocument(std::move(load), doc);
}

CommunicationSettingsLoad readCommunicationSettings(const std::filesystem::path& file) {
    pugi::xml_document doc;
    XmlLoad load = loadXmlFile(file, doc);
    return fromDocument(std::move(load), doc);
}

BacnetMode bacnetMode(const CommunicationSettings& r) {
    return isMstp(r) ? BacnetMode::Mstp : BacnetMode::Ip;
}

bool longDescriptions(const CommunicationSettings& r) {
    return isMstp(r) ? r.longDescriptionsMstp : r.longDescriptionsIp;
}

pargen::Id deviceInstanceElement(const CommunicationSettings& r) {
    return isMstp(r) ? pargen::MstpDeviceInstance : pargen::DeviceInstance;
}

pargen::Id deviceNameElement(const CommunicationSettings& r) {
    return isMstp(r) ? pargen::MstpDeviceName : pargen::DeviceName;
}

std::string communicationSettingsXml(const CommunicationSettings& record) {
    return xmlToString(buildDocument(record));
}

Outcome writeCommunicationSettings(const std::filesystem::path& file,
                                   const CommunicationSettings& record) {
    return writeFileAtomically(file, communicationSettingsXml(record), FileAccess::OwnerOnly);
}

std::vector<TooLongText> findTooLongTexts(const CommunicationSettings& r) {
    using Field = std::string CommunicationSettings::*;
    std::vector<std::pair<Field, std::size_t>> texts;
    texts.emplace_back(isMstp(r) ? &CommunicationSettings::mstpDeviceName
                                 : &CommunicationSettings::deviceName,
                       kDeviceNameUnits);
    texts.emplace_back(&CommunicationSettings::snmpStationName, kSnmpStationNameUnits);
    texts.emplace_back(&CommunicationSettings::snmpContact, kSnmpContactUnits);
    texts.emplace_back(&CommunicationSettings::snmpLocation, kSnmpLocationUnits);
    if (r.snmpV3) {
        texts.emplace_back(&CommunicationSettings::snmpUser, kSnmpUserUnits);
        if (r.securityLevel >= 1)
            texts.emplace_back(&CommunicationSettings::authPassphrase, kPassphraseUnits);
        if (r.securityLevel == 2)
            texts.emplace_back(&CommunicationSettings::privPassphrase, kPassphraseUnits);
    }
    std::vector<TooLongText> tooLong;
    for (const auto& [field, units] : texts) {
        const std::string& text = r.*field;
        std::size_t used = 0;
        for (std::size_t i = 0; i < text.size();) used += decodeUtf8(text, i) >= 0x10000 ? 2 : 1;
        if (used > units) tooLong.push_back({field, used - units});
    }
    return tooLong;
}

std::optional<TooLongText> findTooLongText(const CommunicationSettings& r) {
    const std::vector<TooLongText> tooLong = findTooLongTexts(r);
    if (tooLong.empty()) return std::nullopt;
    return tooLong.front();
}

pargen::Id elementOf(std::string CommunicationSettings::*field) {
    using S = CommunicationSettings;
    const std::pair<std::string S::*, pargen::Id> texts[] = {
        {&S::udpPort, pargen::UdpPort},
        {&S::deviceName, pargen::DeviceName},
        {&S::deviceInstance, pargen::DeviceInstance},
        {&S::mstpMacAddress, pargen::MstpMacAddress},
        {&S::mstpDeviceName, pargen::MstpDeviceName},
        {&S::mstpMaxMaster, pargen::MstpMaxMaster},
        {&S::mstpMaxInfoFrames, pargen::MstpMaxInfoFrames},
        {&S::mstpDeviceInstance, pargen::MstpDeviceInstance},
        {&S::mstpNetworkNumber, pargen::MstpNetworkNumber},
        {&S::snmpStationName, pargen::SnmpStationName},
        {&S::snmpContact, pargen::SnmpContact},
        {&S::snmpLocation, pargen::SnmpLocation},
        {&S::snmpUser, pargen::SnmpUser},
        {&S::authPassphrase, pargen::SnmpAuthPassphrase},
        {&S::privPassphrase, pargen::SnmpPrivPassphrase}};
    for (const auto& [f, id] : texts)
        if (f == field) return id;
    return pargen::ElementCount;
}

namespace {

// The four octets as one number, when each is a byte; otherwise the octet checks report them.
std::optional<std::uint32_t> addressOf(const std::array<std::string, 4>& octets) {
    std::uint32_t address = 0;
    for (const std::string& text : octets) {
        const std::optional<std::int64_t> n = parseInteger(text);
        if (!n || *n < 0 || *n > 255) return std::nullopt;
        address = (address << 8) | static_cast<std::uint32_t>(*n);
    }
    return address;
}

// Set bits only at the top: adding the lowest set bit of the inverted mask leaves none behind.
bool contiguous(std::uint32_t mask) {
    const std::uint32_t hosts = ~mask;
    return (hosts & (hosts + 1)) == 0;
}

struct Subnet {
    std::uint32_t address;
    std::uint32_t mask;
};

// The address and a contiguous mask, when both can be read as such.
std::optional<Subnet> subnetOf(const CommunicationSettings& r) {
    const std::optional<std::uint32_t> address = addressOf(r.ipAddress);
    const std::optional<std::uint32_t> mask = addressOf(r.subnetMask);
    if (!address || !mask || !contiguous(*mask)) return std::nullopt;
    return Subnet{*address, *mask};
}

std::size_t characters(const std::string& text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) decodeUtf8(text, i);
    return count;
}

// SNMPv3 keys are made from pass phrases of at least this many characters.
constexpr std::size_t kPassphraseMinimum = 8;

std::string dotted(std::uint32_t address) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        if (!text.empty()) text += '.';
        text += std::to_string((address >> shift) & 0xFFu);
    }
    return text;
}

// "name = text", the way a fault shows a stored value.
std::string shown(pargen::Id id, const std::string& text) {
    return std::string(pargen::name(id)) + " = \"" + text + "\"";
}

// A stored flag, list index or choice that is not one of its values.
bool outsideItsList(pargen::Id id, const std::string& text) {
    const pargen::Element& e = pargen::element(id);
    switch (e.kind) {
    case pargen::Kind::Flag:
        return text != "0" && text != "1";
    case pargen::Kind::Index: {
        const std::optional<std::int64_t> n = parseInteger(text);
        return !n || *n < e.low || *n > e.high;
    }
    case pargen::Kind::Choice:
        // Read trimmed and in any case, as the text-to-index routines do.
        for (const char* item : pargen::items(id))
            if (equalsIgnoreCaseAscii(trimView(text), item)) return false;
        return true;
    case pargen::Kind::Text:
        return false;
    }
    return false;
}

} // namespace

std::vector<ParGenFault> findParGenFaults(const CommunicationSettingsLoad& loaded) {
    std::vector<ParGenFault> faults;
    if (loaded.load.status != XmlLoadStatus::Loaded) return faults;
    const CommunicationSettings& r = loaded.record;
    const StoredParGen& stored = loaded.stored;

    // Another root is read like Par_Gen, so a file of another kind would build an image of
    // defaults.
    if (stored.root != pargen::kRootElement)
        faults.push_back({TextId::ParGenRootName, stored.root});

    for (const TextId entry : findCommunicationFaults(r)) faults.push_back({entry, {}});

    for (std::size_t i = 0; i < pargen::ElementCount; ++i)
        if (stored.notText[i])
            faults.push_back({TextId::ParGenElementNotText, pargen::kElements[i].name});

    for (std::size_t i = 0; i < pargen::ElementCount; ++i) {
        const auto id = static_cast<pargen::Id>(i);
        if (stored[id] && outsideItsList(id, *stored[id]))
            faults.push_back({TextId::ParGenValueNotInList, shown(id, *stored[id])});
    }

    for (const TooLongText& t : findTooLongTexts(r))
        faults.push_back({TextId::ParGenTextTooLong, std::string(pargen::name(elementOf(t.field))) +
                                                         " (" + std::to_string(t.excess) + ")"});

    // The editor would show one value and the image hold another.
    if (bacnetMode(r) == BacnetMode::Mstp)
        for (const pargen::Id id : {pargen::MstpBaudRate, pargen::MstpDeviceInstance})
            if (!stored[id]) faults.push_back({TextId::ParGenElementMissing, pargen::name(id)});

    // A gateway the device cannot reach directly is never used; the value may still be meant for
    // a later address, so this only warns.
    if (r.gatewayEnabled) {
        const std::optional<Subnet> net = subnetOf(r);
        const std::optional<std::uint32_t> gateway = addressOf(r.gateway);
        if (net && gateway && (*gateway & net->mask) != (net->address & net->mask))
            faults.push_back(
                {TextId::GatewayOutsideSubnet,
                 dotted(*gateway) + ", " + dotted(net->address) + "/" + dotted(net->mask), true});
    }

    // A master that polls for masters only up to an address below its own leaves the token
    // ring without a way back to it.
    if (bacnetMode(r) == BacnetMode::Mstp) {
        const std::optional<std::int64_t> mac = parseInteger(r.mstpMacAddress);
        const std::optional<std::int64_t> maxMaster = parseInteger(r.mstpMaxMaster);
        if (mac && maxMaster && *maxMaster < *mac)
            faults.push_back({TextId::MaxMasterBelowMacAddress,
                              shown(pargen::MstpMaxMaster, r.mstpMaxMaster) + ", " +
                                  shown(pargen::MstpMacAddress, r.mstpMacAddress),
                              true});
    }
    return faults;
}

namespace {

// The elements that validation checks for the record's mode, in its order (the gateway octets
// only while the gateway is enabled).
std::vector<pargen::Id> checkedElements(const CommunicationSettings& r) {
    std::vector<pargen::Id> ids;
    if (isMstp(r)) {
        ids = {pargen::MstpMacAddress, pargen::MstpMaxMaster, pargen::MstpMaxInfoFrames,
               pargen::MstpDeviceInstance, pargen::MstpNetworkNumber};
        addOctets(r, ids);
    } else {
        addOctets(r, ids);
        ids.push_back(pargen::UdpPort);
        ids.push_back(pargen::DeviceInstance);
    }
    return ids;
}

template <typename Record>
auto textOf(Record& r, pargen::Id id) -> decltype(&r.udpPort) {
    using pargen::Id;
    if (id >= Id::Ip1 && id <= Id::Ip4) return &r.ipAddress[static_cast<std::size_t>(id - Id::Ip1)];
    if (id >= Id::Mask1 && id <= Id::Mask4)
        return &r.subnetMask[static_cast<std::size_t>(id - Id::Mask1)];
    if (id >= Id::Gateway1 && id <= Id::Gateway4)
        return &r.gateway[static_cast<std::size_t>(id - Id::Gateway1)];
    switch (id) {
    case Id::UdpPort:
        return &r.udpPort;
    case Id::DeviceInstance:
        return &r.deviceInstance;
    case Id::MstpMacAddress:
        return &r.mstpMacAddress;
    case Id::MstpMaxMaster:
        return &r.mstpMaxMaster;
    case Id::MstpMaxInfoFrames:
        return &r.mstpMaxInfoFrames;
    case Id::MstpDeviceInstance:
        return &r.mstpDeviceInstance;
    case Id::MstpNetworkNumber:
        return &r.mstpNetworkNumber;
    default:
        return nullptr;
    }
}

const std::string* checkedText(const CommunicationSettings& r, pargen::Id id) {
    return textOf(r, id);
}

// The element's text must be an integer within the element's range.
bool passes(const CommunicationSettings& r, pargen::Id id) {
    const pargen::Element& e = pargen::element(id);
    const std::optional<std::int64_t> n = parseInteger(*checkedText(r, id));
    if (!n || *n < e.low || *n > e.high) return false;
    if (id == pargen::UdpPort)
        for (const std::int64_t reserved : kReservedPorts)
            if (*n == reserved) return false;
    return true;
}

} // namespace

std::vector<TextId> findCommunicationFaults(const CommunicationSettings& r) {
    std::vector<TextId> entries;
    for (const pargen::Id id : checkedElements(r))
        if (!passes(r, id)) entries.push_back(pargen::element(id).entry);

    // The device's own address, used in both modes (the SNMP agent is reached over Ethernet).
    const std::optional<std::uint32_t> mask = addressOf(r.subnetMask);
    if (mask && !contiguous(*mask)) entries.push_back(TextId::SubnetMaskNotContiguous);
    if (const std::optional<Subnet> net = subnetOf(r)) {
        // A /31 (a point-to-point link) and a /32 have no network or broadcast address: every
        // address of theirs is a host's.
        const std::uint32_t hosts = ~net->mask;
        const std::uint32_t host = net->address & hosts;
        if (hosts > 1 && (host == 0 || host == hosts)) entries.push_back(TextId::IpAddressNotAHost);
    }

    // Only the security level's own fields: the user and pass phrases of a level without
    // authentication are stored but never used.
    if (r.snmpV3 && r.securityLevel >= 1) {
        if (r.snmpUser.empty()) entries.push_back(TextId::SnmpUserEmpty);
        if (characters(r.authPassphrase) < kPassphraseMinimum)
            entries.push_back(TextId::AuthPassphraseTooShort);
        if (r.securityLevel == 2 && characters(r.privPassphrase) < kPassphraseMinimum)
            entries.push_back(TextId::PrivPassphraseTooShort);
    }
    return entries;
}

std::optional<TextId> findCommunicationFault(const CommunicationSettings& r) {
    const std::vector<TextId> entries = findCommunicationFaults(r);
    if (entries.empty()) return std::nullopt;
    return entries.front();
}

} // namespace lintara
