// The map's picture with the live values of a served configuration over it, read through a paint
// device that records what is drawn where.
#include "core/area/ExchangeArea.h"
#include "core/configuration/Configuration.h"
#include "core/simulation/AreaBytes.h"
#include "ui/tables/AreaMapPicture.h"
#include "ui/tables/AreaMapWindow.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>
#include <algorithm>
#include <vector>

namespace lintara::test {
namespace {

namespace fs = std::filesystem;
using area::Direction;

const fs::path kFixtures = LINTARA_FIXTURES;

// What a painter drew: each text with the point in its middle, each rectangle with its pen.
struct Drawn {
    struct Text {
        QString text;
        QPointF middle;
    };
    struct Rect {
        QRectF rect;
        QColor pen;
    };
    std::vector<Text> texts;
    std::vector<Rect> rects;
};

// QPainter asks this device for its engine and sends its drawing calls there; the engine turns
// them into entries of the caller's Drawn. Only a reference is kept, so the Drawn must outlive the
// device.
class Recording : public QPaintDevice {
public:
    explicit Recording(Drawn& drawn) : engine_(drawn) {}
    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    // Fixed answers, so that font sizes and layout do not depend on the screen of the computer
    // running the tests.
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
            return 1400;
        case PdmHeight:
            return 800;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt wants this ratio as a fixed-point number, so a ratio of 1 is the scale factor
            // itself.
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        // Claiming all features keeps QPainter from emulating any, so shapes arrive as they were
        // drawn. Coordinates come before any painter transform, and updateState does not track
        // one.
        explicit Engine(Drawn& drawn) : QPaintEngine(AllFeatures), drawn_(drawn) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        Type type() const override { return User; }
        void updateState(const QPaintEngineState& state) override {
            // The state carries a valid pen only when its dirty flag is set. The colour is kept
            // because drawRects is called without a pen.
            if (state.state() & DirtyPen) pen_ = state.pen().color();
        }
        using QPaintEngine::drawPolygon;
        // Polygons, pixmaps and images are dropped: the tests look at texts and rectangles alone.
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&,
                       Qt::ImageConversionFlags) override {}
        void drawTextItem(const QPointF& p, const QTextItem& item) override {
            // p is the left end of the baseline, so the middle lies half the width to the right
            // and half the ascent up. With p at (100, 50), width 12 and ascent 10 it is (106, 45),
            // well inside the cell, where the baseline could touch an edge.
            drawn_.texts.push_back(
                {item.text(), {p.x() + item.width() / 2, p.y() - item.ascent() / 2}});
        }
        void drawRects(const QRectF* rects, int count) override {
            for (int i = 0; i < count; ++i) drawn_.rects.push_back({rects[i], pen_});
        }
        void drawRects(const QRect* rects, int count) override {
            for (int i = 0; i < count; ++i) drawn_.rects.push_back({QRectF(rects[i]), pen_});
        }

    private:
        Drawn& drawn_;
        QColor pen_;
    };
    // Mutable because paintEngine() is const yet has to hand out a pointer through which the
    // painter changes the engine.
    mutable Engine engine_;
};

// Where a cell's text lies: a byte, or a bit of a split byte.
struct Cell {
    Direction direction;
    int byte;
    int bit; // -1 for the whole byte
    // The ordering makes Cell a map key, and the equality that comes with it serves std::find and
    // the comparison of vectors.
    auto operator<=>(const Cell&) const = default;
};

// Bit 3 of byte 4 towards BACnet reads "S>B 4.3"; a whole byte 8 the other way reads "B>S 8".
std::string describe(const Cell& c) {
    return std::string(c.direction == Direction::SnmpToBacnet ? "S>B " : "B>S ") +
           std::to_string(c.byte) + (c.bit < 0 ? "" : "." + std::to_string(c.bit));
}
// GoogleTest finds this by argument lookup and prints cells readably when a comparison fails,
// instead of as raw memory.
void PrintTo(const Cell& c, std::ostream* os) { *os << describe(c); }

class AreaMapValuesTest : public ::testing::Test {
protected:
    // The "clean" tables: SNMP -> BACnet bytes 0-3 wired, bit 4.3 wired (byte 4 split),
    // 12-13 read only; BACnet -> SNMP bytes 8-11 wired.
    const area::AreaModel model =
        area::AreaModel::build(loadConfiguration(ConfigurationFolder(kFixtures / "clean")).grids());
    const AreaMapGeometry geometry{};
    const AreaMapLabels labels = [] {
        AreaMapLabels l;
        l.changed = QStringLiteral("changed");
        return l;
    }();

