/*
 * Draws each glyph with plain painter calls into whatever box the caller gives. paintGlyph()
 * insets the box, then a switch draws the shape from fractions of the inset width and height, so
 * that one set of numbers serves every size. Later shapes cover earlier ones, which makes the
 * order of the calls within a case part of the picture. The two helpers draw outlines that several
 * glyphs build on; they leave their own pen and brush set, so a case sets its own after calling
 * them.
 */
#include "ui/widgets/Glyphs.h"

#include <QPainter>
#include <QPainterPath>

namespace lintara {

namespace {

const QColor kInk(70, 70, 70);
const QColor kBlue(40, 110, 190);
const QColor kOrange(230, 120, 20);
const QColor kPaper(255, 255, 255);
const QColor kFolder(240, 190, 80);

// The tab takes the left 40 % of the width and slopes down to the body's top edge at half the
// width. The top fifth of `r` stays empty.
void folder(QPainter& p, const QRectF& r) {
    QPainterPath path;
    path.moveTo(r.left(), r.top() + r.height() * 0.2);
    path.lineTo(r.left() + r.width() * 0.4, r.top() + r.height() * 0.2);
    path.lineTo(r.left() + r.width() * 0.5, r.top() + r.height() * 0.35);
    path.lineTo(r.right(), r.top() + r.height() * 0.35);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setBrush(kFolder);
    p.setPen(QPen(kInk, 1));
    p.drawPath(path);
}

void document(QPainter& p, const QRectF& r) {
    p.setBrush(kPaper);
    p.setPen(QPen(kInk, 1));
    p.drawRect(r.adjusted(r.width() * 0.15, 0, -r.width() * 0.15, 0));
}

} // namespace

void paintGlyph(QPainter& p, Glyph glyph, const QRect& box, bool enabled) {
    if (glyph == Glyph::None) return;
    // The caller goes on drawing with the same painter: without the save and restore, the 0.4
    // opacity of a disabled glyph and the last pen would carry over.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (!enabled) p.setOpacity(0.4);
    // The margin leaves room for pens that reach past `r`. A 24 pixel box gives 21 by 21, and the
    // NewFolder plus, with a pen of 0.13 * 21 = 2.7, extends about 1.4 beyond the edge, still
    // within the 1.5.
    const QRectF r = QRectF(box).adjusted(1.5, 1.5, -1.5, -1.5);
    const qreal w = r.width();
    const qreal h = r.height();
    switch (glyph) {
    case Glyph::Info: {
        p.setBrush(kBlue);
        p.setPen(Qt::NoPen);
        p.drawEllipse(r);
        p.setBrush(kPaper);
        p.drawEllipse(QRectF(r.center().x() - w * 0.07, r.top() + h * 0.2, w * 0.14, h * 0.14));
        p.drawRect(QRectF(r.center().x() - w * 0.06, r.top() + h * 0.42, w * 0.12, h * 0.38));
        break;
    }
    case Glyph::Options: {
        p.setPen(QPen(kInk, w * 0.14, Qt::SolidLine, Qt::RoundCap));
        // Four lines through the centre, at 0, 45, 90 and 135 degrees, give eight spokes. The
        // inner save and restore keep the rotations from adding up.
        for (int i = 0; i < 4; ++i) {
            p.save();
            p.translate(r.center());
            p.rotate(45.0 * i);
            p.drawLine(QPointF(-w * 0.42, 0), QPointF(w * 0.42, 0));
            p.restore();
        }
        // The disc comes after the spokes to cover their crossing.
        p.setBrush(kPaper);
        p.setPen(QPen(kInk, w * 0.08));
        p.drawEllipse(r.center(), w * 0.24, h * 0.24);
        break;
    }
    case Glyph::Close:
        p.setPen(QPen(QColor(190, 40, 40), w * 0.14, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(r.topLeft() + QPointF(w * 0.15, h * 0.15),
                   r.bottomRight() - QPointF(w * 0.15, h * 0.15));
        p.drawLine(r.topRight() + QPointF(-w * 0.15, h * 0.15),
                   r.bottomLeft() + QPointF(w * 0.15, -h * 0.15));
        break;
    case Glyph::NewFolder:
        folder(p, r.adjusted(0, h * 0.1, -w * 0.1, 0));
        // The folder's body starts at 0.1 + 0.9 * 0.35 = 0.415 of the height, so the plus, whose
        // upright ends at 0.4, sits in the free corner to the right of the tab.
        p.setPen(QPen(QColor(30, 150, 60), w * 0.13, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(r.right() - w * 0.2, r.top()),
                   QPointF(r.right() - w * 0.2, r.top() + h * 0.4));
        p.drawLine(QPointF(r.right() - w * 0.4, r.top() + h * 0.2),
                   QPointF(r.right(), r.top() + h * 0.2));
        break;
    case Glyph::OpenFolder:
        folder(p, r.adjusted(0, h * 0.1, 0, 0));
        break;
    case Glyph::Network: {
        p.setPen(QPen(kInk, 1.2));
        p.setBrush(kBlue);
        const QRectF a(r.left(), r.top(), w * 0.4, h * 0.32);
        const QRectF b(r.right() - w * 0.4, r.bottom() - h * 0.32, w * 0.4, h * 0.32);
        // The elbow runs from centre to centre and is drawn first, so that the two boxes hide its
        // ends.
        p.drawLine(a.center(), QPointF(a.center().x(), b.center().y()));
        p.drawLine(QPointF(a.center().x(), b.center().y()), b.center());
        p.drawRect(a);
        p.setBrush(kOrange);
        p.drawRect(b);
        break;
    }
    case Glyph::Table:
    case Glyph::List: {
        p.setBrush(kPaper);
        p.setPen(QPen(kInk, 1));
        p.drawRect(r);
        p.fillRect(QRectF(r.left(), r.top(), w, h * 0.22), glyph == Glyph::Table ? kBlue : kOrange);
        p.setPen(QPen(kInk, 0.8));
        // The band above takes 0.22 of the height and the rest is four rows of 0.195: lines at
        // 0.415, 0.61 and 0.805, with the frame closing the last row at 1.0.
        for (int i = 1; i < 4; ++i)
            p.drawLine(QPointF(r.left(), r.top() + h * (0.22 + 0.195 * i)),
                       QPointF(r.right(), r.top() + h * (0.22 + 0.195 * i)));
        p.drawLine(QPointF(r.left() + w * 0.35, r.top()), QPointF(r.left() + w * 0.35, r.bottom()));
        break;
    }
    case Glyph::Document:
    case Glyph::Tree: {
        document(p, r);
        p.setPen(QPen(glyph == Glyph::Document ? kBlue : kOrange, 1.2));
        if (glyph == Glyph::Document) {
            for (int i = 1; i < 5; ++i)
                p.drawLine(QPointF(r.left() + w * 0.28, r.top() + h * 0.18 * i),
                           QPointF(r.right() - w * 0.28, r.top() + h * 0.18 * i));
        } else {
            const qreal x = r.left() + w * 0.32;
            p.drawLine(QPointF(x, r.top() + h * 0.2), QPointF(x, r.top() + h * 0.8));
            // Branches at 0.3, 0.55 and 0.8 of the height; the last one meets the foot of the
            // trunk.
            for (int i = 0; i < 3; ++i)
                p.drawLine(QPointF(x, r.top() + h * (0.3 + 0.25 * i)),
                           QPointF(r.right() - w * 0.25, r.top() + h * (0.3 + 0.25 * i)));
        }
        break;
    }
    case Glyph::Update: {
        p.setBrush(QColor(60, 60, 60));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(r.adjusted(w * 0.1, h * 0.45, -w * 0.1, 0), 2, 2);
        // The arrow's shaft ends at 0.55 and the bar begins at 0.45, so the arrow has to be drawn
        // second to lie over the bar.
        p.setBrush(kOrange);
        QPainterPath arrow;
        arrow.moveTo(r.center().x(), r.top());
        arrow.lineTo(r.right() - w * 0.15, r.top() + h * 0.3);
        arrow.lineTo(r.center().x() + w * 0.12, r.top() + h * 0.3);
        arrow.lineTo(r.center().x() + w * 0.12, r.top() + h * 0.55);
        arrow.lineTo(r.center().x() - w * 0.12, r.top() + h * 0.55);
        arrow.lineTo(r.center().x() - w * 0.12, r.top() + h * 0.3);
        arrow.lineTo(r.left() + w * 0.15, r.top() + h * 0.3);
        arrow.closeSubpath();
        p.drawPath(arrow);
        break;
    }
    case Glyph::Collapse:
    case Glyph::Expand: {
        // One-pixel lines on whole coordinates stay crisp without antialiasing, so this case uses
        // `box` itself and not the inset `r`.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setBrush(kPaper);
        p.setPen(QPen(kInk, 1));
        // A one-pixel outline covers one pixel more than the rectangle's width and height; the
        // smaller rectangle keeps it inside the box.
        const QRect b = box.adjusted(0, 0, -1, -1);
        p.drawRect(b);
        const int cx = b.center().x();
        const int cy = b.center().y();
        p.drawLine(b.left() + 2, cy, b.right() - 2, cy);
        if (glyph == Glyph::Expand) p.drawLine(cx, b.top() + 2, cx, b.bottom() - 2);
        break;
    }
    case Glyph::Eye: {
        QPainterPath eye;
        eye.moveTo(r.left(), r.center().y());
        // The control points lie outside the box, but a quadratic curve gets only halfway to its
        // control point: 0.7 h above the centre gives a lid 0.35 h high.
        eye.quadTo(r.center().x(), r.top() - h * 0.2, r.right(), r.center().y());
        eye.quadTo(r.center().x(), r.bottom() + h * 0.2, r.left(), r.center().y());
        p.setBrush(kPaper);
        p.setPen(QPen(kInk, 1));
        p.drawPath(eye);
        p.setBrush(kInk);
        p.drawEllipse(r.center(), w * 0.16, h * 0.16);
        break;
    }
    // Handled by the early return; it is listed so that the switch names every enumerator and,
    // having no default, lets a compiler warn about a new one.
    case Glyph::None:
        break;
    }
    p.restore();
}

} // namespace lintara
