#include "widgets/InfoStrip.h"

#include "widgets/PanelRules.h"

#include <QLabel>
#include <QPainter>

TInfoStrip::TInfoStrip(QLabel* firstLine, QLabel* secondLine, QWidget* parent)
    : QWidget(parent), firstLine_(firstLine), secondLine_(secondLine)
{
    // At least the classic width, and more where the window has room, so that the longer
    // "selected" summary of the burner and joiner is not cut off.
    setMinimumWidth(kInfoStripWidth);
    setFixedHeight(kInfoStripHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    setFont(font);
}

QColor TInfoStrip::TextColour()
{
    return QColor(53, 83, 137); // the colour value 8999733 of the original strip
}

void TInfoStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(TextColour());
    painter.setFont(font());
    const int width = this->width();
    painter.drawText(QRect(0, offset_, width, kInfoLabelHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     firstLine_->text());
    painter.drawText(QRect(0, offset_ + kInfoLineDistance, width, kInfoLabelHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, secondLine_->text());
}
