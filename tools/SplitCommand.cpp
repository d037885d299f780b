// vireo split: cuts one audio file into pieces at split points, as the splitter window does.
#include "CommandLine.h"

#include "audio/AudioInformation2.h"
#include "jobs/SplitJob.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <optional>

namespace {

// Numbers separated by commas; nullopt when any is not a whole number of at least `least`.
std::optional<QList<qint64>> NumberList(const QString& text, qint64 least)
{
    QList<qint64> numbers;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 value = part.trimmed().toLongLong(&ok);
        if (!ok || value < least) return std::nullopt;
        numbers << value;
    }
    return numbers;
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
            "piece gives its path. Exit status: 0 when every piece is written, 1 when the split "
            "failed, 2 for a usage error, 130 when interrupted (Ctrl-C), which removes the piece "
            "being written.\nExample: %1 --at 10000,20000 --unused 2 live.wav")
            .arg(name));
    const QCommandLineOption at(
        QStringList{"a", "at"},
        QStringLiteral("Split points in milliseconds, separated by commas; the start and the end "
                       "of the file are added."),
        QStringLiteral("ms"));
    const QCommandLineOption unused(
        QStringList{"u", "unused"},
        QStringLiteral("Sections not in use, numbered from 1, separated by commas."),
        QStringLiteral("n"));
    const QCommandLineOption settingsOption = cli::SettingsOption();
    parser.addOption(at);
    parser.addOption(unused);
    parser.addOption(settingsOption);
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("Audio file to split."),
                                 QStringLiteral("FILE"));
    if (const std::optional<int> exit = cli::Parse(parser, name, arguments)) return *exit;

    const QStringList files = parser.positionalArguments();
    const std::optional<QList<qint64>> times = NumberList(parser.value(at), 1);
    const std::optional<QList<qint64>> sections = NumberList(parser.value(unused), 1);
    if (files.size() != 1 || !times || times->isEmpty() || !sections) {
        cli::Print(stderr,
                   QStringLiteral("%1: give one file and --at MS[,MS...] with whole numbers, and "
                                  "--unused N[,N...] counting from 1 (see --help)\n")
                       .arg(name));
        return cli::kExitUsage;
    }
    const QString source = files.first();
    if (!QFileInfo::exists(source)) {
        cli::Print(stderr, QStringLiteral("%1: %2: no such file\n").arg(name, source));
        return cli::kExitFailed;
    }
    PublishedSettings settings;
    if (const std::optional<int> exit = cli::LoadSettings(parser, name, settings)) return *exit;

    audio::TAudioInformation2 information;
    information.SetUseWMA(true);
    information.OpenFile(source);
    const qint64 duration = information.Duration();
    // The points as the track bar holds them: sorted, once each, the ends added.
    std::vector<SplitPoint> points{{0, true}, {duration, true}};
    for (qint64 t : *times) {
        if (t >= duration) continue;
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
    bool interrupted = false;
    QObject::connect(&job, &SplitJob::PieceWritten, [](int, const QString& path, bool) {
        cli::Print(stdout, path + QLatin1Char('\n'));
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
