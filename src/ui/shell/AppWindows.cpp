#include "ui/shell/AppWindows.h"

#include "ui/shell/AboutDialog.h"
#include "ui/tables/BacnetTableDialog.h"
#include "ui/tables/EngineeringUnitPicker.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/NewConfigurationDialog.h"
#include "ui/shell/OpenConfigurationDialog.h"
#include "ui/parameters/CommunicationDialog.h"
#include "ui/tables/SnmpTableDialog.h"
#include "ui/shell/OptionsDialog.h"

namespace lintara {

AppWindows::AppWindows() = default;
AppWindows::AppWindows(AppWindows&&) noexcept = default;
AppWindows& AppWindows::operator=(AppWindows&&) noexcept = default;
AppWindows::~AppWindows() = default;

AppWindows createAppWindows(const std::filesystem::path& appDir, Prompter& prompter,
                            IUrlOpener& urls) {
    AppWindows w;
    // The main window first: its start-up fills the catalogue that labels every dialog.
    w.mainWindow = std::make_unique<MainWindow>(appDir, prompter, urls);
    MainWindow& main = *w.mainWindow;
    AppState& state = main.state();

    w.newConfiguration = new NewConfigurationDialog(state, prompter, &main);
    w.openConfiguration = new OpenConfigurationDialog(state, &main);
    w.about = new AboutDialog(*state.product, urls, &main);
    w.communication = new CommunicationDialog(state, prompter, &main);
    w.unitPicker = new EngineeringUnitPicker(state, &main);
    w.bacnetTable =
        new BacnetTableDialog(state, prompter, *w.unitPicker, &main);
    w.options = new OptionsDialog(main);
    w.snmpTable = new SnmpTableDialog(state, prompter, &main);

    main.setDialogs(w.newConfiguration, w.openConfiguration, w.about, w.options);
    main.addLanguageWindow(w.newConfiguration);
    main.addLanguageWindow(w.openConfiguration);
    main.addLanguageWindow(w.options);
    main.addLanguageWindow(w.communication);
    main.addLanguageWindow(w.unitPicker);
    main.addLanguageWindow(w.bacnetTable);
    main.setStepAction(Step::Communication, [parGen = w.communication] { parGen->open(); });
    main.addLanguageWindow(w.snmpTable);
    main.setStepAction(Step::SnmpTable, [snmp = w.snmpTable] { snmp->open(); });
    main.setStepAction(Step::BacnetTable,
                       [bacnet = w.bacnetTable] { bacnet->open(); });
    return w;
}

} // namespace lintara
