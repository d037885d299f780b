#include "widgets/AudioDisplay.h"

#include "audio/dsp/Spectrum.h"

#include <QEvent>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace audio {

namespace {

constexpr double kMinHz = 30.0;
constexpr float kScaleStepsDb[] = {-12, -24, -36, -48, -60};
constexpr int kMeterLabelWidth = 12;

} // namespace

TAudioDisplay2::TAudioDisplay2(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(32, 24);
}

TAudioDisplay2::~TAudioDisplay2() = default;

void TAudioDisplay2::SetBorderStyle(Border style)
{
    borderStyle_ = style;
    Restyle();
}

void TAudioDisplay2::SetTypeDisplay(DisplayType type)
{
    typeDisplay_ = type;
    Clear();
    Restyle();
}

void TAudioDisplay2::SetBackColor(const QColor& color)
{
    backColor_ = color;
    Restyle();
}

void TAudioDisplay2::SetBorderColor(const QColor& color)
{
    borderColor_ = color;
    Restyle();
}

void TAudioDisplay2::SetInscriptionsColor(const QColor& color)
{
    inscriptionsColor_ = color;
    Restyle();
}

void TAudioDisplay2::SetScaleColor(const QColor& color)
{
    scaleColor_ = color;
    Restyle();
}

void TAudioDisplay2::SetLevelsColor(const QColor& color)
{
    levelsColor_ = color;
    Restyle();
}

void TAudioDisplay2::SetMaxLevelColor(const QColor& color)
{
    maxLevelColor_ = color;
    Restyle();
}

void TAudioDisplay2::SetFFTWindowsSize(int frames)
{
    fftWindowsSize_ = FftWindowSize(frames);
}

void TAudioDisplay2::SetOutLinesHeight(int pixels)
{
    outLinesHeight_ = std::clamp(pixels, 0, 40);
    Restyle();
}

void TAudioDisplay2::SetArrayFreqyency(int hz)
{
    arrayFreqyency_ = hz > 0 ? hz : 44100;
    backdrop_ = QPixmap(); // the frequency scale changes
}

void TAudioDisplay2::Restyle()
{
    backdrop_ = QPixmap();
    update();
}

void TAudioDisplay2::resizeEvent(QResizeEvent* event)
{
    backdrop_ = QPixmap();
    QWidget::resizeEvent(event);
}

void TAudioDisplay2::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) backdrop_ = QPixmap();
    QWidget::changeEvent(event);
}

void TAudioDisplay2::Clear()
{
    std::fill(heights_.begin(), heights_.end(), 0.0f);
    peaks_.assign(heights_.size(), PeakHold{});
    trace_ = SampleArray();
    sinceDraw_.invalidate();
}

QRect TAudioDisplay2::PlotRect() const
{
    const int inset = borderStyle_ == Border::Single ? 4 : 3;
    return rect().adjusted(inset, inset, -inset, -inset - outLinesHeight_);
}

int TAudioDisplay2::BarCount() const
{
    return std::clamp(PlotRect().width() / 4, 8, 256);
}

void TAudioDisplay2::DrawSamples(const SampleArray& array)
{
    const double elapsed = sinceDraw_.isValid() ? std::min<double>(sinceDraw_.restart(), 500) : 50;
    if (!sinceDraw_.isValid()) sinceDraw_.start();
    if (array.IsEmpty()) {
        Clear();
        update();
        return;
    }
    std::vector<float> targets;
    switch (typeDisplay_) {
    case DisplayType::Spectrum: {
        if (!spectrum_ || spectrum_->Size() != fftWindowsSize_)
            spectrum_ = std::make_unique<Spectrum>(fftWindowsSize_);
        const int channels = array.Channels();
        const size_t frames = array.FrameCount();
        const size_t used = std::min(frames, size_t(fftWindowsSize_));
        const float* newest = array.Data() + (frames - used) * size_t(channels);
        targets = SpectrumBars(spectrum_->MagnitudesDb(newest, used, channels), arrayFreqyency_,
                               BarCount(), kFloorDb, kMinHz);
        break;
    }
    case DisplayType::Oscilloscope:
        trace_ = array;
        [[fallthrough]];
    case DisplayType::Levels:
        targets = {LevelToHeight(PeakLevel(array, 0), kFloorDb),
                   LevelToHeight(PeakLevel(array, 1), kFloorDb)};
        break;
    }
    if (heights_.size() != targets.size()) {
        heights_.assign(targets.size(), 0.0f);
        peaks_.assign(targets.size(), PeakHold{});
    }
    for (size_t i = 0; i < targets.size(); ++i) {
        heights_[i] = FollowLevel(heights_[i], targets[i], elapsed, attackTime_, releaseTime_);
        UpdatePeakHold(peaks_[i], heights_[i], elapsed, maxLevel_);
    }
    update();
}

