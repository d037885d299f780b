// vireo join: merges audio files, in the order given, into one new file, as the joiner does.
#include "CommandLine.h"
#include "ProgressLine.h"

#include "jobs/JoinJob.h"
#include "jobs/JoinRules.h"
#include "jobs/OutputFormats.h"

#include <QCoreApplication>
#include <QFileInfo>

int RunJoin(const QString& name, const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral(
            "Merges audio files, in the order given, into one new WAV, MP3, OGG or WMA file with "
            "the "
            "encoder settings of Vireo Audio Converter (its ZULCfg.ini, or the file given with "
            "--settings). The merged file is named as the joiner names it: the join name settings "
            "and the date and time, in the joiner's output folder, with \" New\" added while that "
            "name exists (when the settings ask for it; --overwrite replaces the file, "
            "--skip-existing leaves the merge out), or in "
            "--output-dir. Files that do not exist are left out; at "
            "least two must remain. Prints the merged file's path; on a terminal a line shows the "
            "percentage and the time left while it runs. Exit status: 0 when the merge "
            "is "
            "complete, 1 when it failed, 2 for a usage error, 130 when interrupted (Ctrl-C: what "
            "was "
            "merged so far is kept).\n"
            "Example: %1 --to MP3 part1.wav part2.wav part3.mp3")
            .arg(name));
    const QCommandLineOption to(QStringList{"t", "to"},
                                QStringLiteral("Merged file's format: WAV (the default), MP3, OGG "
                                               "or WMA."),
                                QStringLiteral("format"), QStringLiteral("WAV"));
    const QCommandLineOption settingsOption = cli::SettingsOption();
    parser.addOption(to);
    parser.addOption(settingsOption);
    const cli::OutputOptions output = cli::MakeOutputOptions();
    parser.addOption(output.Folder);
    parser.addOption(output.Overwrite);
    parser.addOption(output.SkipExisting);
    parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("Audio files to merge."),
                                 QStringLiteral("FILE..."));
    if (const std::optional<int> exit = cli::Parse(parser, name, arguments)) return *exit;

    const QString format = parser.value(to).trimmed().toUpper();
    QStringList files;
    for (const QString& file : parser.positionalArguments()) {
        if (QFileInfo(file).isFile())
            files << file;
        else
            cli::Print(stderr, QStringLiteral("%1: %2: no such file, left out\n").arg(name, file));
    }
    if (!IsComponentFormat(format)) {
        cli::Print(stderr, QStringLiteral("%1: --to %2: give WAV, MP3, OGG or WMA (see --help)\n")
                               .arg(name, parser.value(to)));
        return cli::kExitUsage;
    }
    if (parser.positionalArguments().size() < 2) {
        cli::Print(stderr, QStringLiteral("%1: give at least two files (see --help)\n").arg(name));
        return cli::kExitUsage;
    }
    PublishedSettings settings;
    if (const std::optional<int> exit = cli::LoadSettings(parser, name, settings)) return *exit;
    const std::optional<cli::ExistingFiles> existing = cli::ApplyOutputOptions(
        parser, output, name, nullptr, settings.JoinOutputPath, settings.JoinAddNew);
    if (!existing) return cli::kExitUsage;
    const QDateTime at = QDateTime::currentDateTime();
    const QString target = JoinTargetName(settings, format, at);
    if (*existing == cli::ExistingFiles::Skip && QFileInfo::exists(target)) {
        cli::Print(stdout, QStringLiteral("merge: skipped, %1 exists\n").arg(target));
        return cli::kExitOk;
    }

    JoinJob job(files, format, settings, at);
    ProgressLine progress = ProgressLine::ForStandardOutput();
    progress.Follow(job, 0, QStringLiteral("merging"));
    bool interrupted = false;
    QObject::connect(&job, &JoinJob::Finished, [] { QCoreApplication::quit(); });
    cli::OnInterrupt([&] {
        interrupted = true;
        job.Cancel();
    });
    if (!job.Start()) {
        cli::Print(stderr, QStringLiteral("%1: %2\n").arg(name, job.ErrorText()));
        return cli::kExitFailed;
    }
    QCoreApplication::exec();
    progress.End(0);
    if (job.Outcome() == JobOutcome::Failed) {
        cli::Print(stderr, QStringLiteral("%1: %2\n").arg(name, job.ErrorText()));
        return cli::kExitFailed;
    }
    cli::Print(stdout, job.Target() + QLatin1Char('\n'));
    if (interrupted) {
        cli::Print(stderr, QStringLiteral("%1: interrupted, %2 holds what was merged so far\n")
                               .arg(name, job.Target()));
        return cli::kExitInterrupted;
    }
    return cli::kExitOk;
}
