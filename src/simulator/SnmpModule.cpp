/*
 * Loads the SNMP module from an absolute folder at run time and asks its exported entry for an
 * agent. loadSnmpAgent builds the path, openModule turns it into a library handle, and the handle
 * is then searched for the entry by name. A step that fails leaves the agent empty and puts its
 * reason in the failure text, so a caller tests the agent first. Handles are shared by all calls
 * in the process through one locked map.
 */
#include "simulator/SnmpModule.h"

#include "core/common/Text.h"

#include <dlfcn.h>
#include <map>
#include <mutex>
#include <system_error>

namespace lintara::simulator {

namespace {

// Opened once per path and never closed: net-snmp keeps state of its own in the module's
// libraries for the rest of the process.
void* openModule(const std::filesystem::path& file, std::string& failure) {
    // Held over lookup, opening and insertion, so two threads asking for the same path cannot both
    // open it. Failures are not stored, and a later call tries again.
    static std::mutex mutex;
    static std::map<std::filesystem::path, void*> opened;
    const std::lock_guard lock(mutex);
    if (const auto at = opened.find(file); at != opened.end()) return at->second;
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    if (!std::filesystem::exists(status)) {
        failure = "the SNMP module " + utf8FromPath(file) + " is missing";
        return nullptr;
    }
    if (!std::filesystem::is_regular_file(status)) {
        failure = "the SNMP module " + utf8FromPath(file) + " is not a file";
        return nullptr;
    }
    // RTLD_NOW makes an unresolved function fail here with a reason instead of at its first call;
    // RTLD_LOCAL keeps the module's symbols from serving libraries loaded later.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        failure = "the SNMP module could not be loaded (" +
                  std::string(reason ? reason : "no reason given") + ")";
        return nullptr;
    }
    opened.emplace(file, handle);
    return handle;
}

} // namespace

LoadedSnmpAgent loadSnmpAgent(const std::filesystem::path& folder, simulation::Device& device,
                              const simulation::AgentPoints& points,
                              const CommunicationSettings& settings, const SnmpAgent::Log& log) {
    LoadedSnmpAgent loaded;
    if (!folder.is_absolute()) {
        loaded.failure = "the program folder is not known, so the SNMP module is not loaded";
        return loaded;
    }
    void* handle = openModule(folder / kSnmpModuleFile, loaded.failure);
    if (handle == nullptr) return loaded;
    const auto entry = reinterpret_cast<SnmpModuleEntry>(dlsym(handle, kSnmpModuleEntry));
    if (entry == nullptr) {
        loaded.failure = std::string("the SNMP module lacks ") + kSnmpModuleEntry;
        return loaded;
    }
    loaded.agent.reset(entry(&device, &points, &settings, &log));
    if (!loaded.agent) loaded.failure = "the SNMP module made no agent";
    return loaded;
}

} // namespace lintara::simulator
