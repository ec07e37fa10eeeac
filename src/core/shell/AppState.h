#pragma once

#include "core/language/LanguageFile.h"
#include "core/language/TextCatalogue.h"
#include "core/product/ProductTypes.h"
#include "core/projects/ConfigurationFolder.h"
#include "core/shell/Settings.h"

#include <filesystem>
#include <string>
#include <vector>

namespace lintara {

// What the windows share for the whole run; owned by the main window and passed by reference.
struct AppState {
    const ProductInfo* product = &productInfo();

    std::filesystem::path appDir, masterDir, projectsDir, languageDir;
    // Where the tool's programs are (the updater among them); empty: appDir. It differs from
    // appDir only when the program folder is not writable and the data live elsewhere.
    std::filesystem::path programDir;

    Settings settings; // activeConfigurationName, lastIpAddress, languageName and the flags
    ConfigurationFolder activeConfiguration; // empty while no configuration is active

    TextCatalogue catalogue;
    std::vector<std::string> rowClipboard; // cells of the last copied table row

    const std::string& text(TextId id) const { return catalogue[id]; }
    bool configurationActive() const { return !activeConfiguration.empty(); }
    std::filesystem::path settingsFile() const { return appDir / "Lintara.xml"; }
    std::filesystem::path programFolder() const { return programDir.empty() ? appDir : programDir; }
};

// Start-up after the windows' fixed layout: folders, settings, catalogue, remembered
// configuration. A language file that cannot be read is reported in the result
// and does not stop the start.
Outcome startUp(AppState& state, const std::filesystem::path& appDir);

// Makes `name` the active configuration (empty: none active).
void activateConfiguration(AppState& state, const std::string& name);

} // namespace lintara
