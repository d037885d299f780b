#include "jobs/BurnRules.h"

#include "core/Helpers.h"
#include "jobs/RunRules.h"

#include <QFileInfo>
#include <algorithm>

QStringList BurnTypeNames()
{
    return {QStringLiteral("Audio CD"), QStringLiteral("MP3 CD"), QStringLiteral("WMA CD"),
            QStringLiteral("Data CD")};
}

bool BurnTypeAccepts(int burnType, const QString& format)
{
    switch (burnType) {
    case kBurnAudioCd:
        // The engine decodes every format the program reads.
        return !format.isEmpty();
    case kBurnMp3Cd:
        return format == QLatin1String("MP3");
    case kBurnWmaCd:
        return format == QLatin1String("WMA");
    case kBurnDataDisc:
        return true;
    default:
        return false;
    }
}

bool TypeChangeKeepsEntries(int oldType, int newType)
{
    return oldType != newType && (oldType == kBurnDataDisc || newType == kBurnDataDisc);
}

QString DroppedEntriesText(int burnType, const QStringList& dropped)
{
    // A few names say enough; a long list would only make the message wider than the screen.
    constexpr int kNamesShown = 5;
    QStringList names;
    for (const QString& path : dropped.mid(0, kNamesShown))
        names << QFileInfo(path).fileName();
    if (dropped.size() > kNamesShown)
        names << QStringLiteral("and %1 more").arg(dropped.size() - kNamesShown);
    const QString takes = burnType == kBurnMp3Cd   ? QStringLiteral("MP3 files")
                          : burnType == kBurnWmaCd ? QStringLiteral("WMA files")
                                                   : QStringLiteral("audio files");
    const QString count = dropped.size() == 1 ? QStringLiteral("1 file was")
                                              : QStringLiteral("%1 files were").arg(dropped.size());
    return QStringLiteral("%1 takes %2 only: %3 taken off the project (%4).")
        .arg(BurnTypeNames().value(burnType - 1), takes, count, names.join(QStringLiteral(", ")));
}

uint8_t EngineProjectKind(int burnType)
{
    return burnType == kBurnAudioCd ? 0 : 2;
}

int64_t AudioCdBytes(int64_t durationMs)
{
    // 44 100 x 4 x 2048 / (2352 x 1000) = 768 / 5, exactly.
    return RoundHalfEven(durationMs * 768, 5);
}

ProjectSizeResult ProjectSize(const std::vector<ProjectEntryFacts>& entries, bool audioCd)
{
    ProjectSizeResult result;
    int64_t bytes = 0;
    for (const ProjectEntryFacts& entry : entries) {
        if (!entry.Exists || entry.Format.isEmpty()) continue;
        result.DurationMs += entry.DurationMs;
        bytes += entry.Bytes;
    }
    result.Bytes = audioCd ? AudioCdBytes(result.DurationMs) : bytes;
    return result;
}

int64_t SizeInMB(int64_t bytes)
{
    return bytes / 1024 / 1024;
}

namespace capbar {

int PixelOf(int64_t mb)
{
    // 1 048 576 x 430 / 671 088 640 = 43 / 64.
    return int(RoundHalfEven(mb * 43, 64));
}

std::vector<Span> Layout(int64_t needMB, int capacityPixel, int width)
{
    const int n = PixelOf(std::max<int64_t>(needMB, 0));
    std::vector<Span> spans;
    spans.push_back({Span::Edge, true, kScalePixels - 2, kScalePixels - 1});
    spans.push_back({Span::Over, true, capacityPixel - 2, capacityPixel - 1});
    if (n >= 40) spans.push_back({Span::NeedBody, true, 39, std::min(kScalePixels - 1, n)});
    spans.push_back({Span::NeedLeft, false, 1, 1 + std::min(40, n), 1});
    if (n > kScalePixels) {
        spans.push_back({Span::Edge, true, kScalePixels, std::min(capacityPixel - 1, n)});
        if (n > capacityPixel) {
            spans.push_back({Span::Over, true, capacityPixel, n});
            if (n > width - kOverRightWidth)
                spans.push_back({Span::OverRight, false, width - kOverRightWidth, n, 0});
        }
    }
    return spans;
}

QString Text(int64_t durationMs, int64_t needMB)
{
    return QStringLiteral("Project Information -- Audio Duration: ") +
           FormatDurationWords(durationMs) + QStringLiteral(" /  Size: ") +
           QString::number(needMB) + QStringLiteral("MB");
}

} // namespace capbar

QString ProjectFileName(const QString& chosen)
{
    const QString upper = chosen.toUpper();
    const int at = int(upper.indexOf(QLatin1String(".VPL")));
    if (at >= 0 && at + 4 == upper.size()) return chosen;
    return chosen + QStringLiteral(".vpl");
}

int DiscCodeForMedium(int mediumCode, int mediumStatus, int burnType)
{
    switch (mediumStatus) {
    case 0:
        return mediumCode;
    case 1:
        return burnType == kBurnAudioCd ? 0 : mediumCode;
    default:
        return 0;
    }
}

bool MediumUsable(int mediumCode, int mediumStatus, int burnType)
{
    if (burnType < kBurnAudioCd || burnType > kBurnDataDisc) return false;
    if (mediumCode == 2) return mediumStatus == 0 || mediumStatus == 1;
    return mediumCode == 3;
}

QString BurnTitle(int burnType)
{
    switch (burnType) {
    case kBurnAudioCd:
        return QStringLiteral("  Burn Audio CD: ");
    case kBurnMp3Cd:
        return QStringLiteral("  Burn MP3 CD: ");
    case kBurnDataDisc:
        return QStringLiteral("  Burn Data Disc: ");
    default:
        return QStringLiteral("  Burn WMA CD: ");
    }
}

QString BurningActivity(int burnType)
{
    switch (burnType) {
    case kBurnAudioCd:
        return QStringLiteral("Burning Audio CD ...");
    case kBurnMp3Cd:
        return QStringLiteral("Burning MP3 CD ...");
    case kBurnDataDisc:
        return QStringLiteral("Burning data disc ...");
    default:
        return QStringLiteral("Burning WMA CD ...");
    }
}

QString InsertDiscMessage(int burnType, bool closedImage)
{
    if (closedImage)
        return QStringLiteral("The image folder already holds a closed disc: erase it (Select "
                              "Burning Device) or choose an empty folder.");
    return burnType == kBurnAudioCd ? QStringLiteral("Please insert a blank CD disc to burn.")
                                    : QStringLiteral("Please insert a writable CD disc.");
}

const QString kNotEnoughSpace =
    QStringLiteral("There is not enough space to burn this compilation onto this disc.\r"
                   "Please insert another disc that provides more space.");

const QString kNoImageFolder = QStringLiteral(
    "There is no disc to burn to: choose a folder for the disc image (Select Burning "
    "Device), or a drive with a writable disc in it.");

int EraseProgressAt(int64_t elapsedMs, bool full)
{
    return int(RoundHalfEven(std::max<int64_t>(elapsedMs, 0), full ? 12000 : 1200));
}
