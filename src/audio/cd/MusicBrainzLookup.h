#pragma once

#include "audio/cd/MusicBrainz.h"

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

namespace audio::cd {

// Where and how a disc is looked up at the MusicBrainz web service.
struct MusicBrainzServer
{
    QString Url = QStringLiteral("https://musicbrainz.org/ws/2/");
    int TimeoutSeconds = 7;
    QString Email; // named in the User-Agent when given, as the service asks of clients
};

struct MusicBrainzAnswer
{
    enum Status
    {
        kFound,
        kNotFound,
        kFailed, // not reached in time, or an answer refused; Failure says which and why
    };
    Status Outcome = kFailed;
    QString DiscId;
    std::vector<MusicBrainzRelease> Releases;
    QString Failure;
};

// The program, its version and the e-mail address when one is given, as the services ask.
QByteArray MusicBrainzUserAgent(const QString& email);

// Looks the disc id up (JSON, with artists, recordings, ISRCs, labels and release groups), at
// most one request a second from the process, within the time-out as a whole. Blocks.
MusicBrainzAnswer LookUpMusicBrainz(const CdToc& toc, const MusicBrainzServer& server);

// The usual tags of the track at `index` of `release` (ids, album artist, disc and track
// numbers, barcode, label), by their common names.
std::vector<std::pair<QString, QString>> MusicBrainzTags(const MusicBrainzRelease& release,
                                                         int index, const QString& discId);

} // namespace audio::cd
