#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace audio::cd {

// The texts a disc or one of its tracks carries (CD-TEXT, from the sheet's TITLE, PERFORMER, ...).
struct DiscText
{
    QString Title, Performer, Songwriter, Composer, Arranger, Message;
};

// How a file named by a sheet holds its audio.
enum class FileKind
{
    Binary,   // raw sectors, 16-bit little-endian samples
    Motorola, // raw sectors, 16-bit big-endian samples
    Decoded,  // any audio file our reader decodes (WAVE, FLAC, APE, WavPack, MP3, ...)
};

// A file the sheet names, as found beside it.
struct LayoutFile
{
    QString Path; // absolute
    FileKind Kind = FileKind::Binary;
    int64_t Bytes = 0;  // size on disk
    int64_t Frames = 0; // stereo frames of a decoded file; Bytes / 4 of a raw one
};

// One stretch of the disc, in disc order: silence the sheet asks for (PREGAP, POSTGAP, SILENCE,
// ZERO) or a run of sectors of one file.
struct LayoutPiece
{
    int FirstSector = 0; // on the disc, from 0 (the first track's INDEX 01 without a hidden track)
    int Sectors = 0;
    int File = -1;          // into DiscLayout::Files; -1 for silence
    int64_t ByteOffset = 0; // into the file: of a raw file in bytes, of a decoded one frames × 4
    int SectorBytes = 2352; // bytes a sector takes in a raw file (2048 for MODE1/2048 data)
};

struct LayoutTrack
{
    int Number = 0;  // on the disc, 1..99
    int Session = 1; // 1..99
    bool Audio = true;
    QString Mode; // "AUDIO", "MODE1/2352", ... as the sheet names it
    // The subcode flags of FLAGS (cue) or the track's options (toc).
    bool CopyPermitted = false, PreEmphasis = false, FourChannels = false, SerialCopy = false;
    QString Isrc;
    // Disc sectors: where the pregap starts (INDEX 00, PREGAP or the toc's track start; equal to
    // Start without a pregap), INDEX 01, and INDEX 02..99 in order.
    int PregapStart = 0;
    int Start = 0;
    std::vector<int> Indexes;
    // From Start to the next track's Start (to the disc's end for the last), as a drive's table of
    // contents counts it: a following pregap belongs to this track.
    int Sectors = 0;
    int PostgapSectors = 0; // silence of POSTGAP, included in Sectors
    DiscText Text;
    int Line = 0; // of the sheet's TRACK line, for messages
};

// What a disc image describes: its tracks in disc order, their audio as pieces of the files the
// sheet names, and the disc's texts.
struct DiscLayout
{
    QString Sheet; // the absolute path of the sheet read
    std::vector<LayoutFile> Files;
    std::vector<LayoutPiece> Pieces; // in disc order, without gaps between them
    std::vector<LayoutTrack> Tracks; // in disc order, numbers rising
    int Sectors = 0;                 // the whole disc: its lead-out sector
    // Audio before the first track's INDEX 01 at the disc's start (a hidden track "00"): its
    // sectors from 0, or 0 when the disc has none.
    int HiddenTrackSectors = 0;
    QString Catalog; // CATALOG / MCN, 13 digits
    QString CdTextFile;
    DiscText Text;
    // REM GENRE, DATE, COMMENT, DISCID.
    QString Genre, Date, Comment, DiscId;

    int SessionCount() const { return Tracks.empty() ? 0 : Tracks.back().Session; }
};

} // namespace audio::cd
