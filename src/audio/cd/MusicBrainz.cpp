#include "audio/cd/MusicBrainz.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <discid/discid.h>
#include <memory>

namespace audio::cd {

namespace {

// Data tracks after the audio lie beyond a gap of 11 400 sectors that belongs to no track.
constexpr int kDataSessionGap = 11400;

struct DiscIdFree
{
    void operator()(DiscId* disc) const { discid_free(disc); }
};

// "Artist A & Artist B" from an artist credit, and the first artist's id.
std::pair<QString, QString> Credit(const QJsonValue& credit)
{
    QString names, firstId;
    for (const QJsonValue& part : credit.toArray()) {
        const QJsonObject object = part.toObject();
        names += object.value(QLatin1String("name")).toString() +
                 object.value(QLatin1String("joinphrase")).toString();
        if (firstId.isEmpty())
            firstId = object.value(QLatin1String("artist"))
                          .toObject()
                          .value(QLatin1String("id"))
                          .toString();
    }
    return {names.trimmed(), firstId};
}

} // namespace

QString MusicBrainzDiscId(const CdToc& toc)
{
    const std::vector<CdTrack> tracks = TocTracks(toc);
    int first = 0, last = 0;
    int offsets[100] = {};
    int leadOut = toc.LeadOutLsn + kLeadInSectors;
    for (const CdTrack& track : tracks) {
        if (track.Mode != kModeAudio) {
            if (last) {
                leadOut = track.FirstLsn + kLeadInSectors - kDataSessionGap;
                break;
            }
            continue;
        }
        if (track.Number < 1 || track.Number > 99 || (last && track.Number != last + 1))
            return {};
        if (!first) first = track.Number;
        last = track.Number;
        offsets[last] = track.FirstLsn + kLeadInSectors;
    }
    if (!first) return {};
    offsets[0] = leadOut;
    std::unique_ptr<DiscId, DiscIdFree> disc(discid_new());
    if (!disc || !discid_put(disc.get(), first, last, offsets)) return {};
    return QString::fromLatin1(discid_get_id(disc.get()));
}

std::optional<std::vector<MusicBrainzRelease>> ParseMusicBrainzReleases(const QByteArray& json,
                                                                        const QString& discId)
{
    if (json.size() > kMusicBrainzMaxAnswerBytes) return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    const QJsonValue list = document.object().value(QLatin1String("releases"));
    if (!list.isArray() || list.toArray().size() > kMusicBrainzMaxReleases) return std::nullopt;
    std::vector<MusicBrainzRelease> releases;
    for (const QJsonValue& value : list.toArray()) {
        const QJsonObject object = value.toObject();
        MusicBrainzRelease release;
        release.Id = object.value(QLatin1String("id")).toString();
        release.Title = object.value(QLatin1String("title")).toString().trimmed();
        std::tie(release.Artist, release.ArtistId) =
            Credit(object.value(QLatin1String("artist-credit")));
        release.ReleaseGroupId =
            object.value(QLatin1String("release-group")).toObject().value(QLatin1String("id")).toString();
        release.Country = object.value(QLatin1String("country")).toString();
        release.Date = object.value(QLatin1String("date")).toString();
        release.Barcode = object.value(QLatin1String("barcode")).toString();
        const int year = release.Date.left(4).toInt();
        release.Year = year > 0 && year < 10000 ? year : 0;
        const QJsonArray labels = object.value(QLatin1String("label-info")).toArray();
        if (!labels.isEmpty())
            release.Label = labels.first()
                                .toObject()
                                .value(QLatin1String("label"))
                                .toObject()
                                .value(QLatin1String("name"))
                                .toString();
        const QJsonArray media = object.value(QLatin1String("media")).toArray();
        release.DiscTotal = int(media.size());
        bool found = false;
        for (const QJsonValue& medium : media) {
            const QJsonObject m = medium.toObject();
            bool holds = false;
            for (const QJsonValue& disc : m.value(QLatin1String("discs")).toArray())
                holds = holds || disc.toObject().value(QLatin1String("id")).toString() == discId;
            if (!holds) continue;
            const QJsonArray tracks = m.value(QLatin1String("tracks")).toArray();
            if (tracks.size() > 99) return std::nullopt;
            release.DiscNumber = m.value(QLatin1String("position")).toInt(1);
            for (const QJsonValue& track : tracks) {
                const QJsonObject t = track.toObject();
                const QJsonObject recording = t.value(QLatin1String("recording")).toObject();
                MusicBrainzTrack entry;
                entry.Title = t.value(QLatin1String("title")).toString().trimmed();
                std::tie(entry.Artist, entry.ArtistId) =
                    Credit(t.value(QLatin1String("artist-credit")));
                if (entry.Artist.isEmpty()) {
                    entry.Artist = release.Artist;
                    entry.ArtistId = release.ArtistId;
                }
                entry.RecordingId = recording.value(QLatin1String("id")).toString();
                release.Tracks.push_back(entry);
            }
            found = true;
            break;
        }
        if (found && !release.Id.isEmpty()) releases.push_back(std::move(release));
    }
    return releases;
}

} // namespace audio::cd
