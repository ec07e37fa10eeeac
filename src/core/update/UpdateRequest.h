#pragma once

#include "core/common/Outcome.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace lintara {

// What the user chose on the update dialog, and where the files to send are.
struct UpdateRequest {
    std::string deviceAddress; // written exactly as typed
    int bacnetType = 0;        // 1: BACnet MS/TP; anything else: BACnet/IP
    bool firmware = true;
    bool readBackFirmware = true;
    bool configuration = true;
    bool readBackConfiguration = true;
    std::filesystem::path firmwareFile;       // MASTER/sim30276.sim
    std::filesystem::path configurationImage; // the configuration folder's imageFile()
};

// The converter variant's code that guards the device against a wrong image.
std::string_view protectionCode(int bacnetType);

std::filesystem::path firmwareFile(const std::filesystem::path& masterDir);
std::filesystem::path updateRequestFile(const std::filesystem::path& appDir);
// The external updater beside the tool; ".exe" only where programs carry it.
std::filesystem::path updaterProgram(const std::filesystem::path& appDir);

// The request file's text: the element tree the updater reads.
std::string updateRequestXml(const UpdateRequest& request);

// Writes the request atomically; a failure names the file and the reason.
Outcome writeUpdateRequest(const std::filesystem::path& file, const UpdateRequest& request);

} // namespace lintara
