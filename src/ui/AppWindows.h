#pragma once

#include <filesystem>
#include <memory>

namespace lintara {

class IUrlOpener;
class Prompter;
class TFAbout;
class TFLintaraFirmWare;
class TFNew_Project;
class TFOpenConf;
class TFParGen;
class TFBACnet_Eng_Unit;
class TFBACnetSetAccess_ModSlave;
class TFSoftOptions;
class TFSNMP_Trap_Access;

// Every window of the tool, created once at start in this order and kept until the end.
struct AppWindows {
    std::unique_ptr<TFLintaraFirmWare> FLintaraFirmWare;
    TFNew_Project* FNew_Project = nullptr; // dialogs are owned by the main window
    TFOpenConf* FOpenConf = nullptr;
    TFAbout* FAbout = nullptr;
    TFParGen* FParGen = nullptr;
    TFBACnet_Eng_Unit* FBACnet_Eng_Unit = nullptr;
    TFBACnetSetAccess_ModSlave* FBACnetSetAccess_ModSlave = nullptr;
    TFSoftOptions* FSoftOptions = nullptr;
    TFSNMP_Trap_Access* FSNMP_Trap_Access = nullptr;

    AppWindows();
    AppWindows(AppWindows&&) noexcept;
    AppWindows& operator=(AppWindows&&) noexcept;
    ~AppWindows();
};

AppWindows createAppWindows(const std::filesystem::path& appDir, Prompter& prompter,
                            IUrlOpener& urls);

} // namespace lintara
