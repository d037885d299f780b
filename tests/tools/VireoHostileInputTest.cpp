// Outside files, links and signals that must neither hang, crash nor steer the vireo command.
#include "support/CdImage.h"
#include "support/Junk.h"
#include "support/Tone.h"

#include "jobs/BurnProjectFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kRate = 44100;
// Long enough for any of these commands on a loaded machine; a hang shows as its end.
constexpr int kHangMs = 60000;

struct Result
{
    int exitCode = -1; // -1: crashed or still running at kHangMs
    QString out, err;
};

Result Finish(QProcess& process)
{
    if (!process.waitForFinished(kHangMs)) {
        process.kill();
        process.waitForFinished(-1);
        return {-1, {}, QStringLiteral("still running after %1 ms").arg(kHangMs)};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

Result Vireo(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(VIREO_BINARY_DIR "/vireo"), arguments);
    return Finish(process);
}

bool WriteText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// A 32-bit float WAV of a tone with NaN, +inf and -inf samples strewn through it.
bool WriteNonFiniteWav(const QString& path, int frames)
{
    std::vector<float> samples(size_t(frames) * 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.5f * float(std::sin(double(i / 2) * 2 * M_PI * 440 / kRate));
    for (size_t i = 0; i < samples.size(); i += 997) {
        samples[i] = std::numeric_limits<float>::quiet_NaN();
        if (i + 1 < samples.size()) samples[i + 1] = std::numeric_limits<float>::infinity();
        if (i + 2 < samples.size()) samples[i + 2] = -std::numeric_limits<float>::infinity();
    }
    const auto u32 = [](QByteArray& out, uint32_t v) { out.append(reinterpret_cast<char*>(&v), 4); };
    const auto u16 = [](QByteArray& out, uint16_t v) { out.append(reinterpret_cast<char*>(&v), 2); };
    const uint32_t dataBytes = uint32_t(samples.size() * 4);
    QByteArray wav("RIFF");
    u32(wav, 36 + dataBytes);
    wav += "WAVEfmt ";
    u32(wav, 16);
    u16(wav, 3); // IEEE float
    u16(wav, 2);
    u32(wav, kRate);
    u32(wav, kRate * 8);
    u16(wav, 8);
    u16(wav, 32);
    wav += "data";
    u32(wav, dataBytes);
    wav.append(reinterpret_cast<const char*>(samples.data()), qsizetype(dataBytes));
    return WriteText(path, wav);
}

// The kinds of document no reader may wait on, read whole or follow out of its folder.
enum class Hostile
{
    Fifo,
    DevZero,     // a link to /dev/zero
    LinkToFifo,
    Folder,
    Oversize,
};

struct HostileCase
{
    Hostile kind;
    const char* name;
};
constexpr HostileCase kHostile[] = {{Hostile::Fifo, "FIFO"},
                                    {Hostile::DevZero, "link to /dev/zero"},
                                    {Hostile::LinkToFifo, "link to a FIFO"},
                                    {Hostile::Folder, "folder"},
                                    {Hostile::Oversize, "over-size file"}};

// Puts the hostile thing at `path`; `oversize` is one byte past the reader's limit.
bool MakeHostile(Hostile kind, const QString& path, qint64 oversize)
{
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
    case Hostile::Fifo:
        return ::mkfifo(name.constData(), 0644) == 0;
    case Hostile::DevZero:
        return ::symlink("/dev/zero", name.constData()) == 0;
    case Hostile::LinkToFifo: {
        const QByteArray fifo = name + ".fifo";
        return ::mkfifo(fifo.constData(), 0644) == 0 &&
               ::symlink(fifo.constData(), name.constData()) == 0;
    }
    case Hostile::Folder:
        return QDir().mkpath(path);
    case Hostile::Oversize: {
        // Sparse: the size is what counts, not the bytes on the disk.
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("[OutputPath]\n") > 0 &&
               file.resize(oversize);
    }
    }
    return false;
}

QString Expected(Hostile kind, const QString& limitText)
{
    return kind == Hostile::Oversize ? limitText : QStringLiteral("is not a regular file");
}

TEST(HostileDocuments, EachReaderRefusesAtOnceWithItsMessage)
{
    for (const HostileCase& c : kHostile) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(testsupport::WriteWavTone(dir.filePath("a.wav"), kRate, 2, kRate / 10));

        // Settings (and the rip's custom pattern, which lives in the same file).
        const QString settings = dir.filePath("settings.ini");
        ASSERT_TRUE(MakeHostile(c.kind, settings, (qint64(32) << 20) + 1));
        const QString settingsText =
            Expected(c.kind, "is larger than the 32 MB a settings file may be");
        for (const QStringList& command :
             {QStringList{"convert", "--to", "WAV", dir.filePath("a.wav")},
              QStringList{"rip", "--drive", dir.filePath("none.cue")}}) {
            const Result result = Vireo(QStringList{command[0], "--settings", settings} +
                                        command.mid(1));
            EXPECT_EQ(result.exitCode, 1) << command[0].toStdString() << result.err.toStdString();
            EXPECT_TRUE(result.err.contains(settingsText)) << result.err.toStdString();
        }

        // The image recorder's state file.
        const QString image = dir.filePath("image");
        ASSERT_TRUE(QDir().mkpath(image));
        ASSERT_TRUE(MakeHostile(c.kind, image + "/disc.state", (qint64(64) << 10) + 1));
        const Result burn = Vireo(
            {"burn", "--drive", "image:" + image, "--type", "data", dir.filePath("a.wav")});
        EXPECT_EQ(burn.exitCode, 1) << burn.err.toStdString();
        EXPECT_TRUE(burn.err.contains("The state file of the image folder is not a regular file "
                                      "or larger than the 64 kB a disc state file may be"))
            << burn.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(image + "/disc.iso"));
        // Listing the recorder reads the same file: the drive is listed, the refusal said.
        const Result drives = Vireo({"drives", "--only-images", "--image-folder", image});
        EXPECT_EQ(drives.exitCode, 1) << drives.out.toStdString();
        EXPECT_TRUE(drives.err.contains("image:" + image + ": Burner Get Medium Information "
                                        "Error: The state file of the image folder is not a "
                                        "regular file or larger than the 64 kB a disc state "
                                        "file may be"))
            << drives.err.toStdString();

        // A burn list, which the user picks: its links are followed, to what must be a file.
        const QString list = dir.filePath("project.vpl");
        ASSERT_TRUE(MakeHostile(c.kind, list, (qint64(16) << 20) + 1));
        const BurnProjectFile project = LoadBurnProject(list);
        EXPECT_TRUE(project.Items.isEmpty());
        EXPECT_TRUE(project.Error.contains(
            Expected(c.kind, "is larger than the 16 MB a burn list may be")))
            << project.Error.toStdString();
    }
}

class ImageFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(Image()));
        ASSERT_TRUE(QDir().mkpath(dir_.filePath("outside")));
        // Just over the 4 seconds an audio CD track must last.
        ASSERT_TRUE(testsupport::WriteWavTone(Source(), kRate, 2, kRate * 21 / 5));
    }
    QString Image() const { return dir_.filePath("image"); }
    QString Source() const { return dir_.filePath("a.wav"); }
    QString Outside(const char* name) const { return dir_.filePath("outside/") + name; }
    Result Burn(const char* type) const
    {
        return Vireo({"burn", "--drive", "image:" + Image(), "--type", type, Source()});
    }
    QTemporaryDir dir_;
};

TEST_F(ImageFolder, LinksInTheFolderNeverLeadAWriteOutside)
{
    ASSERT_TRUE(WriteText(Outside("bin"), "precious bin"));
    ASSERT_TRUE(WriteText(Outside("iso"), "precious iso"));
    ASSERT_TRUE(QFile::link(Outside("bin"), Image() + "/disc.bin.part"));
    ASSERT_TRUE(QFile::link(Outside("iso"), Image() + "/disc.iso"));
    // An appendable data disc, so that a data burn would grow disc.iso in place.
    ASSERT_TRUE(WriteText(Image() + "/disc.state",
                          "medium=CD-RW\nminutes=80\nstatus=appendable\ncontent=data\n"
                          "sessions=1\nusedSectors=200\nlastSessionStart=32\n"));
    for (const char* type : {"audio", "data"}) {
        SCOPED_TRACE(type);
        const Result result = Burn(type);
        EXPECT_EQ(result.exitCode, 1) << result.out.toStdString();
        if (QByteArray(type) == "data") {
            EXPECT_TRUE(result.err.contains("is a link; the image folder must hold the "
                                            "recorder's own files"))
                << result.err.toStdString();
        }
    }
    EXPECT_EQ(Contents(Outside("bin")), "precious bin");
    EXPECT_EQ(Contents(Outside("iso")), "precious iso");

    // A stale part file that is a link is replaced by the recorder's own, not written through.
    QFile::remove(Image() + "/disc.iso");
    QFile::remove(Image() + "/disc.state");
    const Result audio = Burn("audio");
    ASSERT_EQ(audio.exitCode, 0) << audio.err.toStdString();
    EXPECT_EQ(Contents(Outside("bin")), "precious bin");
    EXPECT_FALSE(QFileInfo(Image() + "/disc.bin").isSymLink());
    EXPECT_FALSE(QFileInfo::exists(Image() + "/disc.bin.part"));
}

