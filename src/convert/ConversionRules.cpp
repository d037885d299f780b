#include "convert/ConversionRules.h"

#include "core/Helpers.h"
#include "audio/AudioFile2.h"
#include "audio/AudioFile2LameEnc.h"

#include <QFileInfo>

namespace {

const QStringList& ControlFormatTable()
{
    static const QStringList table = {"3g2", "3gp",  "aac", "mp3",  "mp2", "ac3", "m4a",
                                      "wav", "aiff", "au",  "flac", "ogg", "wma"};
    return table;
}

} // namespace

const QStringList& OutputFormatNames()
{
    static const QStringList names = {"WAV",  "MP3", "OGG", "WMA", "AAC", "FLAC",
                                      "AIFF", "AU",  "M4A", "AC3", "3G2", "3GP"};
    return names;
}

bool IsComponentFormat(const QString& format)
{
    return format == QLatin1String("WAV") || format == QLatin1String("MP3") ||
           format == QLatin1String("OGG") || format == QLatin1String("WMA");
}

int ControlFormatNumber(const QString& format)
{
    const QString wanted = format.trimmed().toUpper();
    const QStringList& table = ControlFormatTable();
    for (int i = 0; i < table.size(); ++i)
        if (table[i].trimmed().toUpper() == wanted) return i + 1;
    return 0;
}

QString ConversionTargetName(const QString& source, const QString& format,
                             const PublishedSettings& settings)
{
    const QString extension = QLatin1Char('.') + format.toLower();
    QString base = settings.ConvertSaveToAppointed
                       ? settings.ConvertOutputPath + WithoutExtension(QFileInfo(source).fileName())
                       : WithoutExtension(source);
    if (settings.ConvertAddNew)
        while (QFileInfo::exists(base + extension))
            base += QStringLiteral(" New");
    return base + extension;
}

bool IsSameFile(const QString& a, const QString& b)
{
    const QFileInfo first(a), second(b);
    if (first.absoluteFilePath() == second.absoluteFilePath()) return true;
    return first.exists() && second.exists() &&
           first.canonicalFilePath() == second.canonicalFilePath();
}

QString ConversionWritePath(const QString& target)
{
    if (!QFileInfo::exists(target)) return target;
    const QString suffix = QFileInfo(target).suffix();
    const QString extension = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
    const QString first = TempFileName(target);
    const QString stem = first.left(first.size() - extension.size());
    QString candidate = first;
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = stem + QString::number(n) + extension;
    return candidate;
}

bool SetUpWriter(const QString& format, const PublishedSettings& s, audio::TAudioFile2& writer,
                 audio::TAudioFile2LameEnc& lameEnc)
{
    if (format == QLatin1String("WAV")) {
        writer.SetWAVFormat(s.WavFreq, s.WavChannels, s.WavSampleRate);
    } else if (format == QLatin1String("MP3")) {
        if (s.MP3VBREnable) {
            lameEnc.SetConstantBitrate(false);
            lameEnc.SetVBRMaxBitrate(s.MP3MaxBitRate);
            lameEnc.SetWriteVBRHeader(s.MP3VBRHeader);
            lameEnc.SetVBRMode(0);
            lameEnc.SetVBRQuality(s.MP3VBRQuality);
        } else {
            lameEnc.SetConstantBitrate(true);
        }
        lameEnc.SetEncoderQuality(s.MP3EncoderQuality);
        writer.SetMP3Format(s.MP3Freq, s.MP3BitRate, s.MP3Channels);
    } else if (format == QLatin1String("OGG")) {
        writer.SetOGGFormat(s.OggFreq, s.OggChannels, 128, 0, 0, s.OggBitRate);
    } else if (format == QLatin1String("WMA")) {
        writer.SetWMAFormat(s.WmaFormat);
    } else {
        return false;
    }
    return true;
}

std::optional<ControlParameters> ControlParametersFor(const QString& format,
                                                      const PublishedSettings& s)
{
    const EncoderFormat* values = nullptr;
    if (format == QLatin1String("AAC"))
        values = &s.AACFormat;
    else if (format == QLatin1String("FLAC"))
        values = &s.FLACFormat;
    else if (format == QLatin1String("AIFF"))
        values = &s.AIFFFormat;
    else if (format == QLatin1String("AU"))
        values = &s.AUFormat;
    else if (format == QLatin1String("M4A"))
        values = &s.M4AFormat;
    else if (format == QLatin1String("AC3"))
        values = &s.AC3Format;
    else if (format == QLatin1String("3G2"))
        values = &s.Format3G2;
    else if (format == QLatin1String("3GP"))
        values = &s.Format3GP;
    if (!values) return std::nullopt;
    return ControlParameters{ControlFormatNumber(format), QLatin1Char('.') + format.toLower(),
                             values->BitRate, values->SampleRate, values->Channels};
}
