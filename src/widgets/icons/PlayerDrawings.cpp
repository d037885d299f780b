#include "widgets/icons/GlyphDrawings.h"

#include "widgets/icons/DrawnIcon.h"

#include <QPainter>
#include <QPainterPath>

namespace {

void DrawSpeaker(QPainter& p, const QColor& colour)
{
    QPolygonF body;
    body << QPointF(6, 18) << QPointF(15, 18) << QPointF(26, 8) << QPointF(26, 40)
         << QPointF(15, 30) << QPointF(6, 30);
    p.setPen(QPen(colour.darker(130), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(colour);
    p.drawPolygon(body);
}

void DrawBars(QPainter& p, const QColor& colour)
{
    const int heights[] = {18, 30, 12, 26, 20};
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    for (int i = 0; i < 5; ++i)
        p.drawRoundedRect(QRectF(5 + i * 8.2, 42 - heights[i], 6, heights[i]), 1.5, 1.5);
}

} // namespace

void DrawPlayerGlyph(QPainter& p, Glyph glyph)
{
    switch (glyph) {
    case Glyph::PlayerPlay: {
        QPolygonF triangle;
        triangle << QPointF(12, 6) << QPointF(42, 24) << QPointF(12, 42);
        p.setPen(QPen(kIconGood.darker(130), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(kIconGood);
        p.drawPolygon(triangle);
        break;
    }
    case Glyph::PlayerStop:
        p.setPen(QPen(kIconBad.darker(130), 2.5));
        p.setBrush(kIconBad);
        p.drawRoundedRect(QRectF(9, 9, 30, 30), 4, 4);
        break;
    case Glyph::PlayerPause:
        p.setPen(QPen(kIconInk.darker(120), 2));
        p.setBrush(kIconAccent);
        p.drawRoundedRect(QRectF(10, 8, 10, 32), 2.5, 2.5);
        p.drawRoundedRect(QRectF(28, 8, 10, 32), 2.5, 2.5);
        break;
    case Glyph::Mail:
        p.setPen(QPen(kIconInk, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(0xf6, 0xf1, 0xdc));
        p.drawRect(QRectF(5, 11, 38, 26));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF() << QPointF(5, 11) << QPointF(24, 27) << QPointF(43, 11));
        break;
    case Glyph::Speaker:
        DrawSpeaker(p, kIconAccent);
        p.setPen(QPen(kIconInk, 2.5, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(22, 14, 12, 20), -60 * 16, 120 * 16);
        p.drawArc(QRectF(20, 7, 22, 34), -60 * 16, 120 * 16);
        break;
    case Glyph::SpeakerMuted:
        DrawSpeaker(p, kIconMuted);
        p.setPen(QPen(kIconBad, 3.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(31, 17), QPointF(43, 31));
        p.drawLine(QPointF(43, 17), QPointF(31, 31));
        break;
    case Glyph::EqualizerOn:
        DrawBars(p, kIconGood);
        break;
    case Glyph::EqualizerOff:
        DrawBars(p, kIconMuted);
        break;
    case Glyph::PlayerDropDown: {
        QPolygonF arrow;
        arrow << QPointF(10, 18) << QPointF(38, 18) << QPointF(24, 34);
        p.setPen(Qt::NoPen);
        p.setBrush(kIconInk);
        p.drawPolygon(arrow);
        break;
    }
    default:
        break;
    }
}
