// vireo convert: converts audio files to any of the twelve formats with the program's settings.
#include "ArgumentRules.h"
#include "CommandLine.h"
#include "ProgressLine.h"

#include "audio/AudioInformation2.h"
#include "jobs/BatchRun.h"
#include "jobs/ConversionJob.h"
#include "jobs/ConversionRules.h"
#include "jobs/OutputFormats.h"
#include "platform/SafeRead.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QThread>
#include <algorithm>
#include <cmath>

namespace {

// Appends the names in `file` (- for standard input): one per line, or each ended by NUL.
bool ReadFileList(const QString& file, bool nulSeparated, QStringList& names, QString* error)
{
    QFile list;
    const bool opened = file == QLatin1String("-")
                            ? list.open(stdin, QIODevice::ReadOnly)
                            : (list.setFileName(file), list.open(QIODevice::ReadOnly));
    if (!opened) {
        *error = QStringLiteral("cannot read the file list %1").arg(file);
        return false;
    }
    const platform::DocumentRead read = platform::ReadStream(
        list, file == QLatin1String("-") ? QStringLiteral("standard input") : file,
        platform::kFileListDocument);
    if (!read.Ok()) {
        *error = read.Error;
        return false;
    }
    for (const QByteArray& entry : read.Content.split(nulSeparated ? '\0' : '\n')) {
        const QByteArray name = nulSeparated ? entry : entry.chopped(entry.endsWith('\r') ? 1 : 0);
        if (!name.isEmpty()) names << QFile::decodeName(name);
    }
    return true;
}

} // namespace

