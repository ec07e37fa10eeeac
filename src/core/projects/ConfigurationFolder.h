#pragma once

#include "core/projects/ConfigurationFiles.h"

#include <filesystem>
#include <utility>

namespace lintara {

// One configuration folder and the paths of its files: the one place that joins a folder with
// the files' names.
class ConfigurationFolder {
public:
    ConfigurationFolder() = default;
    explicit ConfigurationFolder(std::filesystem::path folder) : path_(std::move(folder)) {}

    const std::filesystem::path& path() const { return path_; }
    bool empty() const { return path_.empty(); }

    std::filesystem::path communicationFile() const { return path_ / kCommunicationFileName; }
    std::filesystem::path bdtFile() const { return path_ / kBdtFileName; }
    std::filesystem::path bacnetTableFile() const { return path_ / kBacnetTableFileName; }
    std::filesystem::path snmpTableFile() const { return path_ / kSnmpTableFileName; }
    std::filesystem::path imageFolder() const { return path_ / kImageFolderName; }
    std::filesystem::path imageFile() const { return imageFolder() / kImageFileName; }

    bool operator==(const ConfigurationFolder&) const = default;

private:
    std::filesystem::path path_;
};

} // namespace lintara
