#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kBytesPerFrame = 2 * kChannels;

// FFmpeg's notes and warnings that a successful run must not show.
const char* const kFFmpegNotes[] = {
    "Output #",                     // the output's description
    "Qavg",                         // the AAC encoder's closing statistics
    "detected only with low score", // a guessed input format
    "Estimating duration",          // a length taken from the bit rate
    "Packet corrupt",               // the demuxer's note on a short last packet
    "Skipping",                     // the MP3 reader's junk before the first frame
};

// A 16-bit stereo sine WAV whose header states `statedFrames` and whose data holds `frames`,
// then `extraBytes` of one more frame, as in a file cut inside a sample.
QByteArray WavBytes(int64_t frames, int64_t statedFrames, int extraBytes = 0)
{
    const auto le32 = [](QByteArray& out, quint32 v) {
        v = qToLittleEndian(v);
        out.append(reinterpret_cast<const char*>(&v), 4);
    };
    const auto le16 = [](QByteArray& out, quint16 v) {
        v = qToLittleEndian(v);
        out.append(reinterpret_cast<const char*>(&v), 2);
    };
    const quint32 dataBytes = quint32(statedFrames * kBytesPerFrame);
    QByteArray out("RIFF");
    le32(out, 36 + dataBytes);
    out.append("WAVEfmt ");
    le32(out, 16);
    le16(out, 1);
    le16(out, kChannels);
    le32(out, kRate);
    le32(out, kRate * kBytesPerFrame);
    le16(out, kBytesPerFrame);
    le16(out, 16);
    out.append("data");
    le32(out, dataBytes);
    for (int64_t i = 0; i < frames; ++i) {
        const auto v = qint16(16000 * std::sin(2 * M_PI * 440.0 * double(i) / kRate));
        for (int c = 0; c < kChannels; ++c)
            le16(out, quint16(v));
    }
    return out + QByteArray(extraBytes, '\x11');
}

class CodecLog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        Write("settings.ini", "[OutputFormat]\nMP3BitRate=5\n"
                              "[OutputPath]\nConvertAddNew=1\nConvertSaveToAppointed=0\n");
    }

    QString Write(const char* name, const QByteArray& bytes)
    {
        const QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    struct Result
    {
        int exitCode = -1;
        QString err;
    };

    Result Vireo(const QStringList& arguments)
    {
        QProcess process;
        process.start(QStringLiteral(VIREO_BINARY_DIR "/vireo"), arguments);
        process.waitForFinished(-1);
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromLocal8Bit(process.readAllStandardError())};
    }

    QStringList ConvertArguments(const char* format, const QString& source) const
    {
        return {"convert", "--settings", dir_.filePath("settings.ini"), "--to", format, source};
    }

    QTemporaryDir dir_;
};

TEST_F(CodecLog, SuccessfulRunsShowNoneOfFFmpegsNotes)
{
    // A file cut short at a frame boundary: its header states twice the data it holds.
    const QString cut = Write("cut.wav", WavBytes(kRate / 2, kRate));
    const QString whole = Write("whole.wav", WavBytes(kRate, kRate));
    ASSERT_EQ(Vireo(ConvertArguments("MP3", whole)).exitCode, 0);
    // An MP3 that starts inside a frame, as a recording taken from the middle of a stream.
    QFile mp3(dir_.filePath("whole.mp3"));
    ASSERT_TRUE(mp3.open(QIODevice::ReadOnly));
    const QString midStream = Write("mid-stream.mp3", mp3.readAll().mid(1000));

    struct Case
    {
        const char* what;
        QStringList arguments;
    };
    const Case cases[] = {
        {"convert to FLAC", ConvertArguments("FLAC", cut)},
        {"convert to M4A", ConvertArguments("M4A", cut)},
        {"info of an MP3", {"info", midStream}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result result = Vireo(c.arguments);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        for (const char* note : kFFmpegNotes)
            EXPECT_FALSE(result.err.contains(QLatin1String(note))) << result.err.toStdString();
        EXPECT_FALSE(result.err.contains(QLatin1String(" @ 0x"))) << result.err.toStdString();
    }
}

TEST_F(CodecLog, FFmpegErrorsShowAsOneLineNamedByTheProgram)
{
    // A WAV cut inside its first sample: the PCM decoder reports an error for its one packet.
    const QString source = Write("ragged.wav", WavBytes(0, 1, 1));
    const Result result = Vireo(ConvertArguments("OGG", source));
    const QStringList lines = result.err.split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    for (const QString& line : lines)
        EXPECT_TRUE(line.startsWith(QLatin1String("vireo: [pcm_s16le @ 0x")) ||
                    line.startsWith(QLatin1String("vireo convert: ")))
            << line.toStdString();
    EXPECT_TRUE(result.err.contains(QLatin1String("Invalid PCM packet")))
        << result.err.toStdString();
    // Nothing of it decodes: the run fails, saying so, and leaves no target.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(
        result.err.contains(QLatin1String("ragged.wav: holds no sound that could be decoded")))
        << result.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir_.filePath("ragged.ogg")));
}

TEST_F(CodecLog, VerboseShowsTheNotesToo)
{
    const QString cut = Write("cut.wav", WavBytes(kRate / 2, kRate));
    const Result quiet = Vireo(ConvertArguments("FLAC", cut));
    QFile::remove(dir_.filePath("cut.flac"));
    QStringList verbose = ConvertArguments("FLAC", cut);
    verbose.insert(1, QStringLiteral("--verbose"));
    const Result loud = Vireo(verbose);
    EXPECT_EQ(loud.exitCode, 0) << loud.err.toStdString();
    EXPECT_FALSE(quiet.err.contains(QLatin1String(" @ 0x")));
    EXPECT_TRUE(loud.err.contains(QLatin1String(" @ 0x"))) << loud.err.toStdString();
}

} // namespace