void TAudioDisplay2::PaintBackground(QPainter& painter) const
{
    QLinearGradient shade(0, 0, 0, height());
    shade.setColorAt(0.0, backColor_.lighter(125));
    shade.setColorAt(1.0, backColor_.darker(140));
    painter.fillRect(rect(), shade);
    if (borderStyle_ == Border::Single) {
        painter.setPen(borderColor_);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        painter.setPen(backColor_.darker(200));
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

void TAudioDisplay2::PaintSpectrumScale(QPainter& painter, const QRect& plot) const
{
    QPen grid(scaleColor_, 1, Qt::DotLine);
    painter.setPen(grid);
    for (float db : kScaleStepsDb) {
        const int y = plot.bottom() -
                      int(LevelToHeight(std::pow(10.0f, db / 20), kFloorDb) * float(plot.height()));
        painter.drawLine(plot.left(), y, plot.right(), y);
    }
    if (outLinesHeight_ < 8) return;
    QFont font = painter.font();
    font.setPixelSize(std::max(outLinesHeight_ - 3, 7));
    painter.setFont(font);
    painter.setPen(inscriptionsColor_);
    const double nyquist = arrayFreqyency_ / 2.0;
    const struct
    {
        double hz;
        const char* text;
    } marks[] = {{100, "100"}, {1000, "1k"}, {5000, "5k"}, {10000, "10k"}, {20000, "20k"}};
    for (const auto& mark : marks) {
        if (mark.hz >= nyquist * 0.95) continue;
        const double t = std::log(mark.hz / kMinHz) / std::log(nyquist / kMinHz);
        const int x = plot.left() + int(t * plot.width());
        const QRect box(x - 20, plot.bottom() + 2, 40, outLinesHeight_);
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop, QString::fromLatin1(mark.text));
    }
}

void TAudioDisplay2::PaintSpectrum(QPainter& painter, const QRect& plot) const
{
    const int count = int(heights_.size());
    if (count == 0) return;
    const double width = double(plot.width()) / count;
    const double gap = width >= 3 ? 1.0 : 0.0;
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const double h = double(heights_[size_t(i)]) * plot.height();
        const QRectF bar(plot.left() + i * width, plot.bottom() + 1 - h, width - gap, h);
        painter.fillRect(bar, barFill_);
        if (maxLevel_ > 0 && peaks_[size_t(i)].value > 0.01f) {
            const double y = plot.bottom() - double(peaks_[size_t(i)].value) * plot.height();
            painter.fillRect(QRectF(bar.left(), y - 1, bar.width(), 2), maxLevelColor_);
        }
    }
}

void TAudioDisplay2::PaintOscilloscopeScale(QPainter& painter, const QRect& plot) const
{
    const int mid = plot.center().y();
    painter.setPen(QPen(scaleColor_, 1, Qt::DotLine));
    painter.drawLine(plot.left(), mid, plot.right(), mid);
}

