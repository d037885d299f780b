#include "support/Decode.h"
#include "support/Tone.h"

#include "audio/AudioFile2.h"

#include <taglib/fileref.h>
#include <taglib/tag.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr int kRate = 44100;

struct Result
{
    int exitCode = -1;
    QString out, err;
};

Result Vireo(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(VIREO_BINARY_DIR "/vireo"), arguments);
    process.waitForFinished(-1);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

// The libraries the dynamic loader opened for one run of the command, as its LD_DEBUG=files
// trace names them, beside the run's result.
Result VireoTracingLibraries(const QStringList& arguments, QString* loaded)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VIREO_BINARY_DIR "/vireo"), arguments);
    process.waitForFinished(-1);
    QString err;
    for (const QString& line : QString::fromLocal8Bit(process.readAllStandardError()).split('\n'))
        (line.contains(QLatin1String("file=")) ? *loaded : err) += line + '\n';
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput()), err};
}

TEST(Vireo, OpensFFmpegOnlyForWhatACommandDecodes)
{
    QTemporaryDir dir;
    const QString mp3 = dir.filePath("a.mp3");
    ASSERT_TRUE(testsupport::MakeTone(
        mp3, [](audio::TAudioFile2& w) { w.SetMP3Format(kRate, 128, 2); }, kRate));
    QString loaded;
    const Result version = VireoTracingLibraries({"--version"}, &loaded);
    EXPECT_EQ(version.exitCode, 0) << version.err.toStdString();
    ASSERT_TRUE(loaded.contains("libQt6Core")) << "no loader trace";
    EXPECT_FALSE(loaded.contains("libav")) << loaded.toStdString();
    loaded.clear();
    // Reading a file's facts takes the demuxer and the codecs, not the filters.
    const Result info = VireoTracingLibraries({"info", mp3}, &loaded);
    EXPECT_EQ(info.exitCode, 0) << info.err.toStdString();
    EXPECT_TRUE(info.out.contains("MPEG Layer-3")) << info.out.toStdString();
    EXPECT_TRUE(loaded.contains("libavformat")) << loaded.toStdString();
    EXPECT_FALSE(loaded.contains("libavfilter")) << loaded.toStdString();
}

TEST(Vireo, SubcommandsUsageAndExitCodes)
{
    struct Case
    {
        QStringList arguments;
        int exitCode;
        const char* said; // on the output for 0, on the error stream otherwise
    };
    const Case cases[] = {
        {{"--help"}, 0, "convert"},
        {{"--help"}, 0, "info"},
        {{}, 2, "Subcommands"},
        {{"split-everything"}, 2, "unknown subcommand split-everything"},
        {{"convert", "--help"}, 0, "--delete-source"},
        {{"info", "--help"}, 0, "--json"},
        {{"convert", "--to", "MP2", "a.wav"}, 2, "--to MP2: not a target format"},
        {{"convert", "a.wav"}, 2, "give --to"},
        {{"info"}, 2, "at least one file"},
        {{"info", "/no/such/file.wav"}, 1, "/no/such/file.wav: no such file"},
        {{"convert", "--to", "MP3", "--bogus", "a.wav"}, 2, "Unknown option 'bogus'"},
        {{"info", "-x", "a.wav"}, 2, "Unknown option 'x'"},
    };
    for (const Case& c : cases) {
        const Result result = Vireo(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments.join(' ').toStdString();
        const QString& text = c.exitCode == 0 ? result.out : result.err;
        EXPECT_TRUE(text.contains(c.said))
            << c.arguments.join(' ').toStdString() << ": " << text.toStdString();
    }
}

TEST(Vireo, MissingOutputFolderIsAUsageError)
{
    QTemporaryDir dir;
    ASSERT_TRUE(testsupport::WriteWavTone(dir.filePath("a.wav"), kRate, 2, kRate));
    QFile settings(dir.filePath("settings.ini"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[OutputPath]\nConvertSaveToAppointed=1\nConvertOutputPath=" +
                   dir.filePath("gone").toUtf8() + "\n");
    settings.close();
    const Result result =
        Vireo({"convert", "--settings", settings.fileName(), "--to", "WAV", dir.filePath("a.wav")});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.err.contains("output folder \"" + dir.filePath("gone") + "\""))
        << result.err.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList({"a.wav", "settings.ini"}));
}

