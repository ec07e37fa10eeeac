// The exchange-area map and the device-update windows with longer texts, and the map on a screen
// smaller than its picture.
#include "LongerTexts.h"
#include "support/Controls.h"
#include "support/FakeDeviceNetwork.h"

#include "core/shell/AppState.h"
#include "core/update/UpdateRequest.h"
#include "ui/tables/AreaMapWindow.h"
#include "ui/update/EthernetUpdateDialog.h"
#include "ui/update/UpdaterWait.h"
#include "ui/widgets/Style.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>

namespace lintara::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path kFixtures = LINTARA_FIXTURES;

class LongerTextsMapUpdate : public LongerTexts {
protected:
    // The tables of a fixture configuration in the active one; "" leaves it without tables.
    void useTables(const char* fixture) {
        if (!*fixture) return;
        for (const char* file : {"SNMP_BACnet_SetAccess.xml", "SNMP_Trap.xml"})
            fs::copy_file(kFixtures / fixture / file, state().activeConfiguration.path() / file,
                          fs::copy_options::overwrite_existing);
    }
};

TEST_F(LongerTextsMapUpdate, AreaMap) {
    for (const char* fixture : {"", "clean", "faulty"}) {
        SCOPED_TRACE(*fixture ? fixture : "no tables");
        useTables(fixture);
        AreaMapWindow window(state(), prompter);
        window.load({});
        // A finding's row in a table that is not open is named below the findings.
        auto* findings = child<QListWidget>(window, "findingsList");
        if (findings->count() > 0) {
            emit findings->itemDoubleClicked(findings->item(0));
            EXPECT_FALSE(child<QLabel>(window, "statusLabel")->text().isEmpty());
        }
        expectFits(window,
                   *fixture ? (std::string("area-map-") + fixture).c_str() : "area-map-empty");
    }
}

// The picture keeps its size: on a screen too small for it the window stays within the screen
// and every part of the picture can be scrolled into view.
TEST_F(LongerTextsMapUpdate, AreaMapOpensWithinTheScreenAndScrolls) {
    useTables("faulty");
    AreaMapWindow window(state(), prompter);
    window.load({});
    window.show();
    QApplication::processEvents();
    const QRect area = availableScreenArea(&window);
    EXPECT_TRUE(area.contains(window.frameGeometry()))
        << window.frameGeometry().width() << " × " << window.frameGeometry().height();

    auto* view = child<AreaMapView>(window, "areaMapView");
    auto* scroll = window.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    const QSizeF picture = view->geometry().size();
    EXPECT_EQ(view->size(), QSize(int(picture.width() + 0.5), int(picture.height() + 0.5)));
    // A 1366 × 768 screen cannot hold the picture and the findings below it.
    if (area.height() <= 768) {
        EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
    }
    for (QScrollBar* bar : {scroll->horizontalScrollBar(), scroll->verticalScrollBar()}) {
        bar->setValue(bar->maximum());
        QApplication::processEvents();
        const QRect shown = scroll->viewport()->rect();
        const QRect placed(view->pos(), view->size());
        if (bar->orientation() == Qt::Horizontal)
            EXPECT_LE(placed.right(), shown.right()) << "the right edge cannot be reached";
        else
            EXPECT_LE(placed.bottom(), shown.bottom()) << "the lower edge cannot be reached";
        bar->setValue(0);
    }
    window.hide();
}

class LongerTextsUpdate : public LongerTextsMapUpdate {
protected:
    void SetUp() override {
        LongerTextsMapUpdate::SetUp();
        fs::create_directories(state().masterDir);
        writeBytes(firmwareFile(state().masterDir), "firmware");
    }
    void findDevice(EthernetUpdateDialog& d) {
        for (int i = 0; i < 4; ++i)
            child<QLineEdit>(d, "addressEdit", i)->setText(i == 0 ? "127" : i == 3 ? "1" : "0");
        d.ping();
    }
    FakePinger pinger_;
    FakeClock clock_;
};

TEST_F(LongerTextsUpdate, EthernetUpdate) {
    struct Case {
        const char* picture;
        std::function<void(EthernetUpdateDialog&)> act;
    };
    const Case cases[] = {
        {"update-address", [](EthernetUpdateDialog&) {}},
        {"update-found", [this](EthernetUpdateDialog& d) { findDevice(d); }},
        {"update-not-found",
         [this](EthernetUpdateDialog& d) {
             pinger_.device = FakePinger::Device::Silent;
             findDevice(d);
         }},
        {"update-options",
         [this](EthernetUpdateDialog& d) {
             findDevice(d);
             d.next();
         }},
        {"update-outcome",
         [this](EthernetUpdateDialog& d) {
             // An updater that ends with an error code: its outcome is shown on the page.
             const fs::path updater = updaterProgram(dir());
             writeBytes(updater, "#!/bin/sh\nexit 7\n");
             fs::permissions(updater, fs::perms::owner_all);
             findDevice(d);
             d.next();
             d.executeUpdate();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        pinger_.device = FakePinger::Device::Answers;
        EthernetUpdateDialog dialog(state(), prompter, pinger_, clock_);
        dialog.load();
        c.act(dialog);
        expectFits(dialog, c.picture);
        EXPECT_TRUE(prompter.messages.empty());
    }
}

TEST_F(LongerTextsUpdate, UpdaterWait) {
    UpdaterWaitWindow window(state(), nullptr);
    window.showWaited(754s);
    expectFits(window, "updater-wait");
}

} // namespace
} // namespace lintara::test
