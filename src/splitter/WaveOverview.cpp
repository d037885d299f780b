#include "splitter/WaveOverview.h"

#include "audio/AudioFile2.h"

#include <cmath>

namespace {
constexpr qint64 kReadFrames = 65536;
}

TWaveOverview::TWaveOverview(QString path, int columns) : path_(std::move(path)), columns_(columns)
{
}

void TWaveOverview::Execute()
{
    audio::TAudioFile2 file;
    file.OpenFile(path_, 0, 1);
    const qint64 total = file.SampleCount();
    if (file.ErrorCode() != audio::TAudioFile2::kNoError || total <= 0 || columns_ <= 0) return;
    std::vector<float> peaks(size_t(columns_), 0.0f);
    qint64 frame = 0;
    while (!Terminated()) {
        const audio::SampleArray block = file.ReadSamples(kReadFrames);
        if (block.IsEmpty()) break;
        const int channels = block.Channels();
        const float* samples = block.Data();
        for (size_t f = 0; f < block.FrameCount(); ++f, ++frame) {
            const size_t column = size_t(std::min<qint64>(columns_ - 1, frame * columns_ / total));
            for (int c = 0; c < channels; ++c)
                peaks[column] = std::max(peaks[column], std::fabs(samples[f * channels + c]));
        }
    }
    file.CloseFile();
    if (!Terminated()) peaks_ = std::move(peaks);
}
