#pragma once

#include <cstddef>
#include <cstdint>

// Where each setting lies in the parameter block, shared by the builder and the inspection.
// Offsets below the record's head (580) are the same in the working record and in the block.
namespace lintara::image::field {

inline constexpr std::size_t kFixed125000 = 0;
inline constexpr std::size_t kBaudRate = 12;
inline constexpr std::size_t kDataBits = 16;
inline constexpr std::size_t kParity = 18;
inline constexpr std::size_t kIpAddress = 40;
inline constexpr std::size_t kSubnetMask = 44;
inline constexpr std::size_t kGateway = 48;
inline constexpr std::size_t kFixed10000 = 52;
inline constexpr std::size_t kFixed10001 = 54;
inline constexpr std::size_t kUdpPort = 56;
inline constexpr std::size_t kReserved58 = 58;
inline constexpr std::size_t kSecondBaudRate = 60;
inline constexpr std::size_t kSecondDataBits = 64;
inline constexpr std::size_t kSecondParity = 66;
inline constexpr std::size_t kDeviceName = 80;
inline constexpr std::size_t kMarker = 96;
inline constexpr std::size_t kArea1024a = 116;
inline constexpr std::size_t kArea1024b = 120;
inline constexpr std::size_t kObjectTableAddress = 248;
inline constexpr std::size_t kStationAddress = 256;
inline constexpr std::size_t kReserved300 = 300;
inline constexpr std::size_t kIpDeviceInstance = 352;
inline constexpr std::size_t kReserved356 = 356;
inline constexpr std::size_t kMstpDeviceInstance = 412;
inline constexpr std::size_t kSnmpReadCount = 416;
inline constexpr std::size_t kSnmpWriteCount = 420;
inline constexpr std::size_t kSnmpReadTableAddress = 424;
inline constexpr std::size_t kSnmpWriteTableAddress = 428;
inline constexpr std::size_t kSnmpFlags = 432;
inline constexpr std::size_t kSnmpName = 440;
inline constexpr std::size_t kSnmpContact = 456;
inline constexpr std::size_t kSnmpLocation = 472;
inline constexpr std::size_t kSnmpUser = 488;
inline constexpr std::size_t kSnmpAuthPass = 508;
inline constexpr std::size_t kSnmpPrivPass = 524;
// In the block only: the sum of the bytes before it.
inline constexpr std::size_t kChecksum = 2044;

// The bits of the SNMP flags word.
inline constexpr std::uint32_t kSnmpV1 = 0x001;
inline constexpr std::uint32_t kSnmpV2c = 0x002;
inline constexpr std::uint32_t kSnmpV3 = 0x004;
inline constexpr std::uint32_t kAuthentication = 0x010;
inline constexpr std::uint32_t kPrivacy = 0x020;
inline constexpr std::uint32_t kAuthMd5 = 0x040;
inline constexpr std::uint32_t kAuthSha = 0x080;
inline constexpr std::uint32_t kPrivDes = 0x100;
inline constexpr std::uint32_t kPrivAes = 0x200;

} // namespace lintara::image::field
