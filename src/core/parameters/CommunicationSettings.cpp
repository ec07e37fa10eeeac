#include "core/parameters/CommunicationSettings.h"
#include "core/common/Xml.h"

#include "core/parameters/SnmpChoices.h"
#include "core/common/Text.h"
#include "core/common/Version.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace lintara {

namespace {

constexpr int kMstpMode = 1;

bool isMstp(const CommunicationSettings& r) { return r.bacnetMode == kMstpMode; }

// Where BACnet_Desc_Chars_Limit may stand: after BACnet_DEV_IDE in BACnet/IP mode, after
// BACnet_Ser_Network in MS/TP mode.
enum class DescSlot { IP, MSTP };

// Walks every stored value in file order, so reading and writing share one list of names.
// The visitor gets text(name, string&), flag(name, bool&), index(name, int&, count),
// choice(name, int&, items, toIndex) and descLimit(slot, record&).
template <typename Record, typename Visitor>
void visitFields(Record& r, Visitor& v) {
    static constexpr const char* kIP[4] = {"BACnet_IP1", "BACnet_IP2", "BACnet_IP3", "BACnet_IP4"};
    static constexpr const char* kSM[4] = {"BACnet_SM1", "BACnet_SM2", "BACnet_SM3", "BACnet_SM4"};
    static constexpr const char* kGAT[4] = {"BACnet_GAT1", "BACnet_GAT2", "BACnet_GAT3",
                                            "BACnet_GAT4"};
    for (int i = 0; i < 4; ++i) v.text(kIP[i], r.ipAddress[i]);
    for (int i = 0; i < 4; ++i) v.text(kSM[i], r.subnetMask[i]);
    for (int i = 0; i < 4; ++i) v.text(kGAT[i], r.gateway[i]);
    v.flag("BACnet_EN_GAT", r.gatewayEnabled);
    v.text("BACnet_PORT", r.udpPort);
    v.text("BACnet_NAME_STA", r.deviceName);
    v.text("BACnet_DEV_IDE", r.deviceInstance);
    v.descLimit(DescSlot::IP, r);
    v.flag("BACnet_EN_BBMD", r.bbmdEnabled);
    v.flag("BACnet_EN_FDR", r.foreignDeviceEnabled);
    v.index("BACnet_Type", r.bacnetMode, 2);
    v.index("BACnet_Ser_Baudrate", r.mstpBaudRate, static_cast<int>(kBaudRates.size()));
    v.index("BACnet_Ser_Parity", r.mstpParity, static_cast<int>(kParities.size()));
    v.text("BACnet_Ser_ID", r.mstpMacAddress);
    v.text("BACnet_Ser_NAME_STA", r.mstpDeviceName);
    v.text("BACnet_Ser_Max_Master", r.mstpMaxMaster);
    v.text("BACnet_Ser_Max_Info_Frames", r.mstpMaxInfoFrames);
    v.text("BACnet_Ser_DEV_IDE", r.mstpDeviceInstance);
    v.text("BACnet_Ser_Network", r.mstpNetworkNumber);
    v.descLimit(DescSlot::MSTP, r);
    v.text("SNMP_Name_of_Station", r.snmpStationName);
    v.text("SNMP_Contact", r.snmpContact);
    v.text("SNMP_Location", r.snmpLocation);
    v.flag("SNMP_VERSION1", r.snmpV1);
    v.flag("SNMP_VERSION2", r.snmpV2c);
    v.flag("SNMP_VERSION3", r.snmpV3);
    v.text("SNMP_VER3_USER", r.snmpUser);
    v.choice("SNMP_VER3_SECURITY_LEVEL", r.securityLevel, kSecurityLevels, securityLevelIndex);
    v.text("SNMP_VER3_AUTHORITY", r.authPassphrase);
    v.choice("SNMP_VER3_AUTHORITY_MODE", r.authMode, kAuthModes, authModeIndex);
    v.text("SNMP_VER3_PRIVACY", r.privPassphrase);
    v.choice("SNMP_VER3_PRIVACY_MODE", r.privMode, kPrivModes, privModeIndex);
}

constexpr const char* kDescLimit = "BACnet_Desc_Chars_Limit";

// Fills a default record; whatever is missing or unreadable keeps its default.
class Reader {
public:
    explicit Reader(pugi::xml_node root) : root_(root) {}

