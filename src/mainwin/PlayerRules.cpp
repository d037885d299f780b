#include "mainwin/PlayerRules.h"

#include <algorithm>
#include <cmath>

namespace {

// Gains in dB, lowest band first; each is a whole number of elevenths of a dB.
constexpr std::array<std::array<double, audio::kBands>, kPresetFlat> kPresetGains = {{
    {0.273, 4.091, 4.636, 3.545, 1.909, 0, 0, 1.909, 1.909, 4.091, 3.545, 3},
    {-13.364, -0.273, 9.545, 7.909, 4.091, 0, 3, 5.182, 5.182, 4.636, 2.455, 0},
    {-13.364, -6.273, -1.364, 0, 0, 3.545, 2.455, 0.818, 0.818, 4.636, 6.273, 7.909},
    {0, 3.545, 6.273, 3.545, 1.909, 3.545, 1.909, 0.818, 0.818, -1.909, -4.636, -2.455},
    {0, -3, -6.818, -3.545, 1.909, 6.273, 5.182, 3.545, 3.545, -1.909, -4.091, -6.818},
}};

} // namespace

const QStringList& EqualizerPresetNames()
{
    static const QStringList names = {"Pop",  "Disco", "Background", "Movie",
                                      "News", "Flat",  "Custom"};
    return names;
}

EqualizerPositions PresetPositions(int preset, const EqualizerPositions& custom)
{
    if (preset == kPresetCustom) return custom;
    EqualizerPositions positions{};
    if (preset < 0 || preset >= kPresetFlat) return positions;
    for (int band = 0; band < audio::kBands; ++band)
        positions[band] = int(std::lround(-kPresetGains[preset][band] * 1000.0));
    return positions;
}

std::array<float, audio::kBands> EqualizerGains(const EqualizerPositions& positions)
{
    std::array<float, audio::kBands> gains{};
    for (int band = 0; band < audio::kBands; ++band)
        gains[band] = float(-positions[band]) / 1000.0f;
    return gains;
}

int ProgressPosition(qint64 played, qint64 startFrame, qint64 totalFrames)
{
    if (totalFrames <= 0) return 0;
    const double value = double(played + startFrame) * kProgressMax / double(totalFrames);
    return int(std::clamp<qint64>(std::llround(value), 0, kProgressMax));
}

qint64 ProgressFrame(int position, qint64 sampleCount)
{
    return std::llround(double(position) * double(sampleCount) / kProgressMax);
}

int VolumeForSlider(int position)
{
    return kVolumeMax - std::clamp(position, 0, kVolumeMax);
}

int SliderForVolume(int volume)
{
    return kVolumeMax - std::clamp(volume, 0, kVolumeMax);
}

QString PositionsText(const EqualizerPositions& positions)
{
    QStringList parts;
    for (int position : positions)
        parts << QString::number(position);
    return parts.join(QLatin1Char(','));
}

std::optional<EqualizerPositions> ParsePositions(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != audio::kBands) return std::nullopt;
    EqualizerPositions positions{};
    for (int band = 0; band < audio::kBands; ++band) {
        bool ok = false;
        const int value = parts[band].trimmed().toInt(&ok);
        if (!ok || value < kEqualizerSliderMin || value > kEqualizerSliderMax) return std::nullopt;
        positions[size_t(band)] = value;
    }
    return positions;
}
