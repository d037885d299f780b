#include "core/Helpers.h"
#include "core/SourceFormats.h"
#include "settings/SettingsLists.h"

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

std::string S(const QString& text)
{
    return text.toStdString();
}

TEST(FormatFileSize, UnitBordersAndWorkedExamples)
{
    struct Case
    {
        qint64 bytes;
        const char* text;
    };
    const Case cases[] = {
        {0, "   0 Bytes"},
        {500, " 500 Bytes"},
        {1023, "1,023 Bytes"},
        {1024, "1,024 Bytes"},
        {1025, "   1 KB"},
        {1500, "   1.4 KB"},
        {2048, "   2 KB"},
        {1048576, "1,024 KB"},
        {1048577, "   1 MB"},
        {3456789, "   3.2 MB"},
        {10538189, "  10 MB"}, // 10.05 MB: tenths are truncated, not rounded
        {5000000000000, "4,768,371.5 MB"},
        {-1, "   0 Bytes"}, // an unknown size
    };
    for (const Case& c : cases)
        EXPECT_EQ(S(FormatFileSize(c.bytes)), c.text) << c.bytes;
}

TEST(SizeSortKey, PrefixesByUnitSoTextOrderFollowsSize)
{
    struct Case
    {
        const char* text;
        const char* key;
    };
    const Case cases[] = {
        {" 500 Bytes", "a 500 Bytes"},
        {"   1.4 KB", "b   1.4 KB"},
        {"   3.2 MB", "c   3.2 MB"},
        {"KB and MB", "cKB and MB"}, // MB is tested first
        {"12 GB", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(S(SizeSortKey(c.text)), c.key) << c.text;

    const qint64 ascending[] = {0, 999, 1024, 1025, 9999, 1048576, 1048577, 99999999};
    for (size_t i = 1; i < std::size(ascending); ++i)
        EXPECT_LT(SizeSortKey(FormatFileSize(ascending[i - 1])),
                  SizeSortKey(FormatFileSize(ascending[i])))
            << ascending[i];
}

TEST(TimeTexts, AllFormsOfOneDuration)
{
    struct Case
    {
        qint64 ms;
        const char* duration;
        const char* words;
        const char* shortForm;
        const char* minutesSeconds;
        const char* splitTime;
        const char* clock;
    };
    const Case cases[] = {
        {0, "00 : 00 : 00", "00 hour 00 min 00 sec ", "00h 00m 00s ", "00:00", "000 : 00 : 000",
         "0:00.000"},
        {-1500, "00 : 00 : 00", "00 hour 00 min 00 sec ", "00h 00m 00s ", "00:00", "000 : 00 : 000",
         "0:00.000"},
        {999, "00 : 00 : 00", "00 hour 00 min 00 sec ", "00h 00m 00s ", "00:00", "000 : 00 : 999",
         "0:00.999"},
        {83456, "00 : 01 : 23", "00 hour 01 min 23 sec ", "00h 01m 23s ", "01:23", "001 : 23 : 456",
         "1:23.456"},
        {759000, "00 : 12 : 39", "00 hour 12 min 39 sec ", "00h 12m 39s ", "12:39",
         "012 : 39 : 000", "12:39.000"},
        {4503000, "01 : 15 : 03", "01 hour 15 min 03 sec ", "01h 15m 03s ", "75:03",
         "075 : 03 : 000", "75:03.000"},
        {3599999, "00 : 59 : 59", "00 hour 59 min 59 sec ", "00h 59m 59s ", "59:59",
         "059 : 59 : 999", "59:59.999"},
        {360000000, "100 : 00 : 00", "100 hour 00 min 00 sec ", "100h 00m 00s ", "6000:00",
         "6000 : 00 : 000", "6000:00.000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(S(FormatDuration(c.ms)), c.duration) << c.ms;
        EXPECT_EQ(S(FormatDurationWords(c.ms)), c.words) << c.ms;
        EXPECT_EQ(S(FormatDurationShort(c.ms)), c.shortForm) << c.ms;
        EXPECT_EQ(S(FormatMinutesSeconds(c.ms)), c.minutesSeconds) << c.ms;
        EXPECT_EQ(S(FormatSplitTime(c.ms)), c.splitTime) << c.ms;
        EXPECT_EQ(S(FormatClockTime(c.ms)), c.clock) << c.ms;
    }
}

TEST(StringUtilities, PaddingAndBlanks)
{
    EXPECT_EQ(S(ZeroPad(7, 3)), "007");
    EXPECT_EQ(S(ZeroPad(1234, 2)), "1234");
    EXPECT_EQ(S(ZeroPad(0, 0)), "0");
    EXPECT_EQ(S(PadLeft("ab", 5, '*')), "***ab");
    EXPECT_EQ(S(PadLeft("abcdef", 5, '*')), "abcdef");
    EXPECT_EQ(S(Blanks(3)), "   ");
    EXPECT_EQ(S(Blanks(0)), "");
    EXPECT_EQ(S(TwoDigits(0)), "00");
    EXPECT_EQ(S(TwoDigits(9)), "09");
    EXPECT_EQ(S(TwoDigits(10)), "10");
    EXPECT_EQ(S(TwoDigits(123)), "123");
}

TEST(StringUtilities, LeadingBlanks)
{
    const QString duration = QStringLiteral("  00 : 03 : 05");
    const QString oneBlank = SetLeadingBlanks(duration, 1);
    EXPECT_EQ(S(oneBlank), " 00 : 03 : 05");
    EXPECT_EQ(LeadingBlankCount(oneBlank), 1);

    EXPECT_EQ(S(SetLeadingBlanks("\t x y \r\n", 3)), "   x y");
    EXPECT_EQ(S(SetLeadingBlanks(" x", 0)), "x");
    EXPECT_EQ(LeadingBlankCount("x"), 0);
    // The count covers blanks and control characters at both ends, and is kept in one byte.
    EXPECT_EQ(LeadingBlankCount("\t x \n"), 4);
    EXPECT_EQ(LeadingBlankCount(Blanks(300) + "x"), 300 - 256);
}

TEST(FieldExtraction, OnlyFieldsFollowedByTheirSeparator)
{
    struct Case
    {
        const char* text;
        const char* separator;
        int n;
        const char* field;
    };
    const Case cases[] = {
        {"12,5,3,", ",", 1, "12"}, {"12,5,3,", ",", 3, "3"},
        {"12,5,3", ",", 3, ""},                             // no final separator
        {"12,5,3", ",", 2, "5"},   {"12,5,3,", ",", 4, ""}, // beyond the last field
        {"12,5,3,", ",", 0, ""},   {"12,5,3,", ",", -2, ""},
        {",,x,", ",", 2, ""}, // empty field
        {",,x,", ",", 3, "x"},     {"", ",", 1, ""},
        {"a-b-c-", "-", 2, "b"},   {"one::two::", "::", 2, "two"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(S(SeparatorField(c.text, c.separator, c.n)), c.field) << c.text << " n=" << c.n;
        if (QLatin1String(c.separator) == QLatin1String(",")) {
            EXPECT_EQ(S(CommaField(c.text, c.n)), c.field) << c.text << " n=" << c.n;
        }
        if (QLatin1String(c.separator) == QLatin1String("-")) {
            EXPECT_EQ(S(DashField(c.text, c.n)), c.field) << c.text << " n=" << c.n;
        }
    }
    EXPECT_EQ(S(DashField("a,b-c-", 1)), "a,b");
}

TEST(Files, AsFolderEndsWithOneSlash)
{
    EXPECT_EQ(S(AsFolder("/srv/music/out")), "/srv/music/out/");
    EXPECT_EQ(S(AsFolder("/srv/music/out/")), "/srv/music/out/");
    EXPECT_EQ(S(AsFolder("/")), "/");
    EXPECT_EQ(S(AsFolder("")), "");
}

TEST(Files, TempFileNameDropsFourCharacters)
{
    struct Case
    {
        const char* path;
        const char* temp;
    };
    const Case cases[] = {
        {"/a/song.mp3", "/a/song_Tmp.mp3"},
        {"C:\\a\\song.mp3", "C:\\a\\song_Tmp.mp3"},
        {"x.flac", "x._Tmp.flac"},
        {"/music/My Song.wav", "/music/My Song_Tmp.wav"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(S(TempFileName(c.path)), c.temp) << c.path;
}

TEST(Files, FormatOfFileByExtension)
{
    struct Case
    {
        const char* name;
        const char* format;
    };
    const Case cases[] = {
        {"Track.Mp3", "MP3"}, {"a.mp4", ""},      {"/x/y.WAV", "WAV"},
        {"song.ogg", "OGG"},  {"b.wMa", "WMA"},   {"/dir.mp3/file", ""},
        {"noextension", ""},  {"a.mp3.bak", ""},  {"archive.wav.ogg", "OGG"},
        {".mp3", "MP3"},      {"a.mp3 ", ""},     {"", ""},
        {"a.FLAC", "FLAC"},   {"a.m4a", "M4A"},   {"a.aac", "AAC"},
        {"a.aif", "AIFF"},    {"a.aiff", "AIFF"}, {"a.au", "AU"},
        {"a.ac3", "AC3"},     {"a.opus", "OPUS"}, {"a.ape", "APE"},
        {"a.wv", "WV"},       {"a.3gp", "3GP"},   {"a.3G2", "3G2"},
        {"a.xyz", ""},        {"a.mkv", ""},      {"a.txt", ""},
        {"a.flac.part", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(S(FormatOfFile(c.name)), c.format) << c.name;
}

TEST(Files, SourceFormatsAreListedOnceEachWithTheirFilters)
{
    QSet<QString> extensions;
    for (const SourceFormat& format : SourceFormats()) {
        EXPECT_FALSE(extensions.contains(QString(format.Extension))) << format.Extension.data();
        extensions.insert(QString(format.Extension));
        EXPECT_EQ(FormatOfFile(QLatin1String("x.") + format.Extension), QString(format.Name));
    }
    const QStringList filters = SourceNameFilters();
    EXPECT_EQ(filters.size(), qsizetype(SourceFormats().size()));
    EXPECT_TRUE(filters.contains(QStringLiteral("*.flac")));
    EXPECT_EQ(filters.first(), QStringLiteral("*.wav"));
}

TEST(ParseFormatDescription, EveryEncoderFormatEntry)
{
    // Derived here from the entry pattern, not through the parser.
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d+) kbit/s (\\d+)(Hz)? (Stereo|Mono)$"));
    const QStringList& entries = settings_lists::EncoderFormats();
    ASSERT_EQ(entries.size(), 108);
    for (int i = 0; i < entries.size(); ++i) {
        const QString& entry = entries.at(i);
        const QRegularExpressionMatch match = pattern.match(entry);
        ASSERT_TRUE(match.hasMatch()) << S(entry);
        EXPECT_EQ(match.capturedLength(3) > 0, i < 30)
            << "unit Hz only in the first 30: " << S(entry);
        const std::optional<FormatDescription> parsed = ParseFormatDescription(entry);
        ASSERT_TRUE(parsed) << S(entry);
        EXPECT_EQ(parsed->BitRate, match.captured(1).toInt() * 1000) << S(entry);
        EXPECT_EQ(parsed->SampleRate, match.captured(2).toInt()) << S(entry);
        EXPECT_EQ(parsed->Channels, match.captured(4) == QLatin1String("Stereo") ? 2 : 1)
            << S(entry);
    }
}

TEST(ParseFormatDescription, TextsOfOtherFormsFail)
{
    const std::optional<FormatDescription> aac =
        ParseFormatDescription(QStringLiteral("48 kbit/s 44100 Stereo"));
    ASSERT_TRUE(aac);
    EXPECT_EQ(aac->BitRate, 48000);
    EXPECT_EQ(aac->SampleRate, 44100);
    EXPECT_EQ(aac->Channels, 2);

    for (const char* text :
         {"", "abc", "320 kbps 44100Hz Stereo", "kbit/s 44100Hz Stereo", "x kbit/s 44100 Stereo",
          "128 kbit/s abc Stereo", "128 kbit/s", "128 kbit/s Hz Stereo", "-5 kbit/s 44100 Mono",
          "99999999 kbit/s 44100 Mono", "64 kbit/s 44.1kHz Stereo"})
        EXPECT_FALSE(ParseFormatDescription(QLatin1String(text))) << text;
}

} // namespace
