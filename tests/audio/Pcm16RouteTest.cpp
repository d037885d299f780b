// The 16-bit route of a copy without processing: a 16-bit WAV written from the decoder's samples
// directly holds exactly what the float route (ReadSamples, WriteSamples) writes.
#include "support/Tone.h"

#include "audio/AudioFile2.h"
#include "audio/AudioFile2Pump.h"
#include "audio/codec/SampleConvert.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

using audio::SampleArray;
using audio::TAudioFile2;
using audio::codec::FloatToInt16;

namespace {

constexpr int kRate = 44100;

// Every 16-bit value from -32768 to 32767 once, as stereo frames.
std::vector<int16_t> EverySixteenBitValue()
{
    std::vector<int16_t> values;
    for (int v = -32768; v <= 32767; ++v)
        values.push_back(int16_t(v));
    return values;
}

QByteArray ToBytes(const std::vector<int16_t>& samples)
{
    QByteArray bytes;
    for (int16_t s : samples)
        testsupport::PutLittleEndian(bytes, uint16_t(s), 2);
    return bytes;
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

enum class Route
{
    Direct, // PumpSamples, which takes the 16-bit route when it can
    Float   // ReadSamples and WriteSamples, block by block
};

// Copies `source` into a 16-bit WAV at the source's own format; the target's bytes.
QByteArray CopyTo16BitWav(const QString& source, const QString& target, Route route,
                          qint64 block = 3001)
{
    TAudioFile2 reader;
    reader.OpenFile(source);
    EXPECT_EQ(reader.ErrorCode(), 0) << source.toStdString();
    TAudioFile2 writer;
    writer.SetWAVFormat(reader.SampleRate(), reader.Channels(), 16);
    writer.CreateFile(target);
    EXPECT_EQ(writer.ErrorCode(), 0);
    writer.SetInputFormat(reader.SampleRate(), reader.Channels());
    EXPECT_TRUE(writer.TakesSamples16());
    if (route == Route::Direct) {
        const audio::PumpEnd end = audio::PumpSamples(
            reader, writer, [](int) {}, [] { return false; });
        EXPECT_EQ(end, audio::PumpEnd::EndOfData);
    } else {
        for (SampleArray a = reader.ReadSamples(block); !a.IsEmpty(); a = reader.ReadSamples(block))
            writer.WriteSamples(a);
    }
    writer.CloseFile();
    EXPECT_EQ(writer.ErrorCode(), 0);
    return ReadFile(target);
}

class Pcm16Route : public ::testing::Test
{
protected:
    QString Path(const char* name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

TEST(FloatToInt16, RoundsToNearestEvenAndClipsAsLrintDoes)
{
    // Every float from -1.25 to 1.25 in steps of a quarter of a 16-bit step, ties included.
    for (int q = -4 * 40960; q <= 4 * 40960; ++q) {
        const float sample = float(q) / (4.0f * 32768.0f);
        const long expected = std::clamp(std::lrint(sample * 32768.0f), -32768L, 32767L);
        ASSERT_EQ(FloatToInt16(sample), expected) << "sample " << sample;
    }
    const struct
    {
        float sample;
        int16_t expected;
    } cases[] = {
        {0.5f / 32768, 0},
        {1.5f / 32768, 2},
        {-0.5f / 32768, 0},
        {-2.5f / 32768, -2},
        {1.0f, 32767},
        {-1.0f, -32768},
        {1e10f, 32767},
        {-1e10f, -32768},
        {std::numeric_limits<float>::infinity(), 32767},
        {-std::numeric_limits<float>::infinity(), -32768},
        {std::numeric_limits<float>::quiet_NaN(), -32768},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToInt16(c.sample), c.expected) << "sample " << c.sample;
}

TEST(FloatToInt16, BlocksConvertAsSampleBySample)
{
    // Special values among ordinary ones, at every position of a block of eight.
    std::vector<float> samples;
    for (int i = 0; i < 1003; ++i)
        samples.push_back(float(i % 97 - 48) * 0.0271f + float(i) / 65536.0f);
    const float specials[] = {std::numeric_limits<float>::quiet_NaN(),
                              std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(),
                              1e10f,
                              -1e10f,
                              2.5f / 32768,
                              -3.5f / 32768};
    for (size_t i = 0; i < std::size(specials) * 9; ++i)
        samples[i * 13 % samples.size()] = specials[i % std::size(specials)];
    std::vector<int16_t> expected(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        expected[i] = FloatToInt16(samples[i]);
    std::vector<int16_t> block(samples.size());
    audio::codec::ConvertFloatsToInt16(samples.data(), samples.size(), block.data());
    EXPECT_EQ(block, expected);
    for (const int channels : {1, 2, 3}) {
        // Plane c holds the samples c, c + channels, ...; interleaving them gives the order back.
        const size_t frames = samples.size() / size_t(channels) - 1;
        std::vector<std::vector<float>> planes(static_cast<size_t>(channels));
        for (size_t i = 0; i < (frames + 1) * size_t(channels); ++i)
            planes[i % size_t(channels)].push_back(samples[i]);
        std::vector<const float*> pointers;
        for (const auto& plane : planes)
            pointers.push_back(plane.data());
        std::vector<int16_t> interleaved(frames * size_t(channels));
        audio::codec::InterleavePlanesToInt16(pointers.data(), channels, 1, frames,
                                              interleaved.data());
        EXPECT_TRUE(std::equal(interleaved.begin(), interleaved.end(), expected.begin() + channels))
            << channels << " channels";
    }
}

TEST_F(Pcm16Route, SixteenBitInputComesBackUnchanged)
{
    const std::vector<int16_t> values = EverySixteenBitValue();
    ASSERT_TRUE(testsupport::WriteRawWav(Path("all.wav"), 1, kRate, 16, 2, ToBytes(values)));
    const QByteArray data = ToBytes(values);
    for (const Route route : {Route::Direct, Route::Float}) {
        const QByteArray copy = CopyTo16BitWav(Path("all.wav"), Path("copy.wav"), route);
        EXPECT_EQ(copy.mid(44), data) << (route == Route::Direct ? "direct" : "float");
    }
    // Blocks that end inside a decoded frame take the remainder from what was kept back.
    TAudioFile2 reader;
    reader.OpenFile(Path("all.wav"));
    std::vector<int16_t> all, block;
    for (qint64 n = 1; reader.ReadSamples16(n, block) > 0; n = n * 3 % 5000 + 1)
        all.insert(all.end(), block.begin(), block.end());
    EXPECT_EQ(all, values);
}

TEST_F(Pcm16Route, BothRoutesWriteTheSameFileForEveryKindOfSource)
{
    // Float decoders (MP3, Vorbis, WMA, float WAV), 8-, 24-bit and 16-bit PCM, mono and stereo.
    ASSERT_TRUE(testsupport::MakeTone(
        Path("tone.mp3"), [](TAudioFile2& w) { w.SetMP3Format(kRate, 128, 2); }, 3 * kRate));
    ASSERT_TRUE(testsupport::MakeTone(
        Path("tone.ogg"), [](TAudioFile2& w) { w.SetOGGFormat(kRate, 2, 128, 0, 0, 599); },
        3 * kRate));
    ASSERT_TRUE(testsupport::MakeTone(
        Path("tone.wma"), [](TAudioFile2& w) { w.SetWMAFormat(15); }, 3 * kRate));
    ASSERT_TRUE(testsupport::WriteWavTone(Path("tone8.wav"), kRate, 1, 2 * kRate, 8));
    ASSERT_TRUE(testsupport::WriteWavTone(Path("tone16.wav"), kRate, 1, 2 * kRate, 16));
    // Float samples beyond full scale, and 24-bit samples between the 16-bit steps.
    QByteArray floats, wide;
    for (int i = 0; i < 2 * kRate; ++i) {
        const float v = 1.3f * std::sin(float(i) * 0.01f);
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        testsupport::PutLittleEndian(floats, bits, 4);
        testsupport::PutLittleEndian(wide,
                                     uint32_t(int32_t(8388607.0 * std::sin(double(i) * 0.003))), 3);
    }
    ASSERT_TRUE(testsupport::WriteRawWav(Path("float.wav"), 3, kRate, 32, 2, floats));
    ASSERT_TRUE(testsupport::WriteRawWav(Path("wide.wav"), 1, kRate, 24, 1, wide));
    for (const char* name :
         {"tone.mp3", "tone.ogg", "tone.wma", "tone8.wav", "tone16.wav", "float.wav", "wide.wav"}) {
        const QByteArray direct = CopyTo16BitWav(Path(name), Path("direct.wav"), Route::Direct);
        const QByteArray viaFloat = CopyTo16BitWav(Path(name), Path("float16.wav"), Route::Float);
        EXPECT_GT(direct.size(), 44 + kRate) << name;
        EXPECT_TRUE(direct == viaFloat) << name;
    }
}

TEST_F(Pcm16Route, TakenOnlyForSixteenBitOutputWithoutConversion)
{
    struct Case
    {
        const char* what;
        std::function<void(TAudioFile2&)> choose;
        int inputRate, inputChannels;
        bool takes;
    };
    const Case cases[] = {
        {"16-bit at the input format", [](TAudioFile2& w) { w.SetWAVFormat(kRate, 2, 16); }, kRate,
         2, true},
        {"8-bit", [](TAudioFile2& w) { w.SetWAVFormat(kRate, 2, 8); }, kRate, 2, false},
        {"another rate", [](TAudioFile2& w) { w.SetWAVFormat(kRate, 2, 16); }, 48000, 2, false},
        {"mono input", [](TAudioFile2& w) { w.SetWAVFormat(kRate, 2, 16); }, kRate, 1, false},
        {"MP3", [](TAudioFile2& w) { w.SetMP3Format(kRate, 128, 2); }, kRate, 2, false},
    };
    for (const Case& c : cases) {
        TAudioFile2 writer;
        c.choose(writer);
        writer.CreateFile(Path("t.out"));
        ASSERT_EQ(writer.ErrorCode(), 0) << c.what;
        writer.SetInputFormat(c.inputRate, c.inputChannels);
        EXPECT_EQ(writer.TakesSamples16(), c.takes) << c.what;
        writer.DiscardFile();
        EXPECT_FALSE(writer.TakesSamples16()) << c.what;
    }
}

} // namespace
