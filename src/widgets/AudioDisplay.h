#pragma once

#include "audio/SampleArray.h"
#include "widgets/AudioDisplayMath.h"

#include <QBrush>
#include <QColor>
#include <QElapsedTimer>
#include <QPixmap>
#include <QWidget>
#include <memory>
#include <vector>

namespace audio {

class Spectrum;

// Draws the sound it is handed: a spectrum of FFTWindowsSize frames, an oscilloscope trace or
// two level meters. The properties are plain setters and getters set once at creation. Lives on
// the user-interface thread.
class TAudioDisplay2 : public QWidget
{
    Q_OBJECT
public:
    enum class DisplayType
    {
        Spectrum = 0,
        Oscilloscope = 1,
        Levels = 2
    };
    enum class Border
    {
        None = 0,
        Single = 1
    };
    static constexpr float kFloorDb = -72.0f;

    explicit TAudioDisplay2(QWidget* parent = nullptr);
    ~TAudioDisplay2() override;

    // Draws the array in the current display type; an empty array clears the picture.
    void DrawSamples(const SampleArray& array);

    Border BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(Border style);
    DisplayType TypeDisplay() const { return typeDisplay_; }
    void SetTypeDisplay(DisplayType type);
    QColor BackColor() const { return backColor_; }
    void SetBackColor(const QColor& color);
    QColor BorderColor() const { return borderColor_; }
    void SetBorderColor(const QColor& color);
    QColor InscriptionsColor() const { return inscriptionsColor_; }
    void SetInscriptionsColor(const QColor& color);
    QColor ScaleColor() const { return scaleColor_; }
    void SetScaleColor(const QColor& color);
    QColor LevelsColor() const { return levelsColor_; }
    void SetLevelsColor(const QColor& color);
    QColor MaxLevelColor() const { return maxLevelColor_; }
    void SetMaxLevelColor(const QColor& color);
    // Frames analysed per spectrum, a power of two (64..16384).
    int FFTWindowsSize() const { return fftWindowsSize_; }
    void SetFFTWindowsSize(int frames);
    // How long the peak marks (drawn in MaxLevelColor) hold, in ms; 0 hides them.
    int MaxLevel() const { return maxLevel_; }
    void SetMaxLevel(int milliseconds) { maxLevel_ = std::max(milliseconds, 0); }
    // Height in pixels of the strip along the bottom that carries the scale inscriptions.
    int OutLinesHeight() const { return outLinesHeight_; }
    void SetOutLinesHeight(int pixels);
    // Channels of the arrays when they do not say; the arrays' own count wins.
    int ArrayChannels() const { return arrayChannels_; }
    void SetArrayChannels(int channels) { arrayChannels_ = std::max(channels, 1); }
    // Sample rate of the arrays, for the frequency scale.
    int ArrayFreqyency() const { return arrayFreqyency_; }
    void SetArrayFreqyency(int hz);
    // Meter and bar ballistics in ms.
    int AttackTime() const { return attackTime_; }
    void SetAttackTime(int milliseconds) { attackTime_ = std::max(milliseconds, 0); }
    int ReleaseTime() const { return releaseTime_; }
    void SetReleaseTime(int milliseconds) { releaseTime_ = std::max(milliseconds, 0); }

    // What the last DrawSamples left to paint, for tests: bar or meter heights 0..1.
    const std::vector<float>& Heights() const { return heights_; }

    QSize sizeHint() const override { return {252, 111}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QRect PlotRect() const;
    int BarCount() const;
    void PaintBackground(class QPainter& painter) const;
    void PaintSpectrumScale(QPainter& painter, const QRect& plot) const;
    void PaintSpectrum(QPainter& painter, const QRect& plot) const;
    void PaintOscilloscopeScale(QPainter& painter, const QRect& plot) const;
    void PaintOscilloscope(QPainter& painter, const QRect& plot) const;
    static QRect MeterRow(const QRect& meters, int channel);
    void PaintLevelsScale(QPainter& painter, const QRect& plot) const;
    void PaintLevels(QPainter& painter, const QRect& plot) const;
    enum class Layer
    {
        Scale, // drawn into the backdrop
        Frame  // drawn at every paint
    };
    void PaintLayer(QPainter& painter, const QRect& plot, Layer layer) const;
    QPixmap RenderBackdrop(const QRect& plot) const;
    // A change of look: the backdrop is drawn again at the next paint.
    void Restyle();
    void Clear();

    Border borderStyle_ = Border::Single;
    DisplayType typeDisplay_ = DisplayType::Spectrum;
    QColor backColor_{0x0f, 0x13, 0x18};
    QColor borderColor_{0x2c, 0x34, 0x3e};
    QColor inscriptionsColor_{0x8b, 0x97, 0xa5};
    QColor scaleColor_{0x24, 0x2d, 0x37};
    QColor levelsColor_{0x3d, 0xb4, 0xff};
    QColor maxLevelColor_{0xff, 0xb0, 0x4c};
    int fftWindowsSize_ = 1024;
    int maxLevel_ = 800;
    int outLinesHeight_ = 12;
    int arrayChannels_ = 2;
    int arrayFreqyency_ = 44100;
    int attackTime_ = 15;
    int releaseTime_ = 350;

    std::unique_ptr<Spectrum> spectrum_;
    QElapsedTimer sinceDraw_;
    std::vector<float> heights_;
    std::vector<PeakHold> peaks_;
    SampleArray trace_;
    QPixmap backdrop_; // empty: to be drawn again
    QBrush barFill_;   // the spectrum bars' colours, made with the backdrop
};

} // namespace audio
