#include "widgets/DrawnIcon.h"

#include <QPainter>
#include <QPixmap>
#include <QToolButton>

QPen RoundPen(const QColor& colour, qreal width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QIcon DrawnIcon(int size, const std::function<void(QPainter&)>& draw)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    painter.end();
    QIcon icon(pixmap);
    // A disabled button shows its picture faded rather than the style's grey stamp.
    QPixmap faded(size, size);
    faded.fill(Qt::transparent);
    QPainter fade(&faded);
    fade.setOpacity(0.35);
    fade.drawPixmap(0, 0, pixmap);
    fade.end();
    icon.addPixmap(faded, QIcon::Disabled);
    return icon;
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

QToolButton* MakeIconButton(QWidget* parent, const char* objectName, const QString& hint,
                            const QIcon& icon, QSize buttonSize, QSize iconSize)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setToolTip(hint);
    button->setIcon(icon);
    button->setIconSize(iconSize);
    button->setAutoRaise(true);
    button->setFixedSize(buttonSize);
    return button;
}