    // Runs the real painting code on the recording device; a null `values` asks for the map
    // without values. The painter is declared last and so ends before the device and its engine
    // go.
    Drawn paint(const AreaMapValues* values) const {
        Drawn drawn;
        Recording device(drawn);
        QPainter painter(&device);
        paintAreaMap(painter, model, labels, geometry, values);
        return drawn;
    }

    // The texts drawn inside the two grids, by the cell they lie in.
    std::map<Cell, QString> cellTexts(const Drawn& r) const {
        std::map<Cell, QString> cells;
        for (const Drawn::Text& t : r.texts)
            for (const Direction d : {Direction::SnmpToBacnet, Direction::BacnetToSnmp}) {
                // Headings, legend and other texts outside this grid are left out.
                if (!geometry.gridRect(d).contains(t.middle)) continue;
                const auto bit = geometry.bitAt(model, t.middle);
                EXPECT_TRUE(bit);
                const int byte = bit->second / 8;
                // The bit number counts through the whole area: 35 is byte 4, bit 3. In an unsplit
                // byte the bit under the text's middle means nothing, so it becomes -1 and the
                // byte has one key.
                const Cell cell{d, byte, model.isSplitByte(d, byte) ? bit->second % 8 : -1};
                // Without this check a second text in a cell would silently replace the first in
                // the map.
                EXPECT_FALSE(cells.contains(cell)) << "two texts in " << describe(cell);
                cells[cell] = t.text;
            }
        return cells;
    }

    // Real pixels, for comparing whole pictures including what the recording device drops.
    QImage render(const AreaMapValues* values) const {
        QImage image(geometry.size().toSize(), QImage::Format_RGB32);
        QPainter painter(&image);
        paintAreaMap(painter, model, labels, geometry, values);
        return image;
    }
};

