#pragma once

class QWidget;

namespace lintara {

struct AppState;
class Prompter;

// "Export workbook…": asks for a file name and writes the active configuration's four point
// tables as one spreadsheet workbook; every failure is told to the user.
void exportPointListWorkbook(QWidget* parent, AppState& state, Prompter& prompter);

} // namespace lintara
