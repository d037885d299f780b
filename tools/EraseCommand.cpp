// vireo erase: erases the rewritable CD in a drive, as the device window does.
#include "CommandLine.h"
#include "DriveOption.h"

#include "jobs/BurnerDrives.h"
#include "jobs/EraseJob.h"
#include "jobs/FoxBurnerSDK.h"

#include <QCommandLineParser>
#include <QCoreApplication>

int RunErase(const QString& name, const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Erases the rewritable CD in a drive, quickly unless --full is given, as "
                       "the Device window does. --drive names a writer as 'vireo drives' lists "
                       "it, or image:FOLDER for the image recorder, whose disc images in FOLDER "
                       "are then removed. Exit status: 0 when the disc was erased, 1 when it was "
                       "not (no disc, not a rewritable CD, the engine failed), 2 for a usage "
                       "error, 130 when interrupted (Ctrl-C), which stops the erase where the "
                       "drive can (the image recorder before it changes anything).\nExample: "
                       "%1 --drive image:/tmp/disc")
            .arg(name));
    const QCommandLineOption drive = cli::DriveOption();
    const QCommandLineOption full(QStringList{"full"},
                                  QStringLiteral("Erase the whole disc, not only its table."));
    parser.addOption(drive);
    parser.addOption(full);
    if (const std::optional<int> exit = cli::Parse(parser, name, arguments)) return *exit;
    if (!parser.isSet(drive) || !parser.positionalArguments().isEmpty()) {
        cli::Print(stderr,
                   QStringLiteral("%1: give --drive DEVICE|image:FOLDER (see --help)\n").arg(name));
        return cli::kExitUsage;
    }

    TFoxBurnerSDK sdk;
    EraseJob job(sdk, !parser.isSet(full));
    QObject::connect(&job, &EraseJob::Finished, [](JobOutcome) { QCoreApplication::quit(); });
    cli::OnInterrupt([&] { job.Cancel(); });
    const auto interrupted = [&](const char* what) {
        cli::Print(stderr, QStringLiteral("%1: interrupted, %2\n").arg(name, QLatin1String(what)));
        return cli::kExitInterrupted;
    };
    QString driveName;
    if (const std::optional<int> exit = cli::OpenDrive(sdk, parser.value(drive), name, &driveName))
        return *exit;
    // A signal that came while the drive was opened: the erase does not begin.
    if (cli::Interrupted()) return interrupted("the disc was not erased");
    if (!job.Start()) {
        cli::Print(stderr, QStringLiteral("%1: %2\n").arg(name, job.ErrorText()));
        return cli::kExitFailed;
    }
    cli::Print(stdout, job.Quick() ? QStringLiteral("Quick-erase rewritable disc\n")
                                   : QStringLiteral("Full-erase rewritable disc\n"));
    QCoreApplication::exec();
    // A drive stopped mid-way may hold a partly erased disc; the image recorder stops before it
    // changes anything.
    if (cli::Interrupted() && job.Outcome() != JobOutcome::Done)
        return interrupted("the erase was stopped before it finished");
    if (job.Outcome() != JobOutcome::Done) {
        cli::Print(stderr, QStringLiteral("%1: erase failed: %2\n").arg(name, job.ErrorText()));
        return cli::kExitFailed;
    }
    cli::Print(stdout, QStringLiteral("Erased\n"));
    if (cli::Interrupted()) {
        cli::Print(stderr, QStringLiteral("%1: interrupted after the disc was erased\n").arg(name));
        return cli::kExitInterrupted;
    }
    return cli::kExitOk;
}
