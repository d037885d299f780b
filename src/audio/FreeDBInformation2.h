#pragma once

#include <QString>

namespace audio {

// The FreeDB settings handed to a disc lookup. The program sets none of them; the defaults name
// a public CDDB server that still answers (gnudb.org took over from freedb.org).
struct TFreeDBInformation2
{
    QString Server = QStringLiteral("gnudb.gnudb.org");
    int Port = 8880;  // CDDBP
    bool UseHttp = false;
    int HttpPort = 80;
    QString HttpPath = QStringLiteral("/~cddb/cddb.cgi");
    QString UserEmail = QStringLiteral("user@localhost");
    QString ClientName = QStringLiteral("VireoAudioConverter");
    QString ClientVersion = QStringLiteral("3.1");
    int TimeoutSeconds = 10;
    // MusicBrainz is asked first when set; FreeDB only when it knows no release.
    bool UseMusicBrainz = false;
    QString MusicBrainzUrl;
};

}  // namespace audio
