#include "core/Helpers.h"

#include "core/SourceFormats.h"

#include <QRegularExpression>
#include <limits>

namespace {

constexpr qint64 kKilobyte = 1024;
constexpr qint64 kMegabyte = 1024 * 1024;

QString GroupThousands(qint64 value)
{
    QString digits = QString::number(value);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return digits;
}

// Trims blanks and control characters (everything up to U+0020) at both ends.
QString TrimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

// The extension with its dot, taken after the last folder separator; empty when there is none.
QString Extension(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot < path.lastIndexOf(QLatin1Char('/'))) return {};
    return path.mid(dot);
}

// Sizes and times reported as unknown (-1) read as 0 rather than as garbled digits.
qint64 NonNegative(qint64 value)
{
    return value < 0 ? 0 : value;
}

} // namespace

QString FormatFileSize(qint64 bytes)
{
    bytes = NonNegative(bytes);
    qint64 tenths = 0;
    QString unit;
    if (bytes > kMegabyte) {
        unit = QStringLiteral(" MB");
        tenths = bytes * 10 / kMegabyte;
    } else if (bytes <= kKilobyte) {
        unit = QStringLiteral(" Bytes");
        tenths = bytes * 10;
    } else {
        unit = QStringLiteral(" KB");
        tenths = bytes * 10 / kKilobyte;
    }
    const qint64 digit = tenths % 10;
    const QString number = PadLeft(GroupThousands(tenths / 10), 4, QLatin1Char(' '));
    if (digit != 0) return number + QLatin1Char('.') + QString::number(digit) + unit;
    return number + unit;
}

QString SizeSortKey(const QString& sizeText)
{
    if (sizeText.contains(QLatin1String("MB"))) return QLatin1Char('c') + sizeText;
    if (sizeText.contains(QLatin1String("KB"))) return QLatin1Char('b') + sizeText;
    if (sizeText.contains(QLatin1String("Bytes"))) return QLatin1Char('a') + sizeText;
    return {};
}

QString FormatDuration(qint64 milliseconds)
{
    milliseconds = NonNegative(milliseconds);
    const qint64 t = milliseconds / 1000;
    return ZeroPad(t / 3600, 2) + QLatin1String(" : ") + ZeroPad(t / 60 % 60, 2) +
           QLatin1String(" : ") + ZeroPad(t % 60, 2);
}

QString FormatDurationWords(qint64 milliseconds)
{
    milliseconds = NonNegative(milliseconds);
    const qint64 t = milliseconds / 1000;
    return ZeroPad(t / 3600, 2) + QLatin1String(" hour ") + ZeroPad(t / 60 % 60, 2) +
           QLatin1String(" min ") + ZeroPad(t % 60, 2) + QLatin1String(" sec ");
}

QString FormatDurationShort(qint64 milliseconds)
{
    milliseconds = NonNegative(milliseconds);
    const qint64 t = milliseconds / 1000;
    return ZeroPad(t / 3600, 2) + QLatin1String("h ") + ZeroPad(t / 60 % 60, 2) +
           QLatin1String("m ") + ZeroPad(t % 60, 2) + QLatin1String("s ");
}

QString FormatMinutesSeconds(qint64 milliseconds)
{
    milliseconds = NonNegative(milliseconds);
    const qint64 t = milliseconds / 1000;
    return TwoDigits(milliseconds / 60000) + QLatin1Char(':') + TwoDigits(t % 60);
}

QString FormatSplitTime(qint64 milliseconds)
{
    milliseconds = NonNegative(milliseconds);
    const qint64 t = milliseconds / 1000;
    return ZeroPad(t / 60, 3) + QLatin1String(" : ") + ZeroPad(t % 60, 2) + QLatin1String(" : ") +
           ZeroPad(milliseconds % 1000, 3);
}

QString FormatClockTime(qint64 milliseconds)
{
    milliseconds = NonNegative(milliseconds);
    return QString::number(milliseconds / 60000) + QLatin1Char(':') +
           TwoDigits(milliseconds / 1000 % 60) + QLatin1Char('.') + ZeroPad(milliseconds % 1000, 3);
}

QString ZeroPad(qint64 value, int width)
{
    return PadLeft(QString::number(value), width, QLatin1Char('0'));
}

QString PadLeft(const QString& text, int width, QChar fill)
{
    if (text.size() >= width) return text;
    return QString(width - text.size(), fill) + text;
}

QString Blanks(int count)
{
    return count > 0 ? QString(count, QLatin1Char(' ')) : QString();
}

std::uint8_t LeadingBlankCount(const QString& text)
{
    return static_cast<std::uint8_t>(text.size() - TrimBlanks(text).size());
}

QString SetLeadingBlanks(const QString& text, int count)
{
    return Blanks(count) + TrimBlanks(text);
}

QString TwoDigits(qint64 value)
{
    return value <= 9 ? QLatin1Char('0') + QString::number(value) : QString::number(value);
}

QString SeparatorField(const QString& text, const QString& separator, int n)
{
    QString rest = text;
    int skipped = 0;
    qsizetype found = rest.indexOf(separator);
    while (found >= 0 && skipped < n - 1) {
        rest = rest.mid(found + separator.size());
        ++skipped;
        found = rest.indexOf(separator);
    }
    if (skipped != n - 1 || found < 0) return {};
    return rest.left(found);
}

QString CommaField(const QString& text, int n)
{
    return SeparatorField(text, QStringLiteral(","), n);
}

QString DashField(const QString& text, int n)
{
    return SeparatorField(text, QStringLiteral("-"), n);
}

QString FormatOfFile(const QString& fileName)
{
    const QString extension = Extension(fileName).mid(1);
    for (const SourceFormat& format : SourceFormats())
        if (extension.compare(format.Extension, Qt::CaseInsensitive) == 0) return format.Name;
    return {};
}

QString TempFileName(const QString& path)
{
    return path.left(path.size() - 4) + QLatin1String("_Tmp") + Extension(path);
}

std::optional<FormatDescription> ParseFormatDescription(const QString& text)
{
    static const QLatin1String unit("kbit/s");
    const qsizetype unitAt = text.indexOf(unit);
    if (unitAt < 0) return std::nullopt;
    bool ok = false;
    const int kbits = text.left(unitAt).trimmed().toInt(&ok, 10);
    if (!ok || kbits <= 0 || kbits > std::numeric_limits<int>::max() / 1000) return std::nullopt;

    // One separating character follows the unit; then the sample rate, "Hz" optional.
    const QString rest = text.mid(unitAt + unit.size() + 1);
    qsizetype end = rest.indexOf(QLatin1Char(' '));
    if (end < 0) end = rest.size();
    QString rateText = rest.left(end);
    if (rateText.endsWith(QLatin1String("Hz"))) rateText.chop(2);
    const int rate = rateText.toInt(&ok, 10);
    if (!ok || rate <= 0) return std::nullopt;

    FormatDescription format;
    format.BitRate = kbits * 1000;
    format.SampleRate = rate;
    format.Channels = rest.mid(end).contains(QLatin1String("Stereo")) ? 2 : 1;
    return format;
}

QString WithoutExtension(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot > slash ? path.left(dot) : path;
}

QString AsFolder(const QString& folder)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/'))) return folder;
    return folder + QLatin1Char('/');
}
