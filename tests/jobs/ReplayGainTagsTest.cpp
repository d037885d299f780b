#include "support/Decode.h"
#include "support/Loudness.h"

#include "audio/ReplayGain.h"
#include "jobs/LoudnessScan.h"

#include <taglib/fileref.h>
#include <taglib/tag.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Every tag ffprobe sees in the container and the streams, under lower-case keys.
QVariantMap FFprobeTags(const QString& path)
{
    QProcess ffprobe;
    ffprobe.start(QStringLiteral("ffprobe"),
                  {"-v", "error", "-show_format", "-show_streams", "-of", "json", path});
    ffprobe.waitForFinished(-1);
    const QJsonObject root = QJsonDocument::fromJson(ffprobe.readAllStandardOutput()).object();
    QVariantMap tags;
    const auto take = [&](const QJsonObject& object) {
        const QJsonObject found = object.value(QStringLiteral("tags")).toObject();
        for (auto it = found.begin(); it != found.end(); ++it)
            tags.insert(it.key().toLower(), it.value().toString());
    };
    take(root.value(QStringLiteral("format")).toObject());
    for (const QJsonValue& stream : root.value(QStringLiteral("streams")).toArray())
        take(stream.toObject());
    return tags;
}

QString Title(const QString& path)
{
    const TagLib::FileRef file(QFile::encodeName(path).constData(), false);
    return file.isNull() ? QString() : QString::fromStdString(file.tag()->title().to8Bit(true));
}

TEST(ReplayGainTags, RoundTripThroughTagLibAndFFmpeg)
{
    QTemporaryDir dir;
    struct Case
    {
        const char* name;
        QStringList codec;
    };
    const Case cases[] = {
        {"a.mp3", {"-c:a", "libmp3lame"}}, {"a.ogg", {"-c:a", "libvorbis"}},
        {"a.flac", {"-c:a", "flac"}},      {"a.m4a", {"-c:a", "aac"}},
        {"a.wma", {"-c:a", "wmav2"}},
    };
    audio::ReplayGainInfo info;
    info.TrackGainDb = -3.2149;
    info.TrackPeak = 0.987654;
    info.AlbumGainDb = 1.5;
    info.AlbumPeak = 0.5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(c.name);
        ASSERT_TRUE(
            testsupport::MakeWithLavfi(path, "sine=frequency=440:sample_rate=44100:duration=2",
                                       c.codec + QStringList{"-metadata", "title=Kept title"}));
        const testsupport::Decoded before = testsupport::DecodeWithFFmpeg(path);
        QString error;
        ASSERT_TRUE(TagFileInPlace(path, info, &error)) << error.toStdString();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).filter(c.name).size(), 1)
            << "no scratch copy stays beside the file";

        const audio::ReplayGainInfo read = audio::ReadReplayGainTags(path);
        ASSERT_TRUE(read.TrackGainDb && read.TrackPeak && read.AlbumGainDb && read.AlbumPeak);
        EXPECT_DOUBLE_EQ(*read.TrackGainDb, -3.21);
        EXPECT_DOUBLE_EQ(*read.TrackPeak, 0.987654);
        EXPECT_DOUBLE_EQ(*read.AlbumGainDb, 1.5);
        EXPECT_DOUBLE_EQ(*read.AlbumPeak, 0.5);

        const QVariantMap tags = FFprobeTags(path);
        EXPECT_EQ(tags.value("replaygain_track_gain").toString(), "-3.21 dB");
        EXPECT_EQ(tags.value("replaygain_track_peak").toString(), "0.987654");
        EXPECT_EQ(tags.value("replaygain_album_gain").toString(), "1.50 dB");
        EXPECT_EQ(tags.value("replaygain_album_peak").toString(), "0.500000");
        // Nothing else changed: the other tags and every decoded frame.
        EXPECT_EQ(Title(path), "Kept title");
        const testsupport::Decoded after = testsupport::DecodeWithFFmpeg(path);
        EXPECT_TRUE(after.ok);
        EXPECT_EQ(after.frames, before.frames);
        EXPECT_EQ(after.codecName, before.codecName);

        // Writing again replaces the figures rather than adding a second set.
        audio::ReplayGainInfo again;
        again.TrackGainDb = 2.0;
        ASSERT_TRUE(TagFileInPlace(path, again, &error));
        EXPECT_EQ(audio::ReadReplayGainTags(path).TrackGainDb, 2.0);
        EXPECT_EQ(audio::ReadReplayGainTags(path).AlbumGainDb, 1.5);
        EXPECT_EQ(FFprobeTags(path).value("replaygain_track_gain").toString(), "2.00 dB");
    }
}

TEST(ReplayGainTags, FormatsWithoutTagsAndMissingFilesFailAndKeepTheFile)
{
    QTemporaryDir dir;
    const QString au = dir.filePath("a.au");
    ASSERT_TRUE(testsupport::MakeWithLavfi(au, "sine=duration=1"));
    const QByteArray bytes = [&] {
        QFile file(au);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    audio::ReplayGainInfo info;
    info.TrackGainDb = 1.0;
    QString error;
    EXPECT_FALSE(TagFileInPlace(au, info, &error));
    EXPECT_FALSE(error.isEmpty());
    QFile file(au);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    EXPECT_FALSE(TagFileInPlace(dir.filePath("missing.mp3"), info, &error));
}

} // namespace
