#pragma once
// Disc images for the ripper's tests: a cue sheet and its raw 2352-byte sectors, as a burner writes
// them, with audio tracks made of tones, data tracks and CD-TEXT.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace testsupport {

struct ImageTrack
{
    int Sectors = 75;
    bool Data = false;         // a MODE1/2352 track of patterned bytes
    double Frequency = 440;    // of the left channel; the right one is a fifth above
    int Session = 0;           // from 0; a change writes "REM SESSION nn" before the track
    QString Title{}, Artist{}; // CD-TEXT of the track, when not empty
    double Level = 1.0;        // scales the tone, for tracks of another loudness
    QString Isrc{};            // written as the track's ISRC, when not empty
    int Pregap = 0; // of the track's sectors, those before INDEX 01 (INDEX 00 at the first)
};

struct ImageSpec
{
    std::vector<ImageTrack> Tracks;
    QString AlbumTitle, AlbumArtist; // CD-TEXT of the disc, when not empty
    QString Catalog;                 // the CATALOG line, when not empty
};

struct CdImage
{
    QString Cue;
    QString Bin;
    // The 16-bit interleaved samples of each track, as the image holds them (empty for data).
    std::vector<std::vector<int16_t>> Samples;
    std::vector<int> FirstSector; // of each track
    // What a ripper reads of each audio track: its INDEX 01 up to the next track's INDEX 01, so
    // the next track's pregap included (empty for data).
    std::vector<std::vector<int16_t>> Ripped;
};

// Writes NAME.cue and NAME.bin into `folder`. The tone of every audio track differs in frequency
// and carries a little pseudo-random noise, so no two tracks and no two sectors are equal.
CdImage WriteCdImage(const QString& folder, const ImageSpec& spec,
                     const QString& name = QStringLiteral("disc"));

// Rewrites the image's .bin as a drive reading `offset` samples early delivers the disc: its
// frame j holds the disc's frame j - offset, silence where that is off the disc. For images of
// audio tracks only; false when the file cannot be written.
bool ShiftImageSamples(const CdImage& image, int offset);

// Every file under a folder, relative to it, sorted: what a rip left behind.
QStringList FilesUnder(const QString& folder);

// A mixed disc: one data track and then `audioTracks` audio tracks of `sectors` each.
ImageSpec MixedDisc(int audioTracks, int sectors);

} // namespace testsupport
