#pragma once
// For the burner's tests: sources of an audio CD and the check of the image burned from them.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace testsupport {

// A WAV, an MP3 and an OGG tone at 44100 Hz stereo in `folder`, short, of different lengths;
// empty when one cannot be written.
QStringList MakeAudioCdSources(const QString& folder);

// The file decoded with our reader and turned into CD samples as a burner does (nearest 16-bit
// value, clipped); the file must be 44100 Hz stereo.
std::vector<int16_t> CdSamplesOf(const QString& path);

// Compares an audio image (disc.bin: the tracks one after the other, each padded to whole
// 2352-byte sectors) with its sources; empty when every sample matches, else what differs.
QString CompareAudioImage(const QString& binPath, const QStringList& sources);

// What `xorriso -indev ISO -ls` lists of the image's root: one quoted name a line.
QString IsoListing(const QString& iso);

} // namespace testsupport
