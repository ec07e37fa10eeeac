#pragma once

#include "core/language/TextId.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The elements of ParGen.xml, with what the editor, the checks and the image compiler know of
// each. Every reader and writer of the file names its elements through this table; a new
// communication parameter is one line here and one field in CommunicationSettings.
namespace lintara::pargen {

inline constexpr const char* kRootElement = "Par_Gen";

// The list items, as stored for the choices and as shown for the indexes.
inline constexpr std::array<const char*, 6> kBaudRates = {"9600",  "19200", "38400",
                                                          "57600", "76800", "115200"};
inline constexpr std::array<const char*, 3> kParities = {"NONE", "ODD", "EVEN"};
inline constexpr std::array<const char*, 3> kSecurityLevels = {"NoAuth NoPriv", "Auth NoPriv",
                                                               "Auth Priv"};
inline constexpr std::array<const char*, 2> kAuthModes = {"MD5", "SHA"};
inline constexpr std::array<const char*, 2> kPrivModes = {"DES", "AES"};

// The label of an element the editor shows without a caption from the catalogue: an octet after
// the first of its row, or one with a fixed caption.
inline constexpr TextId kNoLabel = static_cast<TextId>(-1);

enum class Kind {
    Text,   // kept as typed
    Flag,   // "1" on, anything else off
    Index,  // a list place stored as its number
    Choice, // a list item stored as its text
};

struct Element {
    const char* name = nullptr;
    Kind kind = Kind::Text;
    const char* editorDefault = "";     // what the editor shows when the file lacks the element
    const char* imageDefault = nullptr; // what the image takes then, where it differs
    std::int64_t low = 0;               // an Index runs over low..high; a checked value must too
    std::int64_t high = -1;             // below low: not range-checked
    TextId entry{};                     // the fault of a value outside low..high
    const char* const* items = nullptr; // of an Index or a Choice
    std::size_t itemCount = 0;
    // The editor's caption: a catalogue entry, or a fixed text the catalogue does not hold.
    TextId label = kNoLabel;
    const char* fixedLabel = nullptr;
    std::size_t typingLimit = 0; // characters the editor lets the user type; 0: no limit
    std::size_t imageUnits = 0;  // UTF-16 units the configuration image holds of a text
};

// In file order. BACnet_Desc_Chars_Limit is written after BACnet_DEV_IDE in BACnet/IP mode and
// after BACnet_Ser_Network in MS/TP mode; readers find it anywhere.
enum Id {
    Ip1,
    Ip2,
    Ip3,
    Ip4,
    Mask1,
    Mask2,
    Mask3,
    Mask4,
    Gateway1,
    Gateway2,
    Gateway3,
    Gateway4,
    GatewayEnabled,
    UdpPort,
    DeviceName,
    DeviceInstance,
    LongDescriptions,
    BbmdEnabled,
    ForeignDeviceEnabled,
    BacnetType,
    MstpBaudRate,
    MstpParity,
    MstpMacAddress,
    MstpDeviceName,
    MstpMaxMaster,
    MstpMaxInfoFrames,
    MstpDeviceInstance,
    MstpNetworkNumber,
    SnmpStationName,
    SnmpContact,
    SnmpLocation,
    SnmpV1,
    SnmpV2c,
    SnmpV3,
    SnmpUser,
    SnmpSecurityLevel,
    SnmpAuthPassphrase,
    SnmpAuthMode,
    SnmpPrivPassphrase,
    SnmpPrivMode,
    ElementCount
};

inline constexpr std::int64_t kMaxDeviceInstance = 4194303;

inline constexpr std::array<Element, ElementCount> kElements = {{
    {.name = "BACnet_IP1",
     .editorDefault = "192",
     .low = 0,
     .high = 255,
     .entry = TextId::IpAddress1Range,
     .label = TextId::IpAddress},
    {.name = "BACnet_IP2",
     .editorDefault = "168",
     .low = 0,
     .high = 255,
     .entry = TextId::IpAddress2Range},
    {.name = "BACnet_IP3",
     .editorDefault = "0",
     .low = 0,
     .high = 255,
     .entry = TextId::IpAddress3Range},
    {.name = "BACnet_IP4",
     .editorDefault = "5",
     .low = 0,
     .high = 255,
     .entry = TextId::IpAddress4Range},
    {.name = "BACnet_SM1",
     .editorDefault = "255",
     .low = 0,
     .high = 255,
     .entry = TextId::SubnetMask1Range,
     .label = TextId::SubnetMask},
    {.name = "BACnet_SM2",
     .editorDefault = "255",
     .low = 0,
     .high = 255,
     .entry = TextId::SubnetMask2Range},
    {.name = "BACnet_SM3",
     .editorDefault = "255",
     .low = 0,
     .high = 255,
     .entry = TextId::SubnetMask3Range},
    {.name = "BACnet_SM4",
     .editorDefault = "0",
     .low = 0,
     .high = 255,
     .entry = TextId::SubnetMask4Range},
    {.name = "BACnet_GAT1",
     .editorDefault = "192",
     .low = 0,
     .high = 255,
     .entry = TextId::Gateway1Range},
    {.name = "BACnet_GAT2",
     .editorDefault = "168",
     .low = 0,
     .high = 255,
     .entry = TextId::Gateway2Range},
    {.name = "BACnet_GAT3",
     .editorDefault = "0",
     .low = 0,
     .high = 255,
     .entry = TextId::Gateway3Range},
    {.name = "BACnet_GAT4",
     .editorDefault = "1",
     .low = 0,
     .high = 255,
     .entry = TextId::Gateway4Range},
    {.name = "BACnet_EN_GAT", .kind = Kind::Flag, .editorDefault = "0", .label = TextId::Gateway},
    // 10000 and 10001 are refused as well: the converter keeps them for itself.
    {.name = "BACnet_PORT",
     .editorDefault = "47808",
     .low = 0,
     .high = 65535,
     .entry = TextId::PortRange,
     .label = TextId::Port},
    {.name = "BACnet_NAME_STA",
     .editorDefault = "devicename1",
     .label = TextId::BacnetDeviceName,
     .typingLimit = 15,
     .imageUnits = 16},
    {.name = "BACnet_DEV_IDE",
     .editorDefault = "1",
     .low = 0,
     .high = kMaxDeviceInstance,
     .entry = TextId::DeviceIdentifierRange,
     .label = TextId::DeviceIdentifier},
    // "BACnet description up to 32 chars".
    {.name = "BACnet_Desc_Chars_Limit",
     .kind = Kind::Flag,
     .editorDefault = "0",
     .label = TextId::LongDescriptions},
    {.name = "BACnet_EN_BBMD",
     .kind = Kind::Flag,
     .editorDefault = "0",
     .label = TextId::EnableBbmd},
    {.name = "BACnet_EN_FDR", .kind = Kind::Flag, .editorDefault = "0", .label = TextId::AcceptFdr},
    // 0 BACnet/IP, 1 BACnet MS/TP.
    {.name = "BACnet_Type",
     .kind = Kind::Index,
     .editorDefault = "0",
     .low = 0,
     .high = 1,
     .label = TextId::BacnetType},
    // The image's default is the list's first rate, 9600.
    {.name = "BACnet_Ser_Baudrate",
     .kind = Kind::Index,
     .editorDefault = "3",
     .imageDefault = "0",
     .low = 0,
     .high = 5,
     .items = kBaudRates.data(),
     .itemCount = kBaudRates.size(),
     .label = TextId::Baudrate},
    {.name = "BACnet_Ser_Parity",
     .kind = Kind::Index,
     .editorDefault = "0",
     .low = 0,
     .high = 2,
     .items = kParities.data(),
     .itemCount = kParities.size(),
     .label = TextId::Parity},
    {.name = "BACnet_Ser_ID",
     .editorDefault = "0",
     .low = 0,
     .high = 127,
     .entry = TextId::MacAddressRange,
     .label = TextId::MacAddress},
    {.name = "BACnet_Ser_NAME_STA",
     .editorDefault = "devicename1",
     .label = TextId::MstpDeviceName,
     .typingLimit = 15,
     .imageUnits = 16},
    {.name = "BACnet_Ser_Max_Master",
     .editorDefault = "1",
     .low = 1,
     .high = 127,
     .entry = TextId::MaxMasterRange,
     .label = TextId::MaxMaster},
    {.name = "BACnet_Ser_Max_Info_Frames",
     .editorDefault = "1",
     .low = 1,
     .high = 100,
     .entry = TextId::MaxInfoFramesRange,
     .label = TextId::MaxInfoFrames},
    {.name = "BACnet_Ser_DEV_IDE",
     .editorDefault = "1",
     .imageDefault = "0",
     .low = 0,
     .high = kMaxDeviceInstance,
     .entry = TextId::DeviceInstanceRange,
     .label = TextId::DeviceInstance},
    {.name = "BACnet_Ser_Network",
     .editorDefault = "1",
     .low = 1,
     .high = 65534,
     .entry = TextId::NetworkRange,
     .label = TextId::Network},
    {.name = "SNMP_Name_of_Station",
     .editorDefault = "SNMPdevice1",
     .fixedLabel = "SNMP Name of Station",
     .typingLimit = 15,
     .imageUnits = 15},
    {.name = "SNMP_Contact", .fixedLabel = "Contact", .typingLimit = 16, .imageUnits = 16},
    {.name = "SNMP_Location", .fixedLabel = "Location", .typingLimit = 16, .imageUnits = 16},
    {.name = "SNMP_VERSION1",
     .kind = Kind::Flag,
     .editorDefault = "0",
     .label = TextId::SnmpVersion1},
    {.name = "SNMP_VERSION2",
     .kind = Kind::Flag,
     .editorDefault = "0",
     .label = TextId::SnmpVersion2},
    {.name = "SNMP_VERSION3",
     .kind = Kind::Flag,
     .editorDefault = "0",
     .label = TextId::SnmpVersion3},
    {.name = "SNMP_VER3_USER", .label = TextId::SnmpUser, .typingLimit = 19, .imageUnits = 20},
    {.name = "SNMP_VER3_SECURITY_LEVEL",
     .kind = Kind::Choice,
     .editorDefault = "NoAuth NoPriv",
     .items = kSecurityLevels.data(),
     .itemCount = kSecurityLevels.size(),
     .label = TextId::SecurityLevel},
    {.name = "SNMP_VER3_AUTHORITY",
     .label = TextId::Authority,
     .typingLimit = 15,
     .imageUnits = 16},
    {.name = "SNMP_VER3_AUTHORITY_MODE",
     .kind = Kind::Choice,
     .editorDefault = "MD5",
     .items = kAuthModes.data(),
     .itemCount = kAuthModes.size(),
     .label = TextId::AuthorityMode},
    {.name = "SNMP_VER3_PRIVACY", .label = TextId::Privacy, .typingLimit = 15, .imageUnits = 16},
    {.name = "SNMP_VER3_PRIVACY_MODE",
     .kind = Kind::Choice,
     .editorDefault = "DES",
     .items = kPrivModes.data(),
     .itemCount = kPrivModes.size(),
     .label = TextId::PrivacyMode},
}};

constexpr const Element& element(Id id) { return kElements[static_cast<std::size_t>(id)]; }
constexpr const char* name(Id id) { return element(id).name; }
// The four elements of an address, mask or gateway octet group starting at `first`.
constexpr Id octet(Id first, int i) { return static_cast<Id>(static_cast<int>(first) + i); }

constexpr std::string_view imageDefault(Id id) {
    const Element& e = element(id);
    return e.imageDefault != nullptr ? e.imageDefault : e.editorDefault;
}
constexpr std::span<const char* const> items(Id id) {
    return {element(id).items, element(id).itemCount};
}

// The number a default text holds; the defaults are plain decimal digits.
constexpr std::int64_t number(std::string_view digits) {
    std::int64_t n = 0;
    for (const char c : digits) n = n * 10 + (c - '0');
    return n;
}
static_assert(
    [] {
        for (const Element& e : kElements) {
            // Texts without a range and choices may hold anything.
            if ((e.kind == Kind::Text && e.high < e.low) || e.kind == Kind::Choice) continue;
            for (const char* text : {e.editorDefault, e.imageDefault})
                for (; text != nullptr && *text != '\0'; ++text)
                    if (*text < '0' || *text > '9') return false;
        }
        return true;
    }(),
    "numeric defaults are digits");

static_assert(
    [] {
        for (const Element& e : kElements)
            if (e.kind == Kind::Index && e.itemCount != 0 &&
                (e.low != 0 || e.high + 1 != static_cast<std::int64_t>(e.itemCount)))
                return false;
        return true;
    }(),
    "an index runs over its list");

static_assert(
    [] {
        for (const Element& e : kElements) {
            if ((e.typingLimit != 0 || e.imageUnits != 0) && e.kind != Kind::Text) return false;
            // Whatever the editor lets the user type, the image holds whole.
            if (e.typingLimit > e.imageUnits) return false;
        }
        return true;
    }(),
    "typed texts fit the image");

// What the editor starts from: the text, the flag, the list place.
inline std::string editorText(Id id) { return std::string(element(id).editorDefault); }
consteval bool editorFlag(Id id) { return std::string_view(element(id).editorDefault) == "1"; }
consteval int editorIndex(Id id) {
    const Element& e = element(id);
    if (e.kind == Kind::Choice) {
        for (std::size_t i = 0; i < e.itemCount; ++i)
            if (std::string_view(e.editorDefault) == e.items[i]) return static_cast<int>(i);
        throw "a choice's default is one of its items";
    }
    return static_cast<int>(number(e.editorDefault));
}

// A flag is on only when its text is exactly "1".
constexpr bool isOn(std::string_view text) { return text == "1"; }

} // namespace lintara::pargen
