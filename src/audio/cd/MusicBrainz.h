#pragma once

#include "audio/cd/CdDisc.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace audio::cd {

// The MusicBrainz disc id of the disc's audio tracks (libdiscid over first, last, lead-out and
// track offsets, lead-in included); empty for a disc without audio.
QString MusicBrainzDiscId(const CdToc& toc);

struct MusicBrainzTrack
{
    QString Title, Artist, ArtistId, RecordingId;
};

// One release the disc belongs to, with the medium that carries the disc.
struct MusicBrainzRelease
{
    QString Id, ReleaseGroupId, Title, Artist, ArtistId;
    QString Country, Date, Label, Barcode;
    int Year = 0;
    int DiscNumber = 1, DiscTotal = 1;
    std::vector<MusicBrainzTrack> Tracks; // of the disc's medium, in order
};

inline constexpr qint64 kMusicBrainzMaxAnswerBytes = 1024 * 1024;
inline constexpr int kMusicBrainzMaxReleases = 100;

// The releases of a "discid" answer (JSON) whose medium holds `discId`; nullopt when the answer
// is no usable JSON of the web service or over the limits (1 MB, 100 releases, 99 tracks).
std::optional<std::vector<MusicBrainzRelease>> ParseMusicBrainzReleases(const QByteArray& json,
                                                                        const QString& discId);

} // namespace audio::cd
