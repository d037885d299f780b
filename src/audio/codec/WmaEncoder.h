#pragma once

#include "audio/codec/Encoder.h"

#include <QStringList>
#include <memory>

namespace audio::codec {

// One entry of the WMA profile list: "44100Hz,stereo,128kbps".
struct WmaProfile
{
    int SampleRate = 0;
    int Channels = 0;
    int BitRate = 0;     // kbit/s as the profile names it
    int BitRateUsed = 0; // kbit/s really written (the encoder's lowest is 24)
};

constexpr int kWmaProfileCount = 60;
constexpr int kWmaMinimumBitRate = 24; // FFmpeg's wmav2 refuses less

// The profile list texts, 1-based profile n is entry n - 1.
const QStringList& WmaProfileTexts();
// Profile 1..kWmaProfileCount, or nullopt-like zero profile for any other number.
WmaProfile WmaProfileFor(int profileNumber);

// Windows Media Audio 2 in an ASF file through FFmpeg.
std::unique_ptr<Encoder> CreateWmaEncoder(const QString& path, int profileNumber, QString* error);

} // namespace audio::codec
