#include "ReadOffsetCli.h"

#include "CommandLine.h"
#include "ProgressLine.h"

#include "audio/cd/SheetReader.h"
#include "platform/ProgramFolder.h"
#include "settings/ReadOffsets.h"
#include "settings/SettingsStore.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>

namespace cli {

platform::IniFile SettingsFile(const QCommandLineParser& parser)
{
    const QString given = parser.value(QStringLiteral("settings"));
    return given.isEmpty()
               ? platform::IniFile(platform::SettingsFolder() + kSettingsFileName)
               : platform::IniFile(given, platform::kSettingsDocument, platform::Links::Follow);
}

std::optional<audio::cd::CdDrive> ReaderDrive(const QString& device, QString* error)
{
    if (audio::cd::IsSheetName(device)) return audio::cd::ImageDrive(device, error);
    const QString node = QFileInfo(device).canonicalFilePath();
    for (const audio::cd::CdDrive& drive : audio::cd::SystemDrives())
        if (drive.Device == device ||
            (!node.isEmpty() && QFileInfo(drive.Device).canonicalFilePath() == node))
            return drive;
    audio::cd::CdDrive drive;
    drive.Device = device;
    drive.Letter = QFileInfo(device).fileName();
    return drive;
}

QString ShellWord(const QString& word)
{
    const bool plain = !word.isEmpty() && std::all_of(word.begin(), word.end(), [](QChar c) {
        return (c.unicode() < 0x80 && c.isLetterOrNumber()) ||
               QStringLiteral("/._+-=:,@%").contains(c);
    });
    if (plain) return word;
    QString quoted = word;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

int StoreReadOffset(const QString& name, const audio::cd::CdDrive& drive, int offset,
                    platform::IniFile& ini)
{
    const QString model = DriveOffsetKey(drive.Vendor, drive.Product);
    if (drive.IsImage) {
        Print(stdout, QStringLiteral("%1 is a disc image, which reads with read offset 0: no "
                                     "offset is stored\n")
                          .arg(drive.Device));
        return kExitOk;
    }
    if (model.isEmpty()) {
        Print(stderr, QStringLiteral("%1: %2 does not say its vendor and product, which its "
                                     "read offset is stored by\n")
                          .arg(name, drive.Device));
        return kExitFailed;
    }
    if (!ini.Load()) {
        Print(stderr, QStringLiteral("%1: %2\n").arg(name, ini.LoadError()));
        return kExitFailed;
    }
    DriveReadOffsets offsets = LoadReadOffsets(ini);
    offsets[model] = offset;
    WriteReadOffsets(ini, offsets);
    if (!ini.Save()) {
        Print(stderr, QStringLiteral("%1: Unable to write to %2\n").arg(name, ini.Path()));
        return kExitFailed;
    }
    Print(stdout, QStringLiteral("Read offset correction of %1 stored: %2 samples\n")
                      .arg(model, ReadOffsetText(offset)));
    return kExitOk;
}

int FindReadOffset(const QString& name, OffsetFindRequest request, bool store,
                   platform::IniFile& ini, const QString& storeCommand)
{
    const audio::cd::CdDrive drive = request.Drive;
    OffsetFindJob job(std::move(request));
    ProgressLine progress = ProgressLine::ForStandardOutput();
    bool interrupted = false;
    progress.Follow(job, 0, QStringLiteral("finding the read offset"));
    QObject::connect(&job, &OffsetFindJob::Log, [&](const QString& line) {
        progress.Print(stdout, line + QLatin1Char('\n'));
    });
    QObject::connect(&job, &Job::Finished, [](JobOutcome) { QCoreApplication::quit(); });
    OnInterrupt([&] {
        interrupted = true;
        job.Cancel();
    });
    if (!job.Start()) {
        Print(stderr, QStringLiteral("%1: %2: %3\n").arg(name, drive.Device, job.ErrorText()));
        return kExitFailed;
    }
    QCoreApplication::exec();
    progress.End(0);
    if (interrupted) return kExitInterrupted;
    if (job.Outcome() != JobOutcome::Done) {
        Print(stderr, QStringLiteral("%1: %2\n").arg(name, job.ErrorText()));
        return kExitFailed;
    }
    const int searched = int(job.SearchedTracks().size());
    const std::vector<audio::cd::OffsetFinding>& findings = job.Findings();
    for (const audio::cd::OffsetFinding& found : findings)
        Print(stdout, OffsetFindingText(found, searched) + QLatin1Char('\n'));
    if (findings.empty()) {
        Print(stderr, QStringLiteral("%1: no read offset within %2 samples either way makes the "
                                     "tracks match the AccurateRip database\n")
                          .arg(name)
                          .arg(audio::cd::kOffsetSearchFrames));
        return kExitFailed;
    }
    const std::optional<int> agreed = AgreedOffset(findings, searched);
    if (!agreed) {
        Print(stdout, QStringLiteral("The tracks agree on no single offset: none is stored\n"));
        return kExitOk;
    }
    if (store) return StoreReadOffset(name, drive, *agreed, ini);
    Print(stdout,
          QStringLiteral("To store it: %1 %2\n").arg(storeCommand, ReadOffsetText(*agreed)));
    return kExitOk;
}

} // namespace cli
