#pragma once

#include "LayoutFaults.h"
#include "support/AppFixture.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace lintara::test {

// The program with the configuration "Plant" active and every text 40 % longer than English.
class LongerTexts : public ActiveConfigurationTest {
protected:
    void SetUp() override {
        ActiveConfigurationTest::SetUp();
        lengthenTexts(state().catalogue);
        main().applyLanguage();
    }

    // Shows `window`, lets it lay itself out and reports what does not fit.
    static void expectFits(QWidget& window, const char* picture) {
        window.show();
        QApplication::processEvents();
        savePicture(&window, QString::fromLatin1(picture));
        const std::vector<std::string> faults = layoutFaults(&window);
        EXPECT_TRUE(faults.empty()) << picture << ":" << describe(faults);
        window.hide();
    }
};

} // namespace lintara::test
