#include "core/projects/ConfigurationStore.h"

#include "core/common/AtomicFile.h"
#include "core/common/Text.h"
#include "core/projects/ConfigurationFolder.h"

#include <algorithm>
#include <system_error>

namespace lintara {

CreateResult createConfiguration(const std::filesystem::path& projectsDir,
                                 const std::string& name) {
    if (name.empty()) return {CreateOutcome::EmptyName, TextId::ProjectNameEmpty};
    std::error_code ec;
    const std::filesystem::path folder = projectsDir / pathFromUtf8(name);
    if (isValidConfigurationName(name)) {
        if (std::filesystem::is_directory(folder, ec))
            return {CreateOutcome::AlreadyExists, TextId::ProjectNameFolderExists};
        if (findConfiguration(listConfigurations(projectsDir), name) >= 0)
            return {CreateOutcome::AlreadyExists, TextId::ProjectNameFolderExists};
    }
    // The EDE file's heading holds the name in a semicolon-separated line.
    if (isValidConfigurationName(name) && name.find(';') != std::string::npos)
        return {CreateOutcome::Refused, TextId::ProjectNameSplitsEdeLine};
    if (!isValidConfigurationName(name) || !std::filesystem::create_directory(folder, ec) || ec)
        return {CreateOutcome::Refused, TextId::ProjectNameNotValid};
    // Compiling reports a missing one.
    std::filesystem::create_directories(ConfigurationFolder(folder).imageFolder(), ec);
    return {CreateOutcome::Created, std::nullopt};
}

std::vector<std::string> listConfigurations(const std::filesystem::path& projectsDir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(projectsDir, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code typeError;
        // A writer's temporary (a killed run's leftover) is no configuration, whatever it is.
        const std::string name = utf8FromPath(it->path().filename());
        if (it->is_directory(typeError) && !isLeftoverOfWrite(name)) names.push_back(name);
    }
    // The listing order here is arbitrary; sort so that the list reads the same every time.
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return foldCase(a) < foldCase(b);
    });
    return names;
}

int findConfiguration(const std::vector<std::string>& list, std::string_view name) {
    const std::string wanted = foldCase(name);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (foldCase(list[i]) == wanted) return static_cast<int>(i);
    return -1;
}

} // namespace lintara
