#pragma once

#include "language/LanguageFile.h"
#include "language/TextCatalogue.h"
#include "shell/ProductTypes.h"
#include "shell/Settings.h"

#include <filesystem>
#include <string>
#include <vector>

namespace lintara {

// What the windows share for the whole run; owned by the main window and passed by reference.
struct AppState {
    const ProductInfo* product = &productInfo();

    std::filesystem::path AppDir, MasterDir, ProjectsDir, LanguageDir;

    Settings settings;               // ActiveConfName, LastIpAddress, LanguageName and the flags
    std::filesystem::path ActiveConfDir; // empty while no configuration is active

    std::filesystem::path ParGenFile, BdtFile, BACnetAccessFile, SnmpAccessFile;

    TextCatalogue catalogue;
    std::vector<std::string> RowClipboard; // cells of the last copied table row

    const std::string& text(int entry) const { return catalogue[entry]; }
    bool configurationActive() const { return !ActiveConfDir.empty(); }
    std::filesystem::path settingsFile() const { return AppDir / "Lintara.xml"; }
};

// Start-up after the windows' fixed layout: folders, settings, catalogue, remembered
// configuration and file paths. A language file that cannot be read is reported in the result
// and does not stop the start.
LoadResult startUp(AppState& state, const std::filesystem::path& appDir);

// Recomputes the project file paths from ActiveConfDir.
void Set_Files(AppState& state);

// Makes `name` the active configuration (empty: none active) and recomputes the file paths.
void activateConfiguration(AppState& state, const std::string& name);

} // namespace lintara
