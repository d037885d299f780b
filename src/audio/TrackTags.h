#pragma once

#include "audio/ReplayGain.h"

#include <QByteArray>
#include <QMap>
#include <QString>

namespace audio {

// One picture of a file, its front cover.
struct TagPicture
{
    QByteArray Data;
    QString MimeType; // "image/jpeg", "image/png"

    bool IsEmpty() const { return Data.isEmpty(); }
};

// The tags of one track as a value, whatever the format they come from or go to.
struct TrackTags
{
    QString Title, Artist, Album, AlbumArtist, Genre, Composer, Comment;
    QString Date; // "2024" or "2024-05-17"
    int Track = 0, TrackTotal = 0, Disc = 0, DiscTotal = 0;
    QString Isrc;
    ReplayGainInfo Gain;
    // Further fields by their Vorbis comment names: "MUSICBRAINZ_ALBUMID", "ACCURATERIPRESULT".
    // A name TagLib knows is written the format's way (ID3v2 "MusicBrainz Album Id"), any other
    // as the format's free-form field (TXXX, an iTunes atom, an ASF attribute).
    QMap<QString, QString> Extra;
    TagPicture Cover;
    // MP3 also gets an ID3v1 tag; it holds Latin-1 only, so it is never written unasked.
    bool Id3v1 = false;

    bool IsEmpty() const;
};

// The tags of a file of any format TagLib reads: a WAV without ID3 tags gives its RIFF INFO.
// Extra holds the MusicBrainz ids. Empty for a file without tags or that cannot be read.
TrackTags ReadTrackTags(const QString& path);

// Writes every field of `tags` that is set into the file, each in its format's own convention
// (ID3v2.4 frames for MP3 and AIFF, ID3v2.4 and RIFF INFO for WAV, Vorbis comments for FLAC, Ogg
// Vorbis and Opus, MP4 atoms, ASF attributes); fields not set stay as the file has them, the
// audio as it is. False, with `error` saying why, for a format that holds no tags (ADTS AAC, AU,
// AC-3) or a file that cannot be saved.
bool WriteTrackTags(const QString& path, const TrackTags& tags, QString* error);

} // namespace audio