void TAudioDisplay2::PaintOscilloscope(QPainter& painter, const QRect& plot) const
{
    const int mid = plot.center().y();
    if (trace_.IsEmpty()) return;
    painter.setRenderHint(QPainter::Antialiasing);
    const int channels = trace_.Channels();
    const size_t frames = trace_.FrameCount();
    const int traces = std::min(channels, 2);
    for (int ch = traces - 1; ch >= 0; --ch) {
        QColor color = ch == 0 ? levelsColor_ : maxLevelColor_;
        color.setAlpha(ch == 0 ? 255 : 170);
        painter.setPen(QPen(color, 1.3));
        QPainterPath path;
        for (int x = 0; x <= plot.width(); ++x) {
            const size_t frame = std::min(frames - 1, size_t(double(x) / plot.width() * frames));
            const float v = std::clamp(trace_[frame * size_t(channels) + size_t(ch)], -1.0f, 1.0f);
            const QPointF point(plot.left() + x, mid - double(v) * plot.height() / 2.0);
            if (x == 0)
                path.moveTo(point);
            else
                path.lineTo(point);
        }
        painter.drawPath(path);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
}

QRect TAudioDisplay2::MeterRow(const QRect& meters, int channel)
{
    const int rowHeight = std::max((meters.height() - 6) / 2, 2);
    return QRect(meters.left(), meters.top() + 2 + channel * (rowHeight + 2), meters.width(),
                 rowHeight);
}

void TAudioDisplay2::PaintLevelsScale(QPainter& painter, const QRect& plot) const
{
    QFont font = painter.font();
    font.setPixelSize(std::clamp(plot.height() / 5, 7, 11));
    painter.setFont(font);
    const QRect meters = plot.adjusted(kMeterLabelWidth, 0, 0, 0);
    painter.setPen(QPen(scaleColor_, 1, Qt::DotLine));
    for (float db : kScaleStepsDb) {
        const int x = meters.left() + int(LevelToHeight(std::pow(10.0f, db / 20), kFloorDb) *
                                          float(meters.width()));
        painter.drawLine(x, meters.top(), x, meters.bottom());
    }
    const char* names[] = {"L", "R"};
    painter.setPen(inscriptionsColor_);
    for (int ch = 0; ch < 2; ++ch) {
        const QRect row = MeterRow(meters, ch);
        painter.drawText(QRect(plot.left(), row.top(), kMeterLabelWidth, row.height()),
                         Qt::AlignCenter, QString::fromLatin1(names[ch]));
    }
    if (outLinesHeight_ < 8) return;
    font.setPixelSize(std::max(outLinesHeight_ - 3, 7));
    painter.setFont(font);
    for (float db : {-60.0f, -36.0f, -12.0f, 0.0f}) {
        const int x = meters.left() + int(LevelToHeight(std::pow(10.0f, db / 20), kFloorDb) *
                                          float(meters.width()));
        // Labels stay inside the panel: the 0 dB mark sits at the right edge.
        const int left = std::min(x - 20, plot.right() - 40);
        const int align = left < x - 20 ? Qt::AlignRight : Qt::AlignHCenter;
        painter.drawText(QRect(left, plot.bottom() + 2, 40, outLinesHeight_), align | Qt::AlignTop,
                         QString::number(int(db)));
    }
}

void TAudioDisplay2::PaintLevels(QPainter& painter, const QRect& plot) const
{
    const QRect meters = plot.adjusted(kMeterLabelWidth, 0, 0, 0);
    QLinearGradient fill(meters.left(), 0, meters.right(), 0);
    fill.setColorAt(0.0, levelsColor_.darker(150));
    fill.setColorAt(0.75, levelsColor_);
    fill.setColorAt(1.0, maxLevelColor_);
    for (size_t ch = 0; ch < 2; ++ch) {
        const QRectF track = MeterRow(meters, int(ch));
        painter.fillRect(track, backColor_.darker(160));
        const float h = ch < heights_.size() ? heights_[ch] : 0.0f;
        painter.fillRect(QRectF(track.left(), track.top(), track.width() * h, track.height()),
                         fill);
        if (maxLevel_ > 0 && ch < peaks_.size() && peaks_[ch].value > 0.01f) {
            const double x = track.left() + track.width() * peaks_[ch].value;
            painter.fillRect(QRectF(x - 1, track.top(), 2, track.height()), maxLevelColor_);
        }
    }
}

QPixmap TAudioDisplay2::RenderBackdrop(const QRect& plot) const
{
    const qreal ratio = devicePixelRatioF();
    QPixmap backdrop(size() * ratio);
    backdrop.setDevicePixelRatio(ratio);
    QPainter painter(&backdrop);
    painter.setFont(font());
    PaintBackground(painter);
    if (plot.width() > 0 && plot.height() > 0) PaintLayer(painter, plot, Layer::Scale);
    return backdrop;
}

void TAudioDisplay2::PaintLayer(QPainter& painter, const QRect& plot, Layer layer) const
{
    using Paint = void (TAudioDisplay2::*)(QPainter&, const QRect&) const;
    // By display type, in the order of DisplayType: the scale, then what a frame draws.
    static constexpr Paint kLayers[][2] = {
        {&TAudioDisplay2::PaintSpectrumScale, &TAudioDisplay2::PaintSpectrum},
        {&TAudioDisplay2::PaintOscilloscopeScale, &TAudioDisplay2::PaintOscilloscope},
        {&TAudioDisplay2::PaintLevelsScale, &TAudioDisplay2::PaintLevels},
    };
    (this->*kLayers[int(typeDisplay_)][int(layer)])(painter, plot);
}

void TAudioDisplay2::paintEvent(QPaintEvent*)
{
    // What does not move (background, scale, inscriptions) is drawn once into the backdrop and
    // the bar colours once into a brush; a frame then only copies them.
    if (width() <= 0 || height() <= 0) return;
    const QRect plot = PlotRect();
    if (backdrop_.isNull()) {
        backdrop_ = RenderBackdrop(plot);
        QImage bars(size(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&bars);
        QLinearGradient fill(0, plot.bottom(), 0, plot.top());
        fill.setColorAt(0.0, levelsColor_.darker(160));
        fill.setColorAt(0.6, levelsColor_);
        fill.setColorAt(1.0, levelsColor_.lighter(160));
        painter.fillRect(bars.rect(), fill);
        barFill_ = QBrush(bars);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, backdrop_);
    if (plot.width() > 0 && plot.height() > 0) PaintLayer(painter, plot, Layer::Frame);
}

} // namespace audio