TEST_F(ImageFolder, OneWriterAtATime)
{
    // A folder locked by another burn is refused at once, and nothing in it changes.
    {
        const int held = ::open(QFile::encodeName(Image() + "/disc.lock").constData(),
                                O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(held, 0);
        ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
        for (const QStringList& arguments :
             {QStringList{"burn", "--drive", "image:" + Image(), "--type", "data", Source()},
              QStringList{"erase", "--drive", "image:" + Image()}}) {
            const Result result = Vireo(arguments);
            EXPECT_EQ(result.exitCode, 1) << arguments[0].toStdString();
            EXPECT_TRUE(result.err.contains("The image folder is in use by another burn."))
                << result.err.toStdString();
        }
        ::close(held);
        EXPECT_EQ(QDir(Image()).entryList(QDir::Files), QStringList{"disc.lock"});
    }

    // Two burns started together: each one that reports success has its session in the image.
    std::vector<std::unique_ptr<QProcess>> burns;
    for (int i = 0; i < 2; ++i) {
        burns.push_back(std::make_unique<QProcess>());
        burns.back()->start(QStringLiteral(VIREO_BINARY_DIR "/vireo"),
                            {"burn", "--drive", "image:" + Image(), "--type", "data", Source()});
    }
    int succeeded = 0;
    for (auto& burn : burns) {
        const Result result = Finish(*burn);
        if (result.exitCode == 0) {
            ++succeeded;
        } else {
            EXPECT_EQ(result.exitCode, 1);
            EXPECT_TRUE(result.err.contains("The image folder is in use by another burn."))
                << result.err.toStdString();
        }
    }
    EXPECT_GE(succeeded, 1);
    EXPECT_TRUE(Contents(Image() + "/disc.state")
                    .contains(QStringLiteral("sessions=%1\n").arg(succeeded).toUtf8()))
        << Contents(Image() + "/disc.state").toStdString();
}

TEST(NonFiniteSamples, ConvertToEveryFormatAndJoinWithoutACrash)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("odd.wav");
    ASSERT_TRUE(WriteNonFiniteWav(source, kRate / 2));
    ASSERT_TRUE(WriteText(dir.filePath("settings.ini"),
                          "[OutputPath]\nConvertAddNew=1\nConvertSaveToAppointed=0\nJoinOutputPath=" +
                              dir.path().toUtf8() + "\n"));
    for (const char* format :
         {"WAV", "MP3", "OGG", "WMA", "AAC", "FLAC", "AIFF", "AU", "M4A", "AC3", "3G2", "3GP"}) {
        const Result result =
            Vireo({"convert", "--settings", dir.filePath("settings.ini"), "--to", format, source});
        EXPECT_EQ(result.exitCode, 0) << format << ": " << result.err.toStdString();
    }
    for (const char* format : {"MP3", "WAV", "OGG", "WMA"}) {
        const Result joined = Vireo({"join", "--settings", dir.filePath("settings.ini"), "--to",
                                     format, source, source});
        EXPECT_EQ(joined.exitCode, 0) << format << ": " << joined.err.toStdString();
    }
    const Result verbose = Vireo({"convert", "--verbose", "--settings",
                                  dir.filePath("settings.ini"), "--to", "MP3", source});
    EXPECT_TRUE(verbose.err.contains("NaN or infinite samples")) << verbose.err.toStdString();
}

