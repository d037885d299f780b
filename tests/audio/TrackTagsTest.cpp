// The one tag writer: every field, the totals, the free-form fields and the cover reach every
// format that holds tags, read back by TagLib and by FFmpeg, in each format's own convention.
#include "support/Decode.h"
#include "support/FFmpegTags.h"
#include "support/Media.h"
#include "support/Tone.h"

#include "audio/TrackTags.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <taglib/fileref.h>
#include <taglib/tpropertymap.h>

using audio::ReadTrackTags;
using audio::TrackTags;
using audio::WriteTrackTags;

namespace {

constexpr int kRate = 44100;

QByteArray TinyPng()
{
    static const char bytes[] =
        "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00"
        "\x00\x01\x08\x02\x00\x00\x00\x90\x77\x53\xde\x00\x00\x00\x0c\x49\x44\x41\x54\x78\x9c\x63"
        "\xf8\xdf\xc0\x00\x00\x04\x01\x01\x80\xc5\x2a\x18\x5d\x00\x00\x00\x00\x49\x45\x4e\x44\xae"
        "\x42\x60\x82";
    return QByteArray(bytes, sizeof bytes - 1);
}

TrackTags FullTags()
{
    TrackTags tags;
    tags.Title = QString::fromUtf8("Лебединое озеро — 白鳥の湖");
    tags.Artist = QStringLiteral("Artist");
    tags.Album = QString::fromUtf8("Album ü");
    tags.AlbumArtist = QStringLiteral("Album Artist");
    tags.Genre = QStringLiteral("Classical");
    tags.Composer = QStringLiteral("Composer");
    tags.Comment = QStringLiteral("A comment");
    tags.Date = QStringLiteral("1999");
    tags.Track = 7;
    tags.TrackTotal = 12;
    tags.Disc = 1;
    tags.DiscTotal = 2;
    tags.Isrc = QStringLiteral("USRC17607839");
    tags.Extra.insert(QStringLiteral("MUSICBRAINZ_ALBUMID"),
                      QStringLiteral("9e8f2d4c-1a2b-4c3d-8e9f-0a1b2c3d4e5f"));
    tags.Extra.insert(QStringLiteral("ACCURATERIPRESULT"), QStringLiteral("accurate (5)"));
    tags.Cover = {TinyPng(), QStringLiteral("image/png")};
    return tags;
}

struct Format
{
    const char* file;
    std::function<bool(const QString&)> make;
    bool totalsApart; // Vorbis comments: TRACKTOTAL beside TRACKNUMBER
    // FFmpeg reads a WAV's RIFF INFO and then not its ID3 chunk's texts; INFO names no album
    // artist, disc or free-form field, so those are TagLib's to check there.
    bool infoOnly = false;
};

bool Through(const QString& path, const testsupport::ChooseFormat& choose)
{
    return testsupport::MakeTone(path, choose, kRate / 2);
}

bool Muxed(const QString& path, AVCodecID codec)
{
    StreamSpec spec;
    spec.codec = codec;
    WriteMedia(path, {spec}, 0.5);
    return QFile::exists(path);
}

const std::vector<Format>& Formats()
{
    using audio::TAudioFile2;
    static const std::vector<Format> formats = {
        {"t.wav",
         [](const QString& p) {
             return Through(p, [](TAudioFile2& w) { w.SetWAVFormat(kRate, 2, 16); });
         },
         false, true},
        {"t.mp3",
         [](const QString& p) {
             return Through(p, [](TAudioFile2& w) { w.SetMP3Format(kRate, 128, 2); });
         },
         false},
        {"t.ogg",
         [](const QString& p) {
             return Through(p, [](TAudioFile2& w) { w.SetOGGFormat(kRate, 2, 128, 0, 0, 599); });
         },
         true},
        {"t.wma",
         [](const QString& p) { return Through(p, [](TAudioFile2& w) { w.SetWMAFormat(15); }); },
         false},
        {"t.flac",
         [](const QString& p) {
             return Through(p, [](TAudioFile2& w) { w.SetFLACFormat(kRate, 2, 16, 5); });
         },
         true},
        {"t.opus",
         [](const QString& p) {
             return Through(p, [](TAudioFile2& w) { w.SetOpusFormat(2, 96); });
         },
         true},
        {"t.aiff", [](const QString& p) { return Muxed(p, AV_CODEC_ID_PCM_S16BE); }, false},
        {"t.m4a", [](const QString& p) { return Muxed(p, AV_CODEC_ID_AAC); }, false},
    };
    return formats;
}

// The text of a WAV's LIST/INFO field, found by walking the RIFF chunks ourselves.
QByteArray RiffInfoField(const QString& path, const char* id)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray data = file.readAll();
    const auto size = [&data](qsizetype at) {
        return qsizetype(uint8_t(data[at])) | qsizetype(uint8_t(data[at + 1])) << 8 |
               qsizetype(uint8_t(data[at + 2])) << 16 | qsizetype(uint8_t(data[at + 3])) << 24;
    };
    for (qsizetype at = 12; at + 8 <= data.size(); at += 8 + size(at + 4) + (size(at + 4) & 1)) {
        if (data.mid(at, 4) != "LIST" || data.mid(at + 8, 4) != "INFO") continue;
        const qsizetype end = at + 8 + size(at + 4);
        for (qsizetype f = at + 12; f + 8 <= end; f += 8 + size(f + 4) + (size(f + 4) & 1))
            if (data.mid(f, 4) == id) return data.mid(f + 8, size(f + 4)).split('\0').front();
    }
    return {};
}

