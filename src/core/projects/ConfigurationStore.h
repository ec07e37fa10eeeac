#pragma once

#include "core/common/FileName.h"
#include "core/language/TextId.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lintara {

// A configuration's folder name: the Windows naming rules, so that a configuration made here
// opens there and no name leads out of the projects folder.
inline bool isValidConfigurationName(std::string_view name) { return isPortableFileName(name); }

enum class CreateOutcome { Created, EmptyName, AlreadyExists, Refused };

struct CreateResult {
    CreateOutcome outcome;
    std::optional<TextId> entry; // the error; none when created
};

// Creates `projectsDir`/name and its "bin" folder. Checks, in order: empty name, existing
// folder (compared without regard to case), name rule or refusal.
CreateResult createConfiguration(const std::filesystem::path& projectsDir, const std::string& name);

// The folders in `projectsDir`, sorted by name without regard to case.
std::vector<std::string> listConfigurations(const std::filesystem::path& projectsDir);

// Position of the first entry equal to `name` without regard to case, or -1.
int findConfiguration(const std::vector<std::string>& list, std::string_view name);

} // namespace lintara
