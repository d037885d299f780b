#pragma once
// The MusicBrainz facts of a disc image computed apart from the program: the disc id by the
// published algorithm, and a web service answer with releases of the disc.

#include "support/CdImage.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace testsupport {

// SHA-1 over the hex of first and last track and the 100 offsets (lead-out first, lead-in
// included), in base64 with '.', '_' and '-' for '+', '/' and '='. For audio-only images.
QString ReferenceMusicBrainzDiscId(const CdImage& image);

struct TestRelease
{
    QString Id, GroupId, Title, Artist, ArtistId, Date, Country, Label, Barcode;
    QStringList TrackTitles, RecordingIds;
    // A track's own artist and id where given; the release's otherwise.
    QStringList TrackArtists{}, TrackArtistIds{};
};
// A "discid" answer listing `releases`, each with one medium that holds `discId`.
QByteArray MusicBrainzAnswer(const QString& discId, const std::vector<TestRelease>& releases);

} // namespace testsupport
