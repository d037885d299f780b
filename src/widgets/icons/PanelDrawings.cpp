#include "widgets/icons/GlyphDrawings.h"

#include "widgets/icons/DrawnIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

void DrawSheet(QPainter& p, QRectF box)
{
    QPainterPath sheet;
    const qreal fold = box.width() * 0.3;
    sheet.moveTo(box.topLeft());
    sheet.lineTo(box.right() - fold, box.top());
    sheet.lineTo(box.right(), box.top() + fold);
    sheet.lineTo(box.bottomRight());
    sheet.lineTo(box.bottomLeft());
    sheet.closeSubpath();
    p.setPen(RoundPen(kIconInk, 2.5));
    p.setBrush(QColor(0xf4, 0xf7, 0xfb));
    p.drawPath(sheet);
    p.setPen(RoundPen(kIconAccent, 3));
    for (int line = 1; line <= 3; ++line) {
        const qreal y = box.top() + box.height() * (0.3 + 0.18 * line);
        p.drawLine(QPointF(box.left() + 5, y), QPointF(box.right() - 5, y));
    }
}

void DrawSign(QPainter& p, QPointF centre, bool plus, const QColor& colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(centre, 10, 10);
    p.setPen(RoundPen(Qt::white, 3.5));
    p.drawLine(centre - QPointF(5, 0), centre + QPointF(5, 0));
    if (plus) p.drawLine(centre - QPointF(0, 5), centre + QPointF(0, 5));
}

// A chevron pointing up (or down) with an optional bar at its tip.
void DrawChevron(QPainter& p, bool up, bool bar)
{
    const qreal tip = up ? 14 : 34;
    const qreal foot = up ? 30 : 18;
    QPolygonF arrow;
    arrow << QPointF(10, foot) << QPointF(24, tip) << QPointF(38, foot);
    p.setPen(RoundPen(kIconInk, 6));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(arrow);
    if (up)
        arrow.translate(0, 12);
    else
        arrow.translate(0, -12);
    p.setPen(RoundPen(kIconAccent, 6));
    if (!bar) p.drawPolyline(arrow);
    if (bar) {
        p.setPen(RoundPen(kIconWarm, 6));
        const qreal y = up ? 8 : 40;
        p.drawLine(QPointF(10, y), QPointF(38, y));
    }
}

void DrawFolder(QPainter& p)
{
    QPainterPath folder;
    folder.moveTo(5, 12);
    folder.lineTo(18, 12);
    folder.lineTo(22, 16);
    folder.lineTo(43, 16);
    folder.lineTo(43, 39);
    folder.lineTo(5, 39);
    folder.closeSubpath();
    p.setPen(RoundPen(kIconInk, 2.5));
    p.setBrush(QColor(0xf5, 0xc2, 0x5b));
    p.drawPath(folder);
    p.setBrush(QColor(0xf9, 0xd6, 0x85));
    p.drawRect(QRectF(5, 21, 38, 18));
}

void DrawGear(QPainter& p)
{
    p.setPen(RoundPen(kIconInk, 2.5));
    p.setBrush(kIconAccent.lighter(130));
    QPainterPath gear;
    const QPointF c(24, 24);
    for (int tooth = 0; tooth < 8; ++tooth) {
        QPainterPath t;
        t.addRoundedRect(QRectF(-4, -19, 8, 10), 2, 2);
        QTransform turn;
        turn.translate(c.x(), c.y());
        turn.rotate(tooth * 45.0);
        gear.addPath(turn.map(t));
    }
    gear.addEllipse(c, 13, 13);
    p.drawPath(gear.simplified());
    p.setBrush(Qt::white);
    p.drawEllipse(c, 5, 5);
}

} // namespace

