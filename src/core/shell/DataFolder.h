#pragma once

#include "core/common/Outcome.h"

#include <filesystem>
#include <optional>
#include <string>

namespace lintara {

// The environment variables the choice reads; nullopt when a variable is not set.
struct DataFolderEnvironment {
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
};

// Name of the tool's folder inside the user's data folder.
inline constexpr const char* kUserDataFolderName = "lintara-lt30276";

// A program folder the user may write to (a folder of its own, a portable copy) keeps
// everything beside the program. A system install cannot, so the user's data folder takes
// its place: $XDG_DATA_HOME/lintara-lt30276, or ~/.local/share/lintara-lt30276 when
// XDG_DATA_HOME is unset, empty or relative. That folder is created when missing; a path there
// that exists and is not a usable folder is an error, never replaced. On success `folder` is the
// folder that holds MASTER, PROJECTS, LANGUAGE and Lintara.xml; on failure the message names the
// folder and the reason.
Outcome chooseDataFolder(const std::filesystem::path& programDir, bool programDirWritable,
                         const DataFolderEnvironment& environment, std::filesystem::path& folder);

// Whether this process may create files in `dir` (false when it is not a folder).
bool isWritableFolder(const std::filesystem::path& dir);

// The choice for this process: the program folder's access and the real environment.
Outcome dataFolderFor(const std::filesystem::path& programDir, std::filesystem::path& folder);

} // namespace lintara
