// vireo split: cuts one audio file into pieces at split points, as the splitter window does.
#include "ArgumentRules.h"
#include "CommandLine.h"
#include "ProgressLine.h"

#include "audio/AudioInformation2.h"
#include "core/Helpers.h"
#include "jobs/SplitJob.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <optional>

namespace {

// Items separated by commas, each read by `read`; nullopt when any is not read or below 1.
std::optional<QList<qint64>> ValueList(const QString& text,
                                       std::optional<qint64> (*read)(const QString&))
{
    QList<qint64> values;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const std::optional<qint64> value = read(part);
        if (!value || *value < 1) return std::nullopt;
        values << *value;
    }
    return values;
}

std::optional<qint64> WholeNumber(const QString& text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

int RunSplit(const QString& name, const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral(
            "Cuts an audio file into pieces at split points, as the Splitter window does, with the "
            "settings of Vireo Audio Converter (its ZULCfg.ini, or the file given with "
            "--settings). "
            "A WAV, MP3, OGG or WMA source gives pieces of its own format, any other WAV pieces. "
            "Piece k is named NAME-Splittedk next to the source, or in the splitter output folder "
            "when the settings say so, with \" New\" added while that name exists (when the "
            "settings ask for it). An unused section is not written on its own: it joins the used "
            "section before it, and sections before the first used one are left out. One line per "
            "piece gives its path; on a terminal a line below shows the piece under way with its "
            "percentage, speed and time left. Exit status: 0 when every piece is written, 1 when "
            "the split "
            "failed, 2 for a usage error, 130 when interrupted (Ctrl-C), which removes the piece "
            "being written.\nExamples: %1 --at 10000,20000 --unused 2 live.wav\n"
            "          %1 --at 3:15,7:02.500 -o pieces live.flac")
            .arg(name));
    const QCommandLineOption at(
        QStringList{"a", "at"},
        QStringLiteral("Split points in milliseconds or as mm:ss[.mmm], separated by commas; the "
                       "start and the end of the file are added. A point at or past the end is "
                       "refused."),
        QStringLiteral("time"));
    const QCommandLineOption unused(
        QStringList{"u", "unused"},
        QStringLiteral("Sections not in use, numbered from 1, separated by commas."),
        QStringLiteral("n"));
    const QCommandLineOption settingsOption = cli::SettingsOption();
    parser.addOption(at);
    parser.addOption(unused);
    parser.addOption(settingsOption);
    const cli::OutputOptions output = cli::MakeOutputOptions();
    parser.addOption(output.Folder);
    parser.addOption(output.Overwrite);
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("Audio file to split."),
                                 QStringLiteral("FILE"));
    if (const std::optional<int> exit = cli::Parse(parser, name, arguments)) return *exit;

    const QStringList files = parser.positionalArguments();
    const std::optional<QList<qint64>> times = ValueList(parser.value(at), &ParseTime);
    const std::optional<QList<qint64>> sections = ValueList(parser.value(unused), &WholeNumber);
    const auto usage = [&](const QString& text) {
        cli::Print(stderr, QStringLiteral("%1: %2 (see --help)\n").arg(name, text));
        return cli::kExitUsage;
    };
    if (files.size() != 1) return usage(QStringLiteral("give one file"));
    if (!parser.isSet(at)) return usage(QStringLiteral("give the split points with --at"));
    if (!times || times->isEmpty())
        return usage(QStringLiteral("--at %1: give times in milliseconds or mm:ss[.mmm], "
                                    "separated by commas")
                         .arg(parser.value(at)));
    if (!sections)
        return usage(QStringLiteral("--unused %1: give section numbers from 1, separated by "
                                    "commas")
                         .arg(parser.value(unused)));
    const QString source = files.first();
    if (!QFileInfo::exists(source)) {
        cli::Print(stderr, QStringLiteral("%1: %2: no such file\n").arg(name, source));
        return cli::kExitFailed;
    }
    PublishedSettings settings;
    if (const std::optional<int> exit = cli::LoadSettings(parser, name, settings)) return *exit;
    if (!cli::ApplyOutputOptions(parser, output, name, &settings.SplitSaveToAppointed,
                                 settings.SplitOutputPath, settings.SplitAddNew))
        return cli::kExitUsage;

    audio::TAudioInformation2 information;
    information.SetUseWMA(true);
    information.OpenFile(source);
    const qint64 duration = information.Duration();
    // The points as the track bar holds them: sorted, once each, the ends added.
    std::vector<SplitPoint> points{{0, true}, {duration, true}};
    for (qint64 t : *times) {
        if (t >= duration) {
            cli::Print(stderr,
                       QStringLiteral("%1: %2: the split point %3 is at or past the end "
                                      "(%4)\n")
                           .arg(name, source, FormatClockTime(t), FormatClockTime(duration)));
            return cli::kExitUsage;
        }
        const auto after = std::find_if(points.begin(), points.end(),
                                        [t](const SplitPoint& p) { return p.Time >= t; });
        if (after->Time != t) points.insert(after, {t, true});
    }
    for (qint64 n : *sections) {
        if (n >= qint64(points.size())) {
            cli::Print(stderr, QStringLiteral("%1: there is no section %2\n").arg(name).arg(n));
            return cli::kExitUsage;
        }
        points[size_t(n - 1)].Use = false;
    }

    SplitJob job({source, points, false}, settings);
    ProgressLine progress = ProgressLine::ForStandardOutput();
    int shownPiece = -1;
    bool interrupted = false;
    QObject::connect(&job, &SplitJob::PieceProgress, [&](int piece, int, int percent) {
        if (piece != shownPiece) {
            const SplitCut& from = job.Cuts()[size_t(piece)];
            const SplitCut& to = job.Cuts()[size_t(piece) + 1];
            progress.Begin(piece, QStringLiteral("piece %1").arg(piece),
                           std::max<qint64>(0, to.Time - from.Time));
            shownPiece = piece;
        }
        progress.Update(piece, percent);
    });
    QObject::connect(&job, &SplitJob::PieceWritten, [&](int piece, const QString& path, bool) {
        progress.End(piece);
        progress.Print(stdout, path + QLatin1Char('\n'));
    });
    QObject::connect(&job, &SplitJob::Finished, [](JobOutcome) { QCoreApplication::quit(); });
    cli::OnInterrupt([&] {
        interrupted = true;
        job.Cancel();
    });
    if (!job.Start()) {
        cli::Print(stderr, QStringLiteral("%1: %2: %3\n").arg(name, source, job.ErrorText()));
        return cli::kExitFailed;
    }
    QCoreApplication::exec();
    if (interrupted) return cli::kExitInterrupted;
    if (job.Outcome() != JobOutcome::Done) {
        cli::Print(stderr, QStringLiteral("%1: %2: %3\n").arg(name, source, job.ErrorText()));
        return cli::kExitFailed;
    }
    return cli::kExitOk;
}
