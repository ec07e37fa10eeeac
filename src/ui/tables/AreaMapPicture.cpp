/*
 * Draws the exchange area as two grids of coloured cells and turns the drawing into a PNG.
 * AreaMapGeometry holds the layout in logical pixels, and both painting and hit testing go through
 * it, so a change of a size moves the cells and the mouse targets together. paintAreaMap lays
 * colours, lines and optional values over each other in that order, then adds the legend.
 * writeAreaMapPng runs the same painting on an image and passes the encoded bytes on for output.
 * AreaMapValues keeps the last bytes it was given, which is how a changed byte is known.
 */
#include "ui/tables/AreaMapPicture.h"

#include "core/common/AtomicFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QLineF>
#include <QList>
#include <QPointF>

#include <array>
#include <cmath>
#include <memory>
#include <string_view>

namespace lintara {

namespace {

constexpr int kBytes = area::kAreaBytes;
constexpr int kRows = kBytes / AreaMapGeometry::kColumns;

QString qText(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Light text on the darker colours, dark text on the lighter ones.
QColor inkOn(const QColor& fill) {
    // The limit parts the map's colours: conflict red has grey 118 and wired green 122, so both
    // get white; read-only blue at 139 and written-only yellow at 178 get dark text.
    return qGray(fill.rgb()) < 125 ? QColor(255, 255, 255) : QColor(30, 30, 30);
}

// The frame drawn inside a changed byte's cell, over its grid lines.
void drawChangedFrame(QPainter& p, const QRectF& cell) {
    // A pen paints half its width on each side of the line, so the 2-pixel frame is drawn 1 pixel
    // inside the cell and stays off its neighbours.
    const double half = AreaMapGeometry::kChangedFrame / 2;
    p.setPen(QPen(changedColour(), AreaMapGeometry::kChangedFrame, Qt::SolidLine, Qt::SquareCap,
                  Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRect(cell.adjusted(half, half, -half, -half));
}

// Each used byte's value in its cell (a split byte's used bits one by one), and the frames of
// the bytes that changed.
void paintValues(QPainter& p, const area::AreaModel& model, const AreaMapGeometry& geo,
                 area::Direction d, const AreaMapValues& values, const QFont& font) {
    const QFont byteFont = areaMapValueFont(font, false);
    const QFont bitFont = areaMapValueFont(font, true);
    for (int byte = 0; byte < kBytes; ++byte) {
        const unsigned value = values.bytes().byte(d, byte);
        if (model.isSplitByte(d, byte)) {
            p.setFont(bitFont);
            for (int k = 0; k < 8; ++k) {
                const area::BitUse use = model.bitUse(d, byte * 8 + k);
                if (use == area::BitUse::Free) continue;
                p.setPen(inkOn(colourOf(use)));
                p.drawText(geo.bitRect(d, byte * 8 + k), Qt::AlignCenter,
                           QString::number((value >> k) & 1u));
            }
        } else if (const area::BitUse use = model.bitUse(d, byte * 8); use != area::BitUse::Free) {
            p.setFont(byteFont);
            p.setPen(inkOn(colourOf(use)));
            p.drawText(geo.byteRect(d, byte), Qt::AlignCenter, hexByte(value));
        }
        // Outside the branches above, so a free byte that changed gets its frame although its
        // value is not written.
        if (values.changed(d, byte)) drawChangedFrame(p, geo.byteRect(d, byte));
    }
    p.setFont(font);
}

} // namespace

QFont areaMapValueFont(QFont font, bool bit) {
    font.setPixelSize(bit ? AreaMapGeometry::kBitValuePixels : AreaMapGeometry::kByteValuePixels);
    font.setBold(false);
    return font;
}

QString hexByte(unsigned value) {
    // The mask keeps the text at two digits: 10 gives "0A" and 0x1FF gives "FF".
    return QStringLiteral("%1").arg(value & 0xFFu, 2, 16, QLatin1Char('0')).toUpper();
}

QColor changedColour() { return QColor(190, 20, 170); }

void AreaMapValues::update(const simulation::AreaBytes& bytes) {
    // The marks compare against the previous bytes, so the copy into bytes_ has to come after this
    // loop. While shown_ is still false nothing is marked, as there is no earlier update to differ
    // from.
    for (const area::Direction d : {area::Direction::SnmpToBacnet, area::Direction::BacnetToSnmp}) {
        const std::size_t k = static_cast<std::size_t>(d);
        for (std::size_t b = 0; b < changed_[k].size(); ++b)
            changed_[k][b] = shown_ && bytes.bytes(d)[b] != bytes_.bytes(d)[b];
    }
    bytes_ = bytes;
    shown_ = true;
}

QColor colourOf(area::BitUse use) {
    switch (use) {
    case area::BitUse::Free:
        return QColor(250, 250, 246);
    case area::BitUse::WrittenOnly:
        return QColor(240, 180, 41);
    case area::BitUse::ReadOnly:
        return QColor(91, 141, 239);
    case area::BitUse::Wired:
        return QColor(63, 174, 90);
    case area::BitUse::Conflict:
        return QColor(214, 69, 69);
    }
    return Qt::white;
}

QSizeF AreaMapGeometry::size() const {
    // With 32 rows and columns a grid is 576 pixels wide and high, which gives 20 + 610 * 2 + 24 =
    // 1264 by 20 + 36 + 576 + 30 = 662.
    const double grid = kColumns * kCell;
    return {kMargin * 2 + (kLabelWidth + grid) * 2 + kGap,
            kMargin * 2 + kTitleHeight + kRows * kCell + kLegendHeight};
}

QRectF AreaMapGeometry::gridRect(area::Direction direction) const {
    const double grid = kColumns * kCell;
    // The left grid starts at 10 + 34 = 44; the right one is moved by a grid, the gap and its own
    // label column, to 44 + 576 + 24 + 34 = 678.
    const double left =
        kMargin + kLabelWidth +
        (direction == area::Direction::SnmpToBacnet ? 0 : grid + kGap + kLabelWidth);
    return {left, kMargin + kTitleHeight, grid, kRows * kCell};
}

QRectF AreaMapGeometry::byteRect(area::Direction direction, int byte) const {
    const QRectF g = gridRect(direction);
    // Bytes run row by row: byte 33 is column 1 of row 1, 18 pixels right of and below the grid's
    // corner.
    return {g.left() + (byte % kColumns) * kCell, g.top() + (byte / kColumns) * kCell, kCell,
            kCell};
}

QRectF AreaMapGeometry::bitRect(area::Direction direction, int bit) const {
    // The bit counts from the start of the area: bit 13 is bit 5 of byte 1, so it takes column 1
    // of the lower half, 4.5 by 9 pixels.
    const QRectF b = byteRect(direction, bit / 8);
    const int k = bit % 8;
    const double w = kCell / 4, h = kCell / 2;
    return {b.left() + (k % 4) * w, b.top() + (k / 4) * h, w, h};
}

std::optional<std::pair<area::Direction, int>> AreaMapGeometry::bitAt(const area::AreaModel& model,
                                                                      const QPointF& at) const {
    for (const area::Direction d : {area::Direction::SnmpToBacnet, area::Direction::BacnetToSnmp}) {
        const QRectF g = gridRect(d);
        if (!g.contains(at)) continue;
        // contains() accepts the right and bottom edges too, where the division gives 32; the
        // clamp keeps such a point in the last cell.
        const int column = std::min(kColumns - 1, static_cast<int>((at.x() - g.left()) / kCell));
        const int row = std::min(kRows - 1, static_cast<int>((at.y() - g.top()) / kCell));
        const int byte = row * kColumns + column;
        if (!model.isSplitByte(d, byte)) return std::pair{d, byte * 8};
        const QRectF b = byteRect(d, byte);
        // The reverse of bitRect: 5 pixels right and 10 down in the cell give bx 1 and by 1, so
        // bit 1 * 4 + 1 = 5.
        const int bx = std::min(3, static_cast<int>((at.x() - b.left()) / (kCell / 4)));
        const int by = std::min(1, static_cast<int>((at.y() - b.top()) / (kCell / 2)));
        return std::pair{d, byte * 8 + by * 4 + bx};
    }
    return std::nullopt;
}

AreaMapLabels AreaMapLabels::fromCatalogue(const TextCatalogue& texts) {
    AreaMapLabels l;
    // paintAreaMap indexes these arrays with the numeric values of Direction and BitUse, so the
    // order here must follow both enums.
    l.titles[0] = qText(texts[TextId::MapSnmpToBacnet]);
    l.titles[1] = qText(texts[TextId::MapBacnetToSnmp]);
    l.uses[0] = qText(texts[TextId::MapFree]);
    l.uses[1] = qText(texts[TextId::MapWrittenOnly]);
    l.uses[2] = qText(texts[TextId::MapReadOnly]);
    l.uses[3] = qText(texts[TextId::MapWired]);
    l.uses[4] = qText(texts[TextId::MapConflict]);
    l.changed = qText(texts[TextId::SimulateChanged]);
    l.value = qText(texts[TextId::SimulateByteValue]);
    return l;
}

void paintAreaMap(QPainter& p, const area::AreaModel& model, const AreaMapLabels& labels,
                  const AreaMapGeometry& geo, const AreaMapValues* values) {
    const QSizeF size = geo.size();
    p.fillRect(QRectF(QPointF(0, 0), size), QColor(248, 247, 237));
    QFont font = p.font();
    font.setPixelSize(10);
    p.setFont(font);
    const QColor ink(60, 60, 60);
    const QColor grid(200, 200, 190);
    const QColor bitLine(230, 230, 222);

    for (const area::Direction d : {area::Direction::SnmpToBacnet, area::Direction::BacnetToSnmp}) {
        const QRectF g = geo.gridRect(d);
        QFont bold = font;
        bold.setPixelSize(13);
        bold.setBold(true);
        p.setFont(bold);
        p.setPen(ink);
        p.drawText(QRectF(g.left(), AreaMapGeometry::kMargin, g.width(), 20),
                   Qt::AlignLeft | Qt::AlignVCenter, labels.titles[static_cast<int>(d)]);
        p.setFont(font);
        // Column numbers every 4 bytes and the first byte of each row.
        for (int c = 0; c < AreaMapGeometry::kColumns; c += 4)
            p.drawText(QRectF(g.left() + c * AreaMapGeometry::kCell, g.top() - 14,
                              AreaMapGeometry::kCell * 2, 12),
                       Qt::AlignLeft | Qt::AlignBottom, QString::number(c));
        for (int r = 0; r < kRows; ++r)
            p.drawText(QRectF(g.left() - AreaMapGeometry::kLabelWidth,
                              g.top() + r * AreaMapGeometry::kCell,
                              AreaMapGeometry::kLabelWidth - 4, AreaMapGeometry::kCell),
                       Qt::AlignRight | Qt::AlignVCenter,
                       QString::number(r * AreaMapGeometry::kColumns));

        // One pixel per bit (a byte is 4 x 2 of them), scaled up without smoothing: one call
        // draws every cell, so a full map costs what an empty one does.
        QImage cells(AreaMapGeometry::kColumns * 4, kRows * 2, QImage::Format_RGB32);
        std::array<QRgb, 5> colours;
        for (std::size_t u = 0; u < colours.size(); ++u)
            colours[u] = colourOf(static_cast<area::BitUse>(u)).rgb();
        for (int byte = 0; byte < kBytes; ++byte) {
            const bool split = model.isSplitByte(d, byte);
            const int x = byte % AreaMapGeometry::kColumns * 4,
                      y = byte / AreaMapGeometry::kColumns * 2;
            for (int k = 0; k < 8; ++k) {
                const int bit = split ? byte * 8 + k : byte * 8;
                reinterpret_cast<QRgb*>(cells.scanLine(y + k / 4))[x + k % 4] =
                    colours[static_cast<std::size_t>(model.bitUse(d, bit))];
            }
        }
        // Smoothing would blur the edges between bits; save and restore keep the painter's own
        // hint for whatever is drawn next.
        p.save();
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.drawImage(g, cells);
        p.restore();
        // Bit lines inside split bytes, then the byte grid over everything.
        QList<QLineF> bitLines;
        for (int byte = 0; byte < kBytes; ++byte) {
            if (!model.isSplitByte(d, byte)) continue;
            const QRectF b = geo.byteRect(d, byte);
            for (int k = 1; k < 4; ++k)
                bitLines.append(QLineF(b.left() + k * b.width() / 4, b.top(),
                                       b.left() + k * b.width() / 4, b.bottom()));
            bitLines.append(QLineF(b.left(), b.center().y(), b.right(), b.center().y()));
        }
        // A pen of width 0 is cosmetic: one device pixel wide at any scale.
        p.setPen(QPen(bitLine, 0));
        if (!bitLines.isEmpty())
            p.drawLines(bitLines.constData(), static_cast<int>(bitLines.size()));
        p.setPen(QPen(grid, 0));
        for (int k = 0; k <= AreaMapGeometry::kColumns; ++k) {
            const double x = g.left() + k * AreaMapGeometry::kCell;
            p.drawLine(QPointF(x, g.top()), QPointF(x, g.bottom()));
        }
        for (int k = 0; k <= kRows; ++k) {
            const double y = g.top() + k * AreaMapGeometry::kCell;
            p.drawLine(QPointF(g.left(), y), QPointF(g.right(), y));
        }
        // After the grid lines, because a changed byte's frame has to cover them.
        if (values) paintValues(p, model, geo, d, *values, font);
    }

    // The legend, one swatch per use.
    double x = geo.gridRect(area::Direction::SnmpToBacnet).left();
    const double y = size.height() - AreaMapGeometry::kMargin - AreaMapGeometry::kLegendHeight + 10;
    const QFontMetricsF metrics(font);
    for (int u = 0; u < 5; ++u) {
        p.setPen(QPen(grid, 0));
        p.setBrush(colourOf(static_cast<area::BitUse>(u)));
        p.drawRect(QRectF(x, y, 14, 14));
        p.setPen(ink);
        p.drawText(QRectF(x + 20, y, 200, 14), Qt::AlignLeft | Qt::AlignVCenter, labels.uses[u]);
        // The next swatch starts after the measured text, so longer labels in another language
        // push it to the right.
        x += 20 + metrics.horizontalAdvance(labels.uses[u]) + 24;
    }
    if (values) {
        drawChangedFrame(p, QRectF(x, y, 14, 14));
        p.setPen(ink);
        p.drawText(QRectF(x + 20, y, 300, 14), Qt::AlignLeft | Qt::AlignVCenter, labels.changed);
    }
    p.setBrush(Qt::NoBrush);
}

Outcome writeAreaMapPng(const area::AreaModel& model, const TextCatalogue& texts,
                        const std::filesystem::path& file, double scale) {
    // Text needs a GUI application; a program without windows gets one that draws offscreen.
    std::unique_ptr<QGuiApplication> app;
    if (!QCoreApplication::instance()) {
        // A platform already chosen in the environment is left as it is; the variable must be set
        // before the application is built.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        // QGuiApplication keeps using argc and argv for as long as it lives, hence the static
        // storage.
        static int argc = 1;
        static char name[] = "lintara-cli";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    const AreaMapGeometry geo;
    const QSizeF logical = geo.size();
    QImage image(static_cast<int>(std::ceil(logical.width() * scale)),
                 static_cast<int>(std::ceil(logical.height() * scale)), QImage::Format_RGB32);
    // With the ratio set the painter works in logical pixels: at scale 2 the 1264 by 662 layout
    // fills an image of 2528 by 1324.
    image.setDevicePixelRatio(scale);
    {
        // The block ends the painter before the image is encoded.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        paintAreaMap(painter, model, AreaMapLabels::fromCatalogue(texts), geo);
    }
    // Encoded in memory, then written the way every output is (replaced whole, or a stream).
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        return Outcome::failure("The picture could not be written to \"" + file.string() +
                                "\": " + writer.errorString().toStdString());
    return writeOutputFile(file,
                           std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
}

} // namespace lintara
