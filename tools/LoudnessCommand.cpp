// vireo loudness: EBU R128 loudness, range and true peak of audio files, with their ReplayGain.
#include "CommandLine.h"

#include "audio/ReplayGain.h"
#include "jobs/LoudnessScan.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <algorithm>
#include <cmath>

namespace {

// Silence has no loudness: JSON says null, the line says so in words.
QJsonValue Number(double value, int decimals)
{
    if (!std::isfinite(value)) return QJsonValue::Null;
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

QString Figure(double value, int decimals)
{
    return std::isfinite(value) ? QString::number(value, 'f', decimals) : QStringLiteral("-inf");
}

QString Line(const LoudnessResult& r)
{
    const audio::LoudnessFigures& f = r.Figures;
    return QStringList{r.Path,
                       QStringLiteral("%1 LUFS").arg(Figure(f.IntegratedLufs, 2)),
                       QStringLiteral("range %1 LU").arg(Figure(f.RangeLu, 2)),
                       QStringLiteral("true peak %1 dBTP").arg(Figure(f.TruePeakDbtp(), 2)),
                       QStringLiteral("track gain %1").arg(audio::FormatReplayGain(r.TrackGainDb)),
                       QStringLiteral("track peak %1").arg(audio::FormatReplayPeak(f.TruePeak))}
        .join(QLatin1Char('\t'));
}

QJsonObject Json(const LoudnessResult& r, const std::optional<AlbumLoudness>& album)
{
    const audio::LoudnessFigures& f = r.Figures;
    QJsonObject object{{"path", r.Path},
                       {"integrated_lufs", Number(f.IntegratedLufs, 2)},
                       {"range_lu", Number(f.RangeLu, 2)},
                       {"true_peak_dbtp", Number(f.TruePeakDbtp(), 2)},
                       {"track_gain_db", Number(r.TrackGainDb, 2)},
                       {"track_peak", Number(f.TruePeak, 6)}};
    if (album) {
        object.insert(QStringLiteral("album_lufs"), Number(album->Lufs, 2));
        object.insert(QStringLiteral("album_gain_db"), Number(album->GainDb, 2));
        object.insert(QStringLiteral("album_peak"), Number(album->Peak, 6));
    }
    return object;
}

} // namespace

int RunLoudness(const QString& name, const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Measures audio files as EBU R128 does: integrated loudness (LUFS), loudness range (LU) "
        "and true peak (dBTP), and gives their ReplayGain 2.0 track gain (against -18 LUFS) and "
        "peak. One tab-separated line per file, in the order given, or a JSON list with --json. "
        "With --album the files are also measured together as one album (one gating over all "
        "of them); with --write-tags the ReplayGain tags are written into each file (Vorbis "
        "comments, ID3v2 TXXX frames, MP4 freeform atoms or WMA attributes), nothing else in it "
        "changes. Files are measured --jobs at a time. Exit status: 0 when every file was "
        "measured (and tagged), 1 when any failed, 2 for a usage error, 130 when interrupted."));
    const QCommandLineOption album(QStringLiteral("album"),
                                   QStringLiteral("Also measure the files together as one album."));
    const QCommandLineOption writeTags(QStringLiteral("write-tags"),
                                       QStringLiteral("Write the ReplayGain tags into the files."));
    const QCommandLineOption json(QStringLiteral("json"),
                                  QStringLiteral("Print a JSON list with one object per file."));
    const QCommandLineOption jobs(
        QStringList{"j", "jobs"},
        QStringLiteral("Measure N files at once (default: the number of cores)."),
        QStringLiteral("N"), QString::number(std::max(1, QThread::idealThreadCount())));
    parser.addOption(album);
    parser.addOption(writeTags);
    parser.addOption(json);
    parser.addOption(jobs);
    parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("Audio files."),
                                 QStringLiteral("FILE..."));
    if (const std::optional<int> exit = cli::Parse(parser, name, arguments)) return *exit;
    const QStringList files = parser.positionalArguments();
    bool jobsOk = false;
    const int atOnce = parser.value(jobs).toInt(&jobsOk);
    if (!jobsOk || atOnce < 1) {
        cli::Print(stderr, QStringLiteral("%1: --jobs takes a number from 1 on\n").arg(name));
        return cli::kExitUsage;
    }
    if (files.isEmpty()) {
        cli::Print(stderr, QStringLiteral("%1: give at least one file (see --help)\n").arg(name));
        return cli::kExitUsage;
    }

    LoudnessScan scan;
    bool interrupted = false;
    QObject::connect(&scan, &LoudnessScan::FileFinished,
                     [&](int index, JobOutcome outcome, const QString& error) {
                         if (outcome == JobOutcome::Failed)
                             cli::Print(
                                 stderr,
                                 QStringLiteral("%1: %2: %3\n").arg(name, files.at(index), error));
                     });
    QObject::connect(&scan, &LoudnessScan::Finished, [](bool) { QCoreApplication::quit(); });
    cli::OnInterrupt([&] {
        interrupted = true;
        scan.Cancel();
    });
    if (!scan.Start(files, {parser.isSet(album), parser.isSet(writeTags), atOnce}))
        return cli::kExitFailed;
    QCoreApplication::exec();
    if (interrupted) return cli::kExitInterrupted;

    bool allMeasured = true;
    QJsonArray list;
    for (const LoudnessResult& result : scan.Results()) {
        // A file measured whose tags could not be written is still shown.
        if (result.Outcome != JobOutcome::Done) allMeasured = false;
        if (!result.Figures.Frames) continue;
        if (parser.isSet(json))
            list.append(Json(result, scan.Album()));
        else
            cli::Print(stdout, Line(result) + QLatin1Char('\n'));
    }
    if (parser.isSet(json)) {
        cli::Print(stdout, QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Indented)));
    } else if (const std::optional<AlbumLoudness>& a = scan.Album()) {
        cli::Print(stdout, QStringLiteral("album\t%1 LUFS\talbum gain %2\talbum peak %3\n")
                               .arg(Figure(a->Lufs, 2), audio::FormatReplayGain(a->GainDb),
                                    audio::FormatReplayPeak(a->Peak)));
    }
    return allMeasured ? cli::kExitOk : cli::kExitFailed;
}
