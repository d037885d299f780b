#pragma once

#include "audio/TrackTags.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace audio::cd {

// Where a release's front cover is fetched: the Cover Art Archive answers with a redirect to the
// image's real home, and only the hosts listed here may be followed to.
struct CoverArtSource
{
    QString Url = QStringLiteral("https://coverartarchive.org/");
    QStringList ImageHosts{QStringLiteral("archive.org")};
    int TimeoutSeconds = 7; // for the request and every redirect together
    QString Email;          // named in the User-Agent, as for MusicBrainz
};

inline constexpr qint64 kCoverMaxBytes = 10 * 1024 * 1024;
inline constexpr int kCoverMaxRedirects = 3;

struct CoverArtAnswer
{
    TagPicture Cover;
    QString Failure; // why there is none: for the rip log
};

// True when `host` is one of `hosts` or lies below one ("ia800.us.archive.org" under
// "archive.org"); compared without case.
bool CoverHostListed(const QString& host, const QStringList& hosts);

// "image/jpeg" or "image/png" by the data's own signature; empty for anything else.
QString CoverImageType(const QByteArray& data);

// The release's front image (500 px) from the archive of `source`, following at most
// kCoverMaxRedirects redirects over http or https to listed hosts, each checked before it is
// asked, all within the time-out; at most kCoverMaxBytes, a JPEG or a PNG. Blocks.
CoverArtAnswer FetchFrontCover(const QString& releaseId, const CoverArtSource& source);

} // namespace audio::cd
