#pragma once

#include "core/common/LoadStatus.h"
#include "core/common/Outcome.h"
#include "core/parameters/ParGenSchema.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lintara {

// How the converter speaks BACnet: BACnet_Type 1 is MS/TP, anything else BACnet/IP.
enum class BacnetMode : int { Ip = 0, Mstp = 1 };

// The converter's communication parameters as stored in ParGen.xml. Text fields hold exactly
// what was typed; they are checked only by findCommunicationFaults and findParGenFaults.
struct CommunicationSettings {
    // Ethernet and BACnet/IP, kept in both modes.
    std::array<std::string, 4> ipAddress{
        pargen::editorText(pargen::Ip1), pargen::editorText(pargen::Ip2),
        pargen::editorText(pargen::Ip3), pargen::editorText(pargen::Ip4)};
    std::array<std::string, 4> subnetMask{
        pargen::editorText(pargen::Mask1), pargen::editorText(pargen::Mask2),
        pargen::editorText(pargen::Mask3), pargen::editorText(pargen::Mask4)};
    std::array<std::string, 4> gateway{
        pargen::editorText(pargen::Gateway1), pargen::editorText(pargen::Gateway2),
        pargen::editorText(pargen::Gateway3), pargen::editorText(pargen::Gateway4)};
    bool gatewayEnabled = pargen::editorFlag(pargen::GatewayEnabled);
    std::string udpPort = pargen::editorText(pargen::UdpPort);
    std::string deviceName = pargen::editorText(pargen::DeviceName);
    std::string deviceInstance = pargen::editorText(pargen::DeviceInstance);
    // One stored flag, shown by one check box per mode; the selected mode's box is saved.
    bool longDescriptionsIp = pargen::editorFlag(pargen::LongDescriptions);
    bool longDescriptionsMstp = pargen::editorFlag(pargen::LongDescriptions);
    bool bbmdEnabled = pargen::editorFlag(pargen::BbmdEnabled);
    bool foreignDeviceEnabled = pargen::editorFlag(pargen::ForeignDeviceEnabled);

    // BACnet type and MS/TP.
    int bacnetMode = pargen::editorIndex(pargen::BacnetType);     // BacnetMode
    int mstpBaudRate = pargen::editorIndex(pargen::MstpBaudRate); // into kBaudRates
    int mstpParity = pargen::editorIndex(pargen::MstpParity);     // into kParities
    std::string mstpMacAddress = pargen::editorText(pargen::MstpMacAddress);
    std::string mstpDeviceName = pargen::editorText(pargen::MstpDeviceName);
    std::string mstpMaxMaster = pargen::editorText(pargen::MstpMaxMaster);
    std::string mstpMaxInfoFrames = pargen::editorText(pargen::MstpMaxInfoFrames);
    std::string mstpDeviceInstance = pargen::editorText(pargen::MstpDeviceInstance);
    std::string mstpNetworkNumber = pargen::editorText(pargen::MstpNetworkNumber);

    // SNMP agent.
    std::string snmpStationName = pargen::editorText(pargen::SnmpStationName);
    std::string snmpContact = pargen::editorText(pargen::SnmpContact);
    std::string snmpLocation = pargen::editorText(pargen::SnmpLocation);
    bool snmpV1 = pargen::editorFlag(pargen::SnmpV1);
    bool snmpV2c = pargen::editorFlag(pargen::SnmpV2c);
    bool snmpV3 = pargen::editorFlag(pargen::SnmpV3);
    std::string snmpUser = pargen::editorText(pargen::SnmpUser);
    int securityLevel = pargen::editorIndex(pargen::SnmpSecurityLevel); // into kSecurityLevels
    std::string authPassphrase = pargen::editorText(pargen::SnmpAuthPassphrase);
    int authMode = pargen::editorIndex(pargen::SnmpAuthMode); // into kAuthModes
    std::string privPassphrase = pargen::editorText(pargen::SnmpPrivPassphrase);
    int privMode = pargen::editorIndex(pargen::SnmpPrivMode); // into kPrivModes

    bool operator==(const CommunicationSettings&) const = default;
};

// What ParGen.xml holds, byte for byte: the root element's name and each element's text;
// nothing for a missing element or one that holds more than text.
struct StoredParGen {
    std::string root; // empty when no file was read
    std::array<std::optional<std::string>, pargen::ElementCount> texts{};
    // Elements that are there but hold more than text, so that every reader takes the default.
    std::array<bool, pargen::ElementCount> notText{};

