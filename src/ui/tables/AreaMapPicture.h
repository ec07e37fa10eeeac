#pragma once

#include "core/area/ExchangeArea.h"
#include "core/common/Outcome.h"
#include "core/language/TextCatalogue.h"
#include "core/simulation/AreaBytes.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <array>
#include <filesystem>
#include <optional>
#include <string>

class QPainter;
class QPointF;

// The picture of the exchange area: both directions side by side, 32 x 32 cells each (one cell a
// byte, split into its eight bits where bit points live), coloured by use, with a legend. The map
// window and `lintara-cli map --png` draw the same picture with this code.
namespace lintara {

QColor colourOf(area::BitUse use);

// Where everything lies, in logical pixels.
class AreaMapGeometry {
public:
    static constexpr int kColumns = 32;
    static constexpr double kCell = 18;
    static constexpr double kMargin = 10;
    static constexpr double kLabelWidth = 34;  // the byte numbers at the left of each row
    static constexpr double kTitleHeight = 36; // the direction's title and the column numbers
    static constexpr double kGap = 24;
    static constexpr double kLegendHeight = 30;
    // Values written in the cells: two hex digits in a byte, one binary digit in a bit.
    static constexpr int kByteValuePixels = 9;
    static constexpr int kBitValuePixels = 7;
    // The frame around a byte whose value just changed, inside its cell.
    static constexpr double kChangedFrame = 2;

    QSizeF size() const;
    QRectF gridRect(area::Direction direction) const;
    QRectF byteRect(area::Direction direction, int byte) const;
    // Bits 0..3 in the upper half, 4..7 in the lower, bit 0 at the left.
    QRectF bitRect(area::Direction direction, int bit) const;
    // The bit under a point, when the point is over a cell; a byte that is not split answers
    // with its bit 0.
    std::optional<std::pair<area::Direction, int>> bitAt(const area::AreaModel& model,
                                                         const QPointF& at) const;
};

// The font of the values written in the cells, from the picture's own font.
QFont areaMapValueFont(QFont font, bool bit);
QColor changedColour();
// A byte's value as its cell shows it: two upper-case hex digits.
QString hexByte(unsigned value);

struct AreaMapLabels {
    QString titles[2]; // the two directions
    QString uses[5];   // by area::BitUse
    QString changed;   // the legend's entry for a byte that changed, shown with values only
    QString value;     // before a byte's value in a tooltip
    static AreaMapLabels fromCatalogue(const TextCatalogue& texts);
};

// The live values of the area, drawn over the picture of a converter that is served: each
// update marks the bytes whose value differs from the update before (none at the first).
class AreaMapValues {
public:
    void update(const simulation::AreaBytes& bytes);
    const simulation::AreaBytes& bytes() const { return bytes_; }
    bool changed(area::Direction direction, int byte) const {
        return changed_[static_cast<std::size_t>(direction)][static_cast<std::size_t>(byte)];
    }

private:
    simulation::AreaBytes bytes_;
    bool shown_ = false;
    std::array<std::array<bool, area::kAreaBytes>, area::kDirectionCount> changed_{};
};

// Without values the picture is the map's; with them each used byte shows its value.
void paintAreaMap(QPainter& painter, const area::AreaModel& model, const AreaMapLabels& labels,
                  const AreaMapGeometry& geometry, const AreaMapValues* values = nullptr);

// The picture at `scale` device pixels per logical pixel, written as PNG.
Outcome writeAreaMapPng(const area::AreaModel& model, const TextCatalogue& texts,
                        const std::filesystem::path& file, double scale = 2.0);

} // namespace lintara
