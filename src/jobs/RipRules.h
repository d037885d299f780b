#pragma once

#include "audio/cd/GrabModes.h"
#include "settings/CustomPattern.h"
#include "settings/PublishedSettings.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace audio {
class TAudioFile2;
}

// How ripped tracks are named: the rip output folder (ending with '/'), the built-in pattern
// position 1..11, or the custom pattern when Custom is set.
struct RipNaming
{
    QString OutputFolder;
    int Pattern = 1;
    bool Custom = false;
    CustomRipPattern CustomPattern;

    static RipNaming From(const PublishedSettings& settings, const CustomRipPattern& pattern);
};

// A text from the disc or the network made fit to be one file name: '/', '\' and control
// characters become '_', and a text that is empty, "." or ".." once trimmed becomes the
// placeholder. So a title never climbs out of the rip folder or makes a folder of its own.
QString RipNameText(const QString& text, const QString& placeholder);

// The path of a ripped track without extension; creates the folders the pattern asks for, inside
// the output folder only. Album, artist and title are made safe with RipNameText ("Album",
// "Artist", "Track" + number). Empty for a pattern position outside 1..11.
QString BuildRipFileName(const RipNaming& naming, const QString& album, const QString& artist,
                         const QString& number, const QString& title);

// The file of a track from the path BuildRipFileName gave: the name fitted with its extension, and
// with " New" added while a file of that name exists (when `addNew`) or `taken` says that another
// track of the run has it.
QString RipTargetName(const QString& base, const QString& extension, bool addNew,
                      const std::function<bool(const QString&)>& taken = {});
// A file that goes with a rip, named after its album: the log, the cue sheet, the play list.
QString RipCompanionName(const QString& folder, const QString& album, const QString& extension);

// The ripper's output formats, in the order of its list from 1.
enum class RipFormat
{
    Wav = 1,
    Mp3 = 2,
    Ogg = 3,
    Wma = 4,
    Flac = 5,
    Opus = 6,
};
const QStringList& RipFormatNames();
// The format at a 0-based position of the list.
RipFormat RipFormatAt(int position);
QString RipFormatName(RipFormat format);      // "WAV"; empty for a value outside the list
QString RipFormatExtension(RipFormat format); // ".wav"
// Any case, as the command line gives it; none for a name that is none of the six.
std::optional<RipFormat> RipFormatFromName(const QString& name);
// Chooses the writer's output for a format, as its next CreateFile writes it: the settings of
// the four component formats; FLAC as CD audio bit for bit at the rip's compression level; Opus
// at the rip's bit rate. False for a value outside the list.
bool SetUpRipWriter(RipFormat format, const PublishedSettings& settings,
                    audio::TAudioFile2& writer);
// The channels a track of that format is written with.
int RipFormatChannels(RipFormat format, const PublishedSettings& settings);

// WAV with the WAV settings at 44100 Hz, 2 channels, 16 bits.
bool IsPlainCdWav(RipFormat format, const PublishedSettings& settings);
// Whether a rip grabs each track to a WAV that is measured and then encoded from: to normalise
// it, as the gain is known only once the whole track has been heard, or to write the ReplayGain
// of sound the effects changed. The ReplayGain of a track without effects is measured on the way,
// as the grab writes the final file.
bool RipMeasuresAfterGrab(bool effects, const PublishedSettings& settings);
// The phases of a track: the grab, with effects the effect pass, and with effects and a final
// format that is not plain CD WAV the re-encode. A rip that measures after the grab always
// re-encodes.
int RipPhaseCount(bool effects, RipFormat format, const PublishedSettings& settings);

// The window messages of a rip and what they carry in lParam.
inline constexpr int kRipReencodeMessage = 1025; // frames written x 100 / the source's frames
inline constexpr int kRipGrabMessage = 1028;     // sectors read x 100 / the track's sectors
inline constexpr int kRipEffectsMessage = 1029;  // percent of the effect pass

// The current track's percent for one message of a track of `phases` phases.
int RipTrackPercent(int message, int lParam, int phases);
// The whole run's percent with the current track at `trackPercent`.
int RipTotalPercent(int trackPercent, int jobIndex, int jobCount);
// The same for a rip normalised as an album, which grabs every track before it encodes any: the
// grabs fill the share of the phases before the re-encode, the re-encodes the rest.
int RipAlbumTotalPercent(int trackPercent, int jobIndex, int jobCount, int phases, bool encoding);

// One edit of a track's album or artist names the disc: every text that was the same as the
// edited one before the edit (`before`) becomes `after`; a text of its own stays. `texts` holds
// the tracks' texts and the disc's.
void SpreadDiscText(QStringList& texts, const QString& before, const QString& after);

// The title of a track without one: "Session" + (session + 1) + "_Track" + (track + 1).
QString GeneratedTitle(int session, int track);

// The job list's text of one ticked row: session, track and row, each followed by ','.
QString RipJobText(int session, int track, int row);
// The line the desktop is told when a rip has ended: "2 tracks ripped to /music/".
QString RipEndedText(int tracks, const QString& folder);

// The grab mode names of the ripper's list, fast first.
const QStringList& GrabModeNames();
// The mode at a 0-based position of the list.
audio::cd::GrabMode GrabModeAt(int position);
QString GrabModeName(audio::cd::GrabMode mode);
// "fast", "precision", "used", "scratched" on the command line, any case.
std::optional<audio::cd::GrabMode> GrabModeFromWord(const QString& word);
