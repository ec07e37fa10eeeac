#pragma once

#include "core/image/ImageLayout.h"
#include "core/common/Outcome.h"
#include "core/configuration/Configuration.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

namespace lintara {

// Compiles a configuration into the converter's configuration image. Every build starts from
// cleared working tables, so one builder serves any number of builds and configurations.
class ImageBuilder {
public:
    ImageBuilder();
    ~ImageBuilder();
    ImageBuilder(const ImageBuilder&) = delete;
    ImageBuilder& operator=(const ImageBuilder&) = delete;

    // Builds the image of this build's product type from the loaded configuration; a missing
    // file leaves its section at the defaults, a file that did not load fails the build with its
    // message. On failure no image is held, so none can be written.
    Outcome build(const Configuration& configuration);

    // Writes the image held to the folder's bin/bank1.bin, creating the bin folder when missing.
    // The file is replaced atomically and readable by the owner only (it holds the SNMPv3 pass
    // phrases).
    Outcome write(const ConfigurationFolder& folder) const;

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

// What "Update Device" and the command line's build do: build the image and write it into the
// configuration's folder. A failed build writes nothing, so an older bank1.bin stays as it was.
Outcome compileConfiguration(const Configuration& configuration);

} // namespace lintara
