/*
 * Builds the main window and its dialogs, then wires them together. The main window comes first
 * because it supplies the shared state and is the parent of the dialogs; after that they are
 * registered for language changes and tied to the steps that open them. The returned struct owns
 * only the main window and holds plain pointers to the rest.
 */
#include "ui/AppWindows.h"

#include "ui/UAbout.h"
#include "ui/UBACnetSetAccess_ModSlave.h"
#include "ui/UBACnet_Eng_Unit.h"
#include "ui/ULintaraFirmWare.h"
#include "ui/UNew_Project.h"
#include "ui/UOpenConf.h"
#include "ui/UParGen.h"
#include "ui/USNMP_Trap_Access.h"
#include "ui/USoftOptions.h"

namespace lintara {

// These four are defined here because the unique_ptr member needs the complete main window type to
// delete it, and the header only declares that type.
AppWindows::AppWindows() = default;
AppWindows::AppWindows(AppWindows&&) noexcept = default;
AppWindows& AppWindows::operator=(AppWindows&&) noexcept = default;
AppWindows::~AppWindows() = default;

AppWindows createAppWindows(const std::filesystem::path& appDir, Prompter& prompter,
                            IUrlOpener& urls) {
    AppWindows w;
    // The main window first: its start-up fills the catalogue that labels every dialog.
    w.FLintaraFirmWare = std::make_unique<TFLintaraFirmWare>(appDir, prompter, urls);
    TFLintaraFirmWare& main = *w.FLintaraFirmWare;
    AppState& state = main.state();

    w.FNew_Project = new TFNew_Project(state, prompter, &main);
    w.FOpenConf = new TFOpenConf(state, &main);
    w.FAbout = new TFAbout(*state.product, urls, &main);
    w.FAbout->showDataFolderOf(state);
    w.FParGen = new TFParGen(state, prompter, &main);
    w.FBACnet_Eng_Unit = new TFBACnet_Eng_Unit(state, &main);
    // Takes the unit picker by reference, so the picker has to be created before it.
    w.FBACnetSetAccess_ModSlave =
        new TFBACnetSetAccess_ModSlave(state, prompter, *w.FBACnet_Eng_Unit, &main);
    w.FSoftOptions = new TFSoftOptions(main);
    w.FSNMP_Trap_Access = new TFSNMP_Trap_Access(state, prompter, &main);

    main.setDialogs(w.FNew_Project, w.FOpenConf, w.FAbout, w.FSoftOptions);
    main.addLanguageWindow(w.FNew_Project);
    main.addLanguageWindow(w.FOpenConf);
    main.addLanguageWindow(w.FSoftOptions);
    main.addLanguageWindow(w.FParGen);
    main.addLanguageWindow(w.FBACnet_Eng_Unit);
    main.addLanguageWindow(w.FBACnetSetAccess_ModSlave);
    // The lambda copies the dialog pointer. A reference to the local w would dangle once this
    // function returns.
    main.setStepAction(Step::Prm_Gen, [parGen = w.FParGen] { parGen->exec(); });
    main.addLanguageWindow(w.FSNMP_Trap_Access);
    main.setStepAction(Step::SNMP_Trap, [snmp = w.FSNMP_Trap_Access] { snmp->Execute(); });
    main.setStepAction(Step::BACnet_SetAccess,
                       [bacnet = w.FBACnetSetAccess_ModSlave] { bacnet->Execute(); });
    return w;
}

} // namespace lintara
