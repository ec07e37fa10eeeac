/*
 * Paints a button entirely by itself from its state: pressed, hovered, checked, enabled, focused,
 * with or without caption and glyph. The mouse handlers only flip hot_ and ask for a repaint;
 * paintEvent() then works out colours and layout afresh. sizeHint() and paintEvent() use matching
 * distances, so a change to one needs the same change in the other.
 */
#include "ui/widgets/PictureButton.h"

#include "ui/widgets/Style.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <algorithm>

namespace lintara {

PictureButton::PictureButton(QWidget* parent, Glyph glyph, const QColor& hotColour)
    : QAbstractButton(parent), glyph_(glyph), hotColour_(hotColour) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

QSize PictureButton::sizeHint() const {
    // The classic size, wider when the caption needs it: picture 6 + 24, gap 8, text, margin 6.
    if (text().isEmpty()) return {170, 36};
    const int textWidth = fontMetrics().horizontalAdvance(text());
    // A caption 150 wide needs 6 + 24 + 8 + 150 + 6 = 194 with a glyph; without one it needs 166
    // and gets the minimum of 170.
    const int needed = glyph_ == Glyph::None ? textWidth + 16 : 6 + 24 + 8 + textWidth + 6;
    return {std::max(170, needed), 36};
}

void PictureButton::enterEvent(QEnterEvent* event) {
    hot_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void PictureButton::leaveEvent(QEvent* event) {
    hot_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void PictureButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click(); // at once, as Enter on the push buttons does
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor background = isDown() ? kPressedColour : (hot_ ? hotColour_ : kWindowColour);
    painter.fillRect(rect(), background);
    // Filled after the background, so the checked colour goes over the pressed and hover colours.
    if (isChecked()) painter.fillRect(rect(), kHotYellow);
    // Buttons without a picture keep their outline so that they read as buttons.
    if (hot_ || isDown() || glyph_ == Glyph::None) {
        painter.setPen(QColor(160, 160, 160));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

    const bool captioned = !text().isEmpty();
    QRect textRect = rect();
    int alignment = Qt::AlignCenter;
    if (glyph_ != Glyph::None) {
        // Without a caption the glyph is centred and grows to 32 at most, less when the button is
        // smaller.
        const int glyphSize = captioned ? 24 : std::min(32, std::min(width(), height()));
        const QRect glyphRect = captioned
                                    ? QRect(6, (height() - glyphSize) / 2, glyphSize, glyphSize)
                                    : QRect((width() - glyphSize) / 2, (height() - glyphSize) / 2,
                                            glyphSize, glyphSize);
        paintGlyph(painter, glyph_, glyphRect, isEnabled());
        // QRect::right() is the last pixel inside, here 6 + 24 - 1 = 29, so the text starts at 37.
        // At the width sizeHint() asks for, this leaves the text its own width plus 3.
        textRect = QRect(glyphRect.right() + 8, 0, width() - glyphRect.right() - 12, height());
        alignment = Qt::AlignLeft | Qt::AlignVCenter;
    }
    if (captioned) {
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                       QPalette::ButtonText));
        painter.drawText(textRect, alignment | Qt::TextSingleLine, text());
    }

    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        // initFrom() sets the rectangle of the whole widget, so the inset one has to come after
        // it.
        option.rect = rect().adjusted(2, 2, -2, -2);
        option.backgroundColor = background;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

} // namespace lintara
