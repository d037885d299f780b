// vireo drives: lists the drives and disc images the ripper reads from, as its drive list does.
#include "CommandLine.h"

#include "audio/cd/CdDisc.h"

#include <QCommandLineParser>
#include <vector>

namespace {

// One line of the list: what the drive is for, its text and where it is.
struct DriveLine
{
    QString Role;
    audio::cd::CdDrive Drive;
};

std::vector<DriveLine> ReaderDrives()
{
    std::vector<DriveLine> lines;
    for (const audio::cd::CdDrive& drive : audio::cd::SystemDrives())
        lines.push_back({QStringLiteral("reader"), drive});
    return lines;
}

// Each source of drives in turn; writers join the readers here.
using DriveSource = std::vector<DriveLine> (*)();
const DriveSource kSources[] = {&ReaderDrives};

QString Text(const DriveLine& line)
{
    const audio::cd::CdDrive& d = line.Drive;
    return QStringLiteral("[") + d.Letter + QStringLiteral("]  ") + d.Vendor +
           QStringLiteral("  ") + d.Product + QStringLiteral("  ") + d.Revision +
           QStringLiteral("\t") + line.Role + QStringLiteral("\t") + d.Device + QLatin1Char('\n');
}

} // namespace

int RunDrives(const QString& name, const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Lists the CD/DVD drives as the CD Ripper's drive list shows them, one a line: the "
        "list's text, the drive's role and its device, separated by tabs; then the disc images "
        "given, as the ripper opens them. Exit status: 0, or 1 when an image cannot be read, 2 "
        "for a usage error."));
    const QCommandLineOption onlyImages(QStringLiteral("only-images"),
                                        QStringLiteral("List the images given and no drive."));
    parser.addOption(onlyImages);
    parser.addPositionalArgument(QStringLiteral("images"),
                                 QStringLiteral("Disc images (.cue, .toc) to list as drives."),
                                 QStringLiteral("[IMAGE...]"));
    if (const std::optional<int> exit = cli::Parse(parser, name, arguments)) return *exit;

    int exit = cli::kExitOk;
    int listed = 0;
    if (!parser.isSet(onlyImages))
        for (DriveSource source : kSources)
            for (const DriveLine& line : source()) {
                cli::Print(stdout, Text(line));
                ++listed;
            }
    for (const QString& path : parser.positionalArguments()) {
        if (const auto image = audio::cd::ImageDrive(path)) {
            cli::Print(stdout, Text({QStringLiteral("image"), *image}));
            ++listed;
        } else {
            cli::Print(
                stderr,
                QStringLiteral("%1: %2: not a disc image that can be read\n").arg(name, path));
            exit = cli::kExitFailed;
        }
    }
    if (listed == 0 && exit == cli::kExitOk)
        cli::Print(stderr, QStringLiteral("%1: CD\\DVD drives were not detected!\n").arg(name));
    return exit;
}
