#pragma once

#include "core/common/AtomicFile.h"
#include "core/common/LoadStatus.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>

namespace lintara {

// How the converter speaks BACnet: the stored BACnet_Type (other stored values pass through).
enum class BacnetMode : int { Ip = 0, Mstp = 1 };

// The converter's communication parameters as stored in ParGen.xml. Text fields hold exactly
// what was typed; they are checked only by findCommunicationFault.
struct CommunicationSettings {
    // Ethernet and BACnet/IP, kept in both modes.
    std::array<std::string, 4> ipAddress{"192", "168", "0", "5"};
    std::array<std::string, 4> subnetMask{"255", "255", "255", "0"};
    std::array<std::string, 4> gateway{"192", "168", "0", "1"};
    bool gatewayEnabled = false;
    std::string udpPort = "47808";
    std::string deviceName = "devicename1";
    std::string deviceInstance = "1";
    // One stored flag, shown by one check box per mode; the selected mode's box is saved.
    bool longDescriptionsIp = false;
    bool longDescriptionsMstp = false;
    bool bbmdEnabled = false;
    bool foreignDeviceEnabled = false;

    // BACnet type and MS/TP.
    int bacnetMode = 0;   // 0 BACnet/IP, 1 BACnet MS/TP (BacnetMode)
    int mstpBaudRate = 3;  // index into 9600 19200 38400 57600 76800 115200
    int mstpParity = 0;    // index into NONE ODD EVEN
    std::string mstpMacAddress = "0";
    std::string mstpDeviceName = "devicename1";
    std::string mstpMaxMaster = "1";
    std::string mstpMaxInfoFrames = "1";
    std::string mstpDeviceInstance = "1";
    std::string mstpNetworkNumber = "1";

    // SNMP agent.
    std::string snmpStationName = "SNMPdevice1";
    std::string snmpContact;
    std::string snmpLocation;
    bool snmpV1 = false;
    bool snmpV2c = false;
    bool snmpV3 = false;
    std::string snmpUser;
    int securityLevel = 0; // NoAuth NoPriv, Auth NoPriv, Auth Priv
    std::string authPassphrase;
    int authMode = 0;      // MD5, SHA
    std::string privPassphrase;
    int privMode = 0;      // DES, AES

    bool operator==(const CommunicationSettings&) const = default;
};

struct CommunicationSettingsLoad {
    CommunicationSettings record;  // defaults for whatever could not be read
    XmlLoad load;         // Missing is not a fault; Malformed and Unreadable carry a message
};

// Reads ParGen.xml: the first element is the root, each element by name in its own guard, flags only
// on exactly "1", list indexes as integers with their defaults, SNMPv3 choices through the
// text-to-index routines.
CommunicationSettingsLoad readCommunicationSettings(const std::filesystem::path& file);

// The whole file, elements in their fixed order, the version comment after the root.
std::string communicationSettingsXml(const CommunicationSettings& record);
// Written atomically and readable by the owner only: it holds the SNMPv3 pass phrases.
WriteResult writeCommunicationSettings(const std::filesystem::path& file, const CommunicationSettings& record);

// The BACnet mode alone, for the update dialog: BacnetMode::Ip when the file, its element
// BACnet_Type or an integer in it is missing.
BacnetMode readBacnetMode(const std::filesystem::path& file);

// Validation of the selected mode's fields, in their fixed order: the catalogue entry of the
// first failing check, or nothing when every check passes.
std::optional<int> findCommunicationFault(const CommunicationSettings& record);

// The UTF-16 units the configuration image holds of each text; the image cuts a longer one.
inline constexpr std::size_t kDeviceNameUnits = 16;
inline constexpr std::size_t kSnmpStationNameUnits = 15;
inline constexpr std::size_t kSnmpContactUnits = 16;
inline constexpr std::size_t kSnmpLocationUnits = 16;
inline constexpr std::size_t kSnmpUserUnits = 20;
inline constexpr std::size_t kPassphraseUnits = 16;

// A text the image would cut: which one, and by how many units it is too long.
struct TooLongText {
    std::string CommunicationSettings::*field;
    std::size_t excess;
};
// The first text, in the dialog's order, that the image would write and cannot hold; the
// editor's typing limits do not apply to values read from the file.
std::optional<TooLongText> findTooLongText(const CommunicationSettings& record);

// The list items, as stored for the SNMPv3 choices.
inline constexpr std::array<const char*, 3> kSecurityLevels = {"NoAuth NoPriv", "Auth NoPriv",
                                                               "Auth Priv"};
inline constexpr std::array<const char*, 2> kAuthModes = {"MD5", "SHA"};
inline constexpr std::array<const char*, 2> kPrivModes = {"DES", "AES"};
inline constexpr std::array<const char*, 6> kBaudRates = {"9600",  "19200", "38400",
                                                          "57600", "76800", "115200"};
inline constexpr std::array<const char*, 3> kParities = {"NONE", "ODD", "EVEN"};

} // namespace lintara
