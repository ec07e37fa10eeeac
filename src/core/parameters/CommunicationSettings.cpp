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

// Fills a default record; whatever is missing or unreadable keeps its default.
class Reader {
public:
    explicit Reader(pugi::xml_node root) : root_(root) {}

    void text(pargen::Id id, std::string& value) {
        if (auto t = elementText(root_, {pargen::name(id)})) value = std::move(*t);
    }
    void flag(pargen::Id id, bool& value) {
        if (auto t = elementText(root_, {pargen::name(id)})) value = pargen::isOn(*t);
    }
    // A number outside the list keeps the default, so the lists can always show the record.
    void index(pargen::Id id, int& value) {
        const auto t = elementText(root_, {pargen::name(id)});
        if (!t) return;
        const std::optional<std::int64_t> n = parseInteger(*t);
        const pargen::Element& e = pargen::element(id);
        if (n && *n >= e.low && *n <= e.high) value = static_cast<int>(*n);
    }
    void choice(pargen::Id id, int& value, int (*toIndex)(std::string_view)) {
        if (auto t = elementText(root_, {pargen::name(id)})) value = toIndex(*t);
    }
    // One stored flag feeds both modes' check boxes, wherever it stands.
    void descLimit(DescSlot slot, CommunicationSettings& r) {
        if (slot != DescSlot::IP) return;
        bool on = false;
        flag(pargen::LongDescriptions, on);
        r.longDescriptionsIp = r.longDescriptionsMstp = on;
    }

private:
    pugi::xml_node root_;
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

// The address, mask and gateway octets, in the same order and with the same messages in both
// modes: the device stores them as single bytes whatever the mode.
void addOctets(const CommunicationSettings& r, std::vector<pargen::Id>& ids) {
    for (const pargen::Id first : {pargen::Ip1, pargen::Mask1, pargen::Gateway1}) {
        if (first == pargen::Gateway1 && !r.gatewayEnabled) break;
        for (int i = 0; i < 4; ++i) ids.push_back(pargen::octet(first, i));
    }
}

} // namespace

CommunicationSettingsLoad readCommunicationSettings(const std::filesystem::path& file) {
    CommunicationSettingsLoad result;
    pugi::xml_document doc;
    result.load = loadXmlFile(file, doc);
    if (result.load.status != XmlLoadStatus::Loaded) return result;
    Reader reader(documentRoot(doc));
    visitFields(result.record, reader);
    return result;
}

std::string communicationSettingsXml(const CommunicationSettings& record) {
    return xmlToString(buildDocument(record));
}

Outcome writeCommunicationSettings(const std::filesystem::path& file,
                                   const CommunicationSettings& record) {
    return writeFileAtomically(file, communicationSettingsXml(record), FileAccess::OwnerOnly);
}

std::optional<TooLongText> findTooLongText(const CommunicationSettings& r) {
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
    for (const auto& [field, units] : texts) {
        const std::string& text = r.*field;
        std::size_t used = 0;
        for (std::size_t i = 0; i < text.size();) used += decodeUtf8(text, i) >= 0x10000 ? 2 : 1;
        if (used > units) return TooLongText{field, used - units};
    }
    return std::nullopt;
}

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

namespace {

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

} // namespace

const std::string* checkedText(const CommunicationSettings& r, pargen::Id id) {
    return textOf(r, id);
}
std::string* checkedText(CommunicationSettings& r, pargen::Id id) { return textOf(r, id); }

std::optional<TextId> findCommunicationFault(const CommunicationSettings& r) {
    for (const pargen::Id id : checkedElements(r))
        if (!passes(r, id)) return pargen::element(id).entry;
    return std::nullopt;
}

BacnetMode readBacnetMode(const std::filesystem::path& parGenFile) {
    pugi::xml_document doc;
    if (loadXmlFile(parGenFile, doc).status != XmlLoadStatus::Loaded) return BacnetMode::Ip;
    const std::optional<std::string> text =
        elementText(documentRoot(doc), {pargen::name(pargen::BacnetType)});
    if (!text) return BacnetMode::Ip;
    const std::optional<std::int64_t> n = parseInteger(*text);
    if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max())
        return BacnetMode::Ip;
    return static_cast<BacnetMode>(*n);
}

} // namespace lintara
