// The virtual converter's window with longer texts: not serving, serving, and refusing a
// configuration the check does not pass.
#include "LongerTexts.h"
#include "support/Controls.h"

#include "core/shell/AppState.h"
#include "ui/shell/SimulateWindow.h"

#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <filesystem>

namespace lintara::test {
namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = LINTARA_FIXTURES;

TEST_F(LongerTexts, Simulate) {
    for (const char* fixture : {"clean", "faulty"}) {
        SCOPED_TRACE(fixture);
        for (const char* file : {"ParGen.xml", "SNMP_BACnet_SetAccess.xml", "SNMP_Trap.xml"})
            fs::copy_file(kFixtures / fixture / file, state().activeConfiguration.path() / file,
                          fs::copy_options::overwrite_existing);
        SimulateWindow window(state(), prompter);
        window.load();
        expectFits(window, (std::string("simulate-") + fixture).c_str());
        if (std::string_view(fixture) != "clean") continue;
        child<QSpinBox>(window, "portBox")->setValue(0);
        window.start();
        ASSERT_TRUE(window.serving());
        expectFits(window, "simulate-serving");
        window.stop();
    }
}

} // namespace
} // namespace lintara::test
