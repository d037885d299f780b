#include "jobs/BurnerDrives.h"

#include "burnengine/FoxBurnerApi.h"
#include "jobs/BurnRules.h"

#include <QDir>

EngineSetup InitEngine(TFoxBurnerSDK& sdk, const QString& imageFolder)
{
    EngineSetup setup;
    try {
        sdk.SetActive(true);
        const int32_t opening = sdk.LastError();
        if (!sdk.Active() && opening != 0) {
            // The engine cannot be used at all: say why, once, instead of one message per step.
            setup.Messages << sdk.ErrorText();
            sdk.RequireActive();
        }
        if (!imageFolder.isEmpty() && !sdk.SetImageFolder(imageFolder))
            setup.Messages
                << QStringLiteral("The disc image folder cannot be used: %1").arg(imageFolder);
        if (!sdk.NewProject(2)) setup.Messages << QStringLiteral("Burner Create Project Error");
        if (sdk.LastError() != 0) return setup;
        if (!sdk.RefreshDevices(true)) setup.Messages << QStringLiteral("Burner GetDevice Error");
        for (int i = 1; i <= sdk.DeviceCount(); ++i) {
            const QString name = sdk.GetDeviceName(i);
            sdk.SelectDevice(DeviceLetter(name));
            if (sdk.ReadCapabilities() && sdk.CanBurn()) setup.BurnDevices << name;
        }
        if (!setup.BurnDevices.isEmpty()) sdk.SelectDevice(DeviceLetter(setup.BurnDevices.first()));
    } catch (const EFoxBurnerSDK& error) {
        setup.Messages << error.Message();
    }
    return setup;
}

namespace {

// The medium could not be read: the engine's reason (the image folder is in use, its state file
// is refused) follows the fixed text.
QString MediumInfoError(TFoxBurnerSDK& sdk)
{
    const QString reason = sdk.ErrorText();
    QString message = QStringLiteral("Burner Get Medium Information Error");
    if (!reason.isEmpty()) message += QStringLiteral(": ") + reason;
    return message;
}

} // namespace

MediumCheck RefreshMedium(TFoxBurnerSDK& sdk, int burnType)
{
    MediumCheck check;
    if (!sdk.DeviceReady()) return check;
    if (!sdk.ReadMediumInfo()) check.Message = MediumInfoError(sdk);
    check.DiscCode = DiscCodeForMedium(sdk.Medium().Code, sdk.Medium().Status, burnType);
    return check;
}

QString EraseCheck(TFoxBurnerSDK& sdk)
{
    if (!sdk.DeviceReady()) return QStringLiteral("No Medium");
    if (!sdk.ReadMediumInfo()) return MediumInfoError(sdk);
    if (sdk.Medium().Code != 3) return QStringLiteral("Medium Unrewriteable");
    return QString();
}

uint8_t DeviceLetter(const QString& deviceName)
{
    return deviceName.isEmpty() ? 0 : uint8_t(deviceName.at(0).toLatin1());
}

int FindDevice(const QStringList& devices, const QString& wanted)
{
    if (wanted.isEmpty()) return -1;
    for (int i = 0; i < devices.size(); ++i)
        if (devices[i] == wanted) return i;
    int found = -1;
    for (int i = 0; i < devices.size(); ++i) {
        const bool letter =
            wanted.size() == 1 && devices[i].startsWith(wanted, Qt::CaseInsensitive);
        if (!letter && !(wanted.size() > 1 && devices[i].contains(wanted))) continue;
        if (found >= 0) return -1;
        found = i;
    }
    return found;
}

int FindImageDevice(const QStringList& devices)
{
    for (int i = 0; i < devices.size(); ++i)
        if (devices[i].contains(QLatin1String("image"), Qt::CaseInsensitive)) return i;
    return -1;
}

WrittenPlace BurnWrittenPlace(int burnType, const QString& deviceName, const QString& imageFolder)
{
    if (FindImageDevice({deviceName}) != 0)
        return {QStringLiteral("Written to the disc in %1").arg(deviceName), {}};
    const char* image = burnType == kBurnAudioCd ? FOXBURNER_IMAGE_CUE : FOXBURNER_IMAGE_ISO;
    return WrittenPlaceOf({QDir(imageFolder).filePath(QString::fromLatin1(image))});
}

std::vector<WriterInfo> ListWriters(TFoxBurnerSDK& sdk, const QStringList& burnDevices)
{
    std::vector<WriterInfo> writers;
    for (const QString& name : burnDevices) {
        WriterInfo writer;
        writer.Name = name;
        if (sdk.SelectDevice(DeviceLetter(name)) && sdk.ReadCapabilities())
            writer.Capabilities = sdk.Capabilities();
        writer.Ready = sdk.DeviceReady();
        writer.MediumRead = writer.Ready && sdk.ReadMediumInfo();
        if (writer.MediumRead) writer.Medium = sdk.Medium();
        if (writer.Ready && !writer.MediumRead) writer.MediumError = MediumInfoError(sdk);
        writers.push_back(writer);
    }
    if (!burnDevices.isEmpty()) sdk.SelectDevice(DeviceLetter(burnDevices.first()));
    return writers;
}

