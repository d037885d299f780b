#pragma once

#include "audio/SampleArray.h"

#include <QString>
#include <optional>

namespace TagLib {
class File;
}

namespace audio {

// The ReplayGain figures of one file: gains in dB, peaks linear (1.0 is full scale).
struct ReplayGainInfo
{
    std::optional<double> TrackGainDb;
    std::optional<double> TrackPeak;
    std::optional<double> AlbumGainDb;
    std::optional<double> AlbumPeak;

    bool IsEmpty() const { return !TrackGainDb && !TrackPeak && !AlbumGainDb && !AlbumPeak; }
};

// The usual texts: "-3.21 dB", "0.987654".
QString FormatReplayGain(double gainDb);
QString FormatReplayPeak(double peak);
// Reads "-3.21 dB", "+2 dB", "-3.21"; nullopt for anything else.
std::optional<double> ParseReplayGain(const QString& text);
std::optional<double> ParseReplayPeak(const QString& text);

// Writes the figures that are set into the file itself, in the form its format keeps them
// (Vorbis comments for FLAC and Ogg Vorbis, R128 gains for Opus, ID3v2 TXXX frames for MP3, WAV
// and AIFF, freeform iTunes atoms for MP4, attributes for ASF); the file's other tags and its
// audio stay as they are. False, with `error` saying why, when the format holds no such tags or
// the file cannot be saved. The tag writer of TrackTags.h does the writing.
bool WriteReplayGainTags(const QString& path, const ReplayGainInfo& info, QString* error);
// The figures a file carries; empty for a file without them or that cannot be read.
ReplayGainInfo ReadReplayGainTags(const QString& path);
ReplayGainInfo ReadReplayGainTags(TagLib::File* file);
// Puts the figures that are set into the tags of a file TagLib has open, unsaved; false for a
// format that holds no ReplayGain tags.
bool PutReplayGainTags(TagLib::File* file, const ReplayGainInfo& info);

// The factor the player scales by: the album gain when asked and present, else the track gain;
// 1 without either.
float PlaybackGainFactor(const ReplayGainInfo& info, bool album);

// `samples` scaled by `factor` and clamped to -1..1; the same array when the factor is 1.
SampleArray ApplyGain(const SampleArray& samples, float factor);

} // namespace audio
