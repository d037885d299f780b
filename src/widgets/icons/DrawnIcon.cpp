#include "widgets/icons/DrawnIcon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <map>

QPen RoundPen(const QColor& colour, qreal width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

namespace {

// Draws the picture afresh at every size it is asked for (the toolkit asks in device pixels on a
// scaled screen), so a button shows it sharp at any scale instead of an enlarged bitmap.
class DrawnIconEngine : public QIconEngine
{
public:
    DrawnIconEngine(int size, std::function<void(QPainter&)> draw)
        : size_(size), draw_(std::move(draw))
    {
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        if (size.isEmpty()) return QPixmap();
        const int side = std::min(size.width(), size.height());
        const quint64 key = (quint64(side) << 8) | quint64(mode == QIcon::Disabled);
        if (const auto cached = cache_.find(key); cached != cache_.end()) return cached->second;
        QPixmap picture(side, side);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(qreal(side) / size_, qreal(side) / size_);
        draw_(painter);
        painter.end();
        if (mode == QIcon::Disabled) {
            // A disabled button shows its picture faded rather than the style's grey stamp.
            QPixmap faded(side, side);
            faded.fill(Qt::transparent);
            QPainter fade(&faded);
            fade.setOpacity(0.35);
            fade.drawPixmap(0, 0, picture);
            fade.end();
            picture = faded;
        }
        cache_[key] = picture;
        return picture;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap picture = pixmap(rect.size() * ratio, mode, state);
        picture.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect.topLeft(), picture);
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int side = std::min(size.width(), size.height());
        return QSize(side, side);
    }

    QIconEngine* clone() const override { return new DrawnIconEngine(size_, draw_); }
    QString key() const override { return QStringLiteral("DrawnIconEngine"); }

private:
    int size_;
    std::function<void(QPainter&)> draw_;
    std::map<quint64, QPixmap> cache_;
};

} // namespace

QIcon DrawnIcon(int size, const std::function<void(QPainter&)>& draw)
{
    return QIcon(new DrawnIconEngine(size, draw));
}

void DrawHelpBadge(QPainter& painter, const QRectF& disc)
{
    painter.setPen(RoundPen(kIconInk, 2.5));
    painter.setBrush(kIconAccent);
    painter.drawEllipse(disc);
    QFont font;
    font.setPixelSize(qRound(disc.height() * 0.73));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(disc, Qt::AlignCenter, QStringLiteral("?"));
}
