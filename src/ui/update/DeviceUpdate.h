#pragma once

#include "core/parameters/CommunicationSettings.h"
#include "platform/Pinger.h"
#include "ui/update/DeviceSearch.h"

#include <functional>
#include <memory>

class QWidget;

namespace lintara {

struct AppState;
class EthernetUpdateDialog;
class Prompter;

// Opens the Ethernet update dialog over `parent` for the BACnet type of the image just written.
using UpdateDialogOpener = std::function<void(QWidget& parent, AppState& state, BacnetMode mode)>;

// What the main window's "Update Device" opens after the image is written. The dialog is built
// the first time it is needed and kept as a child of `parent`; the pinger and the clock live as
// long as the opener. Without them, the system's pinger and the real clock.
UpdateDialogOpener deviceUpdateOpener(Prompter& prompter, std::unique_ptr<IPinger> pinger = {},
                                      std::unique_ptr<WaitClock> clock = {});

// The dialog once built over `parent`; null before the first update.
EthernetUpdateDialog* ethernetUpdateDialog(QWidget& parent);

} // namespace lintara
