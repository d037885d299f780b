#include "widgets/icons/GlyphDrawings.h"

#include "widgets/icons/DrawnIcon.h"

#include <QPainter>
#include <QPainterPath>

namespace {

void Triangle(QPainter& p, qreal left, qreal right, qreal top, qreal bottom, bool pointsRight)
{
    QPainterPath path;
    const qreal mid = (top + bottom) / 2;
    if (pointsRight) {
        path.moveTo(left, top);
        path.lineTo(right, mid);
        path.lineTo(left, bottom);
    } else {
        path.moveTo(right, top);
        path.lineTo(left, mid);
        path.lineTo(right, bottom);
    }
    path.closeSubpath();
    p.drawPath(path);
}

} // namespace

void DrawSplitterGlyph(QPainter& p, Glyph glyph)
{
    p.setPen(RoundPen(kIconInk, 1.6));
    p.setBrush(kIconInk);
    switch (glyph) {
    case Glyph::SplitterPlay:
        p.setBrush(kIconGood);
        p.setPen(RoundPen(kIconGood.darker(130), 1.4));
        Triangle(p, 7, 19, 4, 20, true);
        break;
    case Glyph::SplitterStop:
        p.drawRoundedRect(QRectF(6, 6, 12, 12), 1.5, 1.5);
        break;
    case Glyph::SplitterPause:
        p.drawRect(QRectF(6.5, 5.5, 3.5, 13));
        p.drawRect(QRectF(14, 5.5, 3.5, 13));
        break;
    case Glyph::PlayForward:
        p.setPen(RoundPen(kIconInk, 2));
        p.drawLine(QPointF(5, 5), QPointF(5, 19));
        p.setPen(RoundPen(kIconGood.darker(130), 1.4));
        p.setBrush(kIconGood);
        Triangle(p, 8, 19, 5, 19, true);
        break;
    case Glyph::PlayBackward:
        p.setPen(RoundPen(kIconInk, 2));
        p.drawLine(QPointF(19, 5), QPointF(19, 19));
        p.setPen(RoundPen(kIconGood.darker(130), 1.4));
        p.setBrush(kIconGood);
        Triangle(p, 5, 16, 5, 19, false);
        break;
    case Glyph::AddPoint:
        p.setPen(RoundPen(kIconGood, 3));
        p.drawLine(QPointF(12, 5), QPointF(12, 19));
        p.drawLine(QPointF(5, 12), QPointF(19, 12));
        break;
    case Glyph::RemovePoint:
        p.setPen(RoundPen(kIconBad, 3));
        p.drawLine(QPointF(5, 12), QPointF(19, 12));
        break;
    case Glyph::RemovePoints:
        p.setPen(RoundPen(kIconBad, 3));
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    case Glyph::Goto:
        p.setPen(RoundPen(kIconAccent, 2.4));
        p.drawLine(QPointF(4, 12), QPointF(18, 12));
        p.drawLine(QPointF(13, 7), QPointF(18, 12));
        p.drawLine(QPointF(13, 17), QPointF(18, 12));
        p.drawLine(QPointF(20.5, 5), QPointF(20.5, 19));
        break;
    case Glyph::StepBack:
        Triangle(p, 3, 12, 6, 18, false);
        Triangle(p, 12, 21, 6, 18, false);
        break;
    case Glyph::StepForward:
        Triangle(p, 3, 12, 6, 18, true);
        Triangle(p, 12, 21, 6, 18, true);
        break;
    case Glyph::Preview:
        p.setBrush(Qt::NoBrush);
        p.setPen(RoundPen(kIconAccent, 1.6));
        p.drawRoundedRect(QRectF(2.5, 4.5, 19, 15), 2, 2);
        p.setBrush(kIconAccent);
        Triangle(p, 9, 16, 8, 16, true);
        break;
    case Glyph::PreviewStop:
        p.setBrush(Qt::NoBrush);
        p.setPen(RoundPen(kIconAccent, 1.6));
        p.drawRoundedRect(QRectF(2.5, 4.5, 19, 15), 2, 2);
        p.setBrush(kIconBad);
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(8.5, 8.5, 7, 7));
        break;
    case Glyph::Split:
        p.setBrush(Qt::NoBrush);
        p.setPen(RoundPen(kIconWarm, 2));
        p.drawEllipse(QPointF(7, 17), 3, 3);
        p.drawEllipse(QPointF(17, 17), 3, 3);
        p.drawLine(QPointF(9, 15), QPointF(17, 4));
        p.drawLine(QPointF(15, 15), QPointF(7, 4));
        break;
    case Glyph::SplitterCancel:
        p.setBrush(Qt::NoBrush);
        p.setPen(RoundPen(kIconBad, 2.2));
        p.drawEllipse(QPointF(12, 12), 8, 8);
        p.drawLine(QPointF(6.5, 17.5), QPointF(17.5, 6.5));
        break;
    case Glyph::SplitterFolder:
        p.setBrush(kIconWarm.lighter(140));
        p.setPen(RoundPen(kIconWarm.darker(120), 1.4));
        p.drawRoundedRect(QRectF(3, 7, 18, 12), 1.5, 1.5);
        p.drawLine(QPointF(4, 7), QPointF(9, 5));
        p.drawLine(QPointF(9, 5), QPointF(11, 7));
        break;
    case Glyph::SplitterOptions:
        p.setBrush(Qt::NoBrush);
        p.setPen(RoundPen(kIconInk, 2));
        for (int y : {7, 12, 17})
            p.drawLine(QPointF(4, y), QPointF(20, y));
        p.setBrush(kIconAccent);
        p.drawEllipse(QPointF(15, 7), 2, 2);
        p.drawEllipse(QPointF(8, 12), 2, 2);
        p.drawEllipse(QPointF(13, 17), 2, 2);
        break;
    case Glyph::SplitterHelp:
        DrawHelpBadge(p, QRectF(3, 3, 18, 18));
        break;
    default:
        break;
    }
}
