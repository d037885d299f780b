#include "settings/SettingsStore.h"
#include "platform/IniFile.h"
#include "settings/SettingsLists.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

std::string S(const QString& text)
{
    return text.toStdString();
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

bool operator==(const EncoderFormat& a, const EncoderFormat& b)
{
    return a.BitRate == b.BitRate && a.SampleRate == b.SampleRate && a.Channels == b.Channels;
}

class SettingsStoreTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settingsDir_.isValid() && programDir_.isValid());
        settingsFolder_ = settingsDir_.path() + '/';
        programFolder_ = programDir_.path() + '/';
        filePath_ = settingsFolder_ + "ZULCfg.ini";
    }

    SettingsStore MakeStore() { return SettingsStore(settingsFolder_, programFolder_, published_); }

    QTemporaryDir settingsDir_, programDir_;
    QString settingsFolder_, programFolder_, filePath_;
    PublishedSettings published_;
};

TEST_F(SettingsStoreTest, FirstStartWritesEveryKeyAtItsFactoryValueInTableOrder)
{
    SettingsStore store = MakeStore();
    ASSERT_TRUE(store.StartUp());
    EXPECT_EQ(S(store.FilePath()), S(filePath_));

    struct Key
    {
        const char* section;
        const char* key;
        QString value;
    };
    const QString folder = programFolder_;
    const std::vector<Key> expected = {
        {"OutputFormat", "WavFreq", "5"},
        {"OutputFormat", "WavChannels", "1"},
        {"OutputFormat", "WavSampleRate", "1"},
        {"OutputFormat", "MP3Freq", "1"},
        {"OutputFormat", "MP3Channels", "1"},
        {"OutputFormat", "MP3EncoderQuality", "0"},
        {"OutputFormat", "MP3BitRate", "6"},
        {"OutputFormat", "MP3MaxBitRate", "6"},
        {"OutputFormat", "MP3VBRQuality", "0"},
        {"OutputFormat", "MP3VBRHeader", "0"},
        {"OutputFormat", "MP3VBREnable", "0"},
        {"OutputFormat", "OggFreq", "1"},
        {"OutputFormat", "OggChannels", "1"},
        {"OutputFormat", "OggBitRate", "6"},
        {"OutputFormat", "WmaFormat", "14"},
        {"OutputFormat", "AACFormat", "3"},
        {"OutputFormat", "FLACFormat", QString::number(settings_lists::EncoderFormats().size())},
        {"OutputFormat", "AIFFFormat", "3"},
        {"OutputFormat", "AUFormat", "3"},
        {"OutputFormat", "M4AFormat", "3"},
        {"OutputFormat", "AC3Format", "3"},
        {"OutputFormat", "3G2Format", "3"},
        {"OutputFormat", "3GPFormat", "3"},
        {"OutputPath", "RipOutputPath", folder},
        {"OutputPath", "RipOutputDefaultIndex", "0"},
        {"OutputPath", "RipOutputCustom", "0"},
        {"OutputPath", "RipOutputCustomStr", ""},
        {"OutputPath", "ConvertOutputPath", folder},
        {"OutputPath", "ConvertSaveToAppointed", "0"},
        {"OutputPath", "ConvertAddNew", "1"},
        {"OutputPath", "SplitOutputPath", folder},
        {"OutputPath", "SplitSaveToAppointed", "0"},
        {"OutputPath", "SplitAddNew", "1"},
        {"OutputPath", "JoinOutputPath", folder},
        {"OutputPath", "JoinPreName", "Merged"},
        {"OutputPath", "JoinPosName", ""},
        {"OutputPath", "JoinUseDate", "1"},
        {"OutputPath", "JoinAddNew", "1"},
        {"OutputPath", "RipAddNew", "0"},
        {"ID3", "UseAll", "1"},
        {"ID3", "Comments", ""},
        {"ID3", "CopyRight", ""},
        {"ID3", "Url", ""},
        {"ID3", "EncodeBy", ""},
        {"FreeDB", "Server", "0"},
        {"FreeDB", "Port", "80"},
        {"FreeDB", "TimeOut", "7000"},
        // The cores, at most 8: a first batch uses the machine as the command line does.
        {"Vireo", "ConversionsAtOnce",
         QString::number(std::min(8, std::max(1, QThread::idealThreadCount())))},
        {"Vireo", "CddbEmail", ""},
        {"Vireo", "ServerHost", ""},
        {"Vireo", "NormalizeTarget", "0"},
        {"Vireo", "NormalizeAlbum", "0"},
        {"Vireo", "WriteReplayGain", "0"},
        {"Vireo", "PlaybackGain", "0"},
        {"Vireo", "AccurateRipUrl", "http://www.accuraterip.com/accuraterip/"},
        {"Vireo", "UseMusicBrainz", "1"},
        {"Vireo", "MusicBrainzUrl", "https://musicbrainz.org/ws/2/"},
        {"Vireo", "UseCoverArt", "1"},
        {"Vireo", "CoverArtUrl", "https://coverartarchive.org/"},
        {"Vireo", "CoverImageHosts", "archive.org"},
        {"Vireo", "RipWriteSheets", "1"},
        {"Vireo", "FlacLevel", "5"},
        {"Vireo", "OpusBitRate", "160"},
    };

    platform::IniFile ini(filePath_);
    ASSERT_TRUE(ini.Load());
    EXPECT_EQ(ini.Sections(),
              QStringList({"OutputFormat", "OutputPath", "ID3", "FreeDB", "Vireo"}));
    std::map<QString, QStringList> keysInOrder;
    for (const Key& k : expected) {
        keysInOrder[k.section] << k.key;
        EXPECT_EQ(S(ini.ReadString(k.section, k.key, "<missing>")), S(k.value)) << k.key;
    }
    for (const auto& [section, keys] : keysInOrder)
        EXPECT_EQ(ini.Keys(section), keys) << S(section);

    // And what the factory values publish.
    EXPECT_EQ(published_.WavFreq, 44100);
    EXPECT_EQ(published_.MP3BitRate, 112);
    EXPECT_EQ(published_.OggBitRate, 699);
    EXPECT_EQ(published_.WmaFormat, 15);
    EXPECT_TRUE((published_.AACFormat == EncoderFormat{192000, 44100, 2}));
    EXPECT_TRUE((published_.Format3GP == EncoderFormat{192000, 44100, 2}));
    EXPECT_EQ(S(published_.SplitOutputPath), S(programFolder_));
    EXPECT_EQ(published_.Server, 0);
}

