// vireo drives: lists the drives and disc images the ripper reads from, as its drive list does,
// and the drives the burner writes to, with what they do and the disc in each.
#include "CommandLine.h"

#include "LayoutReport.h"
#include "ReadOffsetCli.h"

#include "audio/cd/CdDisc.h"
#include "audio/cd/SheetReader.h"
#include "jobs/BurnerDrives.h"
#include "settings/ReadOffsets.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <vector>

namespace {

// One line of the list: the list's text, what the drive is for, where it is, and for a writer
// its capabilities and medium.
struct DriveLine
{
    QString Text;
    QString Role;
    QString Device;
    QStringList More;
};

// What the sources are asked for.
struct DriveQuery
{
    bool ScanDrives = true; // real drives of the machine
    QString ImageFolder;    // the image recorder's folder; no recorder is listed without one
    DriveReadOffsets Offsets;
};

// The messages a source could not list its drives for.
using Notices = QStringList;

DriveLine ReaderLine(const QString& role, const audio::cd::CdDrive& d,
                     const DriveReadOffsets& offsets)
{
    const int offset = ReadOffsetOf(offsets, d.Vendor, d.Product, d.IsImage);
    return {QStringLiteral("[") + d.Letter + QStringLiteral("]  ") + d.Vendor +
                QStringLiteral("  ") + d.Product + QStringLiteral("  ") + d.Revision,
            role,
            d.Device,
            {QStringLiteral("read offset ") + ReadOffsetText(offset)}};
}

std::vector<DriveLine> ReaderDrives(const DriveQuery& query, Notices&)
{
    std::vector<DriveLine> lines;
    if (!query.ScanDrives) return lines;
    for (const audio::cd::CdDrive& drive : audio::cd::SystemDrives())
        lines.push_back(ReaderLine(QStringLiteral("reader"), drive, query.Offsets));
    return lines;
}

std::vector<DriveLine> WriterDrives(const DriveQuery& query, Notices& notices)
{
    std::vector<DriveLine> lines;
    if (!query.ScanDrives && query.ImageFolder.isEmpty()) return lines; // nothing to ask
    const DriveListing listing = ListDrives(query.ImageFolder, query.ScanDrives);
    notices << listing.Messages;
    QStringList names;
    for (const WriterInfo& writer : listing.Writers)
        names << writer.Name;
    const int image = FindImageDevice(names);
    for (size_t i = 0; i < listing.Writers.size(); ++i) {
        const WriterInfo& writer = listing.Writers[i];
        const bool recorder = int(i) == image;
        if (recorder && query.ImageFolder.isEmpty()) continue; // a recorder without a folder
        const QString device = recorder ? kImageDrivePrefix + query.ImageFolder
                                        : QString(QChar(DeviceLetter(writer.Name)));
        lines.push_back({writer.Name,
                         QStringLiteral("writer"),
                         device,
                         {CapabilityText(writer.Capabilities), MediumText(writer)}});
        // A disc that cannot be read (the recorder's state file refused, say) is a failure.
        if (!writer.MediumError.isEmpty()) notices << device + QStringLiteral(": ") + writer.MediumError;
    }
    if (!query.ImageFolder.isEmpty() && image < 0 && listing.Messages.isEmpty())
        notices << QStringLiteral("the engine has no image recorder");
    return lines;
}

// Each source of drives in turn: the drives the ripper reads, then those the burner writes.
using DriveSource = std::vector<DriveLine> (*)(const DriveQuery&, Notices&);
const DriveSource kSources[] = {&ReaderDrives, &WriterDrives};

QString Text(const DriveLine& line)
{
    return (QStringList{line.Text, line.Role, line.Device} + line.More).join(QLatin1Char('\t')) +
           QLatin1Char('\n');
}

} // namespace