TEST_F(AreaMapValuesTest, EachUsedByteShowsItsValueInItsCell) {
    simulation::AreaBytes bytes;
    // The lowest byte comes first in the area, so 0x41AC0000 lies as 00 00 AC 41 in bytes 0 to 3.
    bytes.writeBits(Direction::SnmpToBacnet, 0, 32, 0x41AC0000);     // 21.5 as a float
    // Bit 3 is 0 while its neighbours and the lowest bit are 1, so a cell showing the wrong bit
    // would read "1".
    bytes.writeBits(Direction::SnmpToBacnet, 4 * 8, 8, 0b1111'0111); // only bit 3 is used
    bytes.writeBits(Direction::SnmpToBacnet, 12 * 8, 16, 0xBEEF);
    bytes.writeBits(Direction::SnmpToBacnet, 200 * 8, 8, 0xFF); // a free byte shows nothing
    bytes.writeBits(Direction::BacnetToSnmp, 8 * 8, 32, 0x0102D00A);
    bytes.writeBits(Direction::BacnetToSnmp, 0, 8, 0x77); // free on this side
    AreaMapValues values;
    values.update(bytes);

    const Direction in = Direction::SnmpToBacnet, out = Direction::BacnetToSnmp;
    const std::map<Cell, QString> expected = {
        {{in, 0, -1}, "00"},  {{in, 1, -1}, "00"},   {{in, 2, -1}, "AC"},   {{in, 3, -1}, "41"},
        {{in, 4, 3}, "0"},    {{in, 12, -1}, "EF"},  {{in, 13, -1}, "BE"},  {{out, 8, -1}, "0A"},
        {{out, 9, -1}, "D0"}, {{out, 10, -1}, "02"}, {{out, 11, -1}, "01"},
    };
    const std::map<Cell, QString> drawn = cellTexts(paint(&values));
    // Two passes: this one catches wrong texts and texts in cells that should be blank, the next
    // one catches cells left blank. Each bad cell is reported by name.
    for (const auto& [cell, text] : drawn) {
        const auto e = expected.find(cell);
        EXPECT_TRUE(e != expected.end() && e->second == text)
            << describe(cell) << " shows " << text.toStdString();
    }
    for (const auto& [cell, text] : expected)
        EXPECT_TRUE(drawn.contains(cell)) << describe(cell) << " shows nothing";

    // The bit's own value, not the byte's lowest bit.
    bytes.writeBits(in, 4 * 8 + 3, 1, 1);
    // The byte is now 0xFF, so the cell has to turn from "0" to "1"; this rules out a cell that
    // shows a constant.
    values.update(bytes);
    EXPECT_EQ(cellTexts(paint(&values)).at({in, 4, 3}), "1");
}

TEST_F(AreaMapValuesTest, ABytesChangeIsFramedUntilAnUpdateLeavesItAlone) {
    // Collects the bytes framed in the colour of a change, in the order they are drawn. A
    // rectangle of that colour outside both grids, such as one in the legend, does not count.
    const auto framed = [&](const AreaMapValues& values) {
        std::vector<Cell> cells;
        for (const Drawn::Rect& r : paint(&values).rects)
            if (r.pen == changedColour())
                for (const Direction d : {Direction::SnmpToBacnet, Direction::BacnetToSnmp})
                    if (geometry.gridRect(d).contains(r.rect.center())) {
                        const int byte = geometry.bitAt(model, r.rect.center())->second / 8;
                        // The whole frame has to stay within its byte's cell, not just its centre,
                        // or it would mark a neighbour as well.
                        EXPECT_TRUE(geometry.byteRect(d, byte).contains(r.rect)) << byte;
                        // The bit is -1 even for a split byte, since a change frames the byte as a
                        // whole.
                        cells.push_back({d, byte, -1});
                    }
        return cells;
    };
    const Direction in = Direction::SnmpToBacnet, out = Direction::BacnetToSnmp;
    simulation::AreaBytes bytes;
    bytes.writeBits(in, 0, 32, 0x41AC0000);
    AreaMapValues values;
    // The first update has nothing to compare with and only sets the starting point for the steps
    // below.
    values.update(bytes);
    EXPECT_TRUE(framed(values).empty()) << "the first values are no change";

    // A write of `count` bits from `firstBit`, and the bytes that must be framed after the update
    // that follows it.
    struct Step {
        const char* what;
        Direction direction;
        int firstBit, count;
        std::uint64_t value;
        std::vector<Cell> framed;
    };
    // The steps build on each other, so their order matters. 0x0102 puts 02 in byte 12 and 01 in
    // byte 13; 0x0302 then changes byte 13 alone. Byte 12 towards SNMP shows no value in the first
    // test, yet its change is framed all the same.
    const Step steps[] = {
        {"a write of two bytes", in, 12 * 8, 16, 0x0102, {{in, 12, -1}, {in, 13, -1}}},
        {"nothing new", in, 12 * 8, 16, 0x0102, {}},
        {"one byte of the two", in, 12 * 8, 16, 0x0302, {{in, 13, -1}}},
        {"one bit of a split byte", in, 4 * 8 + 3, 1, 1, {{in, 4, -1}}},
        {"the same byte number on the other side", out, 12 * 8, 8, 9, {{out, 12, -1}}},
        {"nothing new again", out, 12 * 8, 8, 9, {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        bytes.writeBits(s.direction, s.firstBit, s.count, s.value);
        // One update for each write: a second one with the same bytes would already take the
        // frames away.
        values.update(bytes);
        EXPECT_EQ(framed(values), s.framed);
        // The picture and changed() must agree, so all bytes on the side written to are asked, not
        // just the framed ones.
        for (int b = 0; b < area::kAreaBytes; ++b)
            EXPECT_EQ(values.changed(s.direction, b),
                      std::find(s.framed.begin(), s.framed.end(), Cell{s.direction, b, -1}) !=
                          s.framed.end())
                << b;
    }
}

// The map window and `map --png` draw without values: nothing is written in the cells, and
// values change nothing outside the used cells and the legend's new entry.
TEST_F(AreaMapValuesTest, WithoutValuesThePictureIsTheMapsAlone) {
    const Drawn plain = paint(nullptr);
    EXPECT_TRUE(cellTexts(plain).empty());
    for (const Drawn::Rect& r : plain.rects) EXPECT_NE(r.pen, changedColour());

    simulation::AreaBytes bytes;
    AreaMapValues values;
    // This update comes before the writes on purpose: as the first one it frames nothing, and the
    // next one then has something to differ from.
    values.update(bytes);
    for (const Direction d : {Direction::SnmpToBacnet, Direction::BacnetToSnmp})
        for (int b = 0; b < area::kAreaBytes; ++b) bytes.writeBits(d, b * 8, 8, 0xA5);
    values.update(bytes); // every byte changed: all of them framed
    const QImage without = render(nullptr), with = render(&values);
    // Must hold before the loop, which reads both images at the same coordinates.
    ASSERT_EQ(without.size(), with.size());
    // The legend fills a strip of its own height above the bottom margin; from here down the
    // pictures may differ.
    const double legendTop =
        geometry.size().height() - AreaMapGeometry::kMargin - AreaMapGeometry::kLegendHeight;
    int differing = 0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) == without.pixel(x, y)) continue;
            ++differing;
            // The middle of the pixel, so that one on a grid's edge counts for the side its area
            // lies on: pixel 10 covers 10 to 11 and is tested at 10.5.
            const QPointF at(x + 0.5, y + 0.5);
            const bool inGrid = geometry.gridRect(Direction::SnmpToBacnet).contains(at) ||
                                geometry.gridRect(Direction::BacnetToSnmp).contains(at);
            // Stops at the first stray pixel rather than reporting thousands of them.
            ASSERT_TRUE(inGrid || at.y() >= legendTop) << x << "," << y;
        }
    // Without this the test would also pass if the values drew nothing at all.
    EXPECT_GT(differing, 0);
}