    void text(const char* name, std::string& value) {
        if (auto t = elementText(root_, {name})) value = std::move(*t);
    }
    void flag(const char* name, bool& value) {
        if (auto t = elementText(root_, {name})) value = *t == "1";
    }
    // A number outside the list keeps the default, so the lists can always show the record.
    void index(const char* name, int& value, int count) {
        const auto t = elementText(root_, {name});
        if (!t) return;
        const std::optional<std::int64_t> n = parseInteger(*t);
        if (n && *n >= 0 && *n < count) value = static_cast<int>(*n);
    }
    template <std::size_t N>
    void choice(const char* name, int& value, const std::array<const char*, N>&,
                int (*toIndex)(std::string_view)) {
        if (auto t = elementText(root_, {name})) value = toIndex(*t);
    }
    // One stored flag feeds both modes' check boxes, wherever it stands.
    void descLimit(DescSlot slot, CommunicationSettings& r) {
        if (slot != DescSlot::IP) return;
        bool on = false;
        flag(kDescLimit, on);
        r.longDescriptionsIp = r.longDescriptionsMstp = on;
    }

private:
    pugi::xml_node root_;
};

class Writer {
public:
    explicit Writer(pugi::xml_node root) : root_(root) {}

    void text(const char* name, const std::string& value) {
        root_.append_child(name).text().set(value.c_str());
    }
    void flag(const char* name, bool value) { text(name, value ? "1" : "0"); }
    void index(const char* name, int value, int) { text(name, std::to_string(value)); }
    template <std::size_t N>
    void choice(const char* name, int value, const std::array<const char*, N>& items,
                int (*)(std::string_view)) {
        const bool inList = value >= 0 && static_cast<std::size_t>(value) < N;
        text(name, items[inList ? static_cast<std::size_t>(value) : 0]);
    }
    // Only the selected mode's check box is saved, at that mode's place.
    void descLimit(DescSlot slot, const CommunicationSettings& r) {
        if (slot == DescSlot::MSTP && isMstp(r)) flag(kDescLimit, r.longDescriptionsMstp);
        if (slot == DescSlot::IP && !isMstp(r)) flag(kDescLimit, r.longDescriptionsIp);
    }

private:
    pugi::xml_node root_;
};

pugi::xml_document buildDocument(const CommunicationSettings& record) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Par_Gen");
    doc.append_child(pugi::node_comment).set_value(kVersionComment);
    Writer writer(root);
    visitFields(record, writer);
    return doc;
}

// One validation step: the field's text must be an integer within [low, high].
struct Check {
    const std::string& text;
    std::int64_t low;
    std::int64_t high;
    int entry;
    bool isPort = false;
};

// Ports that the converter keeps for itself.
constexpr std::int64_t kReservedPorts[] = {10000, 10001};

bool passes(const Check& c) {
    const std::optional<std::int64_t> n = parseInteger(c.text);
    if (!n || *n < c.low || *n > c.high) return false;
    if (c.isPort)
        for (const std::int64_t reserved : kReservedPorts)
            if (*n == reserved) return false;
    return true;
}

// The address, mask and gateway octets, in the same order and with the same messages in both
// modes: the device stores them as single bytes whatever the mode.
void addOctetChecks(const CommunicationSettings& r, std::vector<Check>& checks) {
    for (int i = 0; i < 4; ++i) checks.push_back({r.ipAddress[i], 0, 255, 206 + i});
    for (int i = 0; i < 4; ++i) checks.push_back({r.subnetMask[i], 0, 255, 210 + i});
    if (r.gatewayEnabled)
        for (int i = 0; i < 4; ++i) checks.push_back({r.gateway[i], 0, 255, 214 + i});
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

std::string communicationSettingsXml(const CommunicationSettings& record) { return xmlToString(buildDocument(record)); }

WriteResult writeCommunicationSettings(const std::filesystem::path& file, const CommunicationSettings& record) {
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

std::optional<int> findCommunicationFault(const CommunicationSettings& r) {
    std::vector<Check> checks;
    if (isMstp(r)) {
        checks.push_back({r.mstpMacAddress, 0, 127, 222});
        checks.push_back({r.mstpMaxMaster, 1, 127, 1053});
        checks.push_back({r.mstpMaxInfoFrames, 1, 100, 1054});
        checks.push_back({r.mstpDeviceInstance, 0, 4194303, 1050});
        checks.push_back({r.mstpNetworkNumber, 1, 65534, 1056});
        addOctetChecks(r, checks);
    } else {
        addOctetChecks(r, checks);
        checks.push_back({r.udpPort, 0, 65535, 218, true});
        checks.push_back({r.deviceInstance, 0, 4194303, 220});
    }
    for (const Check& c : checks)
        if (!passes(c)) return c.entry;
    return std::nullopt;
}

BacnetMode readBacnetMode(const std::filesystem::path& parGenFile) {
    pugi::xml_document doc;
    if (loadXmlFile(parGenFile, doc).status != XmlLoadStatus::Loaded) return BacnetMode::Ip;
    const std::optional<std::string> text = elementText(documentRoot(doc), {"BACnet_Type"});
    if (!text) return BacnetMode::Ip;
    const std::optional<std::int64_t> n = parseInteger(*text);
    if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max())
        return BacnetMode::Ip;
    return static_cast<BacnetMode>(*n);
}

} // namespace lintara
