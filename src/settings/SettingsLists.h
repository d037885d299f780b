#pragma once

#include <QLatin1String>
#include <QString>
#include <QStringList>

// The choice lists of the options window. A stored list key holds a 0-based position in its
// list, and the published value is derived from the chosen entry's text, so these texts are part
// of the settings file's format.
namespace settings_lists {

// The last entry of the lossless formats' lists: rate, channels or width of the source itself.
inline constexpr QLatin1String kSameAsSource("Same as source");

const QStringList& WavFrequencies();    // A, then kSameAsSource
const QStringList& Channels();          // B
const QStringList& WavChannels();       // B, then kSameAsSource
const QStringList& WavSampleWidths();   // C, then kSameAsSource
const QStringList& Mp3OggFrequencies(); // D
const QStringList& Mp3BitRates();       // E
const QStringList& Mp3Qualities();      // F
const QStringList& OggQualities();      // G
const QStringList& WmaProfiles();       // H
const QStringList& EncoderFormats();    // J
const QStringList& LosslessFormats();   // J, then kSameAsSource: FLAC, AIFF and AU
const QStringList& RipPatterns();       // K
const QStringList& FreeDbServers();     // L

// The settings beyond the original options.
const QStringList& NormalizeTargets();    // "Off" first, then the loudness targets
double NormalizeTargetLufs(int position); // the target of a position other than 0
const QStringList& PlaybackGains();       // "Off", "Track gain", "Album gain"
int MaxConversionsAtOnce();               // the number of cores
// The factory value: the number of cores, at most 8 (more jobs mostly wait for the disk).
int DefaultConversionsAtOnce();

// A FreeDB server entry is a host name, optionally followed by ":port"; a port named in the
// entry stands in place of the port setting.
struct ServerAddress
{
    QString Host;
    int Port = 0;
};
ServerAddress ServerEntryAddress(const QString& entry, int portSetting);
// The FreeDB server of the settings: the typed host when there is one, else the list's entry.
ServerAddress ConfiguredFreeDbServer(int listPosition, const QString& typedHost, int portSetting);

// The values a rip's FLAC compression level and Opus bit rate (kbit/s) take, and their factory
// values: FLAC's own default level, and the rate at which Opus is transparent for most music.
struct ValueRange
{
    int Low, High;
};
inline constexpr ValueRange kFlacLevels{0, 8};
inline constexpr int kFactoryFlacLevel = 5;
inline constexpr ValueRange kOpusBitRates{6, 510};
inline constexpr int kFactoryOpusBitRate = 160;

} // namespace settings_lists
