#include "burner/CapacityBar.h"

#include "jobs/BurnRules.h"

#include <QLinearGradient>
#include <QPainter>

TMyCapBar::TMyCapBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CapBar"));
    setFixedSize(capbar::kWidth, capbar::kHeight);
    bitmap_ = QImage(size(), QImage::Format_RGB32);
    Redraw();
}

QImage TMyCapBar::MakePicture(QColor top, QColor bottom, int width)
{
    QImage image(width, capbar::kHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 0, capbar::kHeight);
    gradient.setColorAt(0, top);
    gradient.setColorAt(0.5, bottom);
    gradient.setColorAt(1, top);
    painter.fillRect(image.rect(), gradient);
    return image;
}

QImage TMyCapBar::MakeBackground()
{
    QImage image = MakePicture(QColor(246, 248, 252), QColor(222, 228, 238), capbar::kWidth);
    QPainter painter(&image);
    painter.setPen(QColor(170, 180, 196));
    painter.drawRect(0, 0, capbar::kWidth - 1, capbar::kHeight - 1);
    return image;
}

void TMyCapBar::SetBackground(const QImage& image)
{
    background_ = image;
    Redraw();
}

void TMyCapBar::SetNeedImages(const QImage& left, const QImage& body)
{
    needLeft_ = left;
    needBody_ = body;
    Redraw();
}

void TMyCapBar::SetEdgeImage(const QImage& image)
{
    edge_ = image;
    Redraw();
}

void TMyCapBar::SetOverImages(const QImage& over, const QImage& overRight)
{
    over_ = over;
    overRight_ = overRight;
    Redraw();
}

void TMyCapBar::SetCapacityMB(int mb)
{
    capacityMB_ = mb;
    capacityPixel_ = capbar::PixelOf(mb);
    Redraw();
}

void TMyCapBar::SetNeedMB(int mb)
{
    needMB_ = mb;
    Redraw();
}

void TMyCapBar::SetDuration(qint64 milliseconds)
{
    durationMs_ = milliseconds;
    Redraw();
}

QString TMyCapBar::Text() const
{
    return capbar::Text(durationMs_, needMB_);
}

void TMyCapBar::Redraw()
{
    QPainter painter(&bitmap_);
    if (background_.isNull())
        bitmap_.fill(palette().color(QPalette::Window));
    else
        painter.drawImage(0, 0, background_);
    const QImage* pictures[] = {&needLeft_, &needBody_, &edge_, &over_, &overRight_};
    for (const capbar::Span& span : capbar::Layout(needMB_, capacityPixel_, width())) {
        const QImage& picture = *pictures[span.Picture];
        if (picture.isNull() || span.Last < span.First) continue;
        const int columns = span.Last - span.First + 1;
        if (span.Stretch)
            painter.drawImage(QRect(span.First, 0, columns, height()), picture);
        else
            painter.drawImage(QPoint(span.First, 0), picture,
                              QRect(span.Source, 0, columns, height()));
    }
    painter.setPen(QColor(53, 83, 137));
    painter.drawText(QRect(38, 3, width() - 38, height() - 3), Qt::AlignLeft | Qt::AlignTop,
                     Text());
    painter.end();
    update();
}

void TMyCapBar::paintEvent(QPaintEvent*)
{
    QPainter(this).drawImage(0, 0, bitmap_);
}
