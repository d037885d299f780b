#include "support/MusicBrainzReference.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace testsupport {

QString ReferenceMusicBrainzDiscId(const CdImage& image)
{
    const int tracks = int(image.FirstSector.size());
    const auto hex = [](int value, int width) {
        return QStringLiteral("%1").arg(value, width, 16, QLatin1Char('0')).toUpper();
    };
    const int leadOut =
        image.FirstSector.back() + int(image.Samples.back().size() / 2 / 588) + 150;
    QString text = hex(1, 2) + hex(tracks, 2) + hex(leadOut, 8);
    for (int i = 1; i < 100; ++i)
        text += hex(i <= tracks ? image.FirstSector[size_t(i - 1)] + 150 : 0, 8);
    QByteArray id =
        QCryptographicHash::hash(text.toLatin1(), QCryptographicHash::Sha1).toBase64();
    id.replace('+', '.').replace('/', '_').replace('=', '-');
    return QString::fromLatin1(id);
}

QByteArray MusicBrainzAnswer(const QString& discId, const std::vector<TestRelease>& releases)
{
    QJsonArray list;
    for (const TestRelease& r : releases) {
        const QJsonArray credit{QJsonObject{
            {"name", r.Artist}, {"joinphrase", ""},
            {"artist", QJsonObject{{"id", r.ArtistId}, {"name", r.Artist}}}}};
        QJsonArray tracks;
        for (int i = 0; i < r.TrackTitles.size(); ++i) {
            const QString artist = r.TrackArtists.value(i);
            const QJsonArray own{QJsonObject{
                {"name", artist},
                {"joinphrase", ""},
                {"artist", QJsonObject{{"id", r.TrackArtistIds.value(i)}, {"name", artist}}}}};
            tracks.append(QJsonObject{{"position", i + 1},
                                      {"number", QString::number(i + 1)},
                                      {"title", r.TrackTitles[i]},
                                      {"artist-credit", artist.isEmpty() ? credit : own},
                                      {"recording", QJsonObject{{"id", r.RecordingIds.value(i)},
                                                                {"title", r.TrackTitles[i]}}}});
        }
        const QJsonArray media{
            QJsonObject{{"position", 2}, {"format", "CD"}, {"discs", QJsonArray{QJsonObject{{"id", "other"}}}},
                        {"tracks", QJsonArray{}}},
            QJsonObject{{"position", 1}, {"format", "CD"},
                        {"discs", QJsonArray{QJsonObject{{"id", discId}}}}, {"tracks", tracks}}};
        list.append(QJsonObject{
            {"id", r.Id}, {"title", r.Title}, {"date", r.Date}, {"country", r.Country},
            {"barcode", r.Barcode}, {"artist-credit", credit},
            {"release-group", QJsonObject{{"id", r.GroupId}}},
            {"label-info", QJsonArray{QJsonObject{{"label", QJsonObject{{"name", r.Label}}}}}},
            {"media", media}});
    }
    return QJsonDocument(QJsonObject{{"id", discId}, {"releases", list}}).toJson();
}

} // namespace testsupport