TEST(TrackTags, EveryFieldAndTheCoverReachEveryFormatThatHoldsTags)
{
    QTemporaryDir dir;
    const TrackTags tags = FullTags();
    for (const Format& format : Formats()) {
        SCOPED_TRACE(format.file);
        const QString path = dir.filePath(QString::fromLatin1(format.file));
        ASSERT_TRUE(format.make(path));
        QString error;
        ASSERT_TRUE(WriteTrackTags(path, tags, &error)) << error.toStdString();

        const TrackTags back = ReadTrackTags(path);
        EXPECT_EQ(back.Title, tags.Title);
        EXPECT_EQ(back.Artist, tags.Artist);
        EXPECT_EQ(back.Album, tags.Album);
        EXPECT_EQ(back.AlbumArtist, tags.AlbumArtist);
        EXPECT_EQ(back.Genre, tags.Genre);
        EXPECT_EQ(back.Composer, tags.Composer);
        EXPECT_EQ(back.Comment, tags.Comment);
        EXPECT_EQ(back.Date, tags.Date);
        EXPECT_EQ(back.Track, 7);
        EXPECT_EQ(back.TrackTotal, 12);
        EXPECT_EQ(back.Disc, 1);
        EXPECT_EQ(back.DiscTotal, 2);
        EXPECT_EQ(back.Isrc, tags.Isrc);
        EXPECT_EQ(back.Extra.value("MUSICBRAINZ_ALBUMID"), tags.Extra.value("MUSICBRAINZ_ALBUMID"));
        EXPECT_EQ(back.Cover.Data, tags.Cover.Data);
        EXPECT_EQ(back.Cover.MimeType, QStringLiteral("image/png"));
        const testsupport::FFmpegTags seen = testsupport::ReadTagsWithFFmpeg(path);
        ASSERT_TRUE(seen.opened);
        // A free-form field TagLib has no name for stays in the file.
        if (format.infoOnly) {
            const TagLib::FileRef ref(QFile::encodeName(path).constData(), false);
            ASSERT_FALSE(ref.isNull());
            const TagLib::PropertyMap properties = ref.file()->properties();
            ASSERT_TRUE(properties.contains("ACCURATERIPRESULT"));
            EXPECT_EQ(properties["ACCURATERIPRESULT"].toString(), "accurate (5)");
        } else {
            EXPECT_EQ(seen.Field("accurateripresult"), "accurate (5)");
        }
        EXPECT_EQ(seen.Field("title"), tags.Title);
        EXPECT_EQ(seen.Field("artist"), tags.Artist);
        EXPECT_EQ(seen.Field("album"), tags.Album);
        if (format.infoOnly) {
            EXPECT_EQ(seen.Field("track"), "7/12");
        } else if (format.totalsApart) {
            EXPECT_EQ(seen.Field("track"), "7");
            EXPECT_EQ(seen.Field("tracktotal"), "12");
            EXPECT_EQ(seen.Field("disc"), "1");
            EXPECT_EQ(seen.Field("disctotal"), "2");
        } else {
            EXPECT_EQ(seen.Field("album_artist"), tags.AlbumArtist);
            EXPECT_EQ(seen.Field("track"), "7/12");
            EXPECT_EQ(seen.Field("disc"), "1/2");
        }
        EXPECT_EQ(seen.picture, tags.Cover.Data);
        // The audio is still whole after the tags went in.
        EXPECT_TRUE(testsupport::DecodeWithFFmpeg(path).clean);
    }
}

