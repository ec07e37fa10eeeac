#pragma once

// The files of one configuration folder. Their names are stored on disk and read by the
// converter's other tools: they never change.

namespace lintara {

inline constexpr const char* kCommunicationFileName = "ParGen.xml";
inline constexpr const char* kBdtFileName = "BACnet_BDT.xml";
inline constexpr const char* kBacnetTableFileName = "SNMP_BACnet_SetAccess.xml";
inline constexpr const char* kSnmpTableFileName = "SNMP_Trap.xml";
// The compiled image, in its own sub-folder.
inline constexpr const char* kImageFolderName = "bin";
inline constexpr const char* kImageFileName = "bank1.bin";

} // namespace lintara
