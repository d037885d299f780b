#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

// What the cue sheet and the play list of a rip say of one ripped track.
struct RipSheetTrack
{
    QString File; // relative to the folder of the sheet
    QString Title, Artist, Isrc;
    qint64 Sectors = 0; // as the file holds them: from its INDEX 01 to the next track's
    int Pregap = 0;     // sectors of INDEX 00 before INDEX 01, held by the previous track's file
    bool FollowsPrevious = false; // the disc's next track after the previous one of the sheet
};

// What they say of the disc.
struct RipSheetDisc
{
    QString Title, Artist, Genre, Catalog;
    int Year = 0;
};

// The cue sheet of the ripped files, one FILE each, so that a reader takes them as the disc: a
// pregap lies at the end of the previous file (INDEX 00 there) when that file is the disc's
// previous track, else it is a PREGAP of silence. Tracks are numbered from 1 in sheet order.
// nullopt when a file name cannot stand inside the sheet's quotes.
std::optional<QString> RipCueSheet(const RipSheetDisc& disc,
                                   const std::vector<RipSheetTrack>& tracks);

// The extended M3U play list of the files in order, each with its length and "Artist - Title".
QString RipPlayList(const std::vector<RipSheetTrack>& tracks);
