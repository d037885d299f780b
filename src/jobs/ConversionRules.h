#pragma once

#include "jobs/OutputFormats.h"
#include "settings/PublishedSettings.h"

#include <QString>
#include <functional>
#include <optional>

// Position (from 1) in the control's format table, by trimmed upper-case comparison; 0 if none.
int ControlFormatNumber(const QString& format);

// Says whether a path names a file that other jobs of the same run write or still have to read.
using TakenName = std::function<bool(const QString& path)>;

// Target path for converting `source` to `format`: next to the source or in the converter output
// folder, with " New" appended to the name while a file of that name exists (when asked), and
// while the name is taken.
QString ConversionTargetName(const QString& source, const QString& format,
                             const PublishedSettings& settings, const TakenName& taken = {});
// True when both names denote the same file.
bool IsSameFile(const QString& a, const QString& b);
// One text per file, equal for every name of it: the real path of an existing file, the clean
// absolute path of one that does not exist yet.
QString FileKey(const QString& path);
// Where the writer creates its file: a free temporary name of the TempFileName form beside the
// target ("song_Tmp.mp3", then "song_Tmp2.mp3", ...), renamed to the target only once the file is
// complete, so that a file under a final name is always whole and a leftover shows by its name.
QString ConversionWritePath(const QString& target);

// Chooses the writer's output format from the settings, as the next CreateFile writes it, with
// "Same as source" values taken from `source` (CD audio when not given). False for a format that
// is not a component format.
bool SetUpWriter(const QString& format, const PublishedSettings& settings,
                 audio::TAudioFile2& writer);
bool SetUpWriter(const QString& format, const PublishedSettings& settings,
                 const SourceAudio& source, audio::TAudioFile2& writer);

// What the conversion control receives for a control format.
struct ControlParameters
{
    int FormatID = 0;
    QString FormatString; // ".aac"
    int BitRate = 0;      // bit/s
    int SampleRate = 0;   // Hz
    int Channels = 0;
};
// "Same as source" values are taken from `source`.
std::optional<ControlParameters> ControlParametersFor(const QString& format,
                                                      const PublishedSettings& settings,
                                                      const SourceAudio& source = {});