// Two hex digits fit a byte's cell inside the frame of a change; a digit fits a bit's cell.
TEST_F(AreaMapValuesTest, TheValuesFitTheirCells) {
    // Needed only for the font from which the value fonts are derived.
    AreaMapView view;
    struct Case {
        const char* what;
        bool bit;
        double width, height;
    };
    const double frame = AreaMapGeometry::kChangedFrame;
    // A byte's text has the cell less the frame on both sides. A bit has a quarter of the width
    // and half the height, as eight bits fill a cell in two rows of four.
    const Case cases[] = {
        {"byte", false, AreaMapGeometry::kCell - 2 * frame, AreaMapGeometry::kCell - 2 * frame},
        {"bit", true, AreaMapGeometry::kCell / 4, AreaMapGeometry::kCell / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QFontMetricsF metrics(areaMapValueFont(view.font(), c.bit));
        // Digits can differ in width, so all values are measured: 2 for a bit, 256 for a byte.
        for (unsigned v = 0; v < (c.bit ? 2u : 256u); ++v) {
            const QString text = c.bit ? QString::number(v) : hexByte(v);
            EXPECT_LE(metrics.horizontalAdvance(text), c.width) << text.toStdString();
            // The 2 taken off leaves a little room above and below the digits.
            EXPECT_LE(metrics.tightBoundingRect(text).height(), c.height - 2) << text.toStdString();
        }
    }
    // Small values keep their leading zero, and letters are capitals.
    EXPECT_EQ(hexByte(0x0A), "0A");
    EXPECT_EQ(hexByte(0xFF), "FF");
}

TEST_F(AreaMapValuesTest, TheTooltipAddsTheBytesValueOnceValuesAreShown) {
    AreaMapView view;
    AreaMapLabels l;
    l.value = QStringLiteral("Value: ");
    view.setModel(&model, l);
    // Positions are taken from the view's own geometry after setModel, as toolTipAt is asked about
    // points in the view.
    const QPointF byte2 = view.geometry().byteRect(Direction::SnmpToBacnet, 2).center();
    const QPointF bit3 = view.geometry().bitRect(Direction::SnmpToBacnet, 4 * 8 + 3).center();
    EXPECT_FALSE(view.toolTipAt(byte2).contains("Value"));
    simulation::AreaBytes bytes;
    bytes.writeBits(Direction::SnmpToBacnet, 0, 32, 0x41AC0000);
    bytes.writeBits(Direction::SnmpToBacnet, 4 * 8, 8, 0x08);
    view.showValues(bytes);
    const QString tip = view.toolTipAt(byte2);
    // The tooltip opens with the byte and its bits, names the entry that covers it, here four
    // bytes from 0.0 to 3.7, and ends with the value: AC is 10 * 16 + 12 = 172.
    EXPECT_TRUE(tip.startsWith("2.0-7\n")) << tip.toStdString();
    EXPECT_TRUE(tip.contains("\"flowTemp\" 0.0-3.7")) << tip.toStdString();
    EXPECT_TRUE(tip.endsWith("\nValue: 0xAC (172)")) << tip.toStdString();
    // Over a single bit the tooltip still gives the value of the whole byte: bit 3 set reads 0x08,
    // not 1.
    EXPECT_TRUE(view.toolTipAt(bit3).endsWith("\nValue: 0x08 (8)"))
        << view.toolTipAt(bit3).toStdString();
    // A picture to look at, when asked for.
    if (const char* out = std::getenv("LINTARA_GRAB_VALUES")) {
        view.showValues(bytes); // shown twice: nothing framed
        // Only bytes 12 and 13 differ from the showing before, so they alone are framed in the
        // picture.
        bytes.writeBits(Direction::SnmpToBacnet, 12 * 8, 16, 0xBEEF);
        view.showValues(bytes);
        // The first bytes, enlarged.
        const QRect corner(0, 40, 360, 60);
        QImage big(corner.size() * 6, QImage::Format_RGB32);
        // Set before rendering, so that the 2160 by 360 pixels are painted as 360 by 60 units,
        // with sharp text rather than a stretched picture.
        big.setDevicePixelRatio(6);
        view.render(&big, {}, QRegion(corner));
        big.save(QString::fromUtf8(out));
    }
}

} // namespace
} // namespace lintara::test
