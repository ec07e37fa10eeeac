/*
 * Prepares the shared state at start-up and switches the active configuration. The folder paths
 * come first, since the settings file and the language folder are found through them, and the
 * settings then name the language and the configuration to load. A failed language load is
 * returned only after the rest of the state is set.
 */
#include "core/shell/AppState.h"

#include "core/common/Text.h"
#include "core/projects/ConfigurationStore.h"

#include <system_error>

namespace lintara {

Outcome startUp(AppState& state, const std::filesystem::path& appDir) {
    state.appDir = appDir;
    state.masterDir = appDir / "MASTER";
    state.projectsDir = appDir / "PROJECTS";
    state.languageDir = appDir / "LANGUAGE";
    for (const auto* dir : {&state.masterDir, &state.projectsDir, &state.languageDir}) {
        std::error_code ignored; // a folder that cannot be made shows up where it is used
        std::filesystem::create_directory(*dir, ignored);
    }

    state.settings = readSettings(state.settingsFile());
    const Outcome language =
        loadCatalogue(state.catalogue, state.languageDir, state.settings.languageName);

    // The remembered name stays in the settings even when its folder has gone.
    state.activeConfiguration = ConfigurationFolder();
    // The name comes from a file, so it is checked before it is joined to the projects folder.
    const std::string& name = state.settings.activeConfigurationName;
    if (!name.empty() && isValidConfigurationName(name)) {
        const std::filesystem::path folder = state.projectsDir / pathFromUtf8(name);
        std::error_code ec;
        if (std::filesystem::is_directory(folder, ec))
            state.activeConfiguration = ConfigurationFolder(folder);
    }
    state.rowClipboard.clear();
    return language;
}

// Unlike start-up, this checks neither the name nor the folder, and it changes the settings in
// memory only.
void activateConfiguration(AppState& state, const std::string& name) {
    state.settings.activeConfigurationName = name;
    state.activeConfiguration = name.empty()
                                    ? ConfigurationFolder()
                                    : ConfigurationFolder(state.projectsDir / pathFromUtf8(name));
}

} // namespace lintara
