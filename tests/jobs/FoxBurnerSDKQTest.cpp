#include "burnengine/FoxBurnerApi.h"
#include "jobs/FoxBurnerSDK.h"
#include "platform/SharedLibrary.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>

namespace {

const QString kEngineFolder = QStringLiteral(VIREO_BINARY_DIR);
const QString kBrokenFolder = QStringLiteral(VIREO_BINARY_DIR "/../tests/broken-engine");
const QString kMustBeActive = QStringLiteral("TFoxBurnerSDK must be Active for this function");

// The engine as the binding loaded it (the same library, so the same engine state), reached
// directly to see the records exactly as they arrived.
struct RawEngine
{
    RawEngine() : library(kEngineFolder + "/libFoxBurner.so")
    {
        getOptions = reinterpret_cast<decltype(getOptions)>(library.Resolve("GetOptions"));
        setOptions = reinterpret_cast<decltype(setOptions)>(library.Resolve("SetOptions"));
        getIso = reinterpret_cast<decltype(getIso)>(library.Resolve("GetISOInfoEx"));
    }
    platform::SharedLibrary library;
    decltype(&::GetOptions) getOptions = nullptr;
    decltype(&::SetOptions) setOptions = nullptr;
    decltype(&::GetISOInfoEx) getIso = nullptr;
};

QString Message(const std::function<void()>& call)
{
    try {
        call();
    } catch (const EFoxBurnerSDK& error) {
        return error.Message();
    }
    return QString();
}

// Switches the binding on without looking for the machine's drives.
bool SwitchOn(TFoxBurnerSDK& sdk)
{
    sdk.SetScanDrives(false);
    sdk.SetActive(true);
    return sdk.Active();
}

// On, with the image recorder in `folder` as its only drive, selected.
bool OnImageRecorder(TFoxBurnerSDK& sdk, const QString& folder)
{
    return SwitchOn(sdk) && sdk.SetImageFolder(folder) && sdk.RefreshDevices(true) &&
           sdk.DeviceCount() == 1 && sdk.SelectDevice('Z');
}

} // namespace

class FoxBurnerSDKQTest : public QObject
{
    Q_OBJECT
private slots:
    void aMissingLibraryLeavesItOffWith4097AndOperationsRaise()
    {
        QTemporaryDir empty;
        TFoxBurnerSDK sdk(empty.path());
        sdk.SetActive(true);
        QVERIFY(!sdk.Active());
        QCOMPARE(sdk.LastError(), 4097);
        QCOMPARE(sdk.ErrorText(), QStringLiteral("SDK DLL file not found"));
        QCOMPARE(Message([&] { sdk.NewProject(2); }), kMustBeActive);
        QCOMPARE(sdk.LastError(), 4096);
        QCOMPARE(sdk.ErrorText(), QStringLiteral("SDK DLL is not initialized"));
        // Every operation that calls the engine raises the same way.
        const std::vector<std::function<void()>> calls = {
            [&] { sdk.RefreshDevices(true); }, [&] { sdk.DeviceReady(); },
            [&] { sdk.ReadMediumInfo(); },     [&] { sdk.EraseDisc(true); },
            [&] { sdk.StartBurn(); },          [&] { sdk.SelectDevice('Z'); }};
        for (const auto& call : calls)
            QCOMPARE(Message(call), kMustBeActive);
        // Selecting the drive that is already selected needs no engine.
        QCOMPARE(Message([&] { sdk.SelectDevice(0); }), QString());
        QCOMPARE(sdk.LastError(), 0);
        QCOMPARE(sdk.ErrorText(), QString());
    }

    void aLibraryWithoutAnUncalledEntryPointIsRefusedWith4098()
    {
        QVERIFY2(QFile::exists(kBrokenFolder + "/libFoxBurner.so"), "the broken copy is built");
        TFoxBurnerSDK sdk(kBrokenFolder);
        sdk.SetActive(true);
        QVERIFY(!sdk.Active());
        QCOMPARE(sdk.LastError(), 4098);
        QCOMPARE(sdk.ErrorText(),
                 QStringLiteral("Structure error in SDK DLL: functions not found"));
        // The good library opens afterwards: nothing of the refused one stayed behind.
        TFoxBurnerSDK good(kEngineFolder);
        QVERIFY(SwitchOn(good));
    }

