#pragma once
// Loudness fixtures: files made by FFmpeg's signal sources, FFmpeg's own ebur128 filter as the
// independent meter, and our meter over our reader, for tests to compare.

#include "audio/LoudnessMeter.h"

#include <QString>
#include <QStringList>

namespace testsupport {

// Runs `ffmpeg -f lavfi -i SOURCE EXTRA... PATH`; false when it fails.
bool MakeWithLavfi(const QString& path, const QString& source, const QStringList& extra = {});

// The summary of `ffmpeg -nostats -i FILE -af ebur128=peak=true -f null -`, which prints one
// decimal.
struct FFmpegLoudness
{
    bool ok = false;
    double integratedLufs = 0;
    double rangeLu = 0;
    double truePeakDbtp = 0;
};
FFmpegLoudness MeasureWithFFmpeg(const QString& path);

// The file read through our reader into our meter; Frames is 0 when it cannot be read.
audio::LoudnessFigures MeasureWithMeter(const QString& path);

} // namespace testsupport