TEST(Vireo, FailedControlConversionsExitCleanlyEveryTime)
{
    // The control's conversion thread fails at once on bytes that are no audio; it must have
    // ended before the program unloads the library and exits.
    constexpr int kRuns = 40;
    QTemporaryDir dir;
    std::vector<std::unique_ptr<QProcess>> runs;
    for (int i = 0; i < kRuns; ++i) {
        const QString junk = dir.filePath(QStringLiteral("junk%1.wav").arg(i));
        QFile file(junk);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("this is not a sound file, only words.\n").repeated(100 + i));
        file.close();
        runs.push_back(std::make_unique<QProcess>());
        runs.back()->start(QStringLiteral(VIREO_BINARY_DIR "/vireo"),
                           {"convert", "--to", i % 2 ? "M4A" : "FLAC", junk});
    }
    for (int i = 0; i < kRuns; ++i) {
        QProcess& run = *runs[size_t(i)];
        ASSERT_TRUE(run.waitForFinished(60000));
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << "run " << i;
        EXPECT_EQ(run.exitCode(), 1)
            << "run " << i << ": " << run.readAllStandardError().toStdString();
    }
    EXPECT_EQ(QDir(dir.path()).entryList({"*.m4a", "*.flac"}, QDir::Files), QStringList());
}