TEST_F(SettingsStoreTest, MissingKeysTakeTheirDefaultsNotTheFactoryValues)
{
    const QByteArray content = "[OutputFormat]\r\nWavFreq=2\r\n";
    WriteAll(filePath_, content);
    SettingsStore store = MakeStore();
    ASSERT_TRUE(store.StartUp());

    EXPECT_EQ(published_.WavFreq, 22050);
    EXPECT_EQ(published_.WavChannels, 2);
    EXPECT_EQ(published_.WavSampleRate, 16);
    EXPECT_EQ(published_.WmaFormat, 1);
    EXPECT_TRUE((published_.AACFormat == EncoderFormat{320000, 44100, 2}));
    EXPECT_TRUE((published_.M4AFormat == EncoderFormat{320000, 44100, 2}));
    EXPECT_EQ(published_.Server, 1);
    EXPECT_EQ(published_.Port, 80);
    EXPECT_EQ(published_.TimeOut, 7000);
    EXPECT_EQ(S(published_.JoinPreName), "Merged");
    EXPECT_TRUE(published_.ConvertAddNew);
    EXPECT_EQ(S(published_.RipOutputPath), S(programFolder_));
    // An existing file is only read at start-up.
    EXPECT_EQ(ReadAll(filePath_), content);
}

