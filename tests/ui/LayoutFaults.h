#pragma once

#include <QString>

#include <string>
#include <vector>

class QWidget;

namespace lintara {
class TextCatalogue;
}

namespace lintara::test {

// Makes every text of the catalogue 40 % longer than its English default (at least a few
// letters more), as a wordier language would: the text followed by the start of itself.
void lengthenTexts(TextCatalogue& catalogue);

// What is wrong with the shown window `window`: a label, button, check box, group title, tab or
// column title narrower (or lower) than its text; a control overlapping a shown sibling or
// running out of its parent; the window larger than its screen's available area.
// Each finding names the control by its object name (or class) and its text.
std::vector<std::string> layoutFaults(const QWidget* window);

// The findings as one message, for a test's failure output.
std::string describe(const std::vector<std::string>& faults);

// Saves a picture of `window` as `<dir>/<name>.png` when LINTARA_PICTURES names a folder, so the
// windows can be looked at after a run.
void savePicture(QWidget* window, const QString& name);

} // namespace lintara::test
