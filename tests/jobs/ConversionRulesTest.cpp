#include "jobs/ConversionRules.h"

#include "audio/AudioFile2.h"
#include "audio/AudioFile2LameEnc.h"
#include "audio/AudioFile2Pump.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void Touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST(ConversionRules, EngineChoiceIsExactAndCaseSensitive)
{
    for (const char* name : {"WAV", "MP3", "OGG", "WMA", "OPUS"})
        EXPECT_TRUE(IsComponentFormat(name)) << name;
    for (const char* name : {"wav", "Mp3", "opus", "AAC", "FLAC", "AIFF", "AU", "M4A", "AC3", "3G2",
                             "3GP", "", " WAV"})
        EXPECT_FALSE(IsComponentFormat(name)) << name;
    EXPECT_EQ(OutputFormatNames().size(), 13);
}

TEST(ConversionRules, FormatNumberLookup)
{
    struct Case
    {
        const char* name;
        int number;
    };
    const Case cases[] = {{"3g2", 1},   {"3GP", 2},  {" aac ", 3}, {"MP3", 4},  {"mp2", 5},
                          {"AC3", 6},   {"m4a", 7},  {"WAV", 8},   {"aiff", 9}, {"AU", 10},
                          {"FLAC", 11}, {"ogg", 12}, {"WMA", 13},  {"opus", 0}, {"", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ControlFormatNumber(c.name), c.number) << c.name;
}

TEST(ConversionRules, TargetNameNextToSourceOrInOutputFolderWithNew)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + '/';
    QDir().mkdir(folder + "out");
    Touch(folder + "a.mp3");
    Touch(folder + "a New.mp3");
    Touch(folder + "out/b.ogg");
    PublishedSettings s;
    struct Case
    {
        const char* source;
        const char* format;
        bool appointed, addNew;
        const char* expected;
    };
    const Case cases[] = {
        {"a.wav", "MP3", false, true, "a New New.mp3"},
        {"a.wav", "MP3", false, false, "a.mp3"},
        {"a.wav", "OGG", false, true, "a.ogg"},
        {"x/b.flac", "OGG", true, true, "out/b New.ogg"},
        {"x/b.flac", "WMA", true, true, "out/b.wma"},
        {"c.tar.wav", "AC3", false, true, "c.tar.ac3"},
    };
    for (const Case& c : cases) {
        s.ConvertSaveToAppointed = c.appointed;
        s.ConvertAddNew = c.addNew;
        s.ConvertOutputPath = folder + "out/";
        EXPECT_EQ(ConversionTargetName(folder + c.source, c.format, s), folder + c.expected)
            << c.source << " " << c.format;
    }
}

// Taken names as a run gives them: these files.
TakenName Taking(const QStringList& files)
{
    return [files](const QString& path) {
        for (const QString& file : files)
            if (IsSameFile(path, file)) return true;
        return false;
    };
}

TEST(ConversionRules, NamesOtherJobsOfTheRunUseGetNew)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + '/';
    Touch(folder + "a.mp3");
    PublishedSettings s;
    s.ConvertAddNew = false;
    // Written by an earlier job, or still to be read by a later one: never overwritten.
    EXPECT_EQ(ConversionTargetName(folder + "a.ogg", "MP3", s, Taking({folder + "a.mp3"})),
              folder + "a New.mp3");
    EXPECT_EQ(ConversionTargetName(folder + "x.mp3", "WAV", s, Taking({folder + "./x.wav"})),
              folder + "x New.wav");
    EXPECT_EQ(ConversionTargetName(folder + "a.ogg", "MP3", s, Taking({folder + "b.mp3"})),
              folder + "a.mp3");
    s.ConvertAddNew = true;
    EXPECT_EQ(ConversionTargetName(folder + "a.ogg", "MP3", s, Taking({folder + "a New.mp3"})),
              folder + "a New New.mp3");
}

TEST(ConversionRules, EveryTargetIsWrittenUnderAFreeTemporaryName)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("song.wav");
    Touch(source);
    EXPECT_EQ(ConversionWritePath(source), dir.filePath("song_Tmp.wav"));
    EXPECT_EQ(ConversionWritePath(dir.path() + "/./song.wav"), dir.path() + "/./song_Tmp.wav");
    EXPECT_EQ(ConversionWritePath(dir.filePath("song.mp3")), dir.filePath("song_Tmp.mp3"));
    // A file already holding the temporary name is never overwritten.
    Touch(dir.filePath("song_Tmp.wav"));
    Touch(dir.filePath("song_Tmp2.wav"));
    EXPECT_EQ(ConversionWritePath(source), dir.filePath("song_Tmp3.wav"));
    // The TempFileName form cuts four characters, whatever the extension's length.
    Touch(dir.filePath("take.flac"));
    EXPECT_EQ(ConversionWritePath(dir.filePath("take.flac")), dir.filePath("take._Tmp.flac"));
}

