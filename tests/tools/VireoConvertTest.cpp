#include "support/Decode.h"
#include "support/Tone.h"

#include <taglib/asffile.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <taglib/wavfile.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileSystemWatcher>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <signal.h>

namespace {

constexpr int kRate = 44100;

// Each test runs the converter under both of its names: `vireo convert` and `vireo-convert`.
class VireoConvert : public ::testing::TestWithParam<bool>
{
protected:
    static QString Program()
    {
        return QStringLiteral(VIREO_BINARY_DIR) + (GetParam() ? "/vireo" : "/vireo-convert");
    }
    static QStringList Subcommand() { return GetParam() ? QStringList{"convert"} : QStringList{}; }

    void SetUp() override
    {
        QFile settings(dir_.filePath("settings.ini"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        // MP3 128 kbps, WMA profile 14 (44100 Hz stereo 96 kbps), OGG 32000 Hz mono.
        settings.write("[OutputFormat]\nMP3BitRate=5\nWmaFormat=13\nOggFreq=0\nOggChannels=0\n"
                       "[OutputPath]\nConvertAddNew=1\nConvertSaveToAppointed=0\n");
    }

    struct Result
    {
        int exitCode = -1;
        QString out, err;
    };

    Result Run(const QStringList& arguments, const QString& registry = {})
    {
        QProcess process;
        if (!registry.isEmpty()) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert("VIREO_COMPONENT_REGISTRY", registry);
            process.setProcessEnvironment(environment);
        }
        process.start(Program(), Subcommand() +
                                     QStringList{"--settings", dir_.filePath("settings.ini")} +
                                     arguments);
        process.waitForFinished(-1);
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromLocal8Bit(process.readAllStandardOutput()),
                QString::fromLocal8Bit(process.readAllStandardError())};
    }

    QString Tone(const char* name, int64_t frames)
    {
        const QString path = dir_.filePath(name);
        EXPECT_TRUE(testsupport::WriteWavTone(path, kRate, 2, frames));
        return path;
    }

    QTemporaryDir dir_;
};

TEST_P(VireoConvert, ConvertsToEachFormatWithTheSettings)
{
    const QString source = Tone("tone.wav", 3 * kRate);
    struct Case
    {
        const char* format;
        const char* target;
        const char* codec;
        int rate, channels;
    };
    const Case cases[] = {{"MP3", "tone.mp3", "mp3float", 44100, 2},
                          {"OGG", "tone.ogg", "vorbis", 32000, 1},
                          {"WMA", "tone.wma", "wmav2", 44100, 2},
                          {"wav", "tone New.wav", "pcm_s16le", 44100, 2}};
    for (const Case& c : cases) {
        const Result result = Run({"--to", c.format, source});
        EXPECT_EQ(result.exitCode, 0) << c.format << result.err.toStdString();
        EXPECT_TRUE(result.out.contains(QStringLiteral("%1: done").arg(dir_.filePath(c.target))))
            << result.out.toStdString();
        const auto decoded = testsupport::DecodeWithFFmpeg(dir_.filePath(c.target));
        EXPECT_EQ(decoded.codec, c.codec);
        EXPECT_EQ(decoded.rate, c.rate);
        EXPECT_EQ(decoded.channels, c.channels);
        EXPECT_NEAR(double(decoded.frames), 3.0 * c.rate, 2048.0) << c.format;
    }
    // Converting again adds " New" rather than overwriting.
    EXPECT_EQ(Run({"--to", "MP3", source}).exitCode, 0);
    EXPECT_TRUE(QFileInfo::exists(dir_.filePath("tone New.mp3")));
}

TEST_P(VireoConvert, OneFailureIsReportedAndTheRestConverted)
{
    const QString good = Tone("good.wav", kRate);
    QFile bad(dir_.filePath("bad.wav"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not audio");
    bad.close();
    const Result result =
        Run({"--to", "OGG", dir_.filePath("bad.wav"), dir_.filePath("missing.wav"), good});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(QFileInfo::exists(dir_.filePath("good.ogg")));
    EXPECT_FALSE(QFileInfo::exists(dir_.filePath("bad.ogg")));
    // One line per failure, in the order the jobs end: a missing file is found at once, an
    // unreadable one by its worker.
    QStringList lines = result.err.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << result.err.toStdString();
    lines.sort();
    EXPECT_TRUE(lines[0].contains(dir_.filePath("bad.wav"))) << result.err.toStdString();
    EXPECT_TRUE(lines[1].contains(dir_.filePath("missing.wav"))) << result.err.toStdString();
}

TEST_P(VireoConvert, UsageErrorsAndHelp)
{
    EXPECT_EQ(Run({"--to", "APE", Tone("u.wav", 100)}).exitCode, 2);
    EXPECT_EQ(Run({"--to", "MP3"}).exitCode, 2);
    const Result help = Run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("--to")) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains("--settings"));
}

// The build registers the conversion library into the registry the tests use.
TEST_P(VireoConvert, ControlFormatsGoThroughTheConversionLibrary)
{
    const QString source = Tone("tone.wav", 2 * kRate);
    struct Case
    {
        const char* format;
        const char* target;
        const char* codec;
    };
    const Case cases[] = {{"AC3", "tone.ac3", "ac3"},
                          {"flac", "tone.flac", "flac"},
                          {"M4A", "tone.m4a", "aac"},
                          {"3GP", "tone.3gp", "aac"}};
    for (const Case& c : cases) {
        const Result result = Run({"--to", c.format, source});
        EXPECT_EQ(result.exitCode, 0) << c.format << result.err.toStdString();
        EXPECT_TRUE(result.out.contains(QStringLiteral("%1: done").arg(dir_.filePath(c.target))))
            << result.out.toStdString();
        const auto decoded = testsupport::DecodeWithFFmpeg(dir_.filePath(c.target));
        EXPECT_EQ(decoded.codec, c.codec) << c.format;
        // The factory encoder format is 192 kbit/s, 44100 Hz stereo.
        EXPECT_EQ(decoded.rate, 44100) << c.format;
        EXPECT_EQ(decoded.channels, 2) << c.format;
        EXPECT_NEAR(double(decoded.frames), 2.0 * kRate, 2048) << c.format;
    }
}

// With an empty registry the library beside the program is used, and entered for the next run.
TEST_P(VireoConvert, AnUnregisteredLibraryBesideTheProgramIsRegisteredAndUsed)
{
    const QString source = Tone("tone.wav", kRate);
    const QString registry = dir_.filePath("empty-registry.ini");
    const Result result = Run({"--to", "FLAC", source}, registry);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(testsupport::DecodeWithFFmpeg(dir_.filePath("tone.flac")).codec, "flac");
    QFile written(registry);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains(VIREO_BINARY_DIR "/libPAVO.so"));
}

