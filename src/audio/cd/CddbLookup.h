#pragma once

#include "audio/cd/CdDisc.h"

#include <QString>
#include <functional>
#include <vector>

namespace audio::cd {

// Where and how a disc is looked up: CDDB over HTTP, protocol level 6.
struct CddbServer
{
    QString Host;
    int Port = 80;
    QString Path = QStringLiteral("/~cddb/cddb.cgi");
    int TimeoutSeconds = 7;
    // The user and host of the protocol's "hello": the user's own address when given, else an
    // anonymous one, so that no login or machine name leaves the machine unasked.
    QString Email;
    QString ClientName = QStringLiteral("VireoAudioConverter");
    QString ClientVersion = QStringLiteral("3.1");
    QString CacheFolder; // empty: no cache
};

inline constexpr const char* kAnonymousCddbUser = "vireo@localhost";

struct CddbAnswer
{
    // Also the stages a lookup reports before it ends, and the statuses the grabber raises.
    enum Status
    {
        kConnecting = 1,
        kQuerying = 2,
        kLoaded = 3,
        kConnectionFailed = -1,
        kNoEntry = -2,
        kRefused = -3, // an answer over the limits or outside the protocol
    };
    int Status = kConnectionFailed;
    // For a failed or refused lookup, the message for the user: which server and why.
    QString Failure;
    QString Artist, Title, Genre;
    int Year = 0;
    std::vector<QString> TrackTitles; // by disc order, every track of the table of contents
};

// The cache folder of the lookups: $XDG_CACHE_HOME/VireoAudioConverter/cddb/.
QString CddbCacheFolder();

// Looks the disc up over HTTP: "cddb query", then "cddb read" of the first match (or its cached
// entry). `stage` is called with kConnecting before connecting and kQuerying before the query, on
// the calling thread. The whole lookup ends within the time-out, whatever the server does; answers
// over 1 MB or with more than 100 matches are refused.
CddbAnswer LookUpDisc(const CdToc& toc, const CddbServer& server,
                      const std::function<void(int stage)>& stage = {});

} // namespace audio::cd
