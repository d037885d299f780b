#pragma once

#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstdint>
#include <optional>

// Process-wide values. The four output folders are the published ones
// (PublishedSettings::RipOutputPath, ConvertOutputPath, SplitOutputPath, JoinOutputPath).
inline constexpr QLatin1String kSettingsFileName("ZULCfg.ini");
inline constexpr QLatin1String kMailSubject("Share with you");
inline constexpr QLatin1String kMailBody("Hi");
// What the output folders hold before the main window sets them to the program folder.
inline constexpr QLatin1String kOutputFolderStartValue("/");

// Text of sizes and times. Sizes are bytes, times milliseconds.
QString FormatFileSize(qint64 bytes);
QString SizeSortKey(const QString& sizeText);
QString FormatDuration(qint64 milliseconds);
QString FormatDurationWords(qint64 milliseconds);
QString FormatDurationShort(qint64 milliseconds);
QString FormatMinutesSeconds(qint64 milliseconds);
QString FormatSplitTime(qint64 milliseconds);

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
QString FormatOfFile(const QString& fileName);
QString TempFileName(const QString& path);

struct FormatDescription
{
    int BitRate = 0;    // bit/s
    int SampleRate = 0; // Hz
    int Channels = 0;
};
// "320 kbit/s 44100Hz Stereo" and "48 kbit/s 44100 Mono"; nullopt for any other form.
std::optional<FormatDescription> ParseFormatDescription(const QString& text);

// The burn type (1 Audio CD, 2 MP3 CD, 3 WMA CD) a medium reported by the burning engine can
// take, given the burner's current burn type; 0 when none.
int DiscTypeForMedium(int mediumCode, int currentBurnType);

struct MailRequest
{
    QString Recipient;
    QString Subject;
    QString Body;
    QStringList Attachments;
};
// The message SendMail hands off for the given pairs. A recipient that is not a plain address
// is left out, so that it cannot act as an option or a mailto: query of the composer.
MailRequest MailRequestFromPairs(const QStringList& pairs);

// Opens the desktop's mail composer from "name=value" pairs: "to", "subject", "body",
// "attachment0", "attachment1", ... (up to the first empty one). The mail system's result code:
// 0 when the composer was started.
int SendMail(const QStringList& pairs);
