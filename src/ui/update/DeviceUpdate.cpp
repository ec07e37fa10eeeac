#include "ui/update/DeviceUpdate.h"

#include "platform/Pinger.h"
#include "ui/shell/MainWindow.h"
#include "ui/update/DeviceSearch.h"
#include "ui/update/EthernetUpdateDialog.h"

#include <QObject>

namespace lintara {

namespace {

// Owns what the dialog borrows, for as long as the main window lives.
class DeviceUpdateServices final : public QObject {
public:
    DeviceUpdateServices(QObject* parent, std::unique_ptr<IPinger> pinger,
                         std::unique_ptr<WaitClock> clock)
        : QObject(parent), pinger(std::move(pinger)), clock(std::move(clock)) {}
    std::unique_ptr<IPinger> pinger;
    std::unique_ptr<WaitClock> clock;
};

} // namespace

void installDeviceUpdate(MainWindow& main, Prompter& prompter, std::unique_ptr<IPinger> pinger,
                         std::unique_ptr<WaitClock> clock) {
    if (!pinger) pinger = makeSystemPinger();
    if (!clock) clock = std::make_unique<EventLoopClock>();
    // A later installation (tests) serves a dialog that is not built yet.
    auto* services = new DeviceUpdateServices(&main, std::move(pinger), std::move(clock));
    main.showUpdateDialog = [&main, &prompter, services](BacnetMode mode) {
        EthernetUpdateDialog* dialog = ethernetUpdateDialog(main);
        if (!dialog)
            dialog = new EthernetUpdateDialog(main.state(), prompter, *services->pinger,
                                              *services->clock, &main);
        dialog->setBacnetMode(mode);
        dialog->run();
    };
}

EthernetUpdateDialog* ethernetUpdateDialog(MainWindow& main) {
    return main.findChild<EthernetUpdateDialog*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace lintara
