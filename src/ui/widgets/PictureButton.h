#pragma once

#include <QAbstractButton>
#include <QColor>

#include "ui/widgets/Glyphs.h"

namespace lintara {

// A flat button with a glyph and a left-aligned caption; it lights up while the mouse is over
// it and turns orange while pressed.
class PictureButton : public QAbstractButton {
    Q_OBJECT
public:
    PictureButton(QWidget* parent, Glyph glyph, const QColor& hotColour);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Glyph glyph_;
    QColor hotColour_;
    bool hot_ = false;
};

} // namespace lintara
