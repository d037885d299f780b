#include "support/Tone.h"

#include "audio/AudioFile2.h"
#include "audio/AudioFile2LameEnc.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using audio::SampleArray;
using audio::TAudioFile2;
using testsupport::Sine;

namespace {

constexpr int kRate = 44100;

// Every frame the reader delivers, in blocks of `block` frames.
std::vector<float> ReadAll(TAudioFile2& reader, qint64 block = 4096)
{
    std::vector<float> all;
    for (;;) {
        const SampleArray a = reader.ReadSamples(block);
        if (a.IsEmpty()) return all;
        all.insert(all.end(), a.Data(), a.Data() + a.SampleCount());
    }
}

class AudioFile2Read : public ::testing::Test
{
protected:
    QString Path(const char* name) const { return dir_.filePath(name); }

    // A 44100 Hz stereo tone of `frames` frames in the format the writer was given.
    QString Make(const char* name, const std::function<void(TAudioFile2&)>& choose, int64_t frames)
    {
        EXPECT_TRUE(testsupport::MakeTone(dir_.filePath(name), choose, frames)) << name;
        return dir_.filePath(name);
    }

    QTemporaryDir dir_;
};

TEST_F(AudioFile2Read, WavReadsBackWhatWasWritten)
{
    const int64_t frames = 2 * kRate + 77;
    const QString path = Make(
        "a.wav", [](TAudioFile2& w) { w.SetWAVFormat(kRate, 2, 16); }, frames);
    TAudioFile2 reader;
    reader.SetUseWMA(true);
    reader.OpenFile(path, 0, 1);
    ASSERT_EQ(reader.ErrorCode(), 0);
    EXPECT_EQ(reader.SampleCount(), frames);
    EXPECT_EQ(reader.FileSampleRate(), kRate);
    EXPECT_EQ(reader.SampleRate(), kRate);
    EXPECT_EQ(reader.FileChannels(), 2);
    EXPECT_EQ(reader.Channels(), 2);
    const std::vector<float> all = ReadAll(reader, 1000);
    const std::vector<float> expected = Sine(kRate, 2, frames);
    ASSERT_EQ(all.size(), expected.size());
    for (size_t i = 0; i < all.size(); i += 97)
        ASSERT_NEAR(all[i], expected[i], 1.0 / 32768 + 1e-6) << i;
}

TEST_F(AudioFile2Read, PastTheEndEveryReadIsEmpty)
{
    const QString path = Make(
        "b.wav", [](TAudioFile2& w) { w.SetWAVFormat(kRate, 2, 16); }, 5000);
    TAudioFile2 reader;
    reader.OpenFile(path);
    EXPECT_EQ(reader.ReadSamples(4000).FrameCount(), 4000u);
    EXPECT_EQ(reader.ReadSamples(4000).FrameCount(), 1000u);
    for (int i = 0; i < 3; ++i) {
        const SampleArray empty = reader.ReadSamples(4000);
        EXPECT_TRUE(empty.IsEmpty());
        EXPECT_EQ(empty.UpperBound(), -1);
    }
    EXPECT_EQ(reader.ErrorCode(), 0);
}

TEST_F(AudioFile2Read, SeekIsFrameExactInEveryFormat)
{
    const int64_t frames = 6 * kRate + 300;
    struct Case
    {
        const char* name;
        std::function<void(TAudioFile2&)> choose;
        float tolerance;
    };
    const Case cases[] = {
        {"s.wav", [](TAudioFile2& w) { w.SetWAVFormat(kRate, 2, 16); }, 0.0f},
        {"s.mp3", [](TAudioFile2& w) { w.SetMP3Format(kRate, 128, 2); }, 0.0f},
        {"s.ogg", [](TAudioFile2& w) { w.SetOGGFormat(kRate, 2, 128, 0, 0, 599); }, 1e-4f},
        {"s.wma", [](TAudioFile2& w) { w.SetWMAFormat(15); }, 0.0f},
    };
    for (const Case& c : cases) {
        const QString path = Make(c.name, c.choose, frames);
        TAudioFile2 reader;
        reader.OpenFile(path);
        ASSERT_EQ(reader.ErrorCode(), 0) << c.name;
        const std::vector<float> linear = ReadAll(reader, 3000);
        const int64_t total = int64_t(linear.size()) / 2;
        for (const int64_t target :
             {int64_t(4 * kRate + 11), int64_t(1000), int64_t(0), total - 10, int64_t(kRate / 2)}) {
            EXPECT_EQ(reader.Seek(target, 3), target) << c.name;
            const SampleArray got = reader.ReadSamples(2048);
            const size_t expectFrames = size_t(std::min<int64_t>(2048, total - target));
            ASSERT_EQ(got.FrameCount(), expectFrames) << c.name << " at " << target;
            for (size_t i = 0; i < got.SampleCount(); ++i)
                ASSERT_NEAR(got[i], linear[size_t(target) * 2 + i], c.tolerance)
                    << c.name << " at " << target << " sample " << i;
        }
    }
}

TEST_F(AudioFile2Read, Mp3LengthIsExactAndGapless)
{
    const int64_t frames = 3 * kRate + 5;
    const QString path = Make(
        "g.mp3", [](TAudioFile2& w) { w.SetMP3Format(kRate, 192, 2); }, frames);
    TAudioFile2 reader;
    reader.OpenFile(path);
    EXPECT_EQ(reader.SampleCount(), frames);
    EXPECT_EQ(int64_t(ReadAll(reader).size()) / 2, frames);
}

TEST_F(AudioFile2Read, SeekBeyondTheEndThenReadIsEmpty)
{
    const QString path = Make(
        "c.wav", [](TAudioFile2& w) { w.SetWAVFormat(kRate, 1, 8); }, 3000);
    TAudioFile2 reader;
    reader.OpenFile(path);
    EXPECT_EQ(reader.Seek(1000000), 3000);
    EXPECT_TRUE(reader.ReadSamples(100).IsEmpty());
    EXPECT_TRUE(reader.ReadSamples(100).IsEmpty());
    EXPECT_EQ(reader.Seek(2990), 2990);
    EXPECT_EQ(reader.ReadSamples(100).FrameCount(), 10u);
}

TEST_F(AudioFile2Read, CloseWithNothingOpenDoesNothing)
{
    TAudioFile2 file;
    file.CloseFile();
    file.CloseFile();
    EXPECT_EQ(file.ErrorCode(), 0);
    EXPECT_TRUE(file.ReadSamples(100).IsEmpty());
    EXPECT_EQ(file.SampleCount(), 0);

    const QString path = Make(
        "d.wav", [](TAudioFile2& w) { w.SetWAVFormat(kRate, 2, 16); }, 100);
    file.OpenFile(path);
    file.CloseFile();
    EXPECT_TRUE(file.ReadSamples(100).IsEmpty());
    EXPECT_EQ(file.SampleCount(), 0);
}

TEST_F(AudioFile2Read, BadFilesSetErrorCodeAndNoLength)
{
    QFile empty(Path("empty.mp3"));
    empty.open(QIODevice::WriteOnly);
    empty.close();
    QFile text(Path("text.wav"));
    text.open(QIODevice::WriteOnly);
    text.write("This is not audio at all, only a few words of text.\n");
    text.close();
    for (const QString& path : {Path("missing.wav"), Path("empty.mp3"), Path("text.wav")}) {
        TAudioFile2 reader;
        reader.OpenFile(path);
        EXPECT_NE(reader.ErrorCode(), 0) << path.toStdString();
        EXPECT_EQ(reader.SampleCount(), 0);
        EXPECT_TRUE(reader.ReadSamples(100).IsEmpty());
        EXPECT_FALSE(reader.ErrorText().isEmpty());
    }
}

} // namespace
