#pragma once

// Catalogue entries of the device update.
namespace lintara::update_text {

inline constexpr int kDialogTitle = 57;
inline constexpr int kInsertAddress = 58;
inline constexpr int kCheckConnection = 59;
inline constexpr int kPing = 60;
inline constexpr int kCancel = 61;
inline constexpr int kNext = 62;
inline constexpr int kOptions = 63;
inline constexpr int kFirmware = 64;
inline constexpr int kReadFirmware = 65;
inline constexpr int kConfiguration = 66;
inline constexpr int kReadConfiguration = 67;
inline constexpr int kExecuteUpdate = 68;
inline constexpr int kDeviceFound = 69;
inline constexpr int kDeviceNotFound = 70;
inline constexpr int kCheckAddress = 71;
inline constexpr int kDeviceNotInNetwork = 72;

// Entries of our own.
inline constexpr int kPingUnavailable = 1350;   // followed by the reason
inline constexpr int kUpdaterMissing = 1351;    // followed by the program's path
inline constexpr int kUpdaterNotStarted = 1352; // followed by the path and the reason
inline constexpr int kRequestNotWritten = 1353; // followed by the file and the reason
inline constexpr int kUpdateRunning = 1354;
inline constexpr int kElapsedTime = 1355;       // followed by minutes:seconds

} // namespace lintara::update_text
