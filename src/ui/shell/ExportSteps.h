#pragma once

class QWidget;

namespace lintara {

struct AppState;
class Prompter;

// The main window's two export steps: the save dialog in the configuration's folder, the
// overwrite question, then the core writer. A write that fails is shown as an error box naming
// the file and the reason.

// "BACnet EDE File": ".csv" is appended unless the name ends in it; overwriting asks with
// Yes, No and Cancel, and only Yes writes.
void exportEdeFile(QWidget* parent, const AppState& state, Prompter& prompter);

// "SNMP MIB": the name is used as the dialog gives it; overwriting asks with Yes and No.
void exportMibFile(QWidget* parent, const AppState& state, Prompter& prompter);

} // namespace lintara
