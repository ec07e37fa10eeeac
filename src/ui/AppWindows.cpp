#include "ui/AppWindows.h"

#include "ui/UAbout.h"
#include "ui/ULintaraFirmWare.h"
#include "ui/UNew_Project.h"
#include "ui/UOpenConf.h"
#include "ui/UParGen.h"
#include "ui/USoftOptions.h"

namespace lintara {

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
    w.FParGen = new TFParGen(state, prompter, &main);
    w.FSoftOptions = new TFSoftOptions(main);

    main.setDialogs(w.FNew_Project, w.FOpenConf, w.FAbout, w.FSoftOptions);
    main.addLanguageWindow(w.FNew_Project);
    main.addLanguageWindow(w.FOpenConf);
    main.addLanguageWindow(w.FSoftOptions);
    main.addLanguageWindow(w.FParGen);
    main.setStepAction(Step::Prm_Gen, [parGen = w.FParGen] { parGen->exec(); });
    return w;
}

} // namespace lintara
