#include "widgets/icons/GlyphDrawings.h"

#include "widgets/icons/DrawnIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QtMath>

namespace {

void DrawDisc(QPainter& p, QRectF box, const QColor& tint)
{
    QRadialGradient gradient(box.center(), box.width() / 2);
    gradient.setColorAt(0.0, QColor(0xf4, 0xf7, 0xfb));
    gradient.setColorAt(0.7, tint.lighter(160));
    gradient.setColorAt(1.0, tint);
    p.setPen(QPen(kIconInk, 2.5));
    p.setBrush(gradient);
    p.drawEllipse(box);
    p.setBrush(Qt::white);
    const QPointF c = box.center();
    p.drawEllipse(c, box.width() * 0.12, box.width() * 0.12);
}

void DrawArrow(QPainter& p, QPointF from, QPointF to, const QColor& colour)
{
    p.setPen(QPen(colour, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(from, to);
    const qreal angle = qAtan2(to.y() - from.y(), to.x() - from.x());
    const qreal head = 11;
    QPolygonF tip;
    tip << to << to - QPointF(head * qCos(angle - 0.5), head * qSin(angle - 0.5))
        << to - QPointF(head * qCos(angle + 0.5), head * qSin(angle + 0.5));
    p.setBrush(colour);
    p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolygon(tip);
}

void DrawWave(QPainter& p, QRectF box, const QColor& colour)
{
    QPainterPath path;
    path.moveTo(box.left(), box.center().y());
    for (int i = 0; i <= 40; ++i) {
        const qreal x = box.left() + box.width() * i / 40.0;
        const qreal y = box.center().y() - qSin(i / 40.0 * 4 * M_PI) * box.height() / 2 *
                                               (0.4 + 0.6 * qSin(i / 40.0 * M_PI));
        path.lineTo(x, y);
    }
    p.setPen(QPen(colour, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

} // namespace

void DrawToolbarGlyph(QPainter& p, Glyph glyph)
{
    switch (glyph) {
    case Glyph::Burner:
        DrawDisc(p, QRectF(6, 6, 52, 52), kIconWarm);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xd9, 0x46, 0x3c));
        p.drawEllipse(QPointF(48, 48), 9, 9);
        break;
    case Glyph::Converter:
        DrawWave(p, QRectF(6, 8, 52, 16), kIconAccent);
        DrawArrow(p, QPointF(12, 36), QPointF(52, 36), kIconInk);
        DrawWave(p, QRectF(6, 46, 52, 12), kIconWarm);
        break;
    case Glyph::Splitter:
        DrawWave(p, QRectF(4, 20, 56, 24), kIconAccent);
        p.setPen(QPen(kIconWarm, 5, Qt::DashLine, Qt::RoundCap));
        p.drawLine(QPointF(32, 4), QPointF(32, 60));
        break;
    case Glyph::Joiner:
        DrawArrow(p, QPointF(8, 12), QPointF(34, 30), kIconAccent);
        DrawArrow(p, QPointF(8, 52), QPointF(34, 34), kIconWarm);
        DrawArrow(p, QPointF(36, 32), QPointF(58, 32), kIconInk);
        break;
    case Glyph::Ripper:
        DrawDisc(p, QRectF(4, 4, 42, 42), kIconAccent);
        DrawArrow(p, QPointF(44, 30), QPointF(44, 58), kIconWarm);
        break;
    case Glyph::ToolbarOptions: {
        p.setPen(QPen(kIconInk, 2.5));
        p.setBrush(QColor(0xc9, 0xd6, 0xe6));
        QPainterPath gear;
        const QPointF c(32, 32);
        for (int i = 0; i < 16; ++i) {
            const qreal a = i * M_PI / 8;
            const qreal r = (i % 2 == 0) ? 27 : 20;
            const QPointF point = c + QPointF(r * qCos(a), r * qSin(a));
            i == 0 ? gear.moveTo(point) : gear.lineTo(point);
        }
        gear.closeSubpath();
        p.drawPath(gear);
        p.setBrush(Qt::white);
        p.drawEllipse(c, 8, 8);
        break;
    }
    case Glyph::ToolbarHelp:
        DrawHelpBadge(p, QRectF(6, 6, 52, 52));
        break;
    case Glyph::ToolbarClose:
        p.setPen(QPen(QColor(0xd9, 0x46, 0x3c), 8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(16, 16), QPointF(48, 48));
        p.drawLine(QPointF(48, 16), QPointF(16, 48));
        break;
    default:
        break;
    }
}
