// Lintara.xml: read -> write -> read gives the same settings.

#include "FuzzSupport.h"

#include "core/shell/Settings.h"

using namespace lintara;
using fuzz::require;

namespace {

// Compares field by field, so a field added to Settings has to be added here too, or losing it in
// the round trip goes unnoticed.
bool sameSettings(const Settings& a, const Settings& b) {
    return a.activeConfigurationName == b.activeConfigurationName &&
           a.lastIpAddress == b.lastIpAddress && a.languageName == b.languageName &&
           a.internetEnabled == b.internetEnabled && a.updateCheckEnabled == b.updateCheckEnabled &&
           a.enterMovesToNextField == b.enterMovesToNextField &&
           a.doubleClickSizesColumn == b.doubleClickSizesColumn;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The reader gives no load status to branch on, so the round trip has to hold for malformed
    // files as well as for good ones.
    const Settings first = readSettings(fuzz::inputFile("Lintara.xml", fuzz::asText(data, size)));
    const std::string written = settingsXml(first);
    const Settings second = readSettings(fuzz::inputFile("Lintara.xml", written));
    require(sameSettings(first, second), "Lintara.xml: read -> write -> read keeps the settings",
            written);
    require(settingsXml(second) == written, "Lintara.xml: writing again gives the same file");
    return 0;
}