void DrawPanelGlyph(QPainter& p, Glyph glyph)
{
    switch (glyph) {
    case Glyph::AddFile:
        DrawSheet(p, QRectF(8, 5, 26, 34));
        DrawSign(p, QPointF(34, 34), true, kIconGood);
        break;
    case Glyph::AddFiles:
        DrawSheet(p, QRectF(14, 3, 24, 30));
        DrawSheet(p, QRectF(6, 10, 24, 30));
        DrawSign(p, QPointF(35, 36), true, kIconGood);
        break;
    case Glyph::RemoveFile:
        DrawSheet(p, QRectF(8, 5, 26, 34));
        DrawSign(p, QPointF(34, 34), false, kIconBad);
        break;
    case Glyph::RemoveFiles:
        DrawSheet(p, QRectF(14, 3, 24, 30));
        DrawSheet(p, QRectF(6, 10, 24, 30));
        DrawSign(p, QPointF(35, 36), false, kIconBad);
        break;
    case Glyph::MoveFirst:
        DrawChevron(p, true, true);
        p.setPen(RoundPen(kIconInk, 6));
        p.drawPolyline(QPolygonF() << QPointF(10, 36) << QPointF(24, 22) << QPointF(38, 36));
        break;
    case Glyph::MoveUp:
        DrawChevron(p, true, false);
        break;
    case Glyph::MoveDown:
        DrawChevron(p, false, false);
        break;
    case Glyph::MoveLast:
        DrawChevron(p, false, true);
        p.setPen(RoundPen(kIconInk, 6));
        p.drawPolyline(QPolygonF() << QPointF(10, 12) << QPointF(24, 26) << QPointF(38, 12));
        break;
    case Glyph::Play:
    case Glyph::Start: {
        QPolygonF play;
        play << QPointF(14, 8) << QPointF(40, 24) << QPointF(14, 40);
        p.setPen(RoundPen(kIconInk, 2.5));
        p.setBrush(glyph == Glyph::Start ? kIconGood : kIconAccent);
        p.drawPolygon(play);
        break;
    }
    case Glyph::Stop:
        p.setPen(RoundPen(kIconInk, 2.5));
        p.setBrush(kIconWarm);
        p.drawRoundedRect(QRectF(11, 11, 26, 26), 4, 4);
        break;
    case Glyph::Cancel:
        p.setPen(Qt::NoPen);
        p.setBrush(kIconBad);
        p.drawEllipse(QPointF(24, 24), 18, 18);
        p.setPen(RoundPen(Qt::white, 5));
        p.drawLine(QPointF(16, 16), QPointF(32, 32));
        p.drawLine(QPointF(32, 16), QPointF(16, 32));
        break;
    case Glyph::Folder:
        DrawFolder(p);
        break;
    case Glyph::Options:
        DrawGear(p);
        break;
    case Glyph::Help:
        DrawHelpBadge(p, QRectF(5, 5, 38, 38));
        break;
    case Glyph::Home: {
        QPolygonF roof;
        roof << QPointF(5, 24) << QPointF(24, 7) << QPointF(43, 24);
        p.setPen(RoundPen(kIconInk, 2.5));
        p.setBrush(QColor(0xf4, 0xf7, 0xfb));
        p.drawRect(QRectF(11, 22, 26, 19));
        p.setBrush(kIconWarm);
        p.drawRect(QRectF(20, 29, 8, 12));
        p.setPen(RoundPen(kIconBad, 5));
        p.drawPolyline(roof);
        break;
    }
    case Glyph::Close:
        p.setPen(RoundPen(kIconInk, 6));
        p.drawLine(QPointF(12, 12), QPointF(36, 36));
        p.drawLine(QPointF(36, 12), QPointF(12, 36));
        break;
    case Glyph::DropDown: {
        QPolygonF down;
        down << QPointF(10, 17) << QPointF(38, 17) << QPointF(24, 33);
        p.setPen(RoundPen(kIconInk, 2.5));
        p.setBrush(kIconAccent);
        p.drawPolygon(down);
        break;
    }
    case Glyph::Eject:
    case Glyph::CloseTray: {
        // A triangle over a bar; pointing down for the tray going in.
        const bool out = glyph == Glyph::Eject;
        QPolygonF arrow;
        if (out)
            arrow << QPointF(10, 28) << QPointF(38, 28) << QPointF(24, 10);
        else
            arrow << QPointF(10, 10) << QPointF(38, 10) << QPointF(24, 28);
        p.setPen(RoundPen(kIconInk, 2.5));
        p.setBrush(kIconAccent);
        p.drawPolygon(arrow);
        p.drawRoundedRect(QRectF(10, 33, 28, 6), 2, 2);
        break;
    }
    default:
        break;
    }
}
