#pragma once

#include <QRect>

class QPainter;

namespace lintara {

// The pictures of the picture buttons, drawn as vectors at paint time: no image files to load
// at start-up and sharp at any scale.
enum class Glyph {
    None,
    Info,
    Options,
    Close,
    NewFolder,
    OpenFolder,
    Network,
    Table,
    List,
    Document,
    Tree,
    Update,
    Collapse,
    Expand,
    Eye
};

void paintGlyph(QPainter& painter, Glyph glyph, const QRect& box, bool enabled);

} // namespace lintara
