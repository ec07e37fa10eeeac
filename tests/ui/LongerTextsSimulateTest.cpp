// The virtual converter's window in English and with every text 40 % longer: not serving,
// serving BACnet and SNMP with a hand value (its objects, then the picture of the area), and
// refusing a configuration the check does not pass.
#include "LayoutFaults.h"
#include "support/AppFixture.h"
#include "support/Controls.h"

#include "core/shell/AppState.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/SimulateWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace lintara::test {
namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = LINTARA_FIXTURES;

// The parameter: whether the texts are lengthened.
class LongerTextsSimulate : public ActiveConfigurationTest,
                            public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        ActiveConfigurationTest::SetUp();
        if (GetParam()) {
            lengthenTexts(state().catalogue);
            main().applyLanguage();
        }
    }
    void useTables(const char* fixture) {
        for (const char* file : {"ParGen.xml", "SNMP_BACnet_SetAccess.xml", "SNMP_Trap.xml"})
            fs::copy_file(kFixtures / fixture / file, state().activeConfiguration.path() / file,
                          fs::copy_options::overwrite_existing);
    }
    void expectFits(QWidget& window, const std::string& picture) {
        window.show();
        QApplication::processEvents();
        const std::string name = picture + (GetParam() ? "-longer" : "-english");
        savePicture(&window, QString::fromStdString(name));
        const std::vector<std::string> faults = layoutFaults(&window);
        EXPECT_TRUE(faults.empty()) << name << ":" << describe(faults);
        window.hide();
    }
};

TEST_P(LongerTextsSimulate, StoppedServingAndRefused) {
    useTables("clean");
    {
        // Served with SNMP, so that the status names both ports.
        state().programDir = LINTARA_SNMP_MODULE_DIR;
        SimulateWindow window(state(), prompter);
        window.load();
        expectFits(window, "simulate-stopped");
        child<QSpinBox>(window, "portBox")->setValue(0);
        child<QSpinBox>(window, "snmpPortBox")->setValue(0);
        window.start();
        ASSERT_TRUE(window.serving());
        ASSERT_NE(window.servingSnmpPort(), 0);
        child<QTableWidget>(window, "valuesTable")->setCurrentCell(0, 0);
        child<QLineEdit>(window, "handValue")->setText(QStringLiteral("21.5"));
        window.setHandValue();
        window.refresh();
        expectFits(window, "simulate-serving");
        // The picture of the area with the value just set framed.
        window.show();
        child<QTabWidget>(window, "tabs")->setCurrentIndex(1);
        expectFits(window, "simulate-area");
    }
    useTables("faulty");
    SimulateWindow window(state(), prompter);
    window.load();
    window.start();
    EXPECT_FALSE(window.serving());
    expectFits(window, "simulate-refused");
}

INSTANTIATE_TEST_SUITE_P(, LongerTextsSimulate, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Longer" : "English");
                         });

} // namespace
} // namespace lintara::test