    const std::optional<std::string>& operator[](pargen::Id id) const {
        return texts[static_cast<std::size_t>(id)];
    }
};

struct CommunicationSettingsLoad {
    CommunicationSettings record; // defaults for whatever could not be read
    XmlLoad load;        // Missing is not a fault; Malformed and Unreadable carry a message
    StoredParGen stored; // the texts the record was read from
};

// Reads ParGen.xml, the one reading every reader shares: the first element is the root, each
// element by name in its own guard, flags only on exactly "1", list indexes as integers with
// their defaults, SNMPv3 choices through the text-to-index routines. `buffer` holds the file's
// text while it is read.
CommunicationSettingsLoad readCommunicationSettings(const std::filesystem::path& file);
CommunicationSettingsLoad readCommunicationSettings(const std::filesystem::path& file,
                                                    std::string& buffer);

// What the record means, for every reader: BACnet MS/TP only for the index 1 (the record's
// reading leaves anything else, a missing element included, at BACnet/IP); the description
// limit of the selected mode (both boxes hold the one stored flag); the elements the selected
// mode takes its device instance and device name from.
BacnetMode bacnetMode(const CommunicationSettings& record);
bool longDescriptions(const CommunicationSettings& record);
pargen::Id deviceInstanceElement(const CommunicationSettings& record);
pargen::Id deviceNameElement(const CommunicationSettings& record);

// The whole file, elements in their fixed order, the version comment after the root.
std::string communicationSettingsXml(const CommunicationSettings& record);
// Written atomically and readable by the owner only: it holds the SNMPv3 pass phrases.
Outcome writeCommunicationSettings(const std::filesystem::path& file,
                                   const CommunicationSettings& record);

// Validation of the selected mode's fields, in their fixed order: the catalogue entries of every
// failing check, and the first of them (the editor's message on OK).
std::vector<TextId> findCommunicationFaults(const CommunicationSettings& record);
std::optional<TextId> findCommunicationFault(const CommunicationSettings& record);

// The UTF-16 units the configuration image holds of each text; the image cuts a longer one.
inline constexpr std::size_t kDeviceNameUnits = pargen::element(pargen::DeviceName).imageUnits;
inline constexpr std::size_t kSnmpStationNameUnits =
    pargen::element(pargen::SnmpStationName).imageUnits;
inline constexpr std::size_t kSnmpContactUnits = pargen::element(pargen::SnmpContact).imageUnits;
inline constexpr std::size_t kSnmpLocationUnits = pargen::element(pargen::SnmpLocation).imageUnits;
inline constexpr std::size_t kSnmpUserUnits = pargen::element(pargen::SnmpUser).imageUnits;
inline constexpr std::size_t kPassphraseUnits =
    pargen::element(pargen::SnmpAuthPassphrase).imageUnits;
static_assert(pargen::element(pargen::MstpDeviceName).imageUnits == kDeviceNameUnits &&
                  pargen::element(pargen::SnmpPrivPassphrase).imageUnits == kPassphraseUnits,
              "both modes' device names and both pass phrases share one slot size");

// A text the image would cut: which one, and by how many units it is too long.
struct TooLongText {
    std::string CommunicationSettings::*field;
    std::size_t excess;
};
// The texts, in the dialog's order, that the image would write and cannot hold, and the first
// of them; the editor's typing limits do not apply to values read from the file.
std::vector<TooLongText> findTooLongTexts(const CommunicationSettings& record);
std::optional<TooLongText> findTooLongText(const CommunicationSettings& record);
// The element a text of the record is stored in.
pargen::Id elementOf(std::string CommunicationSettings::*field);

// A fault of a stored ParGen.xml: the catalogue entry and what follows it (the element and its
// text, or the root's name).
struct ParGenFault {
    TextId entry{};
    std::string detail;
    bool warning = false;
};
// Every value the outputs would wrap, cut or replace by a default, and what the editor refuses on
// OK, in one pass: the root's name, the editor's checks in its order, elements holding more than
// text, the stored texts of flags, lists and choices, the texts the image cannot hold, MS/TP
// elements whose image default differs from the editor's; then the warnings. Nothing for a file
// that could not be read.
std::vector<ParGenFault> findParGenFaults(const CommunicationSettingsLoad& loaded);

// The list items, kept with the file's elements.
using pargen::kAuthModes;
using pargen::kBaudRates;
using pargen::kParities;
using pargen::kPrivModes;
using pargen::kSecurityLevels;

} // namespace lintara
