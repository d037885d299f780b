// Disc image sheets from the terminal: faulty sheets refused at once with the sheet, line and
// fault named, the layout as JSON, and rips of a disc that does not start at track 1.
#include "support/Decode.h"
#include "support/LoopbackHttpServer.h"
#include "support/VireoProcess.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using testsupport::RunVireo;

namespace {

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Sectors of noise as a raw little-endian file holds them.
std::vector<int16_t> Noise(int sectors)
{
    std::vector<int16_t> pcm(size_t(sectors) * 1176);
    uint32_t state = 7;
    for (int16_t& s : pcm) {
        state = state * 1103515245u + 12345u;
        s = int16_t(state >> 16);
    }
    return pcm;
}

QByteArray Bytes(const std::vector<int16_t>& pcm)
{
    return QByteArray(reinterpret_cast<const char*>(pcm.data()), qsizetype(pcm.size() * 2));
}

// A vireo run that must end by itself: a hang shows as a failure, not as a test that never ends.
struct Ended
{
    bool ended = false;
    int exitCode = -1;
    QString out, err;
};
Ended RunWithin(const QStringList& arguments, const QString& home)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home);
    environment.insert("XDG_CONFIG_HOME", home + "/config");
    environment.insert("XDG_CACHE_HOME", home + "/cache");
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(home);
    process.start(QStringLiteral(VIREO_BINARY_DIR "/vireo"), arguments);
    Ended run;
    run.ended = process.waitForFinished(60000);
    if (!run.ended) {
        process.kill();
        process.waitForFinished();
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

} // namespace

