#include "widgets/AudioDisplay.h"

#include <QImage>
#include <QTest>
#include <cmath>
#include <numbers>
#include <vector>

using audio::SampleArray;
using audio::TAudioDisplay2;

namespace {

SampleArray Sine(double hz, int frames, float left, float right)
{
    std::vector<float> s(size_t(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        const float v = float(std::sin(2 * std::numbers::pi * hz * i / 44100));
        s[size_t(2 * i)] = left * v;
        s[size_t(2 * i + 1)] = right * v;
    }
    return SampleArray(std::move(s), 2);
}

// Pixels of the picture close to a colour, as a share of all pixels.
double ShareOf(const QImage& image, const QColor& color)
{
    int near = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            near += std::abs(c.red() - color.red()) + std::abs(c.green() - color.green()) +
                        std::abs(c.blue() - color.blue()) <
                    60;
        }
    return double(near) / (image.width() * image.height());
}

} // namespace

class DisplayQTest : public QObject
{
    Q_OBJECT
private slots:
    void SpectrumRisesAtTheToneAndClears()
    {
        TAudioDisplay2 display;
        display.resize(243, 102);
        display.SetAttackTime(0);
        display.SetFFTWindowsSize(display.FFTWindowsSize());
        display.DrawSamples(Sine(1000, display.FFTWindowsSize(), 0.8f, 0.8f));
        const std::vector<float> heights = display.Heights();
        QVERIFY(heights.size() >= 8);
        const auto tallest = std::max_element(heights.begin(), heights.end());
        QVERIFY(*tallest > 0.8f);
        QVERIFY(heights.front() < 0.2f);
        QVERIFY(heights.back() < 0.2f);
        const QImage drawn = display.grab().toImage();
        QVERIFY(ShareOf(drawn, display.LevelsColor()) > 0.002);

        display.DrawSamples(SampleArray());
        for (float h : display.Heights())
            QCOMPARE(h, 0.0f);
        const QImage cleared = display.grab().toImage();
        QCOMPARE(ShareOf(cleared, display.LevelsColor()), 0.0);
    }

    void LevelMetersShowEachChannel()
    {
        TAudioDisplay2 display;
        display.resize(243, 102);
        display.SetTypeDisplay(TAudioDisplay2::DisplayType::Levels);
        display.SetAttackTime(0);
        display.DrawSamples(Sine(440, 1024, 1.0f, 0.01f));
        QCOMPARE(display.Heights().size(), size_t(2));
        QVERIFY(display.Heights()[0] > 0.95f);
        QVERIFY(display.Heights()[1] < 0.45f);
        QVERIFY(display.Heights()[1] > 0.3f);
    }

    void OscilloscopeDrawsTheTrace()
    {
        TAudioDisplay2 display;
        display.resize(243, 102);
        display.SetTypeDisplay(TAudioDisplay2::DisplayType::Oscilloscope);
        const QImage before = display.grab().toImage();
        display.DrawSamples(Sine(200, 1024, 0.9f, 0.5f));
        const QImage after = display.grab().toImage();
        QVERIFY(ShareOf(before, display.LevelsColor()) == 0.0);
        QVERIFY(ShareOf(after, display.LevelsColor()) > 0.002);
    }

    void PropertiesKeepTheirValues()
    {
        TAudioDisplay2 display;
        display.SetFFTWindowsSize(3000);
        QCOMPARE(display.FFTWindowsSize(), 2048);
        display.SetBackColor(Qt::black);
        QCOMPARE(display.BackColor(), QColor(Qt::black));
        display.SetBorderStyle(TAudioDisplay2::Border::None);
        QCOMPARE(display.BorderStyle(), TAudioDisplay2::Border::None);
        display.SetArrayFreqyency(22050);
        QCOMPARE(display.ArrayFreqyency(), 22050);
        display.SetArrayChannels(1);
        QCOMPARE(display.ArrayChannels(), 1);
        display.SetMaxLevel(0);
        QCOMPARE(display.MaxLevel(), 0);
        display.SetOutLinesHeight(14);
        QCOMPARE(display.OutLinesHeight(), 14);
        display.SetReleaseTime(100);
        QCOMPARE(display.ReleaseTime(), 100);
    }
};

QTEST_MAIN(DisplayQTest)
#include "AudioDisplayQTest.moc"
