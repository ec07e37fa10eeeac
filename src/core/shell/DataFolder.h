#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace lintara {

// The folder holding MASTER, PROJECTS, LANGUAGE and Lintara.xml, or why there is none.
struct DataFolderResult {
    bool ok = true;
    std::filesystem::path folder;
    std::string message; // on failure: the folder and the reason

    static DataFolderResult failure(std::string message) { return {false, {}, std::move(message)}; }
};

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
// that exists and is not a usable folder is an error, never replaced.
DataFolderResult chooseDataFolder(const std::filesystem::path& programDir, bool programDirWritable,
                                  const DataFolderEnvironment& environment);

// Whether this process may create files in `dir` (false when it is not a folder).
bool isWritableFolder(const std::filesystem::path& dir);

// The choice for this process: the program folder's access and the real environment.
DataFolderResult dataFolderFor(const std::filesystem::path& programDir);

} // namespace lintara
