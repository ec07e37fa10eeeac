#pragma once

#include "platform/Pinger.h"
#include "ui/update/DeviceSearch.h"

#include <memory>

namespace lintara {

class EthernetUpdateDialog;
class Prompter;
class MainWindow;

// Makes the main window's "Update Device" open the Ethernet update dialog after the image is
// written. The dialog is built the first time it is needed and kept; the pinger and the clock
// live as long as the main window; install before the first update. Without them, the system's
// pinger and the real clock.
void installDeviceUpdate(MainWindow& main, Prompter& prompter, std::unique_ptr<IPinger> pinger = {},
                         std::unique_ptr<WaitClock> clock = {});

// The dialog once built; null before the first update.
EthernetUpdateDialog* ethernetUpdateDialog(MainWindow& main);

} // namespace lintara
