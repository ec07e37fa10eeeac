/*
 * Builds the function that opens the update dialog and finds a dialog opened earlier. The first
 * call for a parent creates the dialog, and later calls reuse it with a new BACnet mode.
 */
#include "ui/update/DeviceUpdate.h"

#include "platform/Pinger.h"
#include "ui/update/DeviceSearch.h"
#include "ui/update/EthernetUpdateDialog.h"

namespace lintara {

UpdateDialogOpener deviceUpdateOpener(Prompter& prompter, std::unique_ptr<IPinger> pinger,
                                      std::unique_ptr<WaitClock> clock) {
    if (!pinger) pinger = makeSystemPinger();
    if (!clock) clock = std::make_unique<EventLoopClock>();
    // Shared, as the opener is copied; the dialog borrows them.
    std::shared_ptr<IPinger> sharedPinger = std::move(pinger);
    // The dialog holds plain references to both objects, so a copy of the opener must outlive it.
    // The captured prompter is also only a reference.
    std::shared_ptr<WaitClock> sharedClock = std::move(clock);
    return
        [&prompter, sharedPinger, sharedClock](QWidget& parent, AppState& state, BacnetMode mode) {
            EthernetUpdateDialog* dialog = ethernetUpdateDialog(parent);
            if (!dialog)
                dialog =
                    new EthernetUpdateDialog(state, prompter, *sharedPinger, *sharedClock, &parent);
            // Set on each opening, since a reused dialog still has the mode of the previous one.
            dialog->setBacnetMode(mode);
            dialog->run();
        };
}

EthernetUpdateDialog* ethernetUpdateDialog(QWidget& parent) {
    return parent.findChild<EthernetUpdateDialog*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace lintara
