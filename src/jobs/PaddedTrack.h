#pragma once

#include <QString>
#include <cstdint>

// An audio CD's tracks must last at least this long (the Red Book's 4 seconds); cdrdao and the
// drives refuse a shorter one.
constexpr int64_t kShortestAudioCdTrackMs = 4000;

// "NAME (0:02.150) is shorter than the 4 seconds an audio CD track must last."
QString ShortTrackText(const QString& path, int64_t durationMs);

// Writes `source` decoded to a 44100 Hz stereo 16-bit WAV `target`, with silence after its end
// up to kShortestAudioCdTrackMs; false with *error when the source cannot be read or the target
// written (then no target is left).
bool WritePaddedTrack(const QString& source, const QString& target, QString* error);
