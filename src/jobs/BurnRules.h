#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// The burner's pure rules: burn types, the project's size, the capacity bar's pixels and text,
// the medium checks, the project file's name and the erase window's simulated progress.

// 1 Audio CD, 2 MP3 CD, 3 WMA CD, 4 Data CD: the burn type list's position + 1.
enum BurnTypeCode : int
{
    kBurnAudioCd = 1,
    kBurnMp3Cd = 2,
    kBurnWmaCd = 3,
    // Any files on a data disc.
    kBurnDataDisc = 4,
};

// The burn type list's entries, in order.
QStringList BurnTypeNames();
// Whether the folder list of burn type `burnType` shows a file of FormatOfFile `format`.
bool BurnTypeAccepts(int burnType, const QString& format);
// Whether a change of burn type keeps the project's entries that the new type takes: a change to
// or from a Data CD, which takes any file. Between the other types the project is emptied.
bool TypeChangeKeepsEntries(int oldType, int newType);
// What the user reads when a change to `burnType` took the files `dropped` off the project.
QString DroppedEntriesText(int burnType, const QStringList& dropped);
// The engine project of a burn type: 0 audio CD, 2 data disc.
uint8_t EngineProjectKind(int burnType);

// What the size of a project needs to know of one entry.
struct ProjectEntryFacts
{
    bool Exists = false;
    QString Format; // FormatOfFile; empty for a file the burner does not take
    int64_t DurationMs = 0;
    int64_t Bytes = 0;
};

struct ProjectSizeResult
{
    int64_t Bytes = 0;
    int64_t DurationMs = 0;
};

// The bytes `durationMs` of CD audio take counted in 2048-byte data sectors: 44 100 frames of 4
// bytes a second in 2352-byte audio sectors, nearest whole byte (halves to even).
int64_t AudioCdBytes(int64_t durationMs);
// Over the entries that exist and have a format: the audio space (audio list position) or the
// files' bytes, and the total duration.
ProjectSizeResult ProjectSize(const std::vector<ProjectEntryFacts>& entries, bool audioCd);
// Whole mebibytes, as the bar and the messages show sizes.
int64_t SizeInMB(int64_t bytes);

// The capacity bar: 430 pixels stand for 640 MiB.
namespace capbar {
constexpr int kWidth = 526;
constexpr int kHeight = 33;
constexpr int kScalePixels = 430;
constexpr int64_t kScaleBytes = 671088640;
constexpr int kOverRightWidth = 10;

// The pixel a size of `mb` MiB reaches: nearest of mb x 1 048 576 x 430 / 671 088 640.
int PixelOf(int64_t mb);

// One step of the drawing: a picture stretched over, or its pixels copied to, columns
// First..Last of the bar (inclusive); Source is the first column taken from the picture when
// copying.
struct Span
{
    enum Kind
    {
        NeedLeft,
        NeedBody,
        Edge,
        Over,
        OverRight
    } Picture;
    bool Stretch;
    int First;
    int Last;
    int Source = 0;
};

// The steps after the background, in drawing order, for a need of `needMB` MiB.
std::vector<Span> Layout(int64_t needMB, int capacityPixel, int width = kWidth);
// "Project Information -- Audio Duration: 00 hour 12 min 40 sec  /  Size: 127MB"
QString Text(int64_t durationMs, int64_t needMB);
} // namespace capbar

// The project file's name: unchanged when it ends in ".vpl" (any case, and its first ".VPL" is
// that end), else with ".vpl" appended.
QString ProjectFileName(const QString& chosen);

// What a medium check leaves as the disc code: the medium's code for a blank disc, for an open
// one unless it is for an Audio CD, 0 for a closed disc or an unknown status.
int DiscCodeForMedium(int mediumCode, int mediumStatus, int burnType);
// Whether the progress window's Start takes the medium: a CD-R blank or open, a CD-RW in any
// state.
bool MediumUsable(int mediumCode, int mediumStatus, int burnType);

// The texts of a burn type in the progress window.
QString BurnTitle(int burnType);
QString BurningActivity(int burnType);
// Why a burn cannot start on the medium there; `closedImage`: the image recorder's folder holds a
// closed disc, which no blank disc can replace.
QString InsertDiscMessage(int burnType, bool closedImage = false);
extern const QString kNotEnoughSpace;
// Why the image recorder, chosen with no folder set, takes no burn.
extern const QString kNoImageFolder;

// The erase window's simulated progress `elapsedMs` after the start: 100 % after 20 minutes
// (full) or 2 minutes (quick), nearest whole percent, halves to even.
int EraseProgressAt(int64_t elapsedMs, bool full);
