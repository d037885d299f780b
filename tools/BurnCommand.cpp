// vireo burn: burns files to a disc as a project of one burn type, as the burner window does.
#include "CommandLine.h"
#include "DriveOption.h"

#include "core/Helpers.h"
#include "jobs/BurnJob.h"
#include "jobs/BurnerDrives.h"
#include "jobs/DiscType.h"
#include "jobs/FoxBurnerSDK.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

namespace {

struct TypeName
{
    const char* name;
    int burnType;
};

constexpr TypeName kTypes[] = {
    {"audio", kBurnAudioCd}, {"mp3", kBurnMp3Cd}, {"wma", kBurnWmaCd}, {"data", kBurnDataDisc}};

int BurnTypeOf(const QString& name)
{
    for (const TypeName& type : kTypes)
        if (name == QLatin1String(type.name)) return type.burnType;
    return 0;
}

} // namespace

int RunBurn(const QString& name, const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral(
            "Burns files to the disc in a drive as one project, as the CD Burner window does. "
            "--type audio makes an Audio CD of audio files of any format the program reads (the "
            "engine decodes them; the disc must be blank; a track shorter than 4 seconds is "
            "refused, or padded with silence with --pad); mp3 and wma make a data CD of MP3 or WMA "
            "files, and "
            "data one of any files, added after the last session of an appendable disc. --drive "
            "names a writer as 'vireo drives' lists it (its name, its letter or its device node), "
            "or image:FOLDER for the image recorder, which writes disc.cue + disc.bin (audio) or "
            "disc.iso (data) into FOLDER. Prints the activity, the progress with the drive's "
            "buffer level, and the engine's result. Exit status: 0 when the burn succeeded, 1 "
            "when it failed or the disc does not take the project, 2 for a usage error, 130 when "
            "interrupted (Ctrl-C), which aborts the burn.\nExample: %1 --drive image:/tmp/disc "
            "--type audio one.wav two.mp3")
            .arg(name));
    const QCommandLineOption drive = cli::DriveOption();
    const QCommandLineOption type(QStringList{"t", "type"},
                                  QStringLiteral("audio, mp3, wma or data."),
                                  QStringLiteral("TYPE"));
    const QCommandLineOption simulate(QStringList{"simulate"},
                                      QStringLiteral("A test burn: the drive writes nothing."));
    const QCommandLineOption eject(QStringList{"eject"},
                                   QStringLiteral("Eject the disc after the burn."));
    const QCommandLineOption finalize(
        QStringList{"finalize"}, QStringLiteral("Close the disc: nothing can be added later."));
    const QCommandLineOption label(QStringList{"label"},
                                   QStringLiteral("Volume label of a data disc."),
                                   QStringLiteral("TEXT"), QStringLiteral("My collection"));
    const QCommandLineOption pad(
        QStringList{"pad"},
        QStringLiteral("Pad audio CD tracks shorter than 4 seconds with silence."));
    for (const QCommandLineOption& option : {drive, type, simulate, eject, finalize, label, pad})
        parser.addOption(option);
    parser.addPositionalArgument(QStringLiteral("files"),
                                 QStringLiteral("Files to burn, in order."),
                                 QStringLiteral("FILE..."));
    if (const std::optional<int> exit = cli::Parse(parser, name, arguments)) return *exit;

    const int burnType = BurnTypeOf(parser.value(type));
    const QStringList files = parser.positionalArguments();
    if (parser.isSet(type) && burnType == 0) {
        cli::Print(stderr, QStringLiteral("%1: --type %2: give audio, mp3, wma or data\n")
                               .arg(name, parser.value(type)));
        return cli::kExitUsage;
    }
    if (!parser.isSet(drive) || burnType == 0 || files.isEmpty()) {
        cli::Print(stderr, QStringLiteral("%1: give --drive DEVICE|image:FOLDER, --type "
                                          "audio|mp3|wma|data and at least one file (see --help)\n")
                               .arg(name));
        return cli::kExitUsage;
    }
    QStringList paths;
    for (const QString& file : files) {
        const QFileInfo info(file);
        if (!info.isFile()) {
            cli::Print(stderr, QStringLiteral("%1: %2: no such file\n").arg(name, file));
            return cli::kExitFailed;
        }
        if (!BurnTypeAccepts(burnType, FormatOfFile(file))) {
            cli::Print(stderr, QStringLiteral("%1: %2: not a file for a %3 disc\n")
                                   .arg(name, file, parser.value(type)));
            return cli::kExitUsage;
        }
        paths << info.absoluteFilePath();
    }

    TFoxBurnerSDK sdk;
    QString driveName;
    if (const std::optional<int> exit = cli::OpenDrive(sdk, parser.value(drive), name, &driveName))
        return *exit;
    const MediumCheck medium = RefreshMedium(sdk, burnType);
    if (!medium.Message.isEmpty())
        cli::Print(stderr, QStringLiteral("%1: %2\n").arg(name, medium.Message));
    if (DiscTypeForMedium(medium.DiscCode, burnType) != burnType) {
        const bool closedImage =
            FindImageDevice({driveName}) == 0 && sdk.Medium().Status == kMediumClosed;
        cli::Print(stderr,
                   QStringLiteral("%1: %2\n").arg(name, InsertDiscMessage(burnType, closedImage)));
        return cli::kExitFailed;
    }

    BurnRequest request;
    request.BurnType = burnType;
    request.Files = paths;
    request.Device = DeviceLetter(driveName);
    request.ProjectBytes =
        MeasureProject(paths, burnType == kBurnAudioCd, burnType == kBurnDataDisc).Bytes;
    request.TestOnly = parser.isSet(simulate);
    request.Finalize = parser.isSet(finalize);
    request.Eject = parser.isSet(eject);
    request.SetVolumeLabel = burnType != kBurnAudioCd;
    request.VolumeLabel = parser.value(label);
    request.PadShortTracks = parser.isSet(pad);

    BurnJob job(sdk, request);
    int shown = -1;
    QObject::connect(&job, &BurnJob::StatusText,
                     [](const QString& text) { cli::Print(stdout, text + QLatin1Char('\n')); });
    QObject::connect(&job, &BurnJob::Notice, [&](const QString& text) {
        cli::Print(stderr, QStringLiteral("%1: %2\n").arg(name, text));
    });
    QObject::connect(&job, &BurnJob::BurnProgress, [&](int percent, int buffer, qint64 elapsed) {
        if (percent == shown) return;
        shown = percent;
        cli::Print(stdout, QStringLiteral("%1 % done, drive buffer %2 %, %3\n")
                               .arg(percent)
                               .arg(buffer)
                               .arg(FormatMinutesSeconds(elapsed)));
    });
    QObject::connect(&job, &BurnJob::Finished, [](JobOutcome) { QCoreApplication::quit(); });
    bool interrupted = false;
    cli::OnInterrupt([&] {
        interrupted = true;
        job.Cancel();
    });
    if (!job.Start()) {
        cli::Print(stderr, QStringLiteral("%1: %2\n").arg(name, job.ErrorText()));
        return cli::kExitFailed;
    }
    QCoreApplication::exec();
    QString result = job.ResultText();
    result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (job.Outcome() == JobOutcome::Done) {
        const QString folder = parser.value(drive).mid(kImageDrivePrefix.size());
        result += QLatin1Char('\n') +
                  BurnWrittenPlace(burnType, driveName, QFileInfo(folder).absoluteFilePath()).Text;
    }
    cli::Print(job.Outcome() == JobOutcome::Done ? stdout : stderr, result + QLatin1Char('\n'));
    if (interrupted) return cli::kExitInterrupted;
    return job.Outcome() == JobOutcome::Done ? cli::kExitOk : cli::kExitFailed;
}
