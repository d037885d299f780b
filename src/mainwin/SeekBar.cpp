#include "mainwin/SeekBar.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>

SeekBar::SeekBar(QWidget* parent) : QSlider(Qt::Horizontal, parent) {}

bool SeekBar::HeldByUser() const
{
    if (isSliderDown()) return true;
    return (QGuiApplication::mouseButtons() & Qt::LeftButton) &&
           rect().contains(mapFromGlobal(QCursor::pos()));
}

void SeekBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && isEnabled()) {
        QStyleOptionSlider option;
        initStyleOption(&option);
        const QRect handle =
            style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
        if (!handle.contains(event->position().toPoint())) {
            const int span = width() - handle.width();
            const int x = int(event->position().x()) - handle.width() / 2;
            setValue(QStyle::sliderValueFromPosition(minimum(), maximum(), x, span));
        }
    }
    QSlider::mousePressEvent(event);
}

void SeekBar::mouseReleaseEvent(QMouseEvent* event)
{
    QSlider::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && isEnabled()) emit Released();
}