    void onlyOneBindingIsActiveAtATime()
    {
        TFoxBurnerSDK first(kEngineFolder);
        QVERIFY(SwitchOn(first));
        QCOMPARE(first.LastError(), 0);
        TFoxBurnerSDK second(kEngineFolder);
        QCOMPARE(Message([&] { second.SetActive(true); }),
                 QStringLiteral("Only one instance of TFoxBurnerSDK can be active at a time"));
        QVERIFY(!second.Active());
        QVERIFY(first.Active());
        first.SetActive(false);
        QVERIFY(!first.Active());
        QVERIFY(SwitchOn(second));
    }

    void optionsReachTheEngineAsTheWholeRecordWithUntouchedBytesKept()
    {
        TFoxBurnerSDK sdk(kEngineFolder);
        QVERIFY(SwitchOn(sdk));
        RawEngine raw;
        QVERIFY(raw.getOptions && raw.setOptions);
        FoxOptions before{};
        QCOMPARE(raw.getOptions(&before), 0);
        before.Reserved1[0] = 0xA5;
        before.Reserved1[1] = 0x5A;
        before.Reserved2[0] = 0x11;
        before.Reserved2[1] = 0x22;
        QCOMPARE(raw.setOptions(before), 0);

        TBurningOptions& options = sdk.Options();
        options.SetVolumeLabel(QString(140, QLatin1Char('L')));
        options.SetBootImage(QStringLiteral("/boot/image.img"));
        options.SetCacheSize(4096);
        options.SetCopies(2);
        options.SetSessionToImport(3);
        options.SetSwitches(SwitchBit(osJolietFileSystem) | SwitchBit(osTestBurn) |
                            SwitchBit(osEjectAfterBurn));
        QCOMPARE(sdk.LastError(), 0);
        FoxOptions after{};
        QCOMPARE(raw.getOptions(&after), 0);
        QCOMPARE(QByteArray(after.VolumeLabel), QByteArray(127, 'L'));
        QCOMPARE(QByteArray(after.BootImage), QByteArray("/boot/image.img"));
        QCOMPARE(after.SessionToImport, 3);
        QCOMPARE(after.CacheSize, 4096);
        QCOMPARE(after.Copies, 2);
        const uint8_t flags[] = {after.Joliet,
                                 after.Bootable,
                                 after.Finalize,
                                 after.TestBurn,
                                 after.PerformOpc,
                                 after.VerifyAfterBurn,
                                 after.UnderrunProtection,
                                 after.EjectAfterBurn};
        const uint8_t expected[] = {1, 0, 0, 1, 0, 0, 0, 1};
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(flags), 8),
                 QByteArray(reinterpret_cast<const char*>(expected), 8));
        QCOMPARE(after.Reserved1[0], uint8_t(0xA5));
        QCOMPARE(after.Reserved1[1], uint8_t(0x5A));
        QCOMPARE(after.Reserved2[0], uint8_t(0x11));
        QCOMPARE(after.Reserved2[1], uint8_t(0x22));

        // Assigning copies every property to the component's own object.
        TFoxBurnerSDK other(kEngineFolder);
        other.Options().SetSwitches(0);
        other.Options().Assign(sdk.Options());
        QCOMPARE(other.Options().Switches(), sdk.Options().Switches());
        QCOMPARE(other.Options().CacheSize(), 4096);
    }

    void isoTextsAreCutToTheirFields()
    {
        TFoxBurnerSDK sdk(kEngineFolder);
        QVERIFY(SwitchOn(sdk));
        RawEngine raw;
        const QString forty(40, QLatin1Char('a'));
        sdk.ISOInfo().SetText(TISOInfo::AbstractFileIdentifier, forty);
        sdk.ISOInfo().SetText(TISOInfo::SystemIdentifier, QString(31, QLatin1Char('s')));
        sdk.ISOInfo().SetText(TISOInfo::PublisherIdentifier, QStringLiteral("Vireo"));
        sdk.ISOInfo().SetText(9, QStringLiteral("nowhere"));
        QCOMPARE(sdk.ISOInfo().Text(9), QString());
        QCOMPARE(sdk.ISOInfo().Text(TISOInfo::AbstractFileIdentifier), forty);
        FoxIsoInfo record{};
        QCOMPARE(raw.getIso(&record), 0);
        QCOMPARE(QByteArray(record.AbstractFileIdentifier,
                            int(qstrnlen(record.AbstractFileIdentifier, 36))),
                 QByteArray(35, 'a'));
        QCOMPARE(QByteArray(record.SystemIdentifier, int(qstrnlen(record.SystemIdentifier, 31))),
                 QByteArray(30, 's'));
        QCOMPARE(QByteArray(record.PublisherIdentifier), QByteArray("Vireo"));
    }

    void deviceNamesAreReadWithinTheirBounds()
    {
        QTemporaryDir folder;
        TFoxBurnerSDK sdk(kEngineFolder);
        QVERIFY(OnImageRecorder(sdk, folder.path()));
        const QString name = sdk.GetDeviceName(1);
        QVERIFY2(name.startsWith(QStringLiteral("Z")), qPrintable(name));
        const QString outOfBounds = QStringLiteral("Devices index out of bounds");
        QCOMPARE(Message([&] { sdk.GetDeviceName(0); }), outOfBounds);
        QCOMPARE(Message([&] { sdk.GetDeviceName(2); }), outOfBounds);

        QVERIFY(sdk.SelectDevice('Z'));
        QCOMPARE(sdk.CurrentDevice(), uint8_t('Z'));
        QVERIFY(sdk.ReadCapabilities());
        QVERIFY(sdk.CanBurn());
        // A fresh device list forgets the selection, so the same letter reaches the engine again.
        QVERIFY(sdk.RefreshDevices(true));
        QCOMPARE(sdk.CurrentDevice(), uint8_t(0));
        QVERIFY(sdk.SelectDevice('Z'));
        QVERIFY(sdk.DeviceReady());
        QVERIFY(sdk.ReadMediumInfo());
        QCOMPARE(int(sdk.Medium().Code), 3);
        QCOMPARE(sdk.Medium().Status, 0);

        // A letter the engine does not know: its status and text, the cached drive unchanged.
        QVERIFY(!sdk.SelectDevice('Q'));
        QVERIFY(sdk.LastError() != 0);
        QVERIFY(!sdk.ErrorText().isEmpty());
        QCOMPARE(sdk.CurrentDevice(), uint8_t('Z'));

        // Switching off forgets the drives.
        sdk.SetActive(false);
        QCOMPARE(sdk.DeviceCount(), 0);
        QCOMPARE(sdk.CurrentDevice(), uint8_t(0));
        QCOMPARE(Message([&] { sdk.GetDeviceName(1); }), outOfBounds);
    }

    void engineEventsArriveQueuedOnTheBindingsThread()
    {
        QTemporaryDir folder;
        TFoxBurnerSDK sdk(kEngineFolder);
        QVERIFY(OnImageRecorder(sdk, folder.path()));
        QSignalSpy done(&sdk, &TFoxBurnerSDK::EraseDone);
        QThread* self = QThread::currentThread();
        bool onOwnThread = false;
        connect(
            &sdk, &TFoxBurnerSDK::EraseDone, this,
            [&] { onOwnThread = QThread::currentThread() == self; }, Qt::DirectConnection);
        QVERIFY(sdk.EraseDisc(true));
        QCOMPARE(done.size(), 0); // never inside the engine call
        QVERIFY(done.wait(30000));
        QVERIFY(onOwnThread);
        QCOMPARE(done.first().first().toString(), QString());
    }
};

QTEST_MAIN(FoxBurnerSDKQTest)
#include "FoxBurnerSDKQTest.moc"
