#pragma once
// Tones written through our own writer, in any format it writes.

#include "audio/AudioFile2.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace testsupport {

// Gives the writer its output format: one of its Set...Format calls.
using ChooseFormat = std::function<void(audio::TAudioFile2&)>;
// The interleaved samples of `count` frames from frame `first` on.
using Signal = std::function<std::vector<float>(int64_t first, int64_t count)>;

// Interleaved sine frames: 440 Hz on the first channel, 660 Hz on the others, at half scale.
std::vector<float> Sine(int rate, int channels, int64_t frames, int64_t firstFrame = 0);

// Writes `frames` frames of `signal` at rate/channels in one-second arrays through a TAudioFile2
// that `choose` gives its format; false when the writer reports an error.
bool WriteSignal(const QString& path, const ChooseFormat& choose, int rate, int channels,
                 int64_t frames, const Signal& signal);

// The Sine tone, written as WriteSignal does.
bool MakeTone(const QString& path, const ChooseFormat& choose, int64_t frames, int rate = 44100,
              int channels = 2);

// The Sine tone as a PCM WAV file of `bits` bits per sample.
bool WriteWavTone(const QString& path, int rate, int channels, int64_t frames, int bits = 16);

// Appends the `size` low bytes of `value`, least significant first.
void PutLittleEndian(QByteArray& bytes, uint32_t value, int size);

// A WAV file of raw sample bytes, made by hand rather than by our writer: format tag 1 (PCM) or
// 3 (IEEE float).
bool WriteRawWav(const QString& path, int tag, int rate, int bits, int channels,
                 const QByteArray& data);

} // namespace testsupport
