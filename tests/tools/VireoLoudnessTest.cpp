#include "support/Loudness.h"

#include "audio/ReplayGain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

struct Result
{
    int exitCode = -1;
    QByteArray out;
    QString err;
};

Result Vireo(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(VIREO_BINARY_DIR "/vireo"), QStringList{"loudness"} + arguments);
    process.waitForFinished(-1);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

class VireoLoudness : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::MakeWithLavfi(
            quiet_, "sine=frequency=1000:sample_rate=44100:duration=6", {"-af", "volume=-20dB"}));
        ASSERT_TRUE(testsupport::MakeWithLavfi(
            loud_, "anoisesrc=color=pink:sample_rate=48000:duration=10:amplitude=0.7",
            {"-ac", "2"}));
    }

    QTemporaryDir dir_;
    QString quiet_ = dir_.filePath("quiet.flac");
    QString loud_ = dir_.filePath("loud.wav");
};

TEST_F(VireoLoudness, JsonPrintsWhatTheMeterMeasured)
{
    const Result result = Vireo({"--json", "--album", quiet_, loud_});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QJsonArray list = QJsonDocument::fromJson(result.out).array();
    ASSERT_EQ(list.size(), 2);
    const QString paths[] = {quiet_, loud_};
    for (int index = 0; index < 2; ++index) {
        const QJsonObject object = list.at(index).toObject();
        const audio::LoudnessFigures figures = testsupport::MeasureWithMeter(paths[index]);
        EXPECT_EQ(object.value("path").toString(), paths[index]);
        EXPECT_NEAR(object.value("integrated_lufs").toDouble(), figures.IntegratedLufs, 0.006);
        EXPECT_NEAR(object.value("range_lu").toDouble(), figures.RangeLu, 0.006);
        EXPECT_NEAR(object.value("true_peak_dbtp").toDouble(), figures.TruePeakDbtp(), 0.006);
        EXPECT_NEAR(object.value("track_gain_db").toDouble(), -18.0 - figures.IntegratedLufs,
                    0.006);
        EXPECT_NEAR(object.value("track_peak").toDouble(), figures.TruePeak, 1e-6);
        // The album is gated over both, so it is nearer the loud, long one than the mean.
        EXPECT_EQ(object.value("album_lufs"), list.at(0).toObject().value("album_lufs"));
        EXPECT_NEAR(object.value("album_gain_db").toDouble(),
                    -18.0 - object.value("album_lufs").toDouble(), 0.011);
    }
    const double quietLufs = list.at(0).toObject().value("integrated_lufs").toDouble();
    const double loudLufs = list.at(1).toObject().value("integrated_lufs").toDouble();
    EXPECT_GT(list.at(0).toObject().value("album_lufs").toDouble(), (quietLufs + loudLufs) / 2);
    EXPECT_NEAR(list.at(0).toObject().value("album_peak").toDouble(),
                std::max(list.at(0).toObject().value("track_peak").toDouble(),
                         list.at(1).toObject().value("track_peak").toDouble()),
                1e-6);
}

TEST_F(VireoLoudness, LinesTagsAndFailures)
{
    Result result = Vireo({quiet_});
    ASSERT_EQ(result.exitCode, 0);
    const QStringList fields = QString::fromUtf8(result.out).trimmed().split('\t');
    ASSERT_EQ(fields.size(), 6);
    EXPECT_EQ(fields.at(0), quiet_);
    EXPECT_TRUE(fields.at(1).endsWith(" LUFS"));
    EXPECT_TRUE(fields.at(4).startsWith("track gain ") && fields.at(4).endsWith(" dB"));

    result = Vireo({"--write-tags", quiet_});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const audio::ReplayGainInfo tags = audio::ReadReplayGainTags(quiet_);
    ASSERT_TRUE(tags.TrackGainDb && tags.TrackPeak);
    EXPECT_NEAR(*tags.TrackGainDb, -18.0 - testsupport::MeasureWithMeter(quiet_).IntegratedLufs,
                0.006);
    EXPECT_FALSE(tags.AlbumGainDb);

    // A file that cannot be read fails alone, with its message; the others are still shown.
    result = Vireo({"--json", quiet_, dir_.filePath("missing.wav")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains("missing.wav")) << result.err.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(result.out).array().size(), 1);

    // Silence has no loudness: null, and a gain that leaves it as it is.
    const QString silent = dir_.filePath("silent.wav");
    ASSERT_TRUE(testsupport::MakeWithLavfi(silent, "anullsrc=sample_rate=44100", {"-t", "3"}));
    result = Vireo({"--json", silent});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QJsonObject silence = QJsonDocument::fromJson(result.out).array().at(0).toObject();
    EXPECT_TRUE(silence.value("integrated_lufs").isNull());
    EXPECT_EQ(silence.value("track_gain_db").toDouble(-1), 0.0);

    EXPECT_EQ(Vireo({}).exitCode, 2);
    EXPECT_EQ(Vireo({"--jobs", "0", quiet_}).exitCode, 2);
}

} // namespace
