/*
 * Drives the area map window end to end, starting from the SNMP table dialog whose tables it
 * draws. The fixture copies two table files into the active configuration, adds one read point
 * with no partner, and opens the map through the dialog's own button. The tests then compare
 * pixels of the drawn map with the colour expected for a use, or send mouse events to the map and
 * its findings list and look at which tab and row the dialog shows. Answers and file names are put
 * into the prompter before the click that asks for them, because the click handler consumes them
 * at once.
 */
#include "support/AppFixture.h"
#include "support/Controls.h"

#include "core/shell/AppState.h"
#include "core/tables/SnmpTable.h"
#include "ui/shell/AppWindows.h"
#include "ui/tables/TableGrid.h"
#include "ui/tables/BacnetTableDialog.h"
#include "ui/tables/SnmpTableDialog.h"
#include "ui/tables/AreaMapLink.h"
#include "ui/tables/AreaMapWindow.h"
#include "ui/shell/OptionsDialog.h"

#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

namespace lintara::test {
namespace {

namespace fs = std::filesystem;
using area::BitUse;
using area::Direction;

const fs::path kFixtures = LINTARA_FIXTURES;

class AreaMapWindowTest : public ActiveConfigurationTest {
protected:
    void SetUp() override {
        // The base class goes first, since the copies below already use the active configuration's
        // folder.
        ActiveConfigurationTest::SetUp();
        for (const char* file : {"SNMP_BACnet_SetAccess.xml", "SNMP_Trap.xml"})
            fs::copy_file(kFixtures / "clean" / file, state().activeConfiguration.path() / file);
        // One more read point that nothing feeds, so that the open table has a finding.
        std::string snmp = readBytes(state().activeConfiguration.snmpTableFile());
        // A replace of length 0 is an insertion, so the new row goes in front of the closing tag
        // and becomes the last read row. Position 100 with 16 bits covers bytes 100 and 101.
        snmp.replace(snmp.find("</SNMP_Trap_Read>"), 0,
                     "<row Enable=\"Y\" Community_Name=\"public\" Type=\"Int\" On_Change=\"N\" "
                     "On_Command=\"N\" On_Timer=\"N\" Time=\"\" Position=\"100\" Bit=\"0\" "
                     "NumBits=\"16\" Description=\"lonely\" IP_Address=\"1.2.3.4\" "
                     "Conversion=\"None\" Mnemonic=\"\"/>");
        writeBytes(state().activeConfiguration.snmpTableFile(), snmp);
    }
    SnmpTableDialog& dialog() { return main().snmpTableDialog(); }
    AreaMapWindow& openMap() {
        // EXPECT is used because the ASSERT macros return without a value, which a function
        // returning a reference cannot do. The map's window is asked for after the click, which is
        // what opens it.
        EXPECT_TRUE(dialog().loadTables());
        dialog().show();
        child<QPushButton>(dialog(), "mapButton")->click();
        AreaMapWindow* w = child<AreaMapLink>(dialog(), "areaMap")->window();
        EXPECT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        return *w;
    }
    // The colour drawn at the middle of a byte's cell, or of one of its bits.
    static QColor colourAt(AreaMapWindow& w, Direction d, int byte, int bit = -1) {
        // The rectangles come in the widget's logical units while the grabbed image counts device
        // pixels, hence the scaling: at a ratio of 2 a centre of (10, 10) is read at pixel (20,
        // 20). Bits are numbered through the whole area, so byte 4, bit 3 is bit 35. The default
        // of -1 selects the whole byte.
        const QImage image = child<AreaMapView>(w, "areaMapView")->grab().toImage();
        const AreaMapGeometry& g = child<AreaMapView>(w, "areaMapView")->geometry();
        const QRectF r = bit < 0 ? g.byteRect(d, byte) : g.bitRect(d, byte * 8 + bit);
        const qreal ratio = image.devicePixelRatio();
        return image.pixelColor((r.center() * ratio).toPoint());
    }
};

TEST_F(AreaMapWindowTest, ShowsTheUseOfEachCellAndFollowsUnsavedEdits) {
    AreaMapWindow& w = openMap();
    const Direction toBacnet = Direction::SnmpToBacnet, toSnmp = Direction::BacnetToSnmp;
    EXPECT_EQ(colourAt(w, toBacnet, 0), colourOf(BitUse::Wired));
    EXPECT_EQ(colourAt(w, toBacnet, 12), colourOf(BitUse::ReadOnly));
    // Bits 3 and 2 of one byte get different colours, so a byte that is partly used is drawn bit
    // by bit.
    EXPECT_EQ(colourAt(w, toBacnet, 4, 3), colourOf(BitUse::Wired));
    EXPECT_EQ(colourAt(w, toBacnet, 4, 2), colourOf(BitUse::Free));
    EXPECT_EQ(colourAt(w, toSnmp, 8), colourOf(BitUse::Wired));
    // This is the added "lonely" point: it reads bytes 100 and 101 and has no partner, so it
    // counts as read only.
    EXPECT_EQ(colourAt(w, toSnmp, 100), colourOf(BitUse::ReadOnly));
    EXPECT_EQ(colourAt(w, toSnmp, 200), colourOf(BitUse::Free));

    // Disabling the write point of byte 0 in the grid, not saved, leaves byte 0 read only.
    TableGrid* writeGrid = child<TableGrid>(dialog(), "writeGrid");
    // The edit goes straight into the store and not through the model, so the model is refreshed
    // afterwards. Row 1 is the first data row.
    writeGrid->store()->setCell(1, snmp::W_Enable, "N");
    writeGrid->model().refresh();
    // The map may follow with a delay, so this polls while events are processed. It goes on as
    // soon as the colour fits and fails after 3 seconds.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return colourAt(w, toBacnet, 0) == colourOf(BitUse::ReadOnly); }, 3000));
    EXPECT_TRUE(prompter.messages.empty());

    // Cancel, with the edit given up, leaves the map with the dialog; nothing was written.
    prompter.answers = {Answer::Yes};
    child<QAbstractButton>(dialog(), "cancelButton")->click();
    EXPECT_FALSE(w.isVisible());
    // The row at position 0 still says Y on disk, although the grid had it at N.
    EXPECT_NE(readBytes(state().activeConfiguration.snmpTableFile())
                  .find("<row Enable=\"Y\" Community_Name=\"public\" Type=\"Int\" Position=\"0\""),
              std::string::npos);
}

TEST_F(AreaMapWindowTest, FindingsComeErrorsFirstAndADoubleClickSelectsTheRow) {
    AreaMapWindow& w = openMap();
    QListWidget* list = child<QListWidget>(w, "findingsList");
    // ASSERT, because the next lines dereference the items.
    ASSERT_EQ(list->count(), 2);
    EXPECT_TRUE(list->item(0)->text().startsWith("Note"));
    // The range runs to the last bit: 100 * 8 + 16 - 1 = 815, which is byte 101, bit 7.
    EXPECT_TRUE(list->item(1)->text().contains("\"lonely\" 100.0-101.7"));

    // Leaving the read tab first gives the double click something to change; otherwise the check
    // for tab 0 would hold without it.
    child<QTabWidget>(dialog(), "tabs")->setCurrentIndex(1);
    const QRect item = list->visualItemRect(list->item(1));
    // A double click is a press, a release and the double-click event.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, item.center());
    EXPECT_EQ(child<QTabWidget>(dialog(), "tabs")->currentIndex(), 0);
    EXPECT_EQ(child<TableGrid>(dialog(), "readGrid")->currentRow(), 2);

    // A double click on a cell goes to the open table's row there.
    const QRectF cell =
        child<AreaMapView>(w, "areaMapView")->geometry().byteRect(Direction::SnmpToBacnet, 1);
    QTest::mouseDClick(child<AreaMapView>(w, "areaMapView"), Qt::LeftButton, {},
                       cell.center().toPoint());
    EXPECT_EQ(child<QTabWidget>(dialog(), "tabs")->currentIndex(), 1);
    EXPECT_EQ(child<TableGrid>(dialog(), "writeGrid")->currentRow(), 1);
}

TEST_F(AreaMapWindowTest, SavesThePictureAsPng) {
    AreaMapWindow& w = openMap();
    const fs::path file = dir() / "map.png";
    prompter.fileNames.push_back(QString::fromStdString(file.string()));
    child<QPushButton>(w, "savePngButton")->click();
    const QImage saved(QString::fromStdString(file.string()));
    ASSERT_FALSE(saved.isNull());
    // With a device pixel ratio above 1 the picture can have more pixels than the view has logical
    // units, so this is a lower bound.
    EXPECT_GE(saved.width(), child<AreaMapView>(w, "areaMapView")->width());
    if (const char* out = std::getenv("LINTARA_GRAB_MAP")) w.grab().save(QString::fromUtf8(out));
    EXPECT_TRUE(child<QPushButton>(main().bacnetTableDialog(), "mapButton") != nullptr);
    EXPECT_EQ(child<QPushButton>(main().bacnetTableDialog(), "mapButton")->text(), "Map");
}

TEST_F(AreaMapWindowTest, ALanguageChangeRelabelsTheOpenMapAndTheMapButtons) {
    writeBytes(dir() / "LANGUAGE" / "Deutsch.lng",
               "STR1505 = Bereichskarte\nSTR1513 = Karte\nSTR1515 = Schliessen\n");
    // The map is opened before the switch, so the test sees existing widgets relabelled and not
    // new ones built in the new language.
    AreaMapWindow& w = openMap();
    OptionsDialog& options = main().optionsDialog();
    options.load();
    options.show();
    prompter.answers = {Answer::Yes};
    QTest::mouseClick(child<QLabel>(options, "languageName", 0), Qt::LeftButton);
    EXPECT_EQ(w.windowTitle(), "Bereichskarte");
    EXPECT_EQ(child<QPushButton>(w, "closeButton")->text(), "Schliessen");
    EXPECT_EQ(child<QPushButton>(dialog(), "mapButton")->text(), "Karte");
    // The BACnet dialog was not opened here, yet its button has to follow as well.
    EXPECT_EQ(child<QPushButton>(main().bacnetTableDialog(), "mapButton")->text(), "Karte");
    options.reject();
}

} // namespace
} // namespace lintara::test
