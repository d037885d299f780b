#pragma once
// For the burner's tests: sources of an audio CD and the check of the image burned from them.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace testsupport {

// A WAV, an MP3 and an OGG tone at 44100 Hz stereo in `folder`, of different lengths a little
// over the 4 seconds of the shortest audio CD track; empty when one cannot be written.
QStringList MakeAudioCdSources(const QString& folder);

// Sources for a burn read back by the ripper: an 8-bit WAV (whose low bytes are all zero once
// widened to 16 bits), an MP3 and an OGG tone at 44100 Hz stereo, tagged with one album and
// artist and with titles that quoting, slashes and letters beyond ASCII put to the test.
struct TaggedSource
{
    QString Path;
    QString Title; // as the files' tags hold it
};
struct TaggedSources
{
    std::vector<TaggedSource> Tracks; // WAV, MP3, OGG; empty when one cannot be written
    QString Album, Artist;
};
TaggedSources MakeTaggedAudioCdSources(const QString& folder);

// The file decoded with our reader and turned into CD samples as a burner does (nearest 16-bit
// value, clipped); the file must be 44100 Hz stereo.
std::vector<int16_t> CdSamplesOf(const QString& path);

// What a disc track burned from the file holds: CdSamplesOf padded with silence to whole
// 2352-byte sectors.
std::vector<int16_t> CdTrackSamplesOf(const QString& path);

// Compares an audio image (disc.bin: the tracks one after the other, each padded to whole
// 2352-byte sectors) with its sources; empty when every sample matches, else what differs.
QString CompareAudioImage(const QString& binPath, const QStringList& sources);

// What `xorriso -indev ISO -ls` lists of the image's root: one quoted name a line.
QString IsoListing(const QString& iso);

} // namespace testsupport