TEST(ConversionRules, WriterSetUpFollowsTheSettings)
{
    QTemporaryDir dir;
    PublishedSettings s;
    s.WavFreq = 22050;
    s.WavChannels = 1;
    s.WavSampleRate = 8;
    s.MP3Freq = 32000;
    s.MP3BitRate = 96;
    s.MP3Channels = 1;
    s.MP3VBREnable = true;
    s.MP3MaxBitRate = 160;
    s.MP3VBRQuality = 3;
    s.MP3VBRHeader = true;
    s.MP3EncoderQuality = 7;
    s.OggFreq = 48000;
    s.OggChannels = 1;
    s.OggBitRate = 299;
    s.WmaFormat = 8;
    struct Case
    {
        const char* format;
        const char* formatText;
    };
    const Case cases[] = {{"WAV", "PCM, 22050 Hz, Mono, 8 bit"},
                          {"MP3", "MPEG Layer-3, 32000 Hz, Mono, VBR quality 3, max 160 kbps"},
                          {"OGG", "Ogg Vorbis, 48000 Hz, Mono, quality 0.22"},
                          {"WMA", "Windows Media Audio 2, 22050 Hz, Stereo, 24 kbps"}};
    for (const Case& c : cases) {
        audio::TAudioFile2 writer;
        ASSERT_TRUE(SetUpWriter(c.format, s, writer));
        writer.CreateFile(dir.filePath(QStringLiteral("out.") + QString(c.format).toLower()));
        ASSERT_EQ(writer.ErrorCode(), 0) << c.format;
        EXPECT_EQ(writer.FormatText(), c.formatText);
        writer.CloseFile();
    }
    // The encoder settings travel with each writer: a constant-rate writer chosen after a
    // variable one is not touched by it, nor the variable one by the later choice.
    audio::TAudioFile2 variable, constant;
    SetUpWriter("MP3", s, variable);
    s.MP3VBREnable = false;
    SetUpWriter("MP3", s, constant);
    constant.CreateFile(dir.filePath("cbr.mp3"));
    variable.CreateFile(dir.filePath("vbr.mp3"));
    EXPECT_TRUE(constant.FormatText().startsWith("MPEG Layer-3, 32000 Hz, Mono, 96 kbps"))
        << constant.FormatText().toStdString();
    EXPECT_TRUE(variable.FormatText().contains("VBR quality 3"));
    constant.CloseFile();
    variable.CloseFile();
    EXPECT_FALSE(SetUpWriter("AAC", s, constant));
}

TEST(ConversionRules, ControlParametersOfTheEightControlFormats)
{
    PublishedSettings s;
    s.AC3Format = {48000, 44100, 2};
    s.Format3GP = {12000, 8000, 1};
    s.FLACFormat = {192000, 44100, 2};
    const auto ac3 = ControlParametersFor("AC3", s);
    ASSERT_TRUE(ac3);
    EXPECT_EQ(ac3->FormatID, 6);
    EXPECT_EQ(ac3->FormatString, ".ac3");
    EXPECT_EQ(ac3->BitRate, 48000);
    EXPECT_EQ(ac3->SampleRate, 44100);
    EXPECT_EQ(ac3->Channels, 2);
    struct Case
    {
        const char* format;
        int id;
        const char* string;
    };
    const Case cases[] = {{"AAC", 3, ".aac"}, {"FLAC", 11, ".flac"}, {"AIFF", 9, ".aiff"},
                          {"AU", 10, ".au"},  {"M4A", 7, ".m4a"},    {"3G2", 1, ".3g2"},
                          {"3GP", 2, ".3gp"}};
    for (const Case& c : cases) {
        const auto p = ControlParametersFor(c.format, s);
        ASSERT_TRUE(p) << c.format;
        EXPECT_EQ(p->FormatID, c.id);
        EXPECT_EQ(p->FormatString, c.string);
    }
    EXPECT_EQ(ControlParametersFor("3GP", s)->SampleRate, 8000);
    EXPECT_FALSE(ControlParametersFor("MP2", s));
    EXPECT_FALSE(ControlParametersFor("MP3", s));
}

TEST(ConversionRules, PercentUses64BitsAndDividesNothingByZero)
{
    struct Case
    {
        int64_t position, count;
        int percent;
    };
    const int64_t tenMinutes = int64_t(600) * 44100;
    const Case cases[] = {{tenMinutes / 2, tenMinutes, 50},
                          {tenMinutes - 1, tenMinutes, 99},
                          {tenMinutes, tenMinutes, 100},
                          {tenMinutes * 2, tenMinutes, 100},
                          {5000, 0, 0},
                          {0, 10, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(audio::PumpPercent(c.position, c.count), c.percent) << c.position;
}

} // namespace