TEST_F(SettingsStoreTest, ValuesThatAreNotIntegersGiveTheDefault)
{
    struct Case
    {
        const char* line;
        std::function<void(const PublishedSettings&)> check;
    };
    const Case cases[] = {
        {"WavFreq=abc", [](const PublishedSettings& p) { EXPECT_EQ(p.WavFreq, 44100); }},
        {"WavFreq=1.5", [](const PublishedSettings& p) { EXPECT_EQ(p.WavFreq, 44100); }},
        {"WavFreq=", [](const PublishedSettings& p) { EXPECT_EQ(p.WavFreq, 44100); }},
        {"WavFreq= 0 ", [](const PublishedSettings& p) { EXPECT_EQ(p.WavFreq, 8000); }},
        {"MP3VBREnable=5", [](const PublishedSettings& p) { EXPECT_TRUE(p.MP3VBREnable); }},
        {"MP3VBREnable=-1", [](const PublishedSettings& p) { EXPECT_TRUE(p.MP3VBREnable); }},
        {"MP3VBREnable=yes", [](const PublishedSettings& p) { EXPECT_FALSE(p.MP3VBREnable); }},
        {"MP3VBRHeader=0", [](const PublishedSettings& p) { EXPECT_FALSE(p.MP3VBRHeader); }},
        {"OggBitRate=x9", [](const PublishedSettings& p) { EXPECT_EQ(p.OggBitRate, 699); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        WriteAll(filePath_, QByteArray("[OutputFormat]\n") + c.line + "\n");
        published_ = PublishedSettings();
        SettingsStore store = MakeStore();
        store.StartUp();
        c.check(published_);
    }

    WriteAll(filePath_, "[FreeDB]\nPort=eighty\nTimeOut=\n");
    SettingsStore store = MakeStore();
    store.StartUp();
    EXPECT_EQ(S(store.Values().Port), "80");
    EXPECT_EQ(S(store.Values().TimeOut), "7000");
}

TEST_F(SettingsStoreTest, OutputFoldersThatDoNotExistBecomeTheProgramFolder)
{
    QTemporaryDir rip, split;
    const QString splitFolder = split.path() + '/';
    WriteAll(filePath_, "[OutputPath]\nRipOutputPath=" + rip.path().toUtf8() +
                            "/\nSplitOutputPath=" + splitFolder.toUtf8() +
                            "\nConvertOutputPath=relative/folder/\nJoinOutputPath=\n");
    split.remove();

    SettingsStore store = MakeStore();
    store.StartUp();
    EXPECT_EQ(S(store.Values().RipOutputPath), S(rip.path() + '/'));
    EXPECT_EQ(S(store.Values().SplitOutputPath), S(programFolder_));
    EXPECT_EQ(S(store.Values().ConvertOutputPath), S(programFolder_));
    EXPECT_EQ(S(store.Values().JoinOutputPath), S(programFolder_));
    EXPECT_EQ(S(published_.SplitOutputPath), S(programFolder_));
    EXPECT_EQ(S(published_.RipOutputPath), S(rip.path() + '/'));

    ASSERT_TRUE(store.Save());
    platform::IniFile ini(filePath_);
    ASSERT_TRUE(ini.Load());
    EXPECT_EQ(S(ini.ReadString("OutputPath", "SplitOutputPath", {})), S(programFolder_));
    EXPECT_EQ(S(ini.ReadString("OutputPath", "RipOutputPath", {})), S(rip.path() + '/'));
}

TEST_F(SettingsStoreTest, StoredFoldersWithoutTheirSlashArePublishedAsFolders)
{
    QTemporaryDir rip, convert, split, join;
    WriteAll(filePath_, "[OutputPath]\nRipOutputPath=" + rip.path().toUtf8() +
                            "\nConvertOutputPath=" + convert.path().toUtf8() +
                            "\nSplitOutputPath=" + split.path().toUtf8() +
                            "\nJoinOutputPath=" + join.path().toUtf8() + "\n");
    SettingsStore store = MakeStore();
    store.StartUp();
    EXPECT_EQ(S(published_.RipOutputPath), S(rip.path() + '/'));
    EXPECT_EQ(S(published_.ConvertOutputPath), S(convert.path() + '/'));
    EXPECT_EQ(S(published_.SplitOutputPath), S(split.path() + '/'));
    EXPECT_EQ(S(published_.JoinOutputPath), S(join.path() + '/'));
}

TEST_F(SettingsStoreTest, FolderWithSurroundingBlanksIsKeptAndPublishedTrimmed)
{
    QTemporaryDir join;
    WriteAll(filePath_, "[OutputPath]\nJoinPreName=  Mix  \n");
    SettingsStore store = MakeStore();
    store.StartUp();
    store.Values().JoinOutputPath = "  " + join.path() + "/ ";
    store.Publish();
    EXPECT_EQ(S(published_.JoinOutputPath), S(join.path() + '/'));
    EXPECT_EQ(S(published_.JoinPreName), "Mix");
}

TEST_F(SettingsStoreTest, ListPositionsPublishTheirEntriesAndOutsideTheListTheFactoryValue)
{
    SettingsStore store = MakeStore();
    store.ResetToFactory();
    store.Publish();
    const PublishedSettings factory = published_;

    using namespace settings_lists;
    struct Key
    {
        const char* name;
        int StoredSettings::*member;
        qsizetype listSize;
        std::function<bool(const PublishedSettings&, const PublishedSettings&)> same;
    };
    const Key keys[] = {
        {"WavFreq", &StoredSettings::WavFreq, WavFrequencies().size(),
         [](auto& a, auto& b) { return a.WavFreq == b.WavFreq; }},
        {"WavChannels", &StoredSettings::WavChannels, WavChannels().size(),
         [](auto& a, auto& b) { return a.WavChannels == b.WavChannels; }},
        {"WavSampleRate", &StoredSettings::WavSampleRate, WavSampleWidths().size(),
         [](auto& a, auto& b) { return a.WavSampleRate == b.WavSampleRate; }},
        {"MP3Freq", &StoredSettings::MP3Freq, Mp3OggFrequencies().size(),
         [](auto& a, auto& b) { return a.MP3Freq == b.MP3Freq; }},
        {"MP3Channels", &StoredSettings::MP3Channels, Channels().size(),
         [](auto& a, auto& b) { return a.MP3Channels == b.MP3Channels; }},
        {"MP3EncoderQuality", &StoredSettings::MP3EncoderQuality, Mp3Qualities().size(),
         [](auto& a, auto& b) { return a.MP3EncoderQuality == b.MP3EncoderQuality; }},
        {"MP3BitRate", &StoredSettings::MP3BitRate, Mp3BitRates().size(),
         [](auto& a, auto& b) { return a.MP3BitRate == b.MP3BitRate; }},
        {"MP3MaxBitRate", &StoredSettings::MP3MaxBitRate, Mp3BitRates().size(),
         [](auto& a, auto& b) { return a.MP3MaxBitRate == b.MP3MaxBitRate; }},
        {"MP3VBRQuality", &StoredSettings::MP3VBRQuality, Mp3Qualities().size(),
         [](auto& a, auto& b) { return a.MP3VBRQuality == b.MP3VBRQuality; }},
        {"OggFreq", &StoredSettings::OggFreq, Mp3OggFrequencies().size(),
         [](auto& a, auto& b) { return a.OggFreq == b.OggFreq; }},
        {"OggChannels", &StoredSettings::OggChannels, Channels().size(),
         [](auto& a, auto& b) { return a.OggChannels == b.OggChannels; }},
        {"OggBitRate", &StoredSettings::OggBitRate, OggQualities().size(),
         [](auto& a, auto& b) { return a.OggBitRate == b.OggBitRate; }},
        {"WmaFormat", &StoredSettings::WmaFormat, WmaProfiles().size(),
         [](auto& a, auto& b) { return a.WmaFormat == b.WmaFormat; }},
        {"AACFormat", &StoredSettings::AACFormat, EncoderFormats().size(),
         [](auto& a, auto& b) { return a.AACFormat == b.AACFormat; }},
        {"FLACFormat", &StoredSettings::FLACFormat, LosslessFormats().size(),
         [](auto& a, auto& b) { return a.FLACFormat == b.FLACFormat; }},
        {"AIFFFormat", &StoredSettings::AIFFFormat, LosslessFormats().size(),
         [](auto& a, auto& b) { return a.AIFFFormat == b.AIFFFormat; }},
        {"AUFormat", &StoredSettings::AUFormat, LosslessFormats().size(),
         [](auto& a, auto& b) { return a.AUFormat == b.AUFormat; }},
        {"M4AFormat", &StoredSettings::M4AFormat, EncoderFormats().size(),
         [](auto& a, auto& b) { return a.M4AFormat == b.M4AFormat; }},
        {"AC3Format", &StoredSettings::AC3Format, EncoderFormats().size(),
         [](auto& a, auto& b) { return a.AC3Format == b.AC3Format; }},
        {"3G2Format", &StoredSettings::Format3G2, EncoderFormats().size(),
         [](auto& a, auto& b) { return a.Format3G2 == b.Format3G2; }},
        {"3GPFormat", &StoredSettings::Format3GP, EncoderFormats().size(),
         [](auto& a, auto& b) { return a.Format3GP == b.Format3GP; }},
        {"RipOutputDefaultIndex", &StoredSettings::RipOutputDefaultIndex, RipPatterns().size(),
         [](auto& a, auto& b) { return a.RipOutputDefaultIndex == b.RipOutputDefaultIndex; }},
        {"Server", &StoredSettings::Server, FreeDbServers().size(),
         [](auto& a, auto& b) { return a.Server == b.Server; }},
    };
    for (const Key& key : keys) {
        SCOPED_TRACE(key.name);
        const int factoryPosition = store.Values().*key.member;
        // Every other position of the list publishes something else than the factory entry
        // would, except where two entries share a meaning.
        int differing = 0;
        for (int position = 0; position < key.listSize; ++position) {
            store.Values().*key.member = position;
            store.Publish();
            if (position != factoryPosition && !key.same(published_, factory)) ++differing;
        }
        EXPECT_GT(differing, 0);
        for (int outside : {-1, int(key.listSize), 1000}) {
            store.Values().*key.member = outside;
            store.Publish();
            EXPECT_TRUE(key.same(published_, factory)) << "position " << outside;
        }
        store.Values().*key.member = factoryPosition;
    }
}

TEST_F(SettingsStoreTest, DerivedValuesOfChosenEntries)
{
    SettingsStore store = MakeStore();
    store.ResetToFactory();
    StoredSettings& v = store.Values();
    v.OggBitRate = 0;
    v.WmaFormat = 59;
    v.WavFreq = 0;
    v.WavChannels = 0;
    v.WavSampleRate = 0;
    v.MP3Freq = 2;
    v.MP3BitRate = 0;
    v.MP3MaxBitRate = 8;
    v.MP3EncoderQuality = 9;
    v.MP3VBRQuality = 4;
    v.AACFormat = 30; // "48 kbit/s 44100 Stereo"
    v.AC3Format = 107;
    store.Publish();
    EXPECT_EQ(published_.OggBitRate, 99);
    EXPECT_EQ(published_.WmaFormat, 60);
    EXPECT_EQ(published_.WavFreq, 8000);
    EXPECT_EQ(published_.WavChannels, 1);
    EXPECT_EQ(published_.WavSampleRate, 8);
    EXPECT_EQ(published_.MP3Freq, 48000);
    EXPECT_EQ(published_.MP3BitRate, 320);
    EXPECT_EQ(published_.MP3MaxBitRate, 80);
    EXPECT_EQ(published_.MP3EncoderQuality, 9);
    EXPECT_EQ(published_.MP3VBRQuality, 4);
    EXPECT_TRUE((published_.AACFormat == EncoderFormat{48000, 44100, 2}));
    EXPECT_TRUE((published_.AC3Format == EncoderFormat{8000, 8000, 1}));

    v.OggBitRate = 9;
    store.Publish();
    EXPECT_EQ(published_.OggBitRate, 999);
}

TEST_F(SettingsStoreTest, SameAsSourcePublishesZero)
{
    using namespace settings_lists;
    SettingsStore store = MakeStore();
    store.ResetToFactory();
    store.Publish();
    // The factory FLAC entry is "Same as source"; the other formats keep theirs.
    EXPECT_TRUE((published_.FLACFormat == EncoderFormat{}));
    EXPECT_TRUE((published_.AIFFFormat == EncoderFormat{192000, 44100, 2}));
    EXPECT_EQ(published_.WavFreq, 44100);
    StoredSettings& v = store.Values();
    v.WavFreq = int(WavFrequencies().size()) - 1;
    v.WavChannels = int(WavChannels().size()) - 1;
    v.WavSampleRate = int(WavSampleWidths().size()) - 1;
    v.AIFFFormat = int(LosslessFormats().size()) - 1;
    v.AUFormat = int(LosslessFormats().size()) - 1;
    v.AACFormat = int(LosslessFormats().size()) - 1; // outside AAC's list: its factory entry
    store.Publish();
    EXPECT_EQ(published_.WavFreq, 0);
    EXPECT_EQ(published_.WavChannels, 0);
    EXPECT_EQ(published_.WavSampleRate, 0);
    EXPECT_TRUE((published_.AIFFFormat == EncoderFormat{}));
    EXPECT_TRUE((published_.AUFormat == EncoderFormat{}));
    EXPECT_TRUE((published_.AACFormat == EncoderFormat{192000, 44100, 2}));
}

TEST_F(SettingsStoreTest, SettingsBeyondTheOptionsArePublishedWithinTheirRanges)
{
    SettingsStore store = MakeStore();
    store.ResetToFactory();
    store.Publish();
    EXPECT_EQ(published_.ConversionsAtOnce, std::min(8, std::max(1, QThread::idealThreadCount())));
    EXPECT_FALSE(published_.Normalize);
    EXPECT_EQ(published_.PlaybackGain, PlaybackGainMode::Off);

    StoredSettings& v = store.Values();
    v.ConversionsAtOnce = 100000;
    v.NormalizeTarget = 1;
    v.PlaybackGain = 2;
    v.CddbEmail = "  me@example.org ";
    store.Publish();
    EXPECT_EQ(published_.ConversionsAtOnce, settings_lists::MaxConversionsAtOnce());
    EXPECT_TRUE(published_.Normalize);
    EXPECT_DOUBLE_EQ(published_.NormalizeLufs, -23.0);
    EXPECT_EQ(published_.PlaybackGain, PlaybackGainMode::Album);
    EXPECT_EQ(S(published_.CddbEmail), S("me@example.org"));
    EXPECT_EQ(published_.CoverImageHosts, QStringList{"archive.org"});
    v.CoverImageHosts = " Archive.org, images.example.net  ia.test,,";
    store.Publish();
    EXPECT_EQ(published_.CoverImageHosts,
              (QStringList{"archive.org", "images.example.net", "ia.test"}));

    v.ConversionsAtOnce = 0;
    v.NormalizeTarget = 99; // outside the list: off
    v.PlaybackGain = -1;
    store.Publish();
    EXPECT_EQ(published_.ConversionsAtOnce, 1);
    EXPECT_FALSE(published_.Normalize);
    EXPECT_EQ(published_.PlaybackGain, PlaybackGainMode::Off);

    // The rip's FLAC level and Opus rate within their ranges, else their factory values.
    struct Case
    {
        int level, rate, publishedLevel, publishedRate;
    };
    for (const Case c :
         {Case{0, 6, 0, 6}, Case{8, 510, 8, 510}, Case{9, 5, 5, 160}, Case{-1, 511, 5, 160}}) {
        v.FlacLevel = c.level;
        v.OpusBitRate = c.rate;
        store.Publish();
        EXPECT_EQ(published_.FlacLevel, c.publishedLevel) << c.level;
        EXPECT_EQ(published_.OpusBitRate, c.publishedRate) << c.rate;
    }
}

TEST_F(SettingsStoreTest, SaveAndLoadKeepEveryValue)
{
    QTemporaryDir a, b, c, d;
    SettingsStore store = MakeStore();
    store.ResetToFactory();
    StoredSettings& v = store.Values();
    for (int* member : {&v.WavFreq,       &v.WavChannels,
                        &v.WavSampleRate, &v.MP3Freq,
                        &v.MP3Channels,   &v.MP3EncoderQuality,
                        &v.MP3BitRate,    &v.MP3MaxBitRate,
                        &v.MP3VBRQuality, &v.OggFreq,
                        &v.OggChannels,   &v.OggBitRate,
                        &v.WmaFormat,     &v.AACFormat,
                        &v.FLACFormat,    &v.AIFFFormat,
                        &v.AUFormat,      &v.M4AFormat,
                        &v.AC3Format,     &v.Format3G2,
                        &v.Format3GP,     &v.RipOutputDefaultIndex,
                        &v.Server})
        *member = *member == 0 ? 1 : 0; // away from the factory value, still in the list
    for (bool* flag : {&v.MP3VBRHeader, &v.MP3VBREnable, &v.RipOutputCustom,
                       &v.ConvertSaveToAppointed, &v.ConvertAddNew, &v.SplitSaveToAppointed,
                       &v.SplitAddNew, &v.JoinUseDate, &v.JoinAddNew, &v.UseAll})
        *flag = !*flag;
    v.RipOutputPath = a.path() + '/';
    v.ConvertOutputPath = b.path() + '/';
    v.SplitOutputPath = c.path() + '/';
    v.JoinOutputPath = d.path() + '/';
    v.RipOutputCustomStr = "<artist>\\<number>";
    v.JoinPreName = "Mix";
    v.JoinPosName = "end";
    v.Comments = "a = b ; c";
    v.CopyRight = "(c) me";
    v.Url = "http://example.org/?q=1";
    v.EncodeBy = "Vireo";
    v.Port = "8880";
    v.TimeOut = "3000";
    ASSERT_TRUE(store.Save());

    SettingsStore again = MakeStore();
    again.Load();
    EXPECT_TRUE(again.Values() == store.Values());
    EXPECT_FALSE(again.Values() == SettingsStore::Factory(programFolder_));

    // A line break in a text would start a new line of the file.
    store.Values().Comments = "one\ntwo\r\nWavFreq=0";
    ASSERT_TRUE(store.Save());
    again.Load();
    EXPECT_EQ(S(again.Values().Comments), "one two  WavFreq=0");
    EXPECT_EQ(again.Values().WavFreq, store.Values().WavFreq);
}

TEST_F(SettingsStoreTest, SavingKeepsOtherSectionsAndUnknownKeys)
{
    const QByteArray before = "; my notes\n"
                              "[CustomFilename]\n"
                              "ItemNumber=2\n"
                              "Item0=<artist>\n"
                              "Item1= - \n"
                              "Item2=old\n"
                              "[OutputFormat]\n"
                              "Unknown=7\n"
                              "wavfreq=2\n";
    WriteAll(filePath_, before);
    SettingsStore store = MakeStore();
    store.StartUp();
    store.Values().WavFreq = 4;
    ASSERT_TRUE(store.Save());

    const QByteArray after = ReadAll(filePath_);
    EXPECT_TRUE(after.startsWith("; my notes\n[CustomFilename]\nItemNumber=2\nItem0=<artist>\n"
                                 "Item1= - \nItem2=old\n[OutputFormat]\nUnknown=7\nwavfreq=4\n"))
        << after.constData();
    platform::IniFile ini(filePath_);
    ASSERT_TRUE(ini.Load());
    EXPECT_EQ(ini.Sections(), QStringList({"CustomFilename", "OutputFormat", "OutputPath", "ID3",
                                           "FreeDB", "Vireo"}));
    EXPECT_EQ(ini.ReadInteger("OutputFormat", "Unknown", 0), 7);
}

TEST_F(SettingsStoreTest, FailedWriteLeavesTheOldFileWholeAndSaysWhere)
{
    SettingsStore store = MakeStore();
    ASSERT_TRUE(store.StartUp());
    const QByteArray before = ReadAll(filePath_);
    store.Values().JoinPreName = QString(5000, 'x');

    // A file size limit makes every write fail, also for root, which ignores folder modes.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = saved;
    tiny.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    const StoreResult result = store.Save();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);

    EXPECT_EQ(result.kind, StoreResult::WriteFailed);
    EXPECT_EQ(S(result.message), S("Unable to write to " + filePath_));
    EXPECT_EQ(ReadAll(filePath_), before);
    EXPECT_EQ(QDir(settingsFolder_).entryList(QDir::Files), QStringList({"ZULCfg.ini"}));
}

TEST_F(SettingsStoreTest, MissingSettingsFolderFailsTheFirstSaveButStillPublishes)
{
    settingsFolder_ += "missing/";
    SettingsStore store = MakeStore();
    published_.WmaFormat = 0;
    const StoreResult result = store.StartUp();
    EXPECT_EQ(result.kind, StoreResult::WriteFailed);
    EXPECT_EQ(S(result.message), S("Unable to write to " + settingsFolder_ + "ZULCfg.ini"));
    EXPECT_EQ(published_.WmaFormat, 15);
}

TEST_F(SettingsStoreTest, ConfirmPublishesSetsThePriorityThenSaves)
{
    SettingsStore store = MakeStore();
    ASSERT_TRUE(store.StartUp());
    std::vector<platform::ThreadPriority> told;
    bool publishedBeforeHook = false;
    QObject::connect(&store, &SettingsStore::ConversionPriorityChanged,
                     [&](platform::ThreadPriority priority) {
                         told.push_back(priority);
                         publishedBeforeHook = published_.ShutDown;
                     });

    struct Case
    {
        ConversionPriority choice;
        platform::ThreadPriority thread;
    };
    const Case cases[] = {
        {ConversionPriority::High, platform::ThreadPriority::AboveNormal},
        {ConversionPriority::Normal, platform::ThreadPriority::Normal},
        {ConversionPriority::Low, platform::ThreadPriority::BelowNormal},
        {ConversionPriority::Background, platform::ThreadPriority::Idle},
    };
    for (const Case& c : cases) {
        told.clear();
        store.Values().Priority = c.choice;
        store.Values().ShutDown = true;
        store.Values().MP3BitRate = 0;
        ASSERT_TRUE(store.Confirm());
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0], c.thread);
        EXPECT_EQ(published_.ConvertPriority, c.thread);
        EXPECT_TRUE(publishedBeforeHook);
    }
    EXPECT_EQ(published_.MP3BitRate, 320);
    platform::IniFile ini(filePath_);
    ASSERT_TRUE(ini.Load());
    EXPECT_EQ(ini.ReadInteger("OutputFormat", "MP3BitRate", -1), 0);
}

