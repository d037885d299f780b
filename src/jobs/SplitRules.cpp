#include "jobs/SplitRules.h"

#include "core/FileNameFit.h"
#include "core/Helpers.h"
#include "jobs/OutputFormats.h"

#include <QFileInfo>
#include <cmath>

std::vector<SplitCut> CutList(const std::vector<SplitPoint>& points)
{
    std::vector<SplitCut> cuts;
    for (size_t i = 0; i < points.size(); ++i)
        if (points[i].Use) cuts.push_back({points[i].Time, int(i)});
    return cuts;
}

QString SplitOutputFolder(const QString& source, const PublishedSettings& settings)
{
    QString folder =
        settings.SplitSaveToAppointed ? settings.SplitOutputPath : QFileInfo(source).absolutePath();
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

QString SplitFormatName(const QString& source)
{
    // The pieces are written by the audio file components, which write only their own formats.
    const QString format = FormatOfFile(source);
    return IsComponentFormat(format) ? format : QStringLiteral("WAV");
}

QString SplitPieceName(const QString& folder, const QString& baseName, int k, const QString& format,
                       bool addNew, const std::function<bool(const QString&)>& exists)
{
    const FileNameParts parts{folder, baseName, QLatin1String("-Splitted") + QString::number(k),
                              QLatin1Char('.') + format.toLower()};
    return FreeFileName(parts, [&](const QString& path) { return addNew && exists(path); });
}

qint64 FramesAt(qint64 milliseconds, int sampleRate)
{
    if (sampleRate <= 0) return 0;
    return std::llround(double(milliseconds) * sampleRate / 1000.0);
}

PieceBlocks BlocksOfPiece(qint64 fromMs, qint64 toMs, int sampleRate, int channels)
{
    PieceBlocks blocks;
    blocks.Start = FramesAt(fromMs, sampleRate);
    blocks.Length = std::max<qint64>(0, FramesAt(toMs, sampleRate) - blocks.Start);
    blocks.Block = qint64(std::max(1, channels)) * std::max(1, sampleRate);
    blocks.Full = blocks.Length / blocks.Block;
    blocks.Remainder = blocks.Length % blocks.Block;
    return blocks;
}

int BlockPercent(qint64 j, const PieceBlocks& blocks)
{
    if (blocks.Length <= 0) return 0;
    return int((j - 1) * blocks.Block * 100 / blocks.Length);
}
