#pragma once
// The --drive option of vireo burn and vireo erase.

#include "CommandLine.h"
#include "jobs/BurnerDrives.h"

#include <QCommandLineOption>
#include <optional>

namespace cli {

inline QCommandLineOption DriveOption()
{
    return QCommandLineOption(QStringList{"d", "drive"},
                              QStringLiteral("The writer (its name, letter or device node, as "
                                             "'vireo drives' lists it), or image:FOLDER."),
                              QStringLiteral("DEVICE"));
}

// Switches the engine on and selects the drive `drive` names, saying which; the exit status when
// there is none.
inline std::optional<int> OpenDrive(TFoxBurnerSDK& sdk, const QString& drive, const QString& name,
                                    QString* driveName)
{
    const DriveChoice choice = ChooseDrive(sdk, drive);
    if (!choice.Found) {
        Print(stderr, QStringLiteral("%1: %2\n").arg(name, choice.Error));
        return kExitFailed;
    }
    Print(stdout, QStringLiteral("Drive: %1\n").arg(choice.Name));
    *driveName = choice.Name;
    return std::nullopt;
}

} // namespace cli