TEST(TrackTags, AWavCarriesItsTagsInRiffInfoToo)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("t.wav");
    ASSERT_TRUE(Formats().front().make(path));
    QString error;
    ASSERT_TRUE(WriteTrackTags(path, FullTags(), &error));
    EXPECT_EQ(QString::fromUtf8(RiffInfoField(path, "INAM")), FullTags().Title);
    EXPECT_EQ(RiffInfoField(path, "IART"), "Artist");
    EXPECT_EQ(RiffInfoField(path, "IPRD"), "Album \xc3\xbc");
}

TEST(TrackTags, FieldsNotSetStayAsTheFileHasThem)
{
    QTemporaryDir dir;
    for (const Format& format : Formats()) {
        SCOPED_TRACE(format.file);
        const QString path = dir.filePath(QString::fromLatin1(format.file));
        ASSERT_TRUE(format.make(path));
        QString error;
        ASSERT_TRUE(WriteTrackTags(path, FullTags(), &error));
        TrackTags more;
        more.Extra.insert(QStringLiteral("MUSICBRAINZ_TRACKID"),
                          QStringLiteral("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"));
        more.Gain.TrackGainDb = -6.5;
        ASSERT_TRUE(WriteTrackTags(path, more, &error)) << error.toStdString();
        const TrackTags back = ReadTrackTags(path);
        EXPECT_EQ(back.Title, FullTags().Title);
        EXPECT_EQ(back.TrackTotal, 12);
        EXPECT_EQ(back.Cover.Data, TinyPng());
        EXPECT_EQ(back.Extra.value("MUSICBRAINZ_TRACKID"), more.Extra.value("MUSICBRAINZ_TRACKID"));
        ASSERT_TRUE(back.Gain.TrackGainDb);
        EXPECT_NEAR(*back.Gain.TrackGainDb, -6.5, 0.01);
    }
}

TEST(TrackTags, AnMp3GetsAnId3v1TagOnlyWhenAsked)
{
    QTemporaryDir dir;
    for (const bool asked : {false, true}) {
        const QString path = dir.filePath(asked ? "asked.mp3" : "plain.mp3");
        ASSERT_TRUE(Formats()[1].make(path));
        TrackTags tags = FullTags();
        tags.Id3v1 = asked;
        QString error;
        ASSERT_TRUE(WriteTrackTags(path, tags, &error));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ASSERT_TRUE(file.seek(file.size() - 128));
        EXPECT_EQ(file.read(3) == "TAG", asked);
    }
}

TEST(TrackTags, OpusGainsAreR128Tags)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("g.opus");
    ASSERT_TRUE(Formats()[5].make(path));
    TrackTags tags;
    tags.Gain.TrackGainDb = -3.0;
    tags.Gain.AlbumGainDb = 1.25;
    QString error;
    ASSERT_TRUE(WriteTrackTags(path, tags, &error));
    const testsupport::FFmpegTags seen = testsupport::ReadTagsWithFFmpeg(path);
    // -23 LUFS against ReplayGain's -18, in 1/256 dB.
    EXPECT_EQ(seen.Field("r128_track_gain"), "-2048");
    EXPECT_EQ(seen.Field("r128_album_gain"), "-960");
    EXPECT_TRUE(seen.Field("replaygain_track_gain").isEmpty());
}

TEST(TrackTags, FormatsWithoutTagsAreRefusedUntouched)
{
    QTemporaryDir dir;
    for (const auto& [name, codec] :
         {std::pair{"t.aac", AV_CODEC_ID_AAC}, std::pair{"t.au", AV_CODEC_ID_PCM_S16BE},
          std::pair{"t.ac3", AV_CODEC_ID_AC3}}) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(Muxed(path, codec));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        QString error;
        EXPECT_FALSE(WriteTrackTags(path, FullTags(), &error));
        EXPECT_FALSE(error.isEmpty());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before);
    }
}

} // namespace
