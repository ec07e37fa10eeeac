#pragma once

#include "core/area/ExchangeArea.h"
#include "core/common/Outcome.h"
#include "core/language/TextCatalogue.h"

#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QString>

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

struct AreaMapLabels {
    QString titles[2]; // the two directions
    QString uses[5];   // by area::BitUse
    static AreaMapLabels fromCatalogue(const TextCatalogue& texts);
};

void paintAreaMap(QPainter& painter, const area::AreaModel& model, const AreaMapLabels& labels,
                  const AreaMapGeometry& geometry);

// The picture at `scale` device pixels per logical pixel, written as PNG.
Outcome writeAreaMapPng(const area::AreaModel& model, const TextCatalogue& texts,
                        const std::filesystem::path& file, double scale = 2.0);

} // namespace lintara
