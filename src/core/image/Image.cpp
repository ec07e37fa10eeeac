/*
 * Turns a loaded configuration into one block of image bytes and saves it. A build clears three
 * working tables, fills them from the configuration, lets them write themselves one after another
 * into a shared buffer, and then records the length reached. That length is also the sign that an
 * image is held: it is zero from the start of a build until its last step, and writing refuses to
 * run on zero. Compiling a configuration chains the two, so a failed build returns before the
 * output is touched.
 */
#include "core/image/Image.h"

#include "core/common/AtomicFile.h"
#include "core/common/Text.h"
#include "core/image/ObjectTable.h"
#include "core/image/ParameterBlock.h"
#include "core/image/SnmpTables.h"
#include "core/product/ProductTypes.h"

#include <limits>
#include <string>
#include <string_view>
#include <system_error>

namespace lintara {

using namespace image;

// The working tables of one builder; reset at the start of every build.
struct ImageBuilder::Tables {
    ParameterBlock block;
    ObjectTable objects;
    SnmpTables snmp;
};

ImageBuilder::ImageBuilder() : tables_(std::make_unique<Tables>()), buffer_(kImageSize) {}

// Defined here because the unique_ptr needs the complete Tables type to delete it, and the header
// only declares that type.
ImageBuilder::~ImageBuilder() = default;

Outcome ImageBuilder::build(const Configuration& configuration) {
    // Cleared before anything can fail, so an early return leaves no image of an earlier
    // configuration for write() to save.
    length_ = 0;
    longMnemonicMode_ = false;
    if constexpr (kProductType != 17) {
        return Outcome::failure("This program builds no configuration image for product type " +
                                std::to_string(kProductType) + ".");
    }
    Tables& t = *tables_;
    t.block.reset();
    t.objects.reset();
    t.snmp.reset();

    const ConfigurationFolder& folder = configuration.folder;
    const LoadedTables& tables = configuration.tables;
    // Object names may be longer only when ParGen.xml says so, so it is read first.
    if (Outcome r = t.block.readParameters(configuration.communication, folder.communicationFile(),
                                           longMnemonicMode_);
        !r.ok)
        return r;
    if (Outcome r =
            t.objects.readBacnetObjects(tables.bacnetRead, tables.bacnetWrite, tables.bacnetLoad,
                                        folder.bacnetTableFile(), longMnemonicMode_);
        !r.ok)
        return r;
    // The counters exist once the objects are read, and the block must have them before it is
    // serialised below.
    t.block.setObjectCounters(t.objects.counters());
    if (Outcome r = t.snmp.readSnmpObjects(tables.snmpRead, tables.snmpWrite, tables.snmpLoad,
                                           folder.snmpTableFile(), t.block);
        !r.ok)
        return r;

    // Each section starts at the position the one before it returned, so the order of these calls
    // is the order of the sections, and the last position is the image's length.
    std::size_t position = kObjectTableOffset;
    position = t.objects.serialise(buffer_.data(), position);
    position = t.block.serialise(buffer_.data(), position);
    position = t.snmp.serialise(buffer_.data(), position);
    length_ = static_cast<std::uint32_t>(position);
    return {};
}

Outcome ImageBuilder::write(const ConfigurationFolder& folder) const {
    const std::filesystem::path file = folder.imageFile();
    if (length_ == 0)
        return Outcome::failure("No configuration image has been built, so \"" +
                                utf8FromPath(file) + "\" was not written.");
    const std::filesystem::path bin = file.parent_path();
    std::error_code ec;
    // create_directory makes one level only, so the configuration folder itself must exist. It can
    // return false without an error when something already has the name; an error is set then, so
    // that the write below is not tried.
    if (!std::filesystem::is_directory(bin, ec)) {
        // The folder is the tool's own: made again when someone removed it.
        if (!std::filesystem::create_directory(bin, ec) && !ec)
            ec = std::make_error_code(std::errc::not_a_directory);
    }
    if (ec)
        return Outcome::failure("The file \"" + utf8FromPath(file) +
                                "\" could not be written: the folder \"" + utf8FromPath(bin) +
                                "\" could not be created: " + ec.message());
    const std::string_view bytes(reinterpret_cast<const char*>(buffer_.data()), length_);
    const Outcome w = writeFileAtomically(file, bytes, FileAccess::OwnerOnly);
    if (!w.ok) return Outcome::failure(w.message);
    return {};
}

Outcome compileConfiguration(const Configuration& configuration) {
    const std::filesystem::path& confDir = configuration.folder.path();
    std::error_code ec;
    if (!std::filesystem::is_directory(confDir, ec))
        return Outcome::failure("The configuration folder \"" + utf8FromPath(confDir) +
                                "\" does not exist.");
    ImageBuilder builder;
    if (Outcome r = builder.build(configuration); !r.ok) return r;
    return builder.write(configuration.folder);
}

} // namespace lintara
