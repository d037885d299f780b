#pragma once

#include "settings/PublishedSettings.h"

#include <QString>
#include <functional>
#include <vector>

// One entry of the track bar's points: a time and the use flag of the section it starts.
struct SplitPoint
{
    qint64 Time = 0; // ms
    bool Use = true;
    bool operator==(const SplitPoint&) const = default;
};

// One cut of a split run: its time and the index of the point it came from, which is also the
// split list row of the section that starts there.
struct SplitCut
{
    qint64 Time = 0; // ms
    int Row = 0;
    bool operator==(const SplitCut&) const = default;
};

// The cuts of a run: every point whose use flag is set, in time order. Piece k runs from cut k to
// cut k + 1, so an unused section is either skipped (before the first used one) or joined to the
// used section before it.
std::vector<SplitCut> CutList(const std::vector<SplitPoint>& points);

// The folder pieces go to, with a trailing '/': the source's own, or the splitter output folder.
QString SplitOutputFolder(const QString& source, const PublishedSettings& settings);
// The format of the pieces: the source's own among WAV, MP3, OGG and WMA, WAV for any other.
QString SplitFormatName(const QString& source);
// The file of piece k: folder + base name + "-Splitted" + k + "." + lower-case format; with
// addNew, " New" is appended to the name while `exists` says a file of that name is there.
QString SplitPieceName(const QString& folder, const QString& baseName, int k, const QString& format,
                       bool addNew, const std::function<bool(const QString&)>& exists);

// The frame at `milliseconds`, rounded as the player converts.
qint64 FramesAt(qint64 milliseconds, int sampleRate);

// How one piece is read: `Length` frames from `Start` in `Full` blocks of `Block` frames and a
// `Remainder`. A block is channels x sample rate frames.
struct PieceBlocks
{
    qint64 Start = 0;
    qint64 Length = 0;
    qint64 Block = 0;
    qint64 Full = 0;
    qint64 Remainder = 0;
};
// The piece between two cuts. Its ends are frames of the cut times, so that consecutive pieces
// meet without a gap or an overlap whatever the rounding.
PieceBlocks BlocksOfPiece(qint64 fromMs, qint64 toMs, int sampleRate, int channels);
// The percentage reported after full block j (from 1): the share written before that block.
int BlockPercent(qint64 j, const PieceBlocks& blocks);
