#pragma once

#include <QLatin1String>
#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <optional>

// Text of sizes and times. Sizes are bytes, times milliseconds.
QString FormatFileSize(qint64 bytes);
QString SizeSortKey(const QString& sizeText);
QString FormatDuration(qint64 milliseconds);
QString FormatDurationWords(qint64 milliseconds);
QString FormatDurationShort(qint64 milliseconds);
QString FormatMinutesSeconds(qint64 milliseconds);
QString FormatSplitTime(qint64 milliseconds);
// "1:02.050": minutes, seconds and milliseconds, as the command line takes and shows times.
QString FormatClockTime(qint64 milliseconds);

// String utilities.
QString ZeroPad(qint64 value, int width);
QString PadLeft(const QString& text, int width, QChar fill);
QString Blanks(int count);
std::uint8_t LeadingBlankCount(const QString& text);
QString SetLeadingBlanks(const QString& text, int count);
QString TwoDigits(qint64 value);
// Field n (from 1) of a list whose fields each end with the separator; a field with no separator
// after it is never returned (empty result).
QString CommaField(const QString& text, int n);
QString DashField(const QString& text, int n);
QString SeparatorField(const QString& text, const QString& separator, int n);

// Files, formats and media.
// The Format column's name of a file the program takes as a source ("WAV", "FLAC", ...), by its
// extension without regard to case; empty for any other file (core/SourceFormats.h).
QString FormatOfFile(const QString& fileName);
QString TempFileName(const QString& path);
// `path` without its extension (the part from the last dot of the file name on).
QString WithoutExtension(const QString& path);
// A folder text that ends with exactly the one '/' the names built on it expect; empty stays
// empty. Stored folders may come without it (hand-edited, or written by another program).
QString AsFolder(const QString& folder);

struct FormatDescription
{
    int BitRate = 0;    // bit/s
    int SampleRate = 0; // Hz
    int Channels = 0;
};
// "320 kbit/s 44100Hz Stereo" and "48 kbit/s 44100 Mono"; nullopt for any other form.
std::optional<FormatDescription> ParseFormatDescription(const QString& text);
