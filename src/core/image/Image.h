#pragma once

#include "core/image/ImageLayout.h"
#include "core/common/Outcome.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

namespace lintara {

// The project files an image is built from.
struct ImageSources {
    std::filesystem::path communicationFile, bacnetTableFile, snmpTableFile;

    // The files of a configuration folder, named as the editors name them.
    static ImageSources inFolder(const std::filesystem::path& confDir);
};

// bin/bank1.bin in the configuration folder: the file the updater hands to the converter.
std::filesystem::path imageFileOf(const std::filesystem::path& confDir);

// Compiles a configuration into the converter's configuration image. Every build starts from
// cleared working tables, so one builder serves any number of builds and configurations.
class ImageBuilder {
public:
    ImageBuilder();
    ~ImageBuilder();
    ImageBuilder(const ImageBuilder&) = delete;
    ImageBuilder& operator=(const ImageBuilder&) = delete;

    // Builds the image of this build's product type from the three files; a missing file leaves
    // its section at the defaults. On failure no image is held, so none can be written.
    Outcome build(const ImageSources& sources);

    // Writes the image held to bin/bank1.bin in `confDir`, creating the bin folder when missing.
    // The file is replaced atomically and readable by the owner only (it holds the SNMPv3 pass
    // phrases).
    Outcome write(const std::filesystem::path& confDir) const;

    // The image of the last successful build; empty when there is none.
    std::span<const std::uint8_t> image() const { return {buffer_.data(), length_}; }
    std::uint32_t imageLength() const { return length_; }
    // The last build used 32-character object names.
    bool longNames() const { return longMnemonicMode_; }

private:
    struct Tables;
    std::unique_ptr<Tables> tables_;
    std::vector<std::uint8_t> buffer_;
    std::uint32_t length_ = 0;
    bool longMnemonicMode_ = false;
};

// What "Update Device" and the command line's build do: build the image from `sources` and
// write it into `confDir`. A failed build writes nothing, so an older bank1.bin stays as it was.
Outcome compileConfiguration(const ImageSources& sources, const std::filesystem::path& confDir);
// The same with the files of the folder.
Outcome compileConfiguration(const std::filesystem::path& confDir);

} // namespace lintara
