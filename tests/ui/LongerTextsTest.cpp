// Every window with texts 40 % longer than English: no text is cut, no control hides another,
// no window is larger than the screen. The screen's size comes from the environment (see
// CMakeLists.txt); LINTARA_PICTURES=<folder> keeps a picture of each window.
#include "LongerTexts.h"

#include "ui/shell/NewConfigurationDialog.h"

#include <gtest/gtest.h>

namespace lintara::test {
namespace {

TEST_F(LongerTexts, NewConfiguration) {
    NewConfigurationDialog& dialog = main().newConfigurationDialog();
    dialog.load();
    expectFits(dialog, "new-configuration");
}

} // namespace
} // namespace lintara::test