TEST_P(VireoConvert, DeleteSourceOnlyAfterACompleteTarget)
{
    const QString viaComponents = Tone("a.wav", kRate);
    const QString viaControl = Tone("b.wav", kRate);
    QFile bad(dir_.filePath("bad.wav"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not audio");
    bad.close();
    EXPECT_EQ(Run({"--delete-source", "--to", "MP3", viaComponents, bad.fileName()}).exitCode, 1);
    EXPECT_EQ(Run({"--delete-source", "--to", "FLAC", viaControl, bad.fileName()}).exitCode, 1);
    EXPECT_FALSE(QFileInfo::exists(viaComponents));
    EXPECT_FALSE(QFileInfo::exists(viaControl));
    EXPECT_GT(QFileInfo(dir_.filePath("a.mp3")).size(), 0);
    EXPECT_GT(QFileInfo(dir_.filePath("b.flac")).size(), 0);
    EXPECT_TRUE(QFileInfo::exists(bad.fileName()));
    EXPECT_FALSE(QFileInfo::exists(dir_.filePath("bad.flac")));
}

TEST_P(VireoConvert, TagsTravelToEveryFormat)
{
    const QString source = Tone("tagged.wav", kRate);
    {
        // RIFF INFO only, as most WAV taggers write it; no track number.
        TagLib::RIFF::WAV::File wav(QFile::encodeName(source).constData());
        wav.InfoTag()->setTitle("Night Song");
        wav.InfoTag()->setArtist("Someone");
        ASSERT_TRUE(wav.save());
    }
    for (const char* format : {"OGG", "MP3", "WMA", "FLAC", "M4A"}) {
        ASSERT_EQ(Run({"--to", format, source}).exitCode, 0) << format;
        const QString target = dir_.filePath(QStringLiteral("tagged.") + QString(format).toLower());
        TagLib::FileRef ref(QFile::encodeName(target).constData());
        ASSERT_FALSE(ref.isNull()) << format;
        EXPECT_EQ(ref.tag()->title(), "Night Song") << format;
        EXPECT_EQ(ref.tag()->artist(), "Someone") << format;
        EXPECT_EQ(ref.tag()->track(), 0u) << format;
        if (auto* asf = dynamic_cast<TagLib::ASF::File*>(ref.file())) {
            EXPECT_FALSE(asf->tag()->contains("WM/TrackNumber"));
        }
    }
}

TEST_P(VireoConvert, InterruptedOrKilledConversionLeavesNothingUnderTheTargetName)
{
    const QString source = Tone("long.wav", int64_t(600) * kRate);
    const QString target = dir_.filePath("long.mp3");
    const QString scratch = dir_.filePath("long_Tmp.mp3");
    int argc = 1;
    char name[] = "VireoConvertTest";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    for (const int signal : {SIGINT, SIGKILL}) {
        QProcess process;
        QFileSystemWatcher watcher({dir_.path()});
        QEventLoop loop;
        QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, &loop, [&] {
            if (QFileInfo::exists(scratch)) loop.quit();
        });
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        process.start(Program(),
                      Subcommand() + QStringList{"--settings", dir_.filePath("settings.ini"),
                                                 "--to", "MP3", source});
        loop.exec();
        ASSERT_EQ(process.state(), QProcess::Running) << "finished before it could be stopped";
        ::kill(pid_t(process.processId()), signal);
        process.waitForFinished(-1);
        // Whatever stops the program, no file under the final name is cut short.
        EXPECT_FALSE(QFileInfo::exists(target)) << signal;
        if (signal == SIGINT) {
            EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(process.exitCode(), 130);
            EXPECT_FALSE(QFileInfo::exists(scratch));
            EXPECT_TRUE(
                QString::fromLocal8Bit(process.readAllStandardError()).contains("interrupted"));
        } else {
            // A killed program cannot clean up: its leftover shows by its name.
            EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
            QFile::remove(scratch);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothNames, VireoConvert, ::testing::Bool(), [](const auto& info) {
    return info.param ? "vireo_convert" : "vireo_dash_convert";
});

} // namespace
