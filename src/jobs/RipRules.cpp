#include "jobs/RipRules.h"

#include "core/FileNameFit.h"
#include "core/Helpers.h"
#include "jobs/ConversionRules.h"
#include "jobs/NormalizeRules.h"

#include "audio/AudioFile2.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

RipNaming RipNaming::From(const PublishedSettings& settings, const CustomRipPattern& pattern)
{
    RipNaming naming;
    naming.OutputFolder = settings.RipOutputPath;
    if (!naming.OutputFolder.endsWith(QLatin1Char('/'))) naming.OutputFolder += QLatin1Char('/');
    naming.Pattern = settings.RipOutputDefaultIndex + 1;
    naming.Custom = settings.RipOutputCustom;
    naming.CustomPattern = pattern;
    return naming;
}

QString RipNameText(const QString& text, const QString& placeholder)
{
    QString safe = text;
    for (QChar& c : safe)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    safe = safe.trimmed();
    if (safe.isEmpty() || safe == QLatin1String(".") || safe == QLatin1String(".."))
        return placeholder;
    return safe;
}

namespace {

// A pattern's own folder separators are "\"; every folder level that would name "." or ".." or
// nothing is dropped or made harmless, so the path stays inside the output folder.
QString RelativePath(const QString& text)
{
    QStringList parts;
    for (QString part : QString(text)
                            .replace(QLatin1Char('\\'), QLatin1Char('/'))
                            .split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part.trimmed() == QLatin1String(".") || part.trimmed() == QLatin1String(".."))
            part = QStringLiteral("_");
        parts << part;
    }
    return parts.join(QLatin1Char('/'));
}

void MakeFolders(const QString& root, const QString& relative)
{
    const qsizetype slash = relative.lastIndexOf(QLatin1Char('/'));
    if (slash <= 0 || !QFileInfo(root).isDir()) return;
    QDir(root).mkpath(relative.left(slash));
}

} // namespace

QString BuildRipFileName(const RipNaming& naming, const QString& album, const QString& artist,
                         const QString& number, const QString& title)
{
    const QString a = RipNameText(album, QStringLiteral("Album"));
    const QString r = RipNameText(artist, QStringLiteral("Artist"));
    const QString n = RipNameText(number, QStringLiteral("00"));
    const QString t = RipNameText(title, QStringLiteral("Track") + n);
    const QString root = naming.OutputFolder;
    QString relative;
    if (naming.Custom) {
        QString text;
        for (const QString& cell : naming.CustomPattern.InForce()) {
            if (cell == QLatin1String("<Artist>"))
                text += r;
            else if (cell == QLatin1String("<Album>"))
                text += a;
            else if (cell == QLatin1String("<Title>"))
                text += t;
            else if (cell == QLatin1String("<Number>"))
                text += n;
            else
                text += cell;
        }
        relative = RelativePath(text);
    } else {
        const QString dash = QStringLiteral("-");
        const QString dot = QStringLiteral(".");
        const QString sep = QStringLiteral("/");
        switch (naming.Pattern) {
        case 1:
            relative = QStringLiteral("track") + n;
            break;
        case 2:
            relative = r + dash + t;
            break;
        case 3:
            relative = r + dash + a + sep + n + dot + t;
            break;
        case 4:
            relative = r + dash + a + sep + n + dash + t;
            break;
        case 5:
            relative = r + sep + a + sep + n + dot + t;
            break;
        case 6:
            relative = r + sep + a + sep + n + dash + t;
            break;
        case 7:
            relative = a + sep + n + dot + r + dash + t;
            break;
        case 8:
            relative = a + sep + n + dash + r + dash + t;
            break;
        case 9:
            relative = n + dot + t;
            break;
        case 10:
            relative = n + dash + t;
            break;
        case 11:
            relative = r + dash + a + dash + n + dash + t;
            break;
        default:
            return {};
        }
    }
    if (relative.isEmpty()) relative = t;
    relative = FitPathLevels(relative);
    MakeFolders(root, relative);
    return root + relative;
}

QString RipTargetName(const QString& base, const QString& extension, bool addNew,
                      const std::function<bool(const QString&)>& taken)
{
    const qsizetype slash = base.lastIndexOf(QLatin1Char('/'));
    const FileNameParts parts{base.left(slash + 1), base.mid(slash + 1), {}, extension};
    return FreeFileName(parts, [&](const QString& path) {
        return (addNew && QFileInfo::exists(path)) || (taken && taken(path));
    });
}

QString RipCompanionName(const QString& folder, const QString& album, const QString& extension)
{
    return AsFolder(folder) + FitFileName(RipNameText(album, QStringLiteral("Album")), extension);
}

const QStringList& RipFormatNames()
{
    static const QStringList names{"WAV", "MP3", "OGG", "WMA", "FLAC", "OPUS"};
    return names;
}

