// Image inspection (lintara-cli inspect) of any file.

#include "FuzzSupport.h"

#include "core/image/ImageInspection.h"
#include "core/image/ImageLayout.h"

using namespace lintara;
using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = fuzz::inputFile("bank1.bin", fuzz::asText(data, size));
    const image::ImageInspection r = image::inspectImageFile(file);
    if (!r.read.ok) {
        // All three lists must be empty, so a refusal never comes with half a result.
        require(r.parameters.empty() && r.objects.empty() && r.verifications.empty(),
                "a file that is not an image gets nothing decoded");
        return 0;
    }
    require(size == image::kImageSize, "an accepted image has the fixed size");
    // Asks only that verifications were made, not that they passed: an image of the right size may
    // be accepted with a failed one.
    require(!r.verifications.empty(), "an accepted image is verified");
    return 0;
}