TEST(Vireo, JoinMergesTheFilesInOrderIntoOneNamedAsTheJoinerDoes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(testsupport::WriteWavTone(dir.filePath("a.wav"), kRate, 2, kRate));
    ASSERT_TRUE(testsupport::WriteWavTone(dir.filePath("b.wav"), 22050, 1, 22050 * 2));
    QFile settings(dir.filePath("settings.ini"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[OutputPath]\nJoinOutputPath=" + dir.path().toUtf8() +
                   "\nJoinPreName=Set\nJoinUseDate=0\nJoinPosName=x\n");
    settings.close();
    const Result result = Vireo({"join", "--settings", settings.fileName(), dir.filePath("a.wav"),
                                 dir.filePath("missing.wav"), dir.filePath("b.wav")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains("missing.wav: no such file, left out"));
    const QString target = result.out.trimmed();
    EXPECT_TRUE(QRegularExpression("^" + QRegularExpression::escape(dir.path()) +
                                   "/Set \\d\\d-\\d\\d-\\d\\d x\\.wav$")
                    .match(target)
                    .hasMatch())
        << target.toStdString();
    const auto decoded = testsupport::DecodeWithFFmpeg(target);
    EXPECT_EQ(decoded.rate, 44100);
    EXPECT_NEAR(double(decoded.frames), 3.0 * kRate, 64);

    EXPECT_EQ(Vireo({"join", dir.filePath("a.wav")}).exitCode, 2);
    EXPECT_EQ(
        Vireo({"join", "--to", "FLAC", dir.filePath("a.wav"), dir.filePath("b.wav")}).exitCode, 2);
}

TEST(Vireo, ConvertTakesFilesFromAListAndConvertsThemSideBySide)
{
    QTemporaryDir dir;
    QByteArray list;
    QStringList sources;
    for (const char* name : {"one.wav", "two words.wav", "three.wav", "four.wav"}) {
        ASSERT_TRUE(testsupport::WriteWavTone(dir.filePath(name), kRate, 2, kRate));
        sources << dir.filePath(name);
    }
    // NUL-separated from standard input, as find -print0 writes them.
    for (const QString& source : sources.mid(1))
        list += source.toUtf8() + '\0';
    QFile factory(dir.filePath("factory.ini"));
    ASSERT_TRUE(factory.open(QIODevice::WriteOnly));
    factory.close();
    QProcess process;
    process.start(QStringLiteral(VIREO_BINARY_DIR "/vireo"),
                  {"convert", "--settings", factory.fileName(), "--to", "OGG", "-j", "3", "--null",
                   "--files-from", "-", sources[0]});
    process.write(list);
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
    for (const QString& source : sources) {
        const QString target = source.chopped(4) + ".ogg";
        EXPECT_TRUE(out.contains(source + " -> " + target + ": done")) << out.toStdString();
        EXPECT_NEAR(double(testsupport::DecodeWithFFmpeg(target).frames), double(kRate), 2048);
    }
    EXPECT_EQ(Vireo({"convert", "--to", "OGG", "-j", "0", sources[0]}).exitCode, 2);
    EXPECT_EQ(Vireo({"convert", "--to", "OGG", "--files-from", dir.filePath("none.txt")}).exitCode,
              2);
}

class VireoInfo : public ::testing::Test
{
protected:
    QString Path(const char* name) const { return dir_.filePath(name); }
    static qint64 ReaderFrames(const QString& path)
    {
        audio::TAudioFile2 reader;
        reader.OpenFile(path);
        return reader.SampleCount();
    }
    QTemporaryDir dir_;
};

TEST_F(VireoInfo, ExactLengthsAsTheReaderGivesThemAndTags)
{
    // An odd frame count, so a length rounded to blocks or with the encoder delay left in shows.
    const int64_t frames = 3 * kRate + 77;
    ASSERT_TRUE(testsupport::WriteWavTone(Path("tone.wav"), kRate, 2, frames));
    ASSERT_TRUE(testsupport::MakeTone(
        Path("tone.mp3"), [](audio::TAudioFile2& w) { w.SetMP3Format(kRate, 128, 2); }, frames));
    ASSERT_EQ(Vireo({"convert", "--to", "FLAC", Path("tone.wav")}).exitCode, 0);
    {
        TagLib::FileRef ref(QFile::encodeName(Path("tone.mp3")).constData());
        ref.tag()->setTitle("Night Song");
        ref.tag()->setYear(1999);
        ASSERT_TRUE(ref.save());
    }

    const QStringList files{Path("tone.wav"), Path("tone.flac"), Path("tone.mp3")};
    const Result json = Vireo(QStringList{"info", "--json"} + files);
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    const QJsonArray list = QJsonDocument::fromJson(json.out.toUtf8()).array();
    ASSERT_EQ(list.size(), 3) << json.out.toStdString();
    for (int i = 0; i < 3; ++i) {
        const QJsonObject file = list.at(i).toObject();
        EXPECT_EQ(file["path"].toString(), files[i]);
        EXPECT_EQ(file["sample_rate"].toInt(), kRate);
        EXPECT_EQ(file["channels"].toInt(), 2);
        EXPECT_EQ(file["frames"].toInteger(), ReaderFrames(files[i])) << files[i].toStdString();
        EXPECT_EQ(file["frames"].toInteger(), frames) << files[i].toStdString();
        EXPECT_DOUBLE_EQ(file["duration_seconds"].toDouble(), double(frames) / kRate);
        EXPECT_FALSE(file["format"].toString().isEmpty());
    }
    EXPECT_EQ(list.at(2).toObject()["tags"].toObject()["title"].toString(), "Night Song");
    EXPECT_EQ(list.at(2).toObject()["tags"].toObject()["year"].toInt(), 1999);

    // One line per file; a file that cannot be read is named and fails the run.
    const Result lines = Vireo({"info", Path("tone.mp3"), "/no/such.wav", Path("tone.wav")});
    EXPECT_EQ(lines.exitCode, 1);
    const QStringList out = lines.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(out.size(), 2);
    EXPECT_TRUE(out[0].startsWith(Path("tone.mp3") + '\t'));
    EXPECT_TRUE(out[0].contains(QStringLiteral("(%1 frames)").arg(frames)));
    EXPECT_TRUE(out[0].contains("title=Night Song"));
    EXPECT_TRUE(out[1].startsWith(Path("tone.wav") + '\t'));
    EXPECT_TRUE(lines.err.contains("/no/such.wav"));
}

} // namespace