RipFormat RipFormatAt(int position)
{
    return RipFormat(position + 1);
}

QString RipFormatName(RipFormat format)
{
    return RipFormatNames().value(int(format) - 1);
}

QString RipFormatExtension(RipFormat format)
{
    const QString name = RipFormatName(format);
    return name.isEmpty() ? QString() : QLatin1Char('.') + name.toLower();
}

std::optional<RipFormat> RipFormatFromName(const QString& name)
{
    const qsizetype position = RipFormatNames().indexOf(name.trimmed().toUpper());
    if (position < 0) return std::nullopt;
    return RipFormatAt(int(position));
}

bool SetUpRipWriter(RipFormat format, const PublishedSettings& settings, audio::TAudioFile2& writer)
{
    writer.SetUseWMA(format == RipFormat::Wma);
    if (format == RipFormat::Flac) {
        writer.SetFLACFormat(44100, 2, 16, settings.FlacLevel);
        return true;
    }
    if (format == RipFormat::Opus) {
        writer.SetOpusFormat(2, settings.OpusBitRate);
        return true;
    }
    return SetUpWriter(RipFormatName(format), settings, writer);
}

int RipFormatChannels(RipFormat format, const PublishedSettings& settings)
{
    return format == RipFormat::Flac || format == RipFormat::Opus
               ? 2
               : TargetChannels(RipFormatName(format), settings);
}

bool IsPlainCdWav(RipFormat format, const PublishedSettings& settings)
{
    return format == RipFormat::Wav && settings.WavFreq == 44100 && settings.WavChannels == 2 &&
           settings.WavSampleRate == 16;
}

bool RipMeasuresAfterGrab(bool effects, const PublishedSettings& settings)
{
    return settings.Normalize || (settings.WriteReplayGain && effects);
}

int RipPhaseCount(bool effects, RipFormat format, const PublishedSettings& settings)
{
    if (RipMeasuresAfterGrab(effects, settings)) return effects ? 3 : 2;
    if (!effects) return 1;
    return IsPlainCdWav(format, settings) ? 2 : 3;
}

int RipTrackPercent(int message, int lParam, int phases)
{
    const int n = std::max(1, phases);
    switch (message) {
    case kRipGrabMessage:
        return lParam / n;
    case kRipEffectsMessage:
        return lParam / n + 100 / n;
    case kRipReencodeMessage:
        return lParam / n + 100 * (n - 1) / n;
    default:
        return 0;
    }
}

int RipTotalPercent(int trackPercent, int jobIndex, int jobCount)
{
    if (jobCount <= 0) return 0;
    return (trackPercent + jobIndex * 100) / jobCount;
}

int RipAlbumTotalPercent(int trackPercent, int jobIndex, int jobCount, int phases, bool encoding)
{
    if (jobCount <= 0) return 0;
    const int n = std::max(1, phases);
    const int grabShare = 100 * (n - 1) / n; // of a track, before its re-encode
    if (!encoding) return (jobIndex * grabShare + std::min(trackPercent, grabShare)) / jobCount;
    const int encoded = std::clamp(trackPercent - grabShare, 0, 100 - grabShare);
    return (jobCount * grabShare + jobIndex * (100 - grabShare) + encoded) / jobCount;
}

QString RipEndedText(int tracks, const QString& folder)
{
    return QStringLiteral("%1 %2 ripped to %3")
        .arg(tracks)
        .arg(tracks == 1 ? QStringLiteral("track") : QStringLiteral("tracks"), folder);
}

void SpreadDiscText(QStringList& texts, const QString& before, const QString& after)
{
    for (QString& text : texts)
        if (text == before) text = after;
}

QString GeneratedTitle(int session, int track)
{
    return QStringLiteral("Session%1_Track%2").arg(session + 1).arg(track + 1);
}

QString RipJobText(int session, int track, int row)
{
    return QStringLiteral("%1,%2,%3,").arg(session).arg(track).arg(row);
}

const QStringList& GrabModeNames()
{
    static const QStringList names{"Fast grab", "Precision grab", "Precision grab of very used CD",
                                   "Grab on scratched CD"};
    return names;
}

audio::cd::GrabMode GrabModeAt(int position)
{
    return audio::cd::GrabMode(position + int(audio::cd::kFirstRipMode));
}

QString GrabModeName(audio::cd::GrabMode mode)
{
    return GrabModeNames().value(int(mode) - int(audio::cd::kFirstRipMode));
}

std::optional<audio::cd::GrabMode> GrabModeFromWord(const QString& word)
{
    static const QStringList words{"fast", "precision", "used", "scratched"};
    const qsizetype position = words.indexOf(word.trimmed().toLower());
    if (position < 0) return std::nullopt;
    return GrabModeAt(int(position));
}
