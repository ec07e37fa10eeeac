// The whole image build from a configuration folder, loaded as the check loads it. The input
// holds ParGen.xml, SNMP_BACnet_SetAccess.xml and SNMP_Trap.xml in turn, separated by
// kFileSeparator lines; an empty part leaves its file out.

#include "FuzzSupport.h"

#include "core/configuration/Configuration.h"
#include "core/image/Image.h"
#include "core/image/ImageBytes.h"
#include "core/image/ImageLayout.h"

#include <algorithm>
#include <vector>

using namespace lintara;
using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ImageBuilder builder;
    const auto parts = fuzz::splitInput(fuzz::asText(data, size), 3);
    const char* names[3] = {"ParGen.xml", "SNMP_BACnet_SetAccess.xml", "SNMP_Trap.xml"};
    for (std::size_t i = 0; i < 3; ++i) fuzz::inputFile(names[i], parts[i], "conf", true);
    const Configuration configuration =
        loadConfiguration(ConfigurationFolder(fuzz::scratchFolder() / "conf"));

    const Outcome result = builder.build(configuration);
    if (!result.ok) {
        require(!result.message.empty(), "a failed build says why");
        require(builder.image().empty(), "a failed build holds no image");
        return 0;
    }
    const auto image = builder.image();
    require(image.size() == image::kImageSize, "the image has its fixed size");
    const std::uint8_t* block = image.data() + image::kParameterBlockOffset;
    constexpr std::size_t kChecksum = image::kParameterBlockSize - 4;
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < kChecksum; ++i) sum += block[i];
    require(image::getU32(block + kChecksum) == sum, "the parameter block's checksum is right");

    // Every build starts from cleared tables: building again gives the same bytes.
    const std::vector<std::uint8_t> first(image.begin(), image.end());
    require(builder.build(configuration).ok, "a second build of the same files succeeds");
    require(std::equal(first.begin(), first.end(), builder.image().begin(), builder.image().end()),
            "building the same files twice gives the same image");
    return 0;
}
