#pragma once

#include "audio/cd/DiscLayout.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace audio::cd {

// Sector and sample facts of the Red Book: 2352 bytes a sector, 588 stereo frames of 16 bits.
inline constexpr int kSectorBytes = 2352;
inline constexpr int kFramesPerSector = kSectorBytes / 4;
inline constexpr int kSectorsPerSecond = 75;
// The two seconds of lead-in every CD address counts before sector 0.
inline constexpr int kLeadInSectors = 150;

// A drive as the drive list shows it: a real drive (device node) or a disc image opened as one.
struct CdDrive
{
    QString Device; // "/dev/sr0", or the image's path
    QString Letter; // "sr0", or the image's file name
    QString Vendor, Product, Revision;
    bool IsImage = false;
};

// The drive of a ".cue" or ".toc" image; nullopt, with the reader's message in `error`, when
// its sheet cannot be read.
std::optional<CdDrive> ImageDrive(const QString& path, QString* error = nullptr);
// The drive entry of an image whose sheet has been read.
CdDrive ImageDriveOf(const DiscLayout& layout);
// The system's CD/DVD drives as libcdio finds them, with the inquiry data each answers.
std::vector<CdDrive> SystemDrives();

// The track modes of the grabber's contract.
enum TrackMode
{
    kModeUnknown = -1,
    kModeAudio = 0,
    kModeData1 = 1,
    kModeData2 = 2,
    kModeData2Form1 = 21,
    kModeData2Form2 = 22,
};

struct CdTrack
{
    int Number = 0;   // on the disc, from 1; 0 for a hidden track
    int FirstLsn = 0; // first sector
    int Sectors = 0;
    int Mode = kModeUnknown;
    QString Title{}, Artist{}; // from CD-TEXT, when the disc carries it
    QString Isrc{};            // from the subchannel or the sheet, empty when the disc has none
    int PregapSectors = 0;     // from INDEX 00 to INDEX 01, where the drive or the sheet says so
    bool Hidden = false; // the audio before track 1 of an image, which no table of contents lists
};

// What a disc holds: its sessions in order, each with its tracks in order.
struct CdToc
{
    std::vector<std::vector<CdTrack>> Sessions;
    int LeadOutLsn = 0;
    QString AlbumTitle, AlbumArtist, AlbumGenre; // CD-TEXT
    QString Catalog;                             // the media catalog number (MCN), or empty
    int TrackCount() const;
    // Every track of every session, in disc order.
    std::vector<CdTrack> AllTracks() const;
};

// The tracks a disc's table of contents lists, in disc order: every track but a hidden one.
std::vector<CdTrack> TocTracks(const CdToc& toc);

// The FreeDB disc id of the table of contents: digit sums of the track starts, play time in
// seconds and track count, over every track (data tracks included).
uint32_t CddbDiscId(const CdToc& toc);

// The table of contents a disc image's layout gives: its sessions and tracks (a hidden track
// first, as number 0), the track starts at their INDEX 01, the lead-out, and the CD-TEXT.
CdToc TocOfLayout(const DiscLayout& layout);

} // namespace audio::cd