TEST(VireoSheet, FaultySheetsAreRefusedAtOnceWithTheirLineAndFault)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    WriteBytes(d + "/short.bin", Bytes(Noise(30)));
    const QByteArray file = "FILE \"short.bin\" BINARY\n";
    QByteArray hundred = file;
    for (int t = 1; t <= 100; ++t)
        hundred += QStringLiteral("TRACK %1 AUDIO\nINDEX 01 00:00:%2\n")
                       .arg(t, 2, 10, QLatin1Char('0'))
                       .arg(0, 2, 10, QLatin1Char('0'))
                       .toUtf8();
    struct Case
    {
        const char* name;
        QByteArray sheet; // written as NAME; empty for the two cases made apart
        QString expected; // the message, after "vireo <command>: "
    };
    const std::vector<Case> cases = {
        {"fifo.cue", {}, d + "/fifo.cue: is not a regular file"},
        {"zero.cue", {}, d + "/zero.cue: is not a regular file"},
        {"big.cue", file + QByteArray(2 << 20, ' '),
         d + "/big.cue: is larger than 1 MB, too large for a cue or toc sheet"},
        {"hundred.cue", hundred, d + "/hundred.cue:200: more than 99 tracks"},
        {"session.cue", file + "REM SESSION 2147483647\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n",
         d + "/session.cue:2: session number outside 1..99"},
        {"order.cue",
         file + "TRACK 01 AUDIO\nINDEX 01 00:00:10\nTRACK 02 AUDIO\nINDEX 01 00:00:05\n",
         d + "/order.cue:5: INDEX 01 at 00:00:05 lies before the index ahead of it"},
        {"numbers.cue", file + "TRACK 01 AUDIO\nINDEX 02 00:00:00\n",
         d + "/numbers.cue:3: INDEX 02 out of order in track 01"},
        {"missing.cue", "FILE \"gone.bin\" BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n",
         d + "/missing.cue:1: the file \"gone.bin\" is missing"},
        {"shorter.cue",
         file + "TRACK 01 AUDIO\nINDEX 01 00:00:00\nTRACK 02 AUDIO\nINDEX 01 00:00:40\n",
         d + "/shorter.cue:5: INDEX 01 at 00:00:40 lies past the end of \"short.bin\" (00:00:30 "
             "long)"},
        {"shorter.toc", "CD_DA\nTRACK AUDIO\nFILE \"short.bin\" SWAP 0 00:00:40\n",
         d + "/shorter.toc:3: the file \"short.bin\" is shorter than the sheet says: 70560 "
             "bytes of audio, the sheet reads up to byte 94080"},
    };
    ASSERT_EQ(mkfifo(QFile::encodeName(d + "/fifo.cue").constData(), 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", QFile::encodeName(d + "/zero.cue").constData()), 0);
    for (const Case& c : cases)
        if (!c.sheet.isEmpty()) WriteBytes(d + "/" + c.name, c.sheet);

    for (const Case& c : cases) {
        const QString sheet = d + "/" + c.name;
        const QList<QStringList> commands = {
            {"drives", "--only-images", sheet},
            {"info", "--json", sheet},
            {"rip", "--drive", sheet, "--to", "WAV", "--no-cddb"},
        };
        for (const QStringList& command : commands) {
            SCOPED_TRACE((command.join(' ')).toStdString());
            const Ended run = RunWithin(command, d);
            ASSERT_TRUE(run.ended);
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_TRUE(run.err.contains(": " + c.expected + "\n")) << run.err.toStdString();
        }
    }
}

TEST(VireoSheet, InfoPrintsTheLayoutAsJson)
{
    QTemporaryDir dir;
    WriteBytes(dir.filePath("cdda.bin"), Bytes(Noise(200)));
    WriteBytes(dir.filePath("cdda.cue"),
               "REM DATE 2001\nPERFORMER \"Band\"\nTITLE \"Album\"\nFILE \"cdda.bin\" BINARY\n"
               "  TRACK 04 AUDIO\n    TITLE \"Four\"\n    ISRC USABC0100004\n"
               "    INDEX 01 00:00:00\n  TRACK 05 AUDIO\n    INDEX 00 00:01:00\n"
               "    INDEX 01 00:01:30\n");
    const testsupport::VireoResult result = RunVireo({"info", "--json", dir.filePath("cdda.cue")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QJsonArray list = QJsonDocument::fromJson(result.out.toUtf8()).array();
    ASSERT_EQ(list.size(), 1);
    const QJsonObject disc = list[0].toObject();
    EXPECT_EQ(disc["sectors"].toInt(), 200);
    EXPECT_EQ(disc["text"].toObject()["title"].toString(), "Album");
    EXPECT_EQ(disc["rem"].toObject()["date"].toString(), "2001");
    const QJsonArray tracks = disc["tracks"].toArray();
    ASSERT_EQ(tracks.size(), 2);
    EXPECT_EQ(tracks[0].toObject()["number"].toInt(), 4);
    EXPECT_EQ(tracks[0].toObject()["isrc"].toString(), "USABC0100004");
    EXPECT_EQ(tracks[0].toObject()["text"].toObject()["title"].toString(), "Four");
    EXPECT_EQ(tracks[0].toObject()["sectors"].toInt(), 105);
    EXPECT_EQ(tracks[1].toObject()["number"].toInt(), 5);
    EXPECT_EQ(tracks[1].toObject()["pregap_start"].toInt(), 75);
    EXPECT_EQ(tracks[1].toObject()["start"].toInt(), 105);
    EXPECT_EQ(tracks[1].toObject()["sectors"].toInt(), 95);
    // FreeDB: starts at 2 s and 3 s (with the lead-in), digit sums 2 + 3; 200 + 150 sectors end
    // at 4 s, so the play time is 2 s; two tracks.
    EXPECT_EQ(disc["cddb_disc_id"].toString(), "05000202");
}

TEST(VireoSheet, TracksKeepTheirDiscNumbersAndTheHiddenTrackRips)
{
    QTemporaryDir dir;
    const std::vector<int16_t> pcm = Noise(150);
    WriteBytes(dir.filePath("disc.bin"), Bytes(pcm));
    WriteBytes(dir.filePath("disc.cue"),
               "FILE \"disc.bin\" BINARY\n  TRACK 04 AUDIO\n    INDEX 00 00:00:00\n"
               "    INDEX 01 00:00:30\n  TRACK 05 AUDIO\n    INDEX 01 00:01:20\n");
    const QString rip = dir.filePath("rip/");
    const QString settings = dir.filePath("rip.ini");
    WriteBytes(settings, QStringLiteral("[OutputPath]\nRipOutputPath=%1\nRipOutputDefaultIndex=8\n%2")
                             .arg(rip, QLatin1String(testsupport::kNoOutsideLookups))
                             .toUtf8());
    const auto ripTracks = [&](const QString& tracks) {
        QDir(rip).removeRecursively();
        QDir().mkpath(rip);
        return RunWithin({"rip", "--settings", settings, "--drive", dir.filePath("disc.cue"),
                          "--tracks", tracks, "--to", "WAV", "--no-cddb"},
                         dir.path());
    };
    const auto samplesOf = [&](int first, int sectors) {
        return std::vector<int16_t>(pcm.begin() + first * 1176,
                                    pcm.begin() + (first + sectors) * 1176);
    };

    const Ended numbered = ripTracks("4-5");
    ASSERT_TRUE(numbered.ended);
    ASSERT_EQ(numbered.exitCode, 0) << numbered.err.toStdString();
    QStringList files = QDir(rip).entryList({"*.wav"}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 2) << files.join(' ').toStdString();
    EXPECT_EQ(testsupport::DecodeWithFFmpeg(rip + files[0], testsupport::Samples::Keep).samples,
              samplesOf(30, 65));
    EXPECT_EQ(testsupport::DecodeWithFFmpeg(rip + files[1], testsupport::Samples::Keep).samples,
              samplesOf(95, 55));

    const Ended hidden = ripTracks("0");
    ASSERT_TRUE(hidden.ended);
    ASSERT_EQ(hidden.exitCode, 0) << hidden.err.toStdString();
    files = QDir(rip).entryList({"*.wav"}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(testsupport::DecodeWithFFmpeg(rip + files[0], testsupport::Samples::Keep).samples,
              samplesOf(0, 30));

    const Ended absent = ripTracks("1");
    EXPECT_EQ(absent.exitCode, 2);
    EXPECT_TRUE(absent.err.contains("the disc has no audio track 1")) << absent.err.toStdString();
}
