// Where a 16-bit PCM WAV keeps its samples, found from its header alone, and the files whose
// bytes are not such samples refused.

#include "audio/codec/WavData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using audio::codec::FindWavPcm16;
using audio::codec::WavData;

std::string Le16(uint32_t v)
{
    return std::string{char(v & 0xff), char((v >> 8) & 0xff)};
}
std::string Le32(uint32_t v)
{
    return Le16(v & 0xffff) + Le16(v >> 16);
}
std::string Chunk(const std::string& id, const std::string& body, uint32_t size)
{
    return id + Le32(size) + body + (size & 1 ? std::string(1, '\0') : std::string());
}
std::string Fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, uint16_t align,
                const std::string& extension = {})
{
    const std::string body = Le16(tag) + Le16(channels) + Le32(rate) + Le32(rate * align) +
                             Le16(align) + Le16(bits) + extension;
    return Chunk("fmt ", body, uint32_t(body.size()));
}
std::string Riff(const std::string& chunks)
{
    return "RIFF" + Le32(uint32_t(4 + chunks.size())) + "WAVE" + chunks;
}
// The extensible form's tail: valid bits, channel mask and the GUID of the sample format.
std::string Extension(uint16_t subFormat)
{
    return Le16(22) + Le16(16) + Le32(3) + Le16(subFormat) + std::string(14, 'g');
}

std::optional<WavData> Find(const std::string& file)
{
    return FindWavPcm16(
        [&file](int64_t offset, void* buffer, int64_t size) -> int64_t {
            if (offset >= int64_t(file.size())) return 0;
            const int64_t n = std::min<int64_t>(size, int64_t(file.size()) - offset);
            std::memcpy(buffer, file.data() + offset, size_t(n));
            return n;
        },
        int64_t(file.size()));
}

} // namespace

TEST(WavData, FindsTheSamplesOfPlainAndExtensible16BitPcm)
{
    const std::string samples(4 * 100, 's');
    struct Case
    {
        const char* what;
        std::string file;
        int64_t offset, frames;
        int channels;
        int64_t bytes;
    };
    const std::string list = Chunk("LIST", std::string(5, 'l'), 5); // odd: padded
    const Case cases[] = {
        {"plain stereo", Riff(Fmt(1, 2, 44100, 16, 4) + Chunk("data", samples, 400)), 44, 100, 2,
         400},
        {"mono", Riff(Fmt(1, 1, 8000, 16, 2) + Chunk("data", samples, 400)), 44, 200, 1, 400},
        {"a chunk ahead of the data",
         Riff(Fmt(1, 2, 44100, 16, 4) + list + Chunk("data", samples, 400)), 44 + 14, 100, 2, 400},
        {"extensible PCM",
         Riff(Fmt(0xFFFE, 2, 48000, 16, 4, Extension(1)) + Chunk("data", samples, 400)), 68, 100, 2,
         400},
        {"data longer than the file: what the file holds",
         Riff(Fmt(1, 2, 44100, 16, 4) + Chunk("data", samples, 4000)), 44, 100, 2, 400},
        {"a partial frame at the end is left out",
         Riff(Fmt(1, 2, 44100, 16, 4) + Chunk("data", samples.substr(0, 399), 399)), 44, 99, 2,
         399},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<WavData> data = Find(c.file);
        ASSERT_TRUE(data);
        EXPECT_EQ(data->Offset, c.offset);
        EXPECT_EQ(data->Frames, c.frames);
        EXPECT_EQ(data->Channels, c.channels);
        EXPECT_EQ(data->Bytes, c.bytes);
        EXPECT_EQ(c.file.substr(size_t(data->Offset), 4), "ssss");
    }
}

TEST(WavData, RefusesWhatIsNotPlain16BitPcm)
{
    const std::string samples(400, 's');
    const std::string data = Chunk("data", samples, 400);
    struct Case
    {
        const char* what;
        std::string file;
    };
    const Case cases[] = {
        {"24-bit", Riff(Fmt(1, 2, 44100, 24, 6) + data)},
        {"8-bit", Riff(Fmt(1, 2, 44100, 8, 2) + data)},
        {"float", Riff(Fmt(3, 2, 44100, 32, 8) + data)},
        {"ADPCM", Riff(Fmt(2, 2, 44100, 16, 4) + data)},
        {"extensible float", Riff(Fmt(0xFFFE, 2, 44100, 16, 4, Extension(3)) + data)},
        {"block that is no frame", Riff(Fmt(1, 2, 44100, 16, 6) + data)},
        {"no channels", Riff(Fmt(1, 0, 44100, 16, 0) + data)},
        {"data before its format", Riff(data + Fmt(1, 2, 44100, 16, 4))},
        {"short format", Riff(Chunk("fmt ", std::string(10, '\0'), 10) + data)},
        {"no data chunk", Riff(Fmt(1, 2, 44100, 16, 4))},
        {"not RIFF", "RIFX" + Riff(Fmt(1, 2, 44100, 16, 4) + data).substr(4)},
        {"not WAVE", Riff(Fmt(1, 2, 44100, 16, 4) + data).replace(8, 4, "AVI ")},
        {"cut inside the header", Riff(Fmt(1, 2, 44100, 16, 4)).substr(0, 30)},
        {"empty", ""},
        {"too many chunks ahead",
         [] {
             std::string chunks = Fmt(1, 2, 44100, 16, 4);
             for (int i = 0; i < 300; ++i)
                 chunks += Chunk("junk", "", 0);
             return Riff(chunks + Chunk("data", std::string(4, 's'), 4));
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(Find(c.file));
    }
}
