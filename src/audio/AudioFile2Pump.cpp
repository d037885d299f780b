#include "audio/AudioFile2Pump.h"

#include "audio/AudioFile2.h"

#include <algorithm>
#include <vector>

namespace audio {
namespace {
// Block for a source whose format reads as 0, so the loop still moves forward.
constexpr qint64 kFallbackBlockFrames = 44100;
} // namespace

int PumpPercent(int64_t position, int64_t sampleCount)
{
    if (sampleCount <= 0) return 0;
    return int(std::clamp<int64_t>(position, 0, sampleCount) * 100 / sampleCount);
}

PumpEnd PumpSamples(TAudioFile2& source, TAudioFile2& target,
                    const std::function<void(int percent)>& report,
                    const std::function<bool()>& stopRequested, int64_t* framesRead,
                    const PumpStage& stage)
{
    int64_t read = 0;
    const auto end = [&](PumpEnd how) {
        if (framesRead) *framesRead = read;
        return how;
    };
    const qint64 blockFrames = qint64(source.FileChannels()) * source.FileSampleRate();
    const qint64 block = blockFrames > 0 ? blockFrames : kFallbackBlockFrames;
    target.SetInputFormat(source.SampleRate(), source.Channels());
    const qint64 sampleCount = source.SampleCount();
    int64_t position = 0;
    // Without any conversion or stage asked for, 16-bit output is written from the decoder's
    // samples straight away; both routes write the same values.
    const bool direct = !stage && target.TakesSamples16();
    std::vector<int16_t> samples16;
    for (;;) {
        int64_t frames = 0;
        if (direct) {
            frames = source.ReadSamples16(block, samples16);
            if (frames > 0) target.WriteSamples16(samples16.data(), frames);
        } else {
            const SampleArray samples = source.ReadSamples(block);
            const int channels = source.Channels() > 0 ? source.Channels() : samples.Channels();
            frames = int64_t(samples.SampleCount()) / channels;
            if (!samples.IsEmpty()) target.WriteSamples(stage ? stage(samples) : samples);
        }
        if (frames == 0) {
            report(100);
            return end(PumpEnd::EndOfData);
        }
        if (target.ErrorCode() != TAudioFile2::kNoError) return end(PumpEnd::WriteFailed);
        read += frames;
        position = std::min<int64_t>(position + frames, std::max<int64_t>(sampleCount, 0));
        report(PumpPercent(position, sampleCount));
        if (stopRequested()) return end(PumpEnd::Stopped);
    }
}

} // namespace audio