int RunConvert(const QString& name, const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral(
            "Converts audio files to WAV, MP3, OGG, WMA, AAC, FLAC, AIFF, AU, M4A, AC3, 3G2, 3GP "
            "or OPUS with the encoder settings of Vireo Audio Converter (its ZULCfg.ini, or the "
            "file given with --settings). AAC to 3GP go through the PAVO conversion "
            "library, which is used from the program's folder when it is not registered.\n"
            "Each target is written next to its source, into the converter output folder when "
            "the settings say so, or into --output-dir, and gets \" New\" added to its name while "
            "that name exists (when the settings ask for it; --overwrite replaces the file, "
            "--skip-existing leaves the source out). Tags are copied when \"Preserve ID Tags\" is "
            "on. A folder given with -r stands for the audio files in it and its subfolders.\n"
            "Files are converted --jobs at a time (the number of cores by default), one line "
            "printed as each finishes; on a terminal a line below shows each file under way with "
            "its percentage, speed and time left. Several files end with a line that counts "
            "those done, failed and skipped. A file that fails is reported on one line and the "
            "others "
            "are still converted; a failed or interrupted target is removed, and a file that "
            "existed under the target's name is replaced only by a complete conversion. With "
            "--delete-source a source is deleted once its target is complete and not empty. "
            "--normalize brings each file to the given loudness (in LUFS) with one gain, lowered "
            "so that the true peak stays at or below -1 dBTP; with --album the files get one "
            "gain together, as one album. Exit "
            "status: 0 when every file converted, 1 when any failed, 2 for a usage error, 130 "
            "when interrupted (Ctrl-C).\n"
            "Examples: %1 --to MP3 song.wav live.flac\n"
            "          %1 --to FLAC -r -o ~/Music/flac ~/Music/wav\n"
            "          find ~/Music -name '*.flac' -print0 | %1 --to OGG --null --files-from -")
            .arg(name));
    const QCommandLineOption to(
        QStringList{"t", "to"},
        QStringLiteral("Target format: %1.").arg(OutputFormatNames().join(QStringLiteral(", "))),
        QStringLiteral("format"));
    const QCommandLineOption settingsOption = cli::SettingsOption();
    const QCommandLineOption deleteSource(
        QStringLiteral("delete-source"),
        QStringLiteral("Delete each source once its target is written completely."));
    const QCommandLineOption jobs(
        QStringList{"j", "jobs"},
        QStringLiteral("Convert N files at once (default: the number of cores; 1 converts one "
                       "after the other)."),
        QStringLiteral("N"), QString::number(std::max(1, QThread::idealThreadCount())));
    const QCommandLineOption filesFrom(
        QStringLiteral("files-from"),
        QStringLiteral("Read the names of the files to convert from FILE (- for standard input), "
                       "one per line, after those given as arguments."),
        QStringLiteral("FILE"));
    const QCommandLineOption nulSeparated(
        QStringLiteral("null"),
        QStringLiteral("Names in --files-from end with a NUL byte, not a line break (find "
                       "-print0)."));
    const cli::NormalizeOptions normalize = cli::MakeNormalizeOptions(
        QStringLiteral("Normalise the loudness to LUFS (e.g. -16; -23 is EBU R128, -18 "
                       "ReplayGain): the file is measured first, then converted with one gain."),
        QStringLiteral("With --normalize: one gain for all the files, measured as one album."));
    const cli::OutputOptions output = cli::MakeOutputOptions();
    const QCommandLineOption recursive(
        QStringList{"r", "recursive"},
        QStringLiteral("Take the audio files in the folders given, and in their subfolders."));
    parser.addOption(to);
    parser.addOption(output.Folder);
    parser.addOption(output.Overwrite);
    parser.addOption(output.SkipExisting);
    parser.addOption(recursive);
    parser.addOption(normalize.Normalize);
    parser.addOption(normalize.Album);
    parser.addOption(settingsOption);
    parser.addOption(deleteSource);
    parser.addOption(jobs);
    parser.addOption(filesFrom);
    parser.addOption(nulSeparated);
    parser.addPositionalArgument(QStringLiteral("files"),
                                 QStringLiteral("Audio files (or, with -r, folders) to convert."),
                                 QStringLiteral("FILE..."));
    if (const std::optional<int> exit = cli::Parse(parser, name, arguments)) return *exit;

    const QString format = parser.value(to).trimmed().toUpper();
    QStringList named = parser.positionalArguments();
    if (parser.isSet(filesFrom)) {
        QString error;
        if (!ReadFileList(parser.value(filesFrom), parser.isSet(nulSeparated), named, &error)) {
            cli::Print(stderr, QStringLiteral("%1: %2\n").arg(name, error));
            return cli::kExitUsage;
        }
    }
    bool jobsOk = false;
    const int atOnce = parser.value(jobs).toInt(&jobsOk);
    if (!jobsOk || atOnce < 1) {
        cli::Print(stderr, QStringLiteral("%1: --jobs %2: give a number from 1 on\n")
                               .arg(name, parser.value(jobs)));
        return cli::kExitUsage;
    }
    if (!parser.isSet(to)) {
        cli::Print(stderr, QStringLiteral("%1: give --to %2 (see --help)\n")
                               .arg(name, OutputFormatNames().join('|')));
        return cli::kExitUsage;
    }
    if (!FindOutputFormat(format)) {
        cli::Print(stderr, QStringLiteral("%1: --to %2: not a target format; give one of %3\n")
                               .arg(name, parser.value(to), OutputFormatNames().join(", ")));
        return cli::kExitUsage;
    }
    if (named.isEmpty()) {
        cli::Print(stderr, QStringLiteral("%1: give at least one file (see --help)\n").arg(name));
        return cli::kExitUsage;
    }
    QString expandError;
    const std::optional<QStringList> expanded =
        ExpandSources(named, parser.isSet(recursive), &expandError);
    if (!expanded) {
        cli::Print(stderr, QStringLiteral("%1: %2\n").arg(name, expandError));
        return cli::kExitUsage;
    }
    PublishedSettings settings;
    if (const std::optional<int> exit = cli::LoadSettings(parser, name, settings)) return *exit;
    settings.DeleteSource = parser.isSet(deleteSource);
    if (const std::optional<int> exit = cli::ApplyNormalize(parser, normalize, name, settings))
        return *exit;
    const std::optional<cli::ExistingFiles> existing =
        cli::ApplyOutputOptions(parser, output, name, &settings.ConvertSaveToAppointed,
                                settings.ConvertOutputPath, settings.ConvertAddNew);
    if (!existing) return cli::kExitUsage;

    QStringList files;
    int skipped = 0;
    for (const QString& source : *expanded) {
        if (*existing == cli::ExistingFiles::Skip &&
            QFileInfo::exists(ConversionTargetName(source, format, settings))) {
            cli::Print(stdout, QStringLiteral("%1: skipped, %2 exists\n")
                                   .arg(source, ConversionTargetName(source, format, settings)));
            ++skipped;
            continue;
        }
        files << source;
    }
    if (files.isEmpty()) {
        if (skipped > 1) cli::Print(stdout, RunSummaryText(0, 0, skipped, 0) + '\n');
        return cli::kExitOk;
    }

    BatchRun run;
    ProgressLine progress = ProgressLine::ForStandardOutput();
    QHash<int, QString> lineOf;
    QElapsedTimer clock;
    clock.start();
    bool interrupted = false;
    int done = 0, failed = 0;
    QObject::connect(&run, &BatchRun::JobStarted, [&](int index) {
        if (!run.Job(index)->Note().isEmpty())
            progress.Print(
                stderr,
                QStringLiteral("%1: %2: %3\n").arg(name, files.at(index), run.Job(index)->Note()));
        lineOf[index] = QStringLiteral("%1 -> %2").arg(files.at(index), run.Job(index)->Target());
        audio::TAudioInformation2 information;
        information.SetUseWMA(true);
        information.OpenFile(files.at(index));
        progress.Begin(index, QFileInfo(files.at(index)).fileName(), information.Duration());
    });
    QObject::connect(&run, &BatchRun::JobProgress,
                     [&](int index, int percent) { progress.Update(index, percent); });
    QObject::connect(
        &run, &BatchRun::JobFinished,
        [&](int index, JobOutcome outcome, const QString& target, const QString& why) {
            const QString& source = files.at(index);
            progress.End(index);
            if (outcome == JobOutcome::Done) {
                ++done;
                progress.Print(stdout, QStringLiteral("%1: done\n").arg(lineOf.take(index)));
                if (settings.DeleteSource && QFileInfo::exists(source) &&
                    !IsSameFile(source, target))
                    progress.Print(stderr,
                                   QStringLiteral("%1: %2: converted, but cannot delete it\n")
                                       .arg(name, source));
                return;
            }
            ++failed;
            if (outcome == JobOutcome::Canceled)
                progress.Print(
                    stderr,
                    QStringLiteral("%1: %2: interrupted, %3 removed\n").arg(name, source, target));
            else
                progress.Print(stderr, QStringLiteral("%1: %2: %3\n").arg(name, source, why));
        });
    QObject::connect(&run, &BatchRun::Finished, [](bool) { QCoreApplication::quit(); });
    cli::OnInterrupt([&] {
        interrupted = true;
        run.Cancel();
    });
    if (!run.Start(files, format, settings, atOnce)) return cli::kExitFailed;
    QCoreApplication::exec();
    if (files.size() + skipped > 1)
        cli::Print(stdout, RunSummaryText(done, failed, skipped, clock.elapsed()) + '\n');
    if (interrupted) return cli::kExitInterrupted;
    return failed == 0 ? cli::kExitOk : cli::kExitFailed;
}
