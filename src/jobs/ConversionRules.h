#pragma once

#include "jobs/OutputFormats.h"
#include "settings/PublishedSettings.h"

#include <QString>
#include <optional>

// Position (from 1) in the control's format table, by trimmed upper-case comparison; 0 if none.
int ControlFormatNumber(const QString& format);

// Target path for converting `source` to `format`: next to the source or in the converter output
// folder, with " New" appended to the name while a file of that name exists (when asked).
QString ConversionTargetName(const QString& source, const QString& format,
                             const PublishedSettings& settings);
// True when both names denote the same file.
bool IsSameFile(const QString& a, const QString& b);
// Where the writer creates its file: the target itself when no file has that name; otherwise (an
// overwritten file, or the source itself) a free temporary name of the TempFileName form beside it
// ("song_Tmp.mp3", then "song_Tmp2.mp3", ...), renamed over the target only after success.
QString ConversionWritePath(const QString& target);

// Chooses the writer's output format from the settings, as the next CreateFile writes it. False
// for a format that is not a component format.
bool SetUpWriter(const QString& format, const PublishedSettings& settings,
                 audio::TAudioFile2& writer);

// What the conversion control receives for a control format.
struct ControlParameters
{
    int FormatID = 0;
    QString FormatString; // ".aac"
    int BitRate = 0;      // bit/s
    int SampleRate = 0;   // Hz
    int Channels = 0;
};
std::optional<ControlParameters> ControlParametersFor(const QString& format,
                                                      const PublishedSettings& settings);
