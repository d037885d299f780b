#include "settings/SettingsStore.h"

#include "core/Helpers.h"
#include "platform/IniFile.h"
#include "settings/SettingsLists.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <variant>

namespace {

using namespace settings_lists;

enum class KeyType
{
    Integer,
    Flag,
    Text,
    Folder,
    IntegerText
};

struct KeySpec
{
    const char* section;
    const char* key;
    KeyType type;
    std::variant<int StoredSettings::*, bool StoredSettings::*, QString StoredSettings::*> member;
    int integerDefault = 0;       // for Integer, Flag and IntegerText keys
    const char* textDefault = ""; // for Text keys
};

const char kFormat[] = "OutputFormat";
const char kPath[] = "OutputPath";
const char kId3[] = "ID3";
const char kFreeDb[] = "FreeDB";
const char kVireo[] = "Vireo";

using S = StoredSettings;
using K = KeyType;

// Every stored key in the order of the file; the defaults are those used when a key is missing.
const KeySpec kKeys[] = {
    {kFormat, "WavFreq", K::Integer, &S::WavFreq, 5},
    {kFormat, "WavChannels", K::Integer, &S::WavChannels, 1},
    {kFormat, "WavSampleRate", K::Integer, &S::WavSampleRate, 1},
    {kFormat, "MP3Freq", K::Integer, &S::MP3Freq, 1},
    {kFormat, "MP3Channels", K::Integer, &S::MP3Channels, 1},
    {kFormat, "MP3EncoderQuality", K::Integer, &S::MP3EncoderQuality, 0},
    {kFormat, "MP3BitRate", K::Integer, &S::MP3BitRate, 6},
    {kFormat, "MP3MaxBitRate", K::Integer, &S::MP3MaxBitRate, 6},
    {kFormat, "MP3VBRQuality", K::Integer, &S::MP3VBRQuality, 0},
    {kFormat, "MP3VBRHeader", K::Flag, &S::MP3VBRHeader, 0},
    {kFormat, "MP3VBREnable", K::Flag, &S::MP3VBREnable, 0},
    {kFormat, "OggFreq", K::Integer, &S::OggFreq, 1},
    {kFormat, "OggChannels", K::Integer, &S::OggChannels, 1},
    {kFormat, "OggBitRate", K::Integer, &S::OggBitRate, 6},
    {kFormat, "WmaFormat", K::Integer, &S::WmaFormat, 0},
    {kFormat, "AACFormat", K::Integer, &S::AACFormat, 0},
    {kFormat, "FLACFormat", K::Integer, &S::FLACFormat, StoredSettings().FLACFormat},
    {kFormat, "AIFFFormat", K::Integer, &S::AIFFFormat, 0},
    {kFormat, "AUFormat", K::Integer, &S::AUFormat, 0},
    {kFormat, "M4AFormat", K::Integer, &S::M4AFormat, 0},
    {kFormat, "AC3Format", K::Integer, &S::AC3Format, 0},
    {kFormat, "3G2Format", K::Integer, &S::Format3G2, 0},
    {kFormat, "3GPFormat", K::Integer, &S::Format3GP, 0},

    {kPath, "RipOutputPath", K::Folder, &S::RipOutputPath},
    {kPath, "RipOutputDefaultIndex", K::Integer, &S::RipOutputDefaultIndex, 0},
    {kPath, "RipOutputCustom", K::Flag, &S::RipOutputCustom, 0},
    {kPath, "RipOutputCustomStr", K::Text, &S::RipOutputCustomStr},
    {kPath, "ConvertOutputPath", K::Folder, &S::ConvertOutputPath},
    {kPath, "ConvertSaveToAppointed", K::Flag, &S::ConvertSaveToAppointed, 0},
    {kPath, "ConvertAddNew", K::Flag, &S::ConvertAddNew, 1},
    {kPath, "SplitOutputPath", K::Folder, &S::SplitOutputPath},
    {kPath, "SplitSaveToAppointed", K::Flag, &S::SplitSaveToAppointed, 0},
    {kPath, "SplitAddNew", K::Flag, &S::SplitAddNew, 1},
    {kPath, "JoinOutputPath", K::Folder, &S::JoinOutputPath},
    {kPath, "JoinPreName", K::Text, &S::JoinPreName, 0, "Merged"},
    {kPath, "JoinPosName", K::Text, &S::JoinPosName},
    {kPath, "JoinUseDate", K::Flag, &S::JoinUseDate, 1},
    {kPath, "JoinAddNew", K::Flag, &S::JoinAddNew, 1},
    {kPath, "RipAddNew", K::Flag, &S::RipAddNew, 0},

    {kId3, "UseAll", K::Flag, &S::UseAll, 1},
    {kId3, "Comments", K::Text, &S::Comments},
    {kId3, "CopyRight", K::Text, &S::CopyRight},
    {kId3, "Url", K::Text, &S::Url},
    {kId3, "EncodeBy", K::Text, &S::EncodeBy},

    {kFreeDb, "Server", K::Integer, &S::Server, 1},
    {kFreeDb, "Port", K::IntegerText, &S::Port, 80},
    {kFreeDb, "TimeOut", K::IntegerText, &S::TimeOut, 7000},

    {kVireo, "ConversionsAtOnce", K::Integer, &S::ConversionsAtOnce,
     settings_lists::DefaultConversionsAtOnce()},
    {kVireo, "CddbEmail", K::Text, &S::CddbEmail},
    {kVireo, "ServerHost", K::Text, &S::ServerHost},
    {kVireo, "NormalizeTarget", K::Integer, &S::NormalizeTarget, 0},
    {kVireo, "NormalizeAlbum", K::Flag, &S::NormalizeAlbum, 0},
    {kVireo, "WriteReplayGain", K::Flag, &S::WriteReplayGain, 0},
    {kVireo, "PlaybackGain", K::Integer, &S::PlaybackGain, 0},
    {kVireo, "AccurateRipUrl", K::Text, &S::AccurateRipUrl, 0,
     "http://www.accuraterip.com/accuraterip/"},
    {kVireo, "UseMusicBrainz", K::Flag, &S::UseMusicBrainz, 1},
    {kVireo, "MusicBrainzUrl", K::Text, &S::MusicBrainzUrl, 0, "https://musicbrainz.org/ws/2/"},
    {kVireo, "UseCoverArt", K::Flag, &S::UseCoverArt, 1},
    {kVireo, "CoverArtUrl", K::Text, &S::CoverArtUrl, 0, "https://coverartarchive.org/"},
    {kVireo, "CoverImageHosts", K::Text, &S::CoverImageHosts, 0, "archive.org"},
    {kVireo, "RipWriteSheets", K::Flag, &S::RipWriteSheets, 1},
    {kVireo, "FlacLevel", K::Integer, &S::FlacLevel, kFactoryFlacLevel},
    {kVireo, "OpusBitRate", K::Integer, &S::OpusBitRate, kFactoryOpusBitRate},
};

// Factory positions used when a stored position lies outside its list.
constexpr int kFactoryWavFreq = 5;
constexpr int kFactoryChannels = 1;
constexpr int kFactoryWavSampleWidth = 1;
constexpr int kFactoryMp3OggFreq = 1;
constexpr int kFactoryMp3BitRate = 6;
constexpr int kFactoryMp3Quality = 0;
constexpr int kFactoryOggQuality = 6;
constexpr int kFactoryWmaProfile = 14;
constexpr int kFactoryEncoderFormat = 3;
constexpr int kFactoryRipPattern = 0;
constexpr int kFactoryServer = 0;

QString WithSlash(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

// Relative paths are refused: they would name a different folder for every working directory.
bool IsExistingFolder(const QString& path)
{
    const QString folder = path.trimmed();
    return !folder.isEmpty() && QDir::isAbsolutePath(folder) && QFileInfo(folder).isDir();
}

int InRange(int value, ValueRange range, int factory)
{
    return value >= range.Low && value <= range.High ? value : factory;
}

bool InList(const QStringList& list, int position)
{
    return position >= 0 && position < list.size();
}

int Position(const QStringList& list, int position, int factory)
{
    return InList(list, position) ? position : factory;
}

const QString& Entry(const QStringList& list, int position, int factory)
{
    return list.at(Position(list, position, factory));
}

// "44100 Hz" -> 44100, "16 bit" -> 16, "112 kbps" -> 112: the entry without its unit;
// "Same as source" -> 0.
int EntryNumber(const QString& entry, int unitLength)
{
    return entry == kSameAsSource ? 0 : entry.chopped(unitLength).toInt();
}

// 1 or 2 from the list's "Mono" and "Stereo"; 0 for "Same as source".
int ChannelCount(const QStringList& list, int position)
{
    const QString& entry = Entry(list, position, kFactoryChannels);
    return entry == kSameAsSource ? 0 : entry == QLatin1String("Stereo") ? 2 : 1;
}

int ChannelCount(int position)
{
    return ChannelCount(Channels(), position);
}

int QualityDigit(int position)
{
    return Entry(Mp3Qualities(), position, kFactoryMp3Quality).at(0).digitValue();
}

EncoderFormat EncoderFormatAt(const QStringList& list, int position, int factory)
{
    const QString& entry = Entry(list, position, factory);
    if (entry == kSameAsSource) return {};
    const std::optional<FormatDescription> format = ParseFormatDescription(entry);
    Q_ASSERT(format);
    if (!format) return {};
    return {format->BitRate, format->SampleRate, format->Channels};
}

EncoderFormat EncoderFormatAt(int position)
{
    return EncoderFormatAt(EncoderFormats(), position, kFactoryEncoderFormat);
}

} // namespace

SettingsStore::SettingsStore(const QString& settingsFolder, const QString& programFolder)
    : SettingsStore(settingsFolder, programFolder, ownRecord_)
{
}

SettingsStore::SettingsStore(const QString& settingsFolder, const QString& programFolder,
                             PublishedSettings& published)
    : programFolder_(WithSlash(programFolder)),
      filePath_(WithSlash(settingsFolder) + kSettingsFileName), published_(published),
      values_(Factory(programFolder_))
{
}

StoredSettings SettingsStore::Factory(const QString& programFolder)
{
    StoredSettings values;
    values.RipOutputPath = programFolder;
    values.ConvertOutputPath = programFolder;
    values.SplitOutputPath = programFolder;
    values.JoinOutputPath = programFolder;
    values.ConversionsAtOnce = settings_lists::DefaultConversionsAtOnce();
    return values;
}

platform::ThreadPriority SettingsStore::ThreadPriorityFor(ConversionPriority priority)
{
    switch (priority) {
    case ConversionPriority::High:
        return platform::ThreadPriority::AboveNormal;
    case ConversionPriority::Low:
        return platform::ThreadPriority::BelowNormal;
    case ConversionPriority::Background:
        return platform::ThreadPriority::Idle;
    case ConversionPriority::Normal:
        break;
    }
    return platform::ThreadPriority::Normal;
}

StoreResult SettingsStore::StartUp()
{
    StoreResult result;
    if (QFileInfo::exists(filePath_)) {
        result = Load();
    } else {
        ResetToFactory();
        result = Save();
    }
    Publish();
    return result;
}

StoreResult SettingsStore::Load()
{
    platform::IniFile ini(filePath_);
    // A file that exists but cannot be read reads as one without keys: every default applies,
    // and Save leaves the file as it is.
    StoreResult result;
    if (!ini.Load())
        result = {StoreResult::ReadRefused,
                  ini.LoadError() + QStringLiteral("; the factory settings apply")};
    for (const KeySpec& spec : kKeys) {
        const QString section = QLatin1String(spec.section);
        const QString key = QLatin1String(spec.key);
        switch (spec.type) {
        case KeyType::Integer:
            values_.*std::get<int S::*>(spec.member) =
                ini.ReadInteger(section, key, spec.integerDefault);
            break;
        case KeyType::Flag:
            values_.*std::get<bool S::*>(spec.member) =
                ini.ReadBool(section, key, spec.integerDefault != 0);
            break;
        case KeyType::Text:
            values_.*std::get<QString S::*>(spec.member) =
                ini.ReadString(section, key, QLatin1String(spec.textDefault));
            break;
        case KeyType::Folder: {
            const QString folder = ini.ReadString(section, key, programFolder_);
            values_.*std::get<QString S::*>(spec.member) =
                IsExistingFolder(folder) ? folder : programFolder_;
            break;
        }
        case KeyType::IntegerText:
            values_.*std::get<QString S::*>(spec.member) =
                QString::number(ini.ReadInteger(section, key, spec.integerDefault));
            break;
        }
    }
    values_.ReadOffsets = LoadReadOffsets(ini);
    return result;
}

void SettingsStore::ResetToFactory()
{
    values_ = Factory(programFolder_);
    EnsureOutputFolders();
}

void SettingsStore::EnsureOutputFolders()
{
    for (QString* folder : {&values_.RipOutputPath, &values_.SplitOutputPath,
                            &values_.JoinOutputPath, &values_.ConvertOutputPath}) {
        if (IsExistingFolder(*folder)) continue;
        if (!QDir::isAbsolutePath(folder->trimmed()) || !QDir().mkpath(folder->trimmed())) {
            *folder = programFolder_;
            QDir().mkpath(programFolder_);
        }
    }
}

std::optional<QString> SettingsStore::IntegerError(const QString& text)
{
    bool ok = false;
    text.trimmed().toInt(&ok, 10);
    if (ok) return std::nullopt;
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

StoreResult SettingsStore::CheckIntegers() const
{
    for (const QString* text : {&values_.Port, &values_.TimeOut})
        if (const std::optional<QString> error = IntegerError(*text))
            return {StoreResult::NotAnInteger, *error};
    return {};
}

StoreResult SettingsStore::Save() const
{
    if (StoreResult check = CheckIntegers(); !check) return check;
    const StoreResult unwritable{StoreResult::WriteFailed,
                                 QStringLiteral("Unable to write to %1").arg(filePath_)};
    // Read the file again first, so that sections written by others (the custom pattern) and
    // unknown keys stay; a file that cannot be read is not overwritten.
    platform::IniFile ini(filePath_);
    if (!ini.Load()) return unwritable;
    for (const KeySpec& spec : kKeys) {
        const QString section = QLatin1String(spec.section);
        const QString key = QLatin1String(spec.key);
        switch (spec.type) {
        case KeyType::Integer:
            ini.WriteInteger(section, key, values_.*std::get<int S::*>(spec.member));
            break;
        case KeyType::Flag:
            ini.WriteBool(section, key, values_.*std::get<bool S::*>(spec.member));
            break;
        case KeyType::Text:
        case KeyType::Folder:
            ini.WriteString(section, key, values_.*std::get<QString S::*>(spec.member));
            break;
        case KeyType::IntegerText:
            ini.WriteInteger(section, key,
                             (values_.*std::get<QString S::*>(spec.member)).trimmed().toInt());
            break;
        }
    }
    WriteReadOffsets(ini, values_.ReadOffsets);
    return ini.Save() ? StoreResult{} : unwritable;
}

void SettingsStore::Publish()
{
    PublishSteps({});
}

StoreResult SettingsStore::Confirm()
{
    if (StoreResult check = CheckIntegers(); !check) return check;
    PublishSteps([this] { emit ConversionPriorityChanged(published_.ConvertPriority); });
    return Save();
}

void SettingsStore::PublishSteps(const std::function<void()>& afterConversionOptions)
{
    const StoredSettings& v = values_;
    PublishedSettings& p = published_;

    p.WavFreq = EntryNumber(Entry(WavFrequencies(), v.WavFreq, kFactoryWavFreq), 3);
    p.WavChannels = ChannelCount(WavChannels(), v.WavChannels);
    p.WavSampleRate =
        EntryNumber(Entry(WavSampleWidths(), v.WavSampleRate, kFactoryWavSampleWidth), 4);

    p.OggFreq = EntryNumber(Entry(Mp3OggFrequencies(), v.OggFreq, kFactoryMp3OggFreq), 3);
    p.OggChannels = ChannelCount(v.OggChannels);
    p.OggBitRate = Position(OggQualities(), v.OggBitRate, kFactoryOggQuality) * 100 + 99;

    p.MP3Freq = EntryNumber(Entry(Mp3OggFrequencies(), v.MP3Freq, kFactoryMp3OggFreq), 3);
    p.MP3Channels = ChannelCount(v.MP3Channels);
    p.MP3BitRate = EntryNumber(Entry(Mp3BitRates(), v.MP3BitRate, kFactoryMp3BitRate), 5);
    p.MP3MaxBitRate = EntryNumber(Entry(Mp3BitRates(), v.MP3MaxBitRate, kFactoryMp3BitRate), 5);
    p.MP3EncoderQuality = QualityDigit(v.MP3EncoderQuality);
    p.MP3VBRQuality = QualityDigit(v.MP3VBRQuality);
    p.MP3VBRHeader = v.MP3VBRHeader;
    p.MP3VBREnable = v.MP3VBREnable;

    p.WmaFormat = Position(WmaProfiles(), v.WmaFormat, kFactoryWmaProfile) + 1;

    p.Format3G2 = EncoderFormatAt(v.Format3G2);
    p.Format3GP = EncoderFormatAt(v.Format3GP);
    p.AACFormat = EncoderFormatAt(v.AACFormat);
    p.AC3Format = EncoderFormatAt(v.AC3Format);
    p.AIFFFormat = EncoderFormatAt(LosslessFormats(), v.AIFFFormat, kFactoryEncoderFormat);
    p.AUFormat = EncoderFormatAt(LosslessFormats(), v.AUFormat, kFactoryEncoderFormat);
    p.FLACFormat = EncoderFormatAt(LosslessFormats(), v.FLACFormat, StoredSettings().FLACFormat);
    p.M4AFormat = EncoderFormatAt(v.M4AFormat);

    p.RipOutputPath = AsFolder(v.RipOutputPath.trimmed());
    p.RipOutputDefaultIndex = Position(RipPatterns(), v.RipOutputDefaultIndex, kFactoryRipPattern);
    p.RipOutputCustom = v.RipOutputCustom;

    p.JoinOutputPath = AsFolder(v.JoinOutputPath.trimmed());
    p.JoinPreName = v.JoinPreName.trimmed();
    p.JoinPosName = v.JoinPosName.trimmed();
    p.JoinUseDate = v.JoinUseDate;
    p.JoinAddNew = v.JoinAddNew;
    p.RipAddNew = v.RipAddNew;

    p.ConvertOutputPath = AsFolder(v.ConvertOutputPath.trimmed());
    p.ConvertSaveToAppointed = v.ConvertSaveToAppointed;
    p.ConvertAddNew = v.ConvertAddNew;

    p.SplitOutputPath = AsFolder(v.SplitOutputPath.trimmed());
    p.SplitSaveToAppointed = v.SplitSaveToAppointed;
    p.SplitAddNew = v.SplitAddNew;

    p.ConvertPriority = ThreadPriorityFor(v.Priority);
    p.PreserveID = v.PreserveID;
    p.DeleteSource = v.DeleteSource;
    p.ShutDown = v.ShutDown;
    if (afterConversionOptions) afterConversionOptions();

    p.UseAll = v.UseAll;
    p.Comments = v.Comments;
    p.CopyRight = v.CopyRight;
    p.Url = v.Url;
    p.EncodeBy = v.EncodeBy;

    p.Server = Position(FreeDbServers(), v.Server, kFactoryServer);
    // Confirm checks both texts first; an unchecked text that is not a number keeps the last value.
    bool ok = false;
    if (const int port = v.Port.trimmed().toInt(&ok, 10); ok) p.Port = port;
    if (const int timeOut = v.TimeOut.trimmed().toInt(&ok, 10); ok) p.TimeOut = timeOut;

    p.ConversionsAtOnce = std::clamp(v.ConversionsAtOnce, 1, MaxConversionsAtOnce());
    p.CddbEmail = v.CddbEmail.trimmed();
    p.ServerHost = v.ServerHost.trimmed();
    const int target = Position(NormalizeTargets(), v.NormalizeTarget, 0);
    p.Normalize = target != 0;
    if (p.Normalize) p.NormalizeLufs = NormalizeTargetLufs(target);
    p.NormalizeAlbum = v.NormalizeAlbum;
    p.WriteReplayGain = v.WriteReplayGain;
    p.PlaybackGain = static_cast<PlaybackGainMode>(Position(PlaybackGains(), v.PlaybackGain, 0));
    p.AccurateRipUrl = v.AccurateRipUrl.trimmed();
    p.UseMusicBrainz = v.UseMusicBrainz;
    p.MusicBrainzUrl = v.MusicBrainzUrl.trimmed();
    p.UseCoverArt = v.UseCoverArt;
    p.CoverArtUrl = v.CoverArtUrl.trimmed();
    p.CoverImageHosts = v.CoverImageHosts.toLower().split(
        QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts);
    p.RipWriteSheets = v.RipWriteSheets;
    p.FlacLevel = InRange(v.FlacLevel, kFlacLevels, kFactoryFlacLevel);
    p.OpusBitRate = InRange(v.OpusBitRate, kOpusBitRates, kFactoryOpusBitRate);
    p.ReadOffsets = v.ReadOffsets;
}
