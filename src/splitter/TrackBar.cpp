#include "splitter/TrackBar.h"

#include "widgets/icons/DrawnIcon.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <algorithm>

using namespace trackbar;

namespace {

// Rows 19 to 65 hold the sections: between the upper thumb and the lower one at 70.
constexpr int kSectionHeight = 47;
constexpr int kLineHeight = kLowerThumbTop - kLineRow;
// The opaque edge of a fill, so a section reads as unused or selected over any waveform.
constexpr int kFillEdge = 3;
const QColor kWell(0xf8, 0xfa, 0xfc);
const QColor kWellBorder(0xb4, 0xbf, 0xcc);
const QColor kWave(0x8f, 0xab, 0xcb);

// A picture of w by h pixels of the widget, with as many device pixels as the screen's scale
// gives them, so that it is drawn sharp on a scaled screen.
QPixmap Canvas(int w, int h, qreal ratio)
{
    QPixmap picture(qCeil(w * ratio), qCeil(h * ratio));
    picture.setDevicePixelRatio(ratio);
    return picture;
}

QPixmap Column(int height, const QColor& edge, const QColor& body, qreal ratio)
{
    QPixmap picture = Canvas(1, height, ratio);
    picture.fill(body);
    QPainter painter(&picture);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(0, 0, 1, kFillEdge, edge);
    painter.fillRect(0, height - kFillEdge, 1, kFillEdge, edge);
    return picture;
}

QPixmap Thumb(bool upper, qreal ratio)
{
    QPixmap picture = Canvas(kThumbWidth, kThumbHeight, ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // A tab with a point at the position line's column, pointing at the sections.
    const qreal tip = upper ? kThumbHeight - 0.5 : 0.5;
    const qreal base = upper ? 9.5 : kThumbHeight - 9.5;
    const qreal back = upper ? 0.5 : kThumbHeight - 0.5;
    QPainterPath path;
    path.moveTo(4.5, back);
    path.lineTo(kThumbWidth - 4.5, back);
    path.lineTo(kThumbWidth - 4.5, base);
    path.lineTo(kThumbHalf + 6.5, base);
    path.lineTo(kThumbHalf + 0.5, tip);
    path.lineTo(kThumbHalf - 5.5, base);
    path.lineTo(4.5, base);
    path.closeSubpath();
    painter.setPen(QPen(kIconInk, 1));
    painter.setBrush(QColor(0xdc, 0xe8, 0xf5));
    painter.drawPath(path);
    painter.setPen(QPen(kIconInk.lighter(160), 1));
    const qreal grip0 = upper ? 3.5 : kThumbHeight - 7.5;
    for (int x : {12, 16, 20})
        painter.drawLine(QPointF(x + 0.5, grip0), QPointF(x + 0.5, grip0 + 4));
    return picture;
}

} // namespace

const QColor TMyTrackBar::kUnusedFill(0x7d, 0x86, 0x93);
const QColor TMyTrackBar::kSelectedFill(0x3d, 0x9b, 0xe9);
const QColor TMyTrackBar::kTickColour(0xe8, 0x7b, 0x2c);
const QColor TMyTrackBar::kLineColour(0xd9, 0x46, 0x3c);

TMyTrackBar::TMyTrackBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tbSplit"));
    setFixedSize(kWidth, kHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    DrawDefaultPictures();
}

void TMyTrackBar::DrawDefaultPictures()
{
    const int w = width();
    const qreal ratio = devicePixelRatioF();
    QPixmap background = Canvas(w, kHeight, ratio);
    background.fill(QColor::fromRgb(kColour));
    {
        QPainter painter(&background);
        const QRect well(kThumbHalf - 1, kFillRow - 1, w - 2 * kThumbHalf + 1, kSectionHeight + 1);
        painter.setPen(kWellBorder);
        painter.setBrush(kWell);
        painter.drawRect(well);
        // A tenth-of-the-range scale under the sections.
        painter.setPen(kWellBorder.darker(120));
        for (int tenth = 0; tenth <= 10; ++tenth) {
            const int x = kThumbHalf + (w - kThumbWidth) * tenth / 10;
            painter.drawLine(x, kFillRow + kSectionHeight, x, kFillRow + kSectionHeight + 2);
        }
    }
    SetBackground(background);
    SetThumbImages(Thumb(true, ratio), Thumb(false, ratio));
    QPixmap line = Canvas(1, kLineHeight, ratio);
    line.fill(kLineColour);
    QPixmap tick = Canvas(1, kSectionHeight, ratio);
    tick.fill(kTickColour);
    SetMarkerImages(line, tick);
    SetSectionImages(Column(kSectionHeight, kUnusedFill, QColor(0x7d, 0x86, 0x93, 120), ratio),
                     Column(kSectionHeight, kSelectedFill, QColor(0x3d, 0x9b, 0xe9, 70), ratio));
    defaultPictures_ = true;
}

int TMyTrackBar::PositionToPixel(qint64 t) const
{
    return trackbar::PositionToPixel(t, min_, max_, width());
}

qint64 TMyTrackBar::PixelToPosition(int x) const
{
    return trackbar::PixelToPosition(x, min_, max_, width());
}

void TMyTrackBar::SetMax(qint64 t)
{
    max_ = t;
    AddPoint(min_);
    AddPoint(max_);
    step_ = StepFor(t, width());
}

void TMyTrackBar::SetPosition(qint64 t)
{
    position_ = std::clamp(t, min_, std::max(min_, max_));
    thumbLeft_ = PositionToPixel(position_) - kThumbHalf;
    emit OnChange();
    update();
}

void TMyTrackBar::AddPoint(qint64 t)
{
    if (!points_.Add(t)) return;
    emit OnPointsChange();
    update();
}

void TMyTrackBar::DeletePoint(int i, bool keepFlag)
{
    if (!points_.Delete(i, keepFlag)) return;
    emit OnPointsChange();
    update();
}

void TMyTrackBar::ClearPoints()
{
    points_.Clear();
    emit OnPointsChange();
    update();
}

void TMyTrackBar::ResetPoints()
{
    points_.Reset(min_, max_);
    emit OnPointsChange();
    update();
}

void TMyTrackBar::SetUse(int i, bool use)
{
    points_.SetUse(i, use);
    update();
}

void TMyTrackBar::SetSelectedSection(int i)
{
    selectedSection_ = i;
    update();
}

void TMyTrackBar::GotoPoint(int i)
{
    if (i >= 0 && i < points_.LastIndex()) SetPosition(points_[i].Time);
}

void TMyTrackBar::SetPeaks(std::vector<float> peaks)
{
    peaks_ = std::move(peaks);
    update();
}

void TMyTrackBar::SetBackground(const QPixmap& picture)
{
    background_ = picture;
    defaultPictures_ = false;
    update();
}

void TMyTrackBar::SetThumbImages(const QPixmap& upper, const QPixmap& lower)
{
    upperThumb_ = upper;
    lowerThumb_ = lower;
    update();
}

void TMyTrackBar::SetMarkerImages(const QPixmap& positionLine, const QPixmap& splitTick)
{
    positionLine_ = positionLine;
    splitTick_ = splitTick;
    update();
}

void TMyTrackBar::SetSectionImages(const QPixmap& unused, const QPixmap& selected)
{
    unusedFill_ = unused;
    selectedFill_ = selected;
    update();
}

void TMyTrackBar::PaintWaveform(QPainter& painter) const
{
    const int columns = width() - kThumbWidth + 1;
    const int centre = kFillRow + kSectionHeight / 2;
    const int half = kSectionHeight / 2 - kFillEdge - 1;
    painter.setPen(kWave);
    for (int c = 0; c < columns && c < int(peaks_.size()); ++c) {
        const int h = int(std::clamp(peaks_[size_t(c)], 0.0f, 1.0f) * half + 0.5f);
        painter.drawLine(kThumbHalf + c, centre - h, kThumbHalf + c, centre + h);
    }
}

void TMyTrackBar::paintEvent(QPaintEvent*)
{
    // Moved to a screen of another scale: draw the own pictures again for it.
    if (defaultPictures_ && !qFuzzyCompare(background_.devicePixelRatio(), devicePixelRatioF()))
        DrawDefaultPictures();
    QPainter painter(this);
    painter.drawPixmap(0, 0, background_);
    PaintWaveform(painter);
    const int last = points_.LastIndex();
    for (int i = 0; i <= last; ++i) {
        const int x = PositionToPixel(points_[i].Time);
        if (i < last) {
            const int x2 = PositionToPixel(points_[i + 1].Time);
            if (!points_[i].Use)
                for (int c = x; c <= x2; ++c)
                    painter.drawPixmap(c, kFillRow, unusedFill_);
            if (i == selectedSection_)
                for (int c = x; c <= x2; ++c)
                    painter.drawPixmap(c, kFillRow, selectedFill_);
        }
        if (i > 0 && i < last) painter.drawPixmap(x, kFillRow, splitTick_);
    }
    painter.drawPixmap(thumbLeft_ + kThumbHalf, kLineRow, positionLine_);
    painter.drawPixmap(thumbLeft_, 0, upperThumb_);
    painter.drawPixmap(thumbLeft_, kLowerThumbTop, lowerThumb_);
}

void TMyTrackBar::resizeEvent(QResizeEvent*)
{
    DrawDefaultPictures();
    thumbLeft_ = 0;
    position_ = 0;
}

bool TMyTrackBar::OnThumb(const QPoint& point) const
{
    const QRect upper(thumbLeft_, 0, kThumbWidth, kThumbHeight);
    const QRect lower(thumbLeft_, kLowerThumbTop, kThumbWidth, kThumbHeight);
    return upper.contains(point) || lower.contains(point);
}

void TMyTrackBar::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() != Qt::LeftButton || !OnThumb(point))
        return QWidget::mousePressEvent(event);
    dragging_ = true;
    dragOffset_ = point.x() - thumbLeft_;
}

void TMyTrackBar::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_) return QWidget::mouseMoveEvent(event);
    thumbLeft_ = std::clamp(int(event->position().x()) - dragOffset_, 0, width() - kThumbWidth);
    position_ = PixelToPosition(thumbLeft_);
    emit OnChange();
    update();
}

void TMyTrackBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) dragging_ = false;
    QWidget::mouseReleaseEvent(event);
}