TEST(OutputLinks, ADanglingScratchLinkIsReplacedNotFollowed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(testsupport::WriteWavTone(dir.filePath("a.wav"), kRate, 2, kRate / 5));
    ASSERT_TRUE(QDir().mkpath(dir.filePath("outside")));
    ASSERT_TRUE(QFile::link(dir.filePath("outside/taken.mp3"), dir.filePath("a_Tmp.mp3")));
    ASSERT_TRUE(WriteText(dir.filePath("settings.ini"), "[OutputPath]\nConvertSaveToAppointed=0\n"));
    const Result result = Vireo(
        {"convert", "--settings", dir.filePath("settings.ini"), "--to", "MP3", dir.filePath("a.wav")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("outside/taken.mp3")));
    const QFileInfo target(dir.filePath("a.mp3"));
    EXPECT_TRUE(target.isFile());
    EXPECT_FALSE(target.isSymLink());
}

// Every command whose first step fails ends with a message and exit 1, in its own time.
TEST(FirstStep, EveryCommandEndsWithAMessageWhenItFails)
{
    QTemporaryDir dir;
    const QString wav = dir.filePath("a.wav");
    ASSERT_TRUE(testsupport::WriteWavTone(wav, kRate, 2, kRate));
    ASSERT_TRUE(testsupport::WriteJunk(dir.filePath("junk.wav"), 4096));
    const testsupport::CdImage disc =
        testsupport::WriteCdImage(dir.filePath("disc"), testsupport::MixedDisc(2, 75));
    // /proc takes no new file, whoever runs the test.
    const QString settings = dir.filePath("settings.ini");
    ASSERT_TRUE(WriteText(settings, "[OutputPath]\nRipOutputPath=/proc/\nJoinOutputPath=/proc/\n"
                                    "SplitOutputPath=/proc/\nSplitSaveToAppointed=1\n"
                                    "ConvertOutputPath=/proc/\nConvertSaveToAppointed=1\n"));
    const QString image = dir.filePath("image");
    ASSERT_TRUE(QDir().mkpath(image));
    const int held = ::open(QFile::encodeName(image + "/disc.lock").constData(),
                            O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    const QStringList cases[] = {
        {"rip", "--settings", settings, "--no-cddb", "--drive", disc.Cue},
        {"burn", "--drive", "image:" + image, "--type", "audio", wav},
        {"erase", "--drive", "image:" + image},
        {"split", "--settings", settings, "--at", "500", wav},
        {"join", "--settings", settings, "--to", "MP3", wav, wav},
        {"convert", "--settings", settings, "--to", "MP3", wav},
        {"loudness", dir.filePath("junk.wav")},
    };
    for (const QStringList& arguments : cases) {
        const Result result = Vireo(arguments);
        EXPECT_EQ(result.exitCode, 1) << arguments.join(' ').toStdString() << "\n"
                                      << result.err.toStdString();
        EXPECT_FALSE(result.err.trimmed().isEmpty()) << arguments[0].toStdString();
    }
    ::close(held);
}

// SIGTERM, as a desktop session's end sends it, ends a command in order: it stops, cleans up and
// says it was interrupted, long before anyone would reach for SIGKILL.
TEST(Termination, SigtermEndsEveryLongCommandInOrder)
{
    QTemporaryDir dir;
    const QString wav = dir.filePath("long.wav");
    ASSERT_TRUE(testsupport::WriteWavTone(wav, kRate, 2, int64_t(300) * kRate));
    testsupport::ImageSpec spec;
    spec.Tracks = {testsupport::ImageTrack{75 * 240}};
    const testsupport::CdImage disc = testsupport::WriteCdImage(dir.filePath("disc"), spec);
    const QString out = dir.filePath("out");
    ASSERT_TRUE(QDir().mkpath(out));
    const QString settings = dir.filePath("settings.ini");
    ASSERT_TRUE(WriteText(settings, QStringLiteral("[OutputPath]\nRipOutputPath=%1\nJoinOutputPath=%1\n"
                                                   "ConvertOutputPath=%1\nConvertSaveToAppointed=1\n")
                                        .arg(out)
                                        .toUtf8()));
    // A disc for the erase to leave as it was.
    const QString erased = dir.filePath("erased");
    ASSERT_EQ(Vireo({"burn", "--drive", "image:" + erased, "--type", "data", wav}).exitCode, 0);
    const QByteArray erasedState = Contents(erased + "/disc.state");
    struct Case
    {
        QStringList arguments;
        // The command is signalled once this file exists; when empty, at once, with SIGTERM
        // held blocked (as a parent may hand it down) until the command takes it: an erase of
        // the image recorder is over too soon for anything to be watched.
        QString watched;
    };
    const Case cases[] = {
        {{"convert", "--settings", settings, "--to", "MP3", wav}, out + "/long_Tmp.mp3"},
        {{"join", "--settings", settings, "--to", "MP3", wav, wav}, out},
        {{"rip", "--settings", settings, "--no-cddb", "--to", "MP3", "--drive", disc.Cue}, out},
        // Half an hour of audio: copying it into the image takes longer than the signal does.
        {{"burn", "--drive", "image:" + dir.filePath("image"), "--type", "audio", wav, wav, wav,
          wav, wav, wav},
         dir.filePath("image/disc.bin.part")},
        {{"erase", "--drive", "image:" + erased}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0].toStdString());
        QProcess process;
        sigset_t term, before;
        sigemptyset(&term);
        sigaddset(&term, SIGTERM);
        if (c.watched.isEmpty()) pthread_sigmask(SIG_BLOCK, &term, &before);
        process.start(QStringLiteral(VIREO_BINARY_DIR "/vireo"), c.arguments);
        if (c.watched.isEmpty()) {
            if (process.waitForStarted(kHangMs)) ::kill(pid_t(process.processId()), SIGTERM);
            pthread_sigmask(SIG_SETMASK, &before, nullptr);
        }
        ASSERT_TRUE(process.waitForStarted(kHangMs));
        QElapsedTimer waited;
        waited.start();
        const auto started = [&] {
            return c.watched == out ? !QDir(out).entryList(QDir::Files).isEmpty()
                                    : QFileInfo::exists(c.watched);
        };
        while (!c.watched.isEmpty() && !started() && process.state() == QProcess::Running &&
               waited.elapsed() < kHangMs)
            QThread::msleep(10);
        if (!c.watched.isEmpty()) {
            ASSERT_EQ(process.state(), QProcess::Running) << "ended before it could be stopped";
            ::kill(pid_t(process.processId()), SIGTERM);
        }
        const Result result = Finish(process);
        EXPECT_EQ(result.exitCode, 130) << result.err.toStdString();
        for (const QString& left : QDir(out).entryList(QDir::Files))
            QFile::remove(out + "/" + left);
    }
    EXPECT_EQ(Contents(erased + "/disc.state"), erasedState);
    EXPECT_TRUE(QFileInfo(erased + "/disc.iso").isFile());
}

} // namespace
