#include "audio/cd/CddbLookup.h"

#include "platform/ProgramFolder.h"

#include <QDir>
#include <QStandardPaths>

#include <cddb/cddb.h>
#include <memory>
#include <mutex>

namespace audio::cd {

namespace {

struct ConnectionFree
{
    void operator()(cddb_conn_t* connection) const { cddb_destroy(connection); }
};
struct DiscFree
{
    void operator()(cddb_disc_t* disc) const { cddb_disc_destroy(disc); }
};

QString Text(const char* text)
{
    return text ? QString::fromUtf8(text).trimmed() : QString();
}

bool ConnectionProblem(cddb_error_t error)
{
    switch (error) {
    case CDDB_ERR_UNKNOWN_HOST_NAME:
    case CDDB_ERR_CONNECT:
    case CDDB_ERR_NOT_CONNECTED:
    case CDDB_ERR_PERMISSION_DENIED:
    case CDDB_ERR_UNEXPECTED_EOF:
    case CDDB_ERR_INVALID_RESPONSE:
    case CDDB_ERR_SERVER_ERROR:
    case CDDB_ERR_PROXY_AUTH:
        return true;
    default:
        return false;
    }
}

} // namespace

QString CddbCacheFolder()
{
    return platform::CacheFolder() + QStringLiteral("cddb/");
}

CddbAnswer LookUpDisc(const CdToc& toc, const CddbServer& server,
                      const std::function<void(int)>& stage)
{
    static std::once_flag quiet;
    std::call_once(quiet, [] { cddb_log_set_level(CDDB_LOG_CRITICAL); });

    CddbAnswer answer;
    const auto report = [&](int s) {
        if (stage) stage(s);
    };
    report(1);
    std::unique_ptr<cddb_conn_t, ConnectionFree> connection(cddb_new());
    std::unique_ptr<cddb_disc_t, DiscFree> disc(cddb_disc_new());
    if (!connection || !disc) return answer;
    cddb_conn_t* c = connection.get();
    const QByteArray host = server.Host.toUtf8();
    const QByteArray path = server.Path.toUtf8();
    cddb_http_enable(c);
    cddb_set_server_name(c, host.constData());
    cddb_set_server_port(c, server.Port);
    cddb_set_http_path_query(c, path.constData());
    cddb_set_timeout(c, unsigned(std::max(1, server.TimeoutSeconds)));
    cddb_set_charset(c, "UTF-8");
    cddb_set_client(c, server.ClientName.toUtf8().constData(),
                    server.ClientVersion.toUtf8().constData());
    const QString email = server.Email.contains(QLatin1Char('@'))
                              ? server.Email
                              : QString::fromLatin1(kAnonymousCddbUser);
    cddb_set_email_address(c, email.toUtf8().constData());
    if (server.CacheFolder.isEmpty()) {
        cddb_cache_disable(c);
    } else {
        QDir().mkpath(server.CacheFolder);
        cddb_cache_set_dir(c, QFile::encodeName(server.CacheFolder).constData());
        cddb_cache_enable(c);
    }

    const std::vector<CdTrack> tracks = TocTracks(toc);
    for (const CdTrack& track : tracks) {
        cddb_track_t* t = cddb_track_new();
        cddb_track_set_frame_offset(t, track.FirstLsn + kLeadInSectors);
        cddb_disc_add_track(disc.get(), t);
    }
    cddb_disc_set_length(disc.get(),
                         unsigned((toc.LeadOutLsn + kLeadInSectors) / kSectorsPerSecond));
    cddb_disc_calc_discid(disc.get());

    report(2);
    const int matches = cddb_query(c, disc.get());
    if (matches < 0) {
        answer.Status =
            ConnectionProblem(cddb_errno(c)) ? CddbAnswer::kConnectionFailed : CddbAnswer::kNoEntry;
        return answer;
    }
    if (matches == 0 || !cddb_read(c, disc.get())) {
        answer.Status = matches == 0 || !ConnectionProblem(cddb_errno(c))
                            ? CddbAnswer::kNoEntry
                            : CddbAnswer::kConnectionFailed;
        return answer;
    }
    answer.Status = CddbAnswer::kLoaded;
    answer.Artist = Text(cddb_disc_get_artist(disc.get()));
    answer.Title = Text(cddb_disc_get_title(disc.get()));
    answer.Genre = Text(cddb_disc_get_genre(disc.get()));
    if (answer.Genre.isEmpty()) answer.Genre = Text(cddb_disc_get_category_str(disc.get()));
    answer.Year = int(cddb_disc_get_year(disc.get()));
    for (int i = 0; i < int(tracks.size()); ++i) {
        const cddb_track_t* t = cddb_disc_get_track(disc.get(), i);
        answer.TrackTitles.push_back(t ? Text(cddb_track_get_title(t)) : QString());
    }
    return answer;
}

} // namespace audio::cd
