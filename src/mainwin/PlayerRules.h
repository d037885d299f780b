#pragma once

#include "audio/dsp/Equalizer.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// Rules of the main window's player that need no widget: equalizer presets and gains, the
// progress bar's arithmetic and the volume slider's direction.

constexpr int kEqualizerSliderMin = -15000;
constexpr int kEqualizerSliderMax = 15000;
constexpr int kProgressMax = 1000;
constexpr int kVolumeMax = 65535;
constexpr int kPlayBlockMs = 400;

using EqualizerPositions = std::array<int, audio::kBands>;

enum EqualizerPreset
{
    kPresetPop = 0,
    kPresetDisco,
    kPresetBackground,
    kPresetMovie,
    kPresetNews,
    kPresetFlat,
    kPresetCustom,
    kPresetCount
};
// "Pop", "Disco", "Background", "Movie", "News", "Flat", "Custom".
const QStringList& EqualizerPresetNames();
// Slider positions of a preset: the negated gain in thousandths of a dB, rounded. "Custom" gives
// the saved positions.
EqualizerPositions PresetPositions(int preset, const EqualizerPositions& custom);
// The gains in dB the player receives for the slider positions.
std::array<float, audio::kBands> EqualizerGains(const EqualizerPositions& positions);

// Progress bar value for P frames played since the last Play that began at startFrame, out of
// totalFrames: rounded, at most kProgressMax, 0 when the total is unknown.
int ProgressPosition(qint64 played, qint64 startFrame, qint64 totalFrames);
// The frame a progress bar value stands for.
qint64 ProgressFrame(int position, qint64 sampleCount);
// The volume for a volume slider position and back (the slider's top is the loudest).
int VolumeForSlider(int position);
int SliderForVolume(int volume);

// The slider positions as the state file keeps them ("-273,-4091,...") and back; nullopt when
// the text does not hold exactly one position per band, each inside the slider's range.
QString PositionsText(const EqualizerPositions& positions);
std::optional<EqualizerPositions> ParsePositions(const QString& text);
