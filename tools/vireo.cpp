// vireo: the command-line front of the program's jobs, one subcommand per tool.
#include "CommandLine.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

struct Subcommand
{
    const char* name;
    const char* summary;
    int (*run)(const QString& name, const QStringList& arguments);
};

const Subcommand kSubcommands[] = {
    {"convert", "convert audio files to one of the twelve output formats", &RunConvert},
    {"info", "print format, sample rate, channels, exact length and tags of audio files", &RunInfo},
    {"join", "merge audio files into one, as the joiner does", &RunJoin},
    {"split", "cut an audio file into pieces at split points", &RunSplit},
    {"loudness", "measure EBU R128 loudness and true peak, write ReplayGain tags", &RunLoudness},
    {"burn", "burn files to a disc or a disc image as an audio, MP3, WMA or data CD", &RunBurn},
    {"erase", "erase the rewritable CD in a drive or the image recorder", &RunErase},
    {"rip", "extract the audio tracks of a CD or a disc image", &RunRip},
    {"drives", "list the CD/DVD drives the ripper reads from", &RunDrives},
};

QString Usage()
{
    QString text = QStringLiteral(
        "Usage: vireo SUBCOMMAND [OPTIONS] FILE...\n"
        "The jobs of Vireo Audio Converter from a terminal, with the program's settings.\n\n"
        "Subcommands:\n");
    for (const Subcommand& command : kSubcommands)
        text += QStringLiteral("  %1  %2\n")
                    .arg(QString::fromLatin1(command.name).leftJustified(8))
                    .arg(QString::fromLatin1(command.summary));
    text += QStringLiteral("\n'vireo help SUBCOMMAND' (or 'vireo SUBCOMMAND --help') describes its "
                           "options; 'vireo --version' prints the version. vireo-convert is "
                           "'vireo convert'.\nExit status: 0 success, 1 a file failed, 2 usage "
                           "error, 130 interrupted.\n");
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    const QString program = QFileInfo(arguments.value(0)).fileName();
    // The older name of `vireo convert`, kept for existing scripts.
    if (program == QLatin1String("vireo-convert")) {
        QCoreApplication::setApplicationName(program);
        return RunConvert(program, arguments);
    }
    QCoreApplication::setApplicationName(QStringLiteral("vireo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VIREO_VERSION));
    QString wanted = arguments.value(1);
    if (wanted == QLatin1String("--version") || wanted == QLatin1String("-V")) {
        cli::Print(stdout, QStringLiteral("vireo (Vireo Audio Converter) %1\n")
                               .arg(QCoreApplication::applicationVersion()));
        return cli::kExitOk;
    }
    const bool help = wanted == QLatin1String("help");
    if (wanted == QLatin1String("--help") || wanted == QLatin1String("-h") ||
        (help && arguments.size() == 2)) {
        cli::Print(stdout, Usage());
        return cli::kExitOk;
    }
    // `vireo help CMD` is `vireo CMD --help`.
    if (help) {
        wanted = arguments.value(2);
        arguments = {arguments.value(0), wanted, QStringLiteral("--help")};
    }
    for (const Subcommand& command : kSubcommands) {
        if (wanted != QLatin1String(command.name)) continue;
        const QString name = QStringLiteral("vireo ") + wanted;
        arguments.removeAt(1);
        arguments[0] = name;
        return command.run(name, arguments);
    }
    cli::Print(stderr,
               wanted.isEmpty()
                   ? Usage()
                   : QStringLiteral("vireo: unknown subcommand %1\n\n").arg(wanted) + Usage());
    return cli::kExitUsage;
}
