#pragma once

#include "jobs/FoxBurnerSDK.h"
#include "jobs/RunRules.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// The drive side of the burner that the windows and the vireo command share: switching the engine
// on and finding the drives that write, checking the medium against a burn type, choosing a drive
// by name. Each runs on the binding's thread and returns the messages the user is to see.

struct EngineSetup
{
    QStringList BurnDevices; // the names of the drives that write, in the engine's order
    QStringList Messages;    // what went wrong, in order
};

// Switches the engine on, makes a data project, reads the drives and keeps the writers; the
// engine is left on the first writer. imageFolder: the image recorder's folder, when not empty.
EngineSetup InitEngine(TFoxBurnerSDK& sdk, const QString& imageFolder = QString());

struct MediumCheck
{
    int DiscCode = 0; // the medium kind code when the medium takes burnType, else 0
    QString Message;  // a medium that could not be read
};
MediumCheck RefreshMedium(TFoxBurnerSDK& sdk, int burnType);

// The medium status of a closed disc (0 blank, 1 appendable).
constexpr int kMediumClosed = 2;

// Why the medium in the selected drive cannot be erased; empty when it can.
QString EraseCheck(TFoxBurnerSDK& sdk);

// The letter a device name starts with.
uint8_t DeviceLetter(const QString& deviceName);

// The entry of `devices` that `wanted` names: the whole name, its drive letter, or a part of the
// name (a device node such as /dev/sr0); -1 when none or more than one.
int FindDevice(const QStringList& devices, const QString& wanted);
// The image recorder among `devices`; -1 when there is none.
int FindImageDevice(const QStringList& devices);

// What a finished burn of `burnType` wrote, for its end message: the image file in the image
// recorder's `imageFolder` (the folder "Open folder" opens), else the disc in `deviceName`.
WrittenPlace BurnWrittenPlace(int burnType, const QString& deviceName, const QString& imageFolder);

// A drive named on the command line: a writer's name, letter or device node, or
// "image:FOLDER" for the image recorder in FOLDER (then real drives are not looked for).
struct DriveChoice
{
    bool Found = false;
    QString Name;
    QString Error; // why there is none
};
// Switches the engine on, finds the writers and selects the one `drive` names, as FindDevice
// matches it, or the image recorder for "image:FOLDER".
DriveChoice ChooseDrive(TFoxBurnerSDK& sdk, const QString& drive);
extern const QString kImageDrivePrefix;

// One writer as `vireo drives` lists it.
struct WriterInfo
{
    QString Name;
    std::array<bool, TFoxBurnerSDK::kCapabilityCount> Capabilities{};
    bool Ready = false;      // a disc is in the drive
    bool MediumRead = false; // and its information was read
    QString MediumError;     // why a disc's information could not be read, as the engine says
    TMediumInfo Medium;
};

// Every drive that writes, with its capabilities and the medium in it. The engine must be on
// (InitEngine); it is left on the first writer.
std::vector<WriterInfo> ListWriters(TFoxBurnerSDK& sdk, const QStringList& burnDevices);
struct DriveListing
{
    std::vector<WriterInfo> Writers;
    QStringList Messages; // the engine could not be used, or the drives not read
};
// Every writer of the machine with its capabilities and medium, and the image recorder (with the
// medium of imageFolder when one is given), through an engine binding of its own loaded from
// libraryFolder (the program folder when empty). scanDrives off lists the image recorder only.
DriveListing ListDrives(const QString& imageFolder = QString(), bool scanDrives = true,
                        const QString& libraryFolder = QString());

// "blank", "appendable", "closed" or "unknown".
QString MediumStatusText(int status);
// What a writer does by its reading and writing capability bits: "reads CD; writes CD-R, CD-RW"
// ("writes nothing" when no writing bit is set; other bits are not named).
QString CapabilityText(const std::array<bool, TFoxBurnerSDK::kCapabilityCount>& capabilities);
// The medium in a writer: "no disc", "unreadable disc", or its kind, state, sessions and space
// ("CD-RW blank, 0 sessions, 0 MB used, 703 MB free").
QString MediumText(const WriterInfo& writer);
