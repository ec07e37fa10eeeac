/*
 * Picks the folder the program keeps its data in and makes sure it can be used. dataFolderFor
 * gathers the facts, which are the program folder's access and two environment variables, and
 * chooseDataFolder decides from them, touching the disk only for the user folder. The caller's
 * `folder` is assigned only on the paths that return success, so after a failure it still holds
 * what it held before.
 */
#include "core/shell/DataFolder.h"

#include "core/common/Text.h"

#include <cstdlib>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace lintara {

namespace {

std::string quoted(const std::filesystem::path& path) { return "\"" + utf8FromPath(path) + "\""; }

std::optional<std::string> environmentValue(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    // Copied at once, because a later change to the environment may invalidate the pointer getenv
    // returned.
    return std::string(value);
}

// Creates `folder` and its missing parents, open to their owner only, as the XDG base
// directory rules ask for the folders they name.
bool createFolders(const std::filesystem::path& folder, std::error_code& ec) {
    // Collected from the deepest up to the first folder that exists: with /home/u present,
    // /home/u/.local/share/x gives x, share, .local.
    std::vector<std::filesystem::path> missing;
    for (std::filesystem::path p = folder; !p.empty() && !std::filesystem::exists(p, ec);
         p = p.parent_path()) {
        // exists also answers false when it fails, so the error is looked at before the path is
        // taken as missing.
        if (ec) return false;
        missing.push_back(p);
        // A root is its own parent; without this stop a root that does not exist would loop for
        // ever.
        if (p == p.parent_path()) break;
    }
    // Backwards, parents first, because create_directory makes one level only.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        std::filesystem::create_directory(*it, ec);
        if (ec) return false;
        // create_directory leaves the mode to the umask, so it is set explicitly. Parents that
        // already existed keep theirs.
        std::filesystem::permissions(*it, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, ec);
        if (ec) return false;
    }
    return true;
}

} // namespace

Outcome chooseDataFolder(const std::filesystem::path& programDir, bool programDirWritable,
                         const DataFolderEnvironment& environment, std::filesystem::path& folder) {
    if (programDirWritable) {
        folder = programDir;
        return Outcome::done();
    }

    // A relative XDG_DATA_HOME is invalid and ignored, as the XDG base directory rules say.
    std::filesystem::path base;
    if (environment.xdgDataHome && pathFromUtf8(*environment.xdgDataHome).is_absolute()) {
        base = pathFromUtf8(*environment.xdgDataHome);
    } else if (environment.home && pathFromUtf8(*environment.home).is_absolute()) {
        base = pathFromUtf8(*environment.home) / ".local" / "share";
    } else {
        return Outcome::failure(
            "The program folder " + quoted(programDir) +
            " is not writable and there is no user data folder to use instead: neither "
            "XDG_DATA_HOME nor HOME is set to an absolute path.");
    }

    const std::filesystem::path chosen = base / kUserDataFolderName;
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(chosen, ec);
    // A status that could not be read counts as not existing here, so the attempt to create the
    // folder decides.
    if (std::filesystem::exists(status)) {
        if (!std::filesystem::is_directory(status))
            return Outcome::failure("The data folder " + quoted(chosen) +
                                    " exists but is not a folder.");
    } else if (!createFolders(chosen, ec)) {
        return Outcome::failure("The data folder " + quoted(chosen) +
                                " cannot be created: " + ec.message() + ".");
    }
    if (!isWritableFolder(chosen))
        return Outcome::failure("The data folder " + quoted(chosen) + " is not writable.");
    folder = chosen;
    return Outcome::done();
}

bool isWritableFolder(const std::filesystem::path& dir) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return false;
#ifdef _WIN32
    return _waccess(dir.c_str(), 2) == 0;
#else
    // Creating an entry in a folder takes search permission as well as write permission.
    return ::access(dir.c_str(), W_OK | X_OK) == 0;
#endif
}

Outcome dataFolderFor(const std::filesystem::path& programDir, std::filesystem::path& folder) {
    return chooseDataFolder(programDir, isWritableFolder(programDir),
                            {environmentValue("XDG_DATA_HOME"), environmentValue("HOME")}, folder);
}

} // namespace lintara