TEST_F(SettingsStoreTest, ConfirmWithPortOrTimeOutNotAnIntegerChangesNothing)
{
    SettingsStore store = MakeStore();
    ASSERT_TRUE(store.StartUp());
    const QByteArray before = ReadAll(filePath_);
    bool hookCalled = false;
    QObject::connect(&store, &SettingsStore::ConversionPriorityChanged,
                     [&](platform::ThreadPriority) { hookCalled = true; });

    struct Case
    {
        const char* port;
        const char* timeOut;
        const char* message;
    };
    const Case cases[] = {
        {"8o", "7000", "'8o' is not a valid integer value"},
        {"80", "", "'' is not a valid integer value"},
        {"80", "7 s", "'7 s' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        store.Values().Port = c.port;
        store.Values().TimeOut = c.timeOut;
        store.Values().WavFreq = 0;
        const StoreResult result = store.Confirm();
        EXPECT_EQ(result.kind, StoreResult::NotAnInteger);
        EXPECT_EQ(S(result.message), c.message);
        EXPECT_EQ(published_.WavFreq, 44100);
        EXPECT_FALSE(hookCalled);
        EXPECT_EQ(ReadAll(filePath_), before);
    }

    store.Values().Port = " 8880 ";
    store.Values().TimeOut = "3000";
    ASSERT_TRUE(store.Confirm());
    EXPECT_EQ(published_.Port, 8880);
    EXPECT_EQ(published_.TimeOut, 3000);
    platform::IniFile ini(filePath_);
    ASSERT_TRUE(ini.Load());
    EXPECT_EQ(S(ini.ReadString("FreeDB", "Port", {})), "8880");
}

TEST_F(SettingsStoreTest, ResetToFactoryRestoresEveryValueAndTheConversionOptions)
{
    SettingsStore store = MakeStore();
    StoredSettings& v = store.Values();
    v.WmaFormat = 3;
    v.JoinPreName = "x";
    v.Priority = ConversionPriority::Background;
    v.PreserveID = false;
    v.DeleteSource = true;
    v.RipOutputCustomStr = "<title>";
    v.SplitOutputPath = "/no/such/folder/";
    store.ResetToFactory();
    EXPECT_TRUE(store.Values() == SettingsStore::Factory(programFolder_));
    EXPECT_EQ(store.Values().Priority, ConversionPriority::Normal);
    EXPECT_TRUE(store.Values().PreserveID);
    EXPECT_TRUE(store.Values().RipOutputCustomStr.isEmpty());

    // The program folder is created when it does not exist yet.
    const QString newProgramFolder = programFolder_ + "new/";
    SettingsStore fresh(settingsFolder_, newProgramFolder, published_);
    fresh.ResetToFactory();
    EXPECT_TRUE(QDir(newProgramFolder).exists());
    EXPECT_EQ(S(fresh.Values().ConvertOutputPath), S(newProgramFolder));
}

TEST(SettingsLists, SizesAndEntriesThatValuesDependOn)
{
    using namespace settings_lists;
    struct Case
    {
        const char* name;
        const QStringList& list;
        qsizetype size;
        const char* first;
        const char* last;
    };
    const Case cases[] = {
        // The lossless formats' lists end in "Same as source", past the original positions.
        {"A", WavFrequencies(), 8, "8000 Hz", "Same as source"},
        {"B", Channels(), 2, "Mono", "Stereo"},
        {"B+", WavChannels(), 3, "Mono", "Same as source"},
        {"C", WavSampleWidths(), 3, "8 bit", "Same as source"},
        {"D", Mp3OggFrequencies(), 3, "32000 Hz", "48000 Hz"},
        {"E", Mp3BitRates(), 9, "320 kbps", "80 kbps"},
        {"F", Mp3Qualities(), 10, "0 (best quality)", "9 (best speed)"},
        {"G", OggQualities(), 10, "0 (best speed)", "9 (best quality)"},
        {"H", WmaProfiles(), 60, "8000Hz,mono,4kbps", "44100Hz,stereo,128kbps"},
        {"J", EncoderFormats(), 108, "320 kbit/s 44100Hz Stereo", "8 kbit/s 8000 Mono"},
        {"J+", LosslessFormats(), 109, "320 kbit/s 44100Hz Stereo", "Same as source"},
        {"K", RipPatterns(), 11, "track <number>", "<artist> - <album> - <number> - <title>"},
        {"L", FreeDbServers(), 10, "gnudb.gnudb.org", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.list.size(), c.size);
        EXPECT_EQ(S(c.list.first()), c.first);
        if (c.last) {
            EXPECT_EQ(S(c.list.last()), c.last);
        }
        QStringList distinct = c.list;
        if (QLatin1String(c.name) != QLatin1String("H")) {
            EXPECT_EQ(distinct.removeDuplicates(), 0);
        }
    }
    // H holds its 15 profiles four times in a row.
    const QStringList& profiles = WmaProfiles();
    for (int i = 0; i < profiles.size(); ++i)
        EXPECT_EQ(S(profiles.at(i)), S(profiles.at(i % 15))) << i;
    EXPECT_EQ(profiles.mid(0, 15).removeDuplicates(), 0);
}

TEST(SettingsLists, ServerEntriesNameAHostAndMayNameAPort)
{
    using settings_lists::ServerEntryAddress;
    for (const QString& entry : settings_lists::FreeDbServers()) {
        const auto address = ServerEntryAddress(entry, 80);
        EXPECT_FALSE(address.Host.isEmpty()) << S(entry);
        EXPECT_FALSE(address.Host.contains(':')) << S(entry);
    }
    EXPECT_EQ(ServerEntryAddress("gnudb.gnudb.org", 8080).Port, 8080);
    EXPECT_EQ(ServerEntryAddress("gnudb.gnudb.org:8880", 80).Port, 8880);
    EXPECT_EQ(S(ServerEntryAddress("gnudb.gnudb.org:8880", 80).Host), "gnudb.gnudb.org");
    EXPECT_EQ(ServerEntryAddress("host:99999", 80).Port, 80);
}

} // namespace

TEST_F(SettingsStoreTest, ASettingsFileThatIsNoRegularFileIsNamedAndLeftAlone)
{
    ASSERT_TRUE(QDir().mkpath(filePath_));
    SettingsStore store = MakeStore();
    const StoreResult loaded = store.StartUp();
    EXPECT_EQ(loaded.kind, StoreResult::ReadRefused);
    EXPECT_EQ(S(loaded.message),
              S(filePath_ + " is not a regular file; the factory settings apply"));
    EXPECT_EQ(published_.Port, 80) << "the factory values apply";
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(QFileInfo(filePath_).isDir());
}
