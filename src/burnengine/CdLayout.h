#pragma once

#include "audio/cd/CueText.h"

#include <cstdint>
#include <string>
#include <vector>

namespace burnengine {

// CD audio: 44100 Hz, two channels, 16-bit little-endian; 588 frames to a 2352-byte sector, 75
// sectors a second. Data discs hold 2048 bytes in the same sectors.
constexpr int kCdRate = 44100;
constexpr int kCdChannels = 2;
constexpr int kCdFrameBytes = 4;
constexpr int kAudioSectorBytes = 2352;
constexpr int kDataSectorBytes = 2048;
constexpr int kFramesPerSector = kAudioSectorBytes / kCdFrameBytes;
constexpr int kSectorsPerSecond = 75;
constexpr int kMaxAudioTracks = 99;
// 74 and 80 minute discs.
constexpr int64_t kSectors74 = 74 * 60 * kSectorsPerSecond; // 333 000
constexpr int64_t kSectors80 = 80 * 60 * kSectorsPerSecond; // 360 000

inline int64_t SectorsForFrames(int64_t frames)
{
    return (frames + kFramesPerSector - 1) / kFramesPerSector;
}

inline int64_t SectorsForBytes(int64_t bytes, int sectorBytes)
{
    return (bytes + sectorBytes - 1) / sectorBytes;
}

using audio::cd::AppendCueField;
using audio::cd::CueText;
using audio::cd::MsfText;

struct CueTrack
{
    std::string title;
    std::string performer;
    int64_t sectors = 0;
};

// The cue sheet of one BINARY file holding the tracks back to back. Disc-level TITLE and
// PERFORMER lines appear when the texts are not empty, a track's own lines likewise.
std::string CueSheetText(const std::string& binName, const std::string& discTitle,
                         const std::string& discPerformer, const std::vector<CueTrack>& tracks);

} // namespace burnengine
