#pragma once

#include "platform/ThreadPriority.h"
#include "settings/ReadOffsets.h"

#include <QLatin1String>
#include <QString>
#include <QStringList>

// What the output folders hold before the main window sets them to the program folder.
inline constexpr QLatin1String kOutputFolderStartValue("/");

// Which ReplayGain the player applies from a file's tags.
enum class PlaybackGainMode
{
    Off,
    Track,
    Album
};

// Bit rate, sample rate and channel count of one control output format. A sample rate or channel
// count of 0 is "Same as source".
struct EncoderFormat
{
    int BitRate = 0;    // bit/s
    int SampleRate = 0; // Hz
    int Channels = 0;
};

// The effective setting values, ready to use. Each settings store has one record, written
// only by that store on the user-interface thread at start-up and when the options are
// confirmed; a job takes a copy when it starts, so confirming the options during a run changes
// nothing that the run writes.
struct PublishedSettings
{
    // 0 in any of the three is "Same as source".
    int WavFreq = 44100; // Hz
    int WavChannels = 2;
    int WavSampleRate = 16; // bits per sample

    int MP3Freq = 44100; // Hz
    int MP3Channels = 2;
    int MP3EncoderQuality = 0; // 0 best .. 9 fastest
    int MP3BitRate = 112;      // kbit/s
    int MP3MaxBitRate = 112;   // kbit/s
    int MP3VBRQuality = 0;
    bool MP3VBRHeader = false;
    bool MP3VBREnable = false;

    int OggFreq = 44100; // Hz
    int OggChannels = 2;
    int OggBitRate = 699; // option index x 100 + 99

    int WmaFormat = 15; // profile 1..60

    EncoderFormat AACFormat, FLACFormat, AIFFFormat, AUFormat, M4AFormat, AC3Format;
    EncoderFormat Format3G2, Format3GP; // keys "3G2Format", "3GPFormat"

    QString RipOutputPath{kOutputFolderStartValue};
    int RipOutputDefaultIndex = 0;
    bool RipOutputCustom = false;

    QString ConvertOutputPath{kOutputFolderStartValue};
    bool ConvertSaveToAppointed = false;
    bool ConvertAddNew = true;

    QString SplitOutputPath{kOutputFolderStartValue};
    bool SplitSaveToAppointed = false;
    bool SplitAddNew = true;

    QString JoinOutputPath{kOutputFolderStartValue};
    QString JoinPreName = QStringLiteral("Merged");
    QString JoinPosName;
    bool JoinUseDate = true;
    bool JoinAddNew = true;

    bool RipAddNew = false; // a track whose name exists gets " New" instead of replacing it

    platform::ThreadPriority ConvertPriority = platform::ThreadPriority::Normal;
    bool PreserveID = true;
    bool DeleteSource = false;
    bool ShutDown = false;

    bool UseAll = true;
    QString Comments, CopyRight, Url, EncodeBy;

    int Server = 0;
    QString ServerHost; // typed by the user; stands in place of the list's Server when not empty
    int Port = 80;
    int TimeOut = 7000;

    int ConversionsAtOnce = 1; // clamped to 1 .. number of cores
    QString CddbEmail;
    bool Normalize = false;
    double NormalizeLufs = -18.0; // the target when Normalize is set
    bool NormalizeAlbum = false;
    bool WriteReplayGain = false;
    PlaybackGainMode PlaybackGain = PlaybackGainMode::Off;
    QString AccurateRipUrl = QStringLiteral("http://www.accuraterip.com/accuraterip/");
    bool UseMusicBrainz = true;
    QString MusicBrainzUrl = QStringLiteral("https://musicbrainz.org/ws/2/");
    bool UseCoverArt = true;
    QString CoverArtUrl = QStringLiteral("https://coverartarchive.org/");
    QStringList CoverImageHosts{QStringLiteral("archive.org")};
    bool RipWriteSheets = true;
    int FlacLevel = 5;     // 0 fastest .. 8 smallest
    int OpusBitRate = 160; // kbit/s, of rips and conversions
    DriveReadOffsets ReadOffsets; // by drive model, samples within kReadOffsets
};
