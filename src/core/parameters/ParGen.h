#pragma once

#include "common/AtomicFile.h"
#include "common/Xml.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>

namespace lintara {

// The converter's communication parameters as stored in ParGen.xml. Text fields hold exactly
// what was typed; they are checked only by Controllo_Dati.
struct ParGenRecord {
    // Ethernet and BACnet/IP, kept in both modes.
    std::array<std::string, 4> IP{"192", "168", "0", "5"};
    std::array<std::string, 4> SM{"255", "255", "255", "0"};
    std::array<std::string, 4> GAT{"192", "168", "0", "1"};
    bool EN_GAT = false;
    std::string PORT = "47808";
    std::string NAME_STA = "devicename1";
    std::string DEV_IDE = "1";
    // One stored flag, shown by one check box per mode; the selected mode's box is saved.
    bool DescLimitIP = false;
    bool DescLimitMSTP = false;
    bool EN_BBMD = false;
    bool EN_FDR = false;

    // BACnet type and MS/TP.
    int BACnetType = 0;   // 0 BACnet/IP, 1 BACnet MS/TP
    int SerBaudrate = 3;  // index into 9600 19200 38400 57600 76800 115200
    int SerParity = 0;    // index into NONE ODD EVEN
    std::string SerID = "0";
    std::string SerNameSta = "devicename1";
    std::string SerMaxMaster = "1";
    std::string SerMaxInfoFrames = "1";
    std::string SerDevIde = "1";
    std::string SerNetwork = "1";

    // SNMP agent.
    std::string SnmpNameOfStation = "SNMPdevice1";
    std::string SnmpContact;
    std::string SnmpLocation;
    bool SnmpVersion1 = false;
    bool SnmpVersion2 = false;
    bool SnmpVersion3 = false;
    std::string SnmpUser;
    int SecurityLevel = 0; // NoAuth NoPriv, Auth NoPriv, Auth Priv
    std::string AuthPass;
    int AuthMode = 0;      // MD5, SHA
    std::string PrivPass;
    int PrivMode = 0;      // DES, AES

    bool operator==(const ParGenRecord&) const = default;
};

struct ParGenLoad {
    ParGenRecord record;  // defaults for whatever could not be read
    XmlLoad load;         // Missing is not a fault; Malformed and Unreadable carry a message
};

// Reads ParGen.xml: the first node is the root, each element by name in its own guard, flags only
// on exactly "1", list indexes as integers with their defaults, SNMPv3 choices through the
// text-to-index routines.
ParGenLoad readParGen(const std::filesystem::path& file);

// The whole file, elements in their fixed order, the version comment after the root.
std::string parGenXml(const ParGenRecord& record);
// Written atomically and readable by the owner only: it holds the SNMPv3 pass phrases.
WriteResult writeParGen(const std::filesystem::path& file, const ParGenRecord& record);

// Validation of the selected mode's fields, in their fixed order: the catalogue entry of the
// first failing check, or nothing when every check passes.
std::optional<int> Controllo_Dati(const ParGenRecord& record);

// The list items, as stored for the SNMPv3 choices.
inline constexpr std::array<const char*, 3> kSecurityLevels = {"NoAuth NoPriv", "Auth NoPriv",
                                                               "Auth Priv"};
inline constexpr std::array<const char*, 2> kAuthModes = {"MD5", "SHA"};
inline constexpr std::array<const char*, 2> kPrivModes = {"DES", "AES"};
inline constexpr std::array<const char*, 6> kBaudRates = {"9600",  "19200", "38400",
                                                          "57600", "76800", "115200"};
inline constexpr std::array<const char*, 3> kParities = {"NONE", "ODD", "EVEN"};

} // namespace lintara
