#include "shell/AppState.h"

#include "common/Text.h"
#include "projects/ConfigurationStore.h"

#include <system_error>

namespace lintara {

LoadResult startUp(AppState& state, const std::filesystem::path& appDir) {
    state.AppDir = appDir;
    state.MasterDir = appDir / "MASTER";
    state.ProjectsDir = appDir / "PROJECTS";
    state.LanguageDir = appDir / "LANGUAGE";
    for (const auto* dir : {&state.MasterDir, &state.ProjectsDir, &state.LanguageDir}) {
        std::error_code ignored; // a folder that cannot be made shows up where it is used
        std::filesystem::create_directory(*dir, ignored);
    }

    state.settings = readSettings(state.settingsFile());
    const LoadResult language =
        Init_Language(state.catalogue, state.LanguageDir, state.settings.LanguageName);

    // The remembered name stays in the settings even when its folder has gone.
    state.ActiveConfDir.clear();
    const std::string& name = state.settings.ActiveConfName;
    if (!name.empty() && isValidConfigurationName(name)) {
        const std::filesystem::path folder = state.ProjectsDir / pathFromUtf8(name);
        std::error_code ec;
        if (std::filesystem::is_directory(folder, ec)) state.ActiveConfDir = folder;
    }
    Set_Files(state);
    state.RowClipboard.clear();
    return language;
}

void Set_Files(AppState& state) {
    const std::filesystem::path& d = state.ActiveConfDir;
    state.ParGenFile = d / "ParGen.xml";
    state.BdtFile = d / "BACnet_BDT.xml";
    state.BACnetAccessFile = d / "SNMP_BACnet_SetAccess.xml";
    state.SnmpAccessFile = d / "SNMP_Trap.xml";
}

void activateConfiguration(AppState& state, const std::string& name) {
    state.settings.ActiveConfName = name;
    state.ActiveConfDir = name.empty() ? std::filesystem::path()
                                       : state.ProjectsDir / pathFromUtf8(name);
    Set_Files(state);
}

} // namespace lintara
