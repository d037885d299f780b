#pragma once

#include "settings/ReadOffsets.h"
#include "settings/SettingsLists.h"

#include <QString>

// The four choices of the options window's "Converter" page; not stored, every run starts at
// Normal.
enum class ConversionPriority
{
    High,
    Normal,
    Low,
    Background
};

// The values the settings file holds, one member per key, as the options window's controls show
// them: list keys are 0-based positions in their list (settings/SettingsLists.h), flags are bool,
// and the FreeDB port and time-out are the texts of their edit fields. The member defaults are
// the factory values, except the four output folders, which the store fills in.
struct StoredSettings
{
    // Section "OutputFormat".
    int WavFreq = 5;
    int WavChannels = 1;
    int WavSampleRate = 1; // the sample width, despite the key's name
    int MP3Freq = 1;
    int MP3Channels = 1;
    int MP3EncoderQuality = 0;
    int MP3BitRate = 6;
    int MP3MaxBitRate = 6;
    int MP3VBRQuality = 0;
    bool MP3VBRHeader = false;
    bool MP3VBREnable = false;
    int OggFreq = 1;
    int OggChannels = 1;
    int OggBitRate = 6;
    int WmaFormat = 14;
    int AACFormat = 3;
    int FLACFormat = int(settings_lists::LosslessFormats().size()) - 1; // "Same as source"
    int AIFFFormat = 3;
    int AUFormat = 3;
    int M4AFormat = 3;
    int AC3Format = 3;
    int Format3G2 = 3; // key "3G2Format"
    int Format3GP = 3; // key "3GPFormat"

    // Section "OutputPath".
    QString RipOutputPath;
    int RipOutputDefaultIndex = 0;
    bool RipOutputCustom = false;
    QString RipOutputCustomStr;
    QString ConvertOutputPath;
    bool ConvertSaveToAppointed = false;
    bool ConvertAddNew = true;
    QString SplitOutputPath;
    bool SplitSaveToAppointed = false;
    bool SplitAddNew = true;
    QString JoinOutputPath;
    QString JoinPreName = QStringLiteral("Merged");
    QString JoinPosName;
    bool JoinUseDate = true;
    bool JoinAddNew = true;
    bool RipAddNew = false;

    // Section "ID3".
    bool UseAll = true;
    QString Comments;
    QString CopyRight;
    QString Url;
    QString EncodeBy;

    // Section "FreeDB".
    int Server = 0;
    QString Port = QStringLiteral("80");
    QString TimeOut = QStringLiteral("7000");

    // Section "Vireo": this program's settings beyond the options of the original tool.
    int ConversionsAtOnce = 1;    // converter runs side by side, 1 .. number of cores
    QString ServerHost;           // a FreeDB server typed by the user, "host[:port]"; empty: Server
    QString CddbEmail;            // sent in the CDDB greeting; empty sends an anonymous one
    int NormalizeTarget = 0;      // position in settings_lists::NormalizeTargets(); 0 = off
    bool NormalizeAlbum = false;  // one gain for all files of a run instead of one per file
    bool WriteReplayGain = false; // conversions and rips tag their targets with ReplayGain 2.0
    int PlaybackGain = 0;         // position in settings_lists::PlaybackGains(); 0 = off
    // The root of the AccurateRip database rips are checked against; empty checks none.
    QString AccurateRipUrl = QStringLiteral("http://www.accuraterip.com/accuraterip/");
    // Titles are asked of MusicBrainz first (then FreeDB, then CD-TEXT) when set.
    bool UseMusicBrainz = true;
    QString MusicBrainzUrl = QStringLiteral("https://musicbrainz.org/ws/2/");
    // A rip named by a MusicBrainz release embeds the release's front cover and saves it beside
    // the tracks when set; the archive redirects to the image's host, which must be listed.
    bool UseCoverArt = true;
    QString CoverArtUrl = QStringLiteral("https://coverartarchive.org/");
    QString CoverImageHosts = QStringLiteral("archive.org"); // separated by commas or blanks
    bool RipWriteSheets = true;   // a cue sheet and an M3U play list beside every rip
    int FlacLevel = 5;            // FLAC compression level of rips, 0 .. 8
    int OpusBitRate = 160;        // kbit/s of Opus rips and conversions

    // Section "ReadOffsets": each drive model's read offset correction in samples.
    DriveReadOffsets ReadOffsets;

    // Not stored.
    ConversionPriority Priority = ConversionPriority::Normal;
    bool PreserveID = true;
    bool DeleteSource = false;
    bool ShutDown = false;

    bool operator==(const StoredSettings&) const = default;
};
