#pragma once

#include "core/common/Outcome.h"

#include <filesystem>
#include <string>

namespace lintara {

inline constexpr const char* kDefaultIpAddress = "192.168.2.205";

// The values remembered between runs in Lintara.xml.
struct Settings {
    std::string activeConfigurationName;
    std::string lastIpAddress = kDefaultIpAddress;
    std::string languageName = "English";
    bool internetEnabled = false;
    bool updateCheckEnabled = false;
    bool enterMovesToNextField = false;
    bool doubleClickSizesColumn = false;

    // The update check runs only when both switches are on.
    bool updateTimerEnabled() const { return internetEnabled && updateCheckEnabled; }
};

// Each value by itself: what cannot be read takes its default; a missing or unparsable file
// gives all defaults.
Settings readSettings(const std::filesystem::path& file);

std::string settingsXml(const Settings& settings);
Outcome writeSettings(const std::filesystem::path& file, const Settings& settings);

} // namespace lintara
