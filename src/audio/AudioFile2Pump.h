#pragma once

#include "audio/SampleArray.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace audio {

class TAudioFile2;

// Whole percentage of `position` frames in `sampleCount`, in 64-bit arithmetic; 0 when the
// length is unknown (0 or less), 100 from the moment the position reaches the length.
int PumpPercent(int64_t position, int64_t sampleCount);

enum class PumpEnd
{
    EndOfData,
    Stopped,
    WriteFailed
};

// A step between reading a block and writing it; what it returns is written.
using PumpStage = std::function<SampleArray(const SampleArray& samples)>;

// The conversion loop shared by every job that copies one open file into one created file:
// read a block of FileChannels x FileSampleRate frames, write it, report the percentage, check
// the stop request; at the empty read report 100. Leaves both files open for the caller.
// `framesRead`, when given, receives the number of frames the source delivered; `stage`, when
// given, changes every block before it is written.
PumpEnd PumpSamples(TAudioFile2& source, TAudioFile2& target,
                    const std::function<void(int percent)>& report,
                    const std::function<bool()>& stopRequested, int64_t* framesRead = nullptr,
                    const PumpStage& stage = {});

} // namespace audio