int RunDrives(const QString& name, const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Lists the CD/DVD drives as the CD Ripper's drive list shows them, one a line: the "
        "list's text, the drive's role, its device and its read offset correction in samples "
        "(\"read offset +667\"; a disc image reads with 0), separated by tabs; then the drives "
        "that "
        "write, as the CD Burner finds them (role \"writer\", the device as 'vireo burn --drive' "
        "takes it), each followed by what it reads and writes and the disc in it; then the disc "
        "images given, as the ripper opens them, each followed by indented lines of what its "
        "sheet holds (the CD-TEXT album, then each track's mode, length, pregap and title). Exit "
        "status: 0, or 1 when an image cannot be read (the sheet reader says where and why), "
        "the disc in a writer cannot be read (the engine says why) or the writers cannot be "
        "listed, 2 for a usage error. With --drive and --set-offset it lists nothing and stores "
        "the read offset correction of that drive's model in the settings instead."));
    const QCommandLineOption onlyImages(
        QStringLiteral("only-images"),
        QStringLiteral("List no drive of the machine: only the images given and the image "
                       "recorder of --image-folder."));
    const QCommandLineOption imageFolder(
        QStringLiteral("image-folder"),
        QStringLiteral("List the burner's image recorder with the disc image in FOLDER."),
        QStringLiteral("FOLDER"));
    const QCommandLineOption driveOption(QStringList{"d", "drive"},
                                         QStringLiteral("With --set-offset: the drive (/dev/sr0)."),
                                         QStringLiteral("DEVICE"));
    const QCommandLineOption setOffset(
        QStringLiteral("set-offset"),
        QStringLiteral("Store N (samples, -3000 to +3000) as the read offset correction of the "
                       "--drive's model, by its vendor and product."),
        QStringLiteral("N"));
    const QCommandLineOption settingsOption = cli::SettingsOption();
    for (const QCommandLineOption* option :
         {&onlyImages, &imageFolder, &driveOption, &setOffset, &settingsOption})
        parser.addOption(*option);
    parser.addPositionalArgument(QStringLiteral("images"),
                                 QStringLiteral("Disc images (.cue, .toc) to list as drives."),
                                 QStringLiteral("[IMAGE...]"));
    if (const std::optional<int> exit = cli::Parse(parser, name, arguments)) return *exit;
    if (parser.isSet(imageFolder) && parser.value(imageFolder).isEmpty()) {
        cli::Print(stderr,
                   QStringLiteral("%1: --image-folder needs a folder (see --help)\n").arg(name));
        return cli::kExitUsage;
    }

    const auto usage = [&](const QString& text) {
        cli::Print(stderr, QStringLiteral("%1: %2 (see --help)\n").arg(name, text));
        return cli::kExitUsage;
    };
    if (parser.isSet(setOffset) != parser.isSet(driveOption))
        return usage(QStringLiteral("--set-offset and --drive go together"));
    if (parser.isSet(setOffset)) {
        QString error;
        const std::optional<int> offset = ParseReadOffset(parser.value(setOffset), &error);
        if (!offset) return usage(QStringLiteral("--set-offset: ") + error);
        const std::optional<audio::cd::CdDrive> drive =
            cli::ReaderDrive(parser.value(driveOption), &error);
        if (!drive) {
            cli::Print(stderr, QStringLiteral("%1: %2\n").arg(name, error));
            return cli::kExitFailed;
        }
        platform::IniFile ini = cli::SettingsFile(parser);
        return cli::StoreReadOffset(name, *drive, *offset, ini);
    }
    // Only the offsets are read from the settings: a file that cannot be read lists the drives
    // all the same, with offset 0, and says why.
    platform::IniFile ini = cli::SettingsFile(parser);
    const bool settingsRead = ini.Load();

    DriveQuery query;
    query.ScanDrives = !parser.isSet(onlyImages);
    query.Offsets = LoadReadOffsets(ini);
    if (parser.isSet(imageFolder))
        query.ImageFolder = QFileInfo(parser.value(imageFolder)).absoluteFilePath();
    int exit = cli::kExitOk;
    if (!settingsRead) {
        cli::Print(
            stderr,
            QStringLiteral("%1: %2; the read offsets show as 0\n").arg(name, ini.LoadError()));
        exit = cli::kExitFailed;
    }
    int listed = 0;
    for (DriveSource source : kSources) {
        Notices notices;
        for (const DriveLine& line : source(query, notices)) {
            cli::Print(stdout, Text(line));
            ++listed;
        }
        for (const QString& notice : notices) {
            cli::Print(stderr, QStringLiteral("%1: %2\n").arg(name, notice));
            exit = cli::kExitFailed;
        }
    }
    for (const QString& path : parser.positionalArguments()) {
        const audio::cd::SheetResult sheet =
            audio::cd::IsSheetName(path)
                ? audio::cd::ReadSheet(path)
                : audio::cd::SheetResult{{}, path + QStringLiteral(": not a .cue or .toc sheet")};
        if (sheet.Layout) {
            const audio::cd::CdDrive image = audio::cd::ImageDriveOf(*sheet.Layout);
            cli::Print(stdout, Text(ReaderLine(QStringLiteral("image"), image, query.Offsets)));
            for (const QString& line : cli::LayoutLines(*sheet.Layout))
                cli::Print(stdout, line + QLatin1Char('\n'));
            ++listed;
        } else {
            cli::Print(stderr, QStringLiteral("%1: %2\n").arg(name, sheet.Error));
            exit = cli::kExitFailed;
        }
    }
    if (listed == 0 && exit == cli::kExitOk)
        cli::Print(stderr, QStringLiteral("%1: CD\\DVD drives were not detected!\n").arg(name));
    return exit;
}