QString MediumStatusText(int status)
{
    switch (status) {
    case 0:
        return QStringLiteral("blank");
    case 1:
        return QStringLiteral("appendable");
    case 2:
        return QStringLiteral("closed");
    default:
        return QStringLiteral("unknown");
    }
}

QString CapabilityText(const std::array<bool, TFoxBurnerSDK::kCapabilityCount>& capabilities)
{
    struct Bit
    {
        size_t index;
        const char* name;
    };
    static constexpr Bit kReads[] = {{0, "CD"}, {1, "DVD"}};
    static constexpr Bit kWrites[] = {{9, "CD-R"},     {10, "CD-RW"}, {11, "DVD-R"},
                                      {12, "DVD-RW"},  {13, "DVD+R"}, {14, "DVD+RW"},
                                      {15, "DVD-RAM"}, {16, "BD"}};
    const auto named = [&](const auto& bits) {
        QStringList names;
        for (const Bit& bit : bits)
            if (capabilities[bit.index]) names << QLatin1String(bit.name);
        return names.join(QStringLiteral(", "));
    };
    const QString reads = named(kReads);
    const QString writes = named(kWrites);
    const QString writing =
        writes.isEmpty() ? QStringLiteral("writes nothing") : QStringLiteral("writes ") + writes;
    return reads.isEmpty() ? writing : QStringLiteral("reads %1; %2").arg(reads, writing);
}

QString MediumText(const WriterInfo& writer)
{
    if (!writer.Ready) return QStringLiteral("no disc");
    if (!writer.MediumRead) return QStringLiteral("unreadable disc");
    const TMediumInfo& m = writer.Medium;
    constexpr double kMegabyte = 1024.0 * 1024.0;
    return QStringLiteral("%1 %2, %3 session%4, %5 MB used, %6 MB free")
        .arg(m.Text.isEmpty() ? QStringLiteral("disc") : m.Text, MediumStatusText(m.Status))
        .arg(m.Sessions)
        .arg(m.Sessions == 1 ? QString() : QStringLiteral("s"))
        .arg(qint64(m.Used / kMegabyte))
        .arg(qint64(m.Free / kMegabyte));
}

const QString kImageDrivePrefix = QStringLiteral("image:");

DriveChoice ChooseDrive(TFoxBurnerSDK& sdk, const QString& drive)
{
    DriveChoice choice;
    const bool image = drive.startsWith(kImageDrivePrefix);
    const QString folder = image ? drive.mid(kImageDrivePrefix.size()) : QString();
    if (image && folder.isEmpty()) {
        choice.Error = QStringLiteral("image: needs a folder, as in image:/tmp/disc");
        return choice;
    }
    if (image) sdk.SetScanDrives(false);
    const EngineSetup setup = InitEngine(sdk, folder);
    if (!sdk.Active()) {
        choice.Error = setup.Messages.join(QLatin1Char('\n'));
        return choice;
    }
    const int found =
        image ? FindImageDevice(setup.BurnDevices) : FindDevice(setup.BurnDevices, drive);
    if (found < 0) {
        choice.Error = setup.BurnDevices.isEmpty()
                           ? QStringLiteral("no drive that writes discs was found")
                           : QStringLiteral("no single writer is called %1; the writers are: %2")
                                 .arg(drive, setup.BurnDevices.join(QStringLiteral(", ")));
        return choice;
    }
    try {
        if (!sdk.SelectDevice(DeviceLetter(setup.BurnDevices[found]))) {
            choice.Error = QStringLiteral("the drive cannot be selected: ") + sdk.ErrorText();
            return choice;
        }
    } catch (const EFoxBurnerSDK& error) {
        choice.Error = error.Message();
        return choice;
    }
    choice.Found = true;
    choice.Name = setup.BurnDevices[found];
    return choice;
}

DriveListing ListDrives(const QString& imageFolder, bool scanDrives, const QString& libraryFolder)
{
    DriveListing listing;
    TFoxBurnerSDK sdk(libraryFolder);
    sdk.SetScanDrives(scanDrives);
    const EngineSetup setup = InitEngine(sdk, imageFolder);
    listing.Messages = setup.Messages;
    if (!sdk.Active()) return listing;
    try {
        listing.Writers = ListWriters(sdk, setup.BurnDevices);
    } catch (const EFoxBurnerSDK& error) {
        listing.Messages << error.Message();
    }
    sdk.SetActive(false);
    return listing;
}
