#pragma once

#include "platform/SharedLibrary.h"

#include <QObject>
#include <QString>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <stdexcept>

class TFoxBurnerSDK;
struct FoxBurnerEntryPoints;

// The binding's own failure: using the engine while it is off, a second active binding, a device
// index out of range.
class EFoxBurnerSDK : public std::runtime_error
{
public:
    explicit EFoxBurnerSDK(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message)
    {
    }
    const QString& Message() const { return message_; }

private:
    QString message_;
};

// The burn switches, by bit.
enum TBurningOptionSwitch : uint8_t
{
    osJolietFileSystem = 0,
    osBootable = 1,
    osFinalize = 2,
    osTestBurn = 3,
    osPerformOPC = 4,
    osVerifyAfterBurn = 5,
    osUnderrunProtection = 6,
    osEjectAfterBurn = 7,
};

// A set of TBurningOptionSwitch, bit n for switch n.
using TBurningOptionSwitches = uint8_t;
constexpr TBurningOptionSwitches SwitchBit(TBurningOptionSwitch s)
{
    return TBurningOptionSwitches(1u << s);
}

// The options record's fields. Every setter stores its value and, while the owner is active,
// sends the whole record to the engine.
class TBurningOptions
{
public:
    explicit TBurningOptions(TFoxBurnerSDK& owner) : owner_(owner) {}
    TBurningOptions(const TBurningOptions&) = delete;
    TBurningOptions& operator=(const TBurningOptions&) = delete;
    // Copies every property, one setter at a time.
    void Assign(const TBurningOptions& other);

    const QString& VolumeLabel() const { return volumeLabel_; }
    int32_t SessionToImport() const { return sessionToImport_; }
    TBurningOptionSwitches Switches() const { return switches_; }
    bool Has(TBurningOptionSwitch s) const { return switches_ & SwitchBit(s); }
    const QString& BootImage() const { return bootImage_; }
    int32_t CacheSize() const { return cacheSize_; }
    int32_t Copies() const { return copies_; }

    void SetVolumeLabel(const QString& value);
    void SetSessionToImport(int32_t value);
    void SetSwitches(TBurningOptionSwitches value);
    void SetSwitch(TBurningOptionSwitch s, bool on);
    void SetBootImage(const QString& value);
    void SetCacheSize(int32_t value);
    void SetCopies(int32_t value);

private:
    void Changed();
    // Every setter: store the value, then push the whole record to an active engine.
    template <typename T> void Store(T& member, const T& value)
    {
        member = value;
        Changed();
    }

    TFoxBurnerSDK& owner_;
    QString volumeLabel_;
    int32_t sessionToImport_ = 0;
    TBurningOptionSwitches switches_ = SwitchBit(osJolietFileSystem) |
                                       SwitchBit(osUnderrunProtection) |
                                       SwitchBit(osEjectAfterBurn);
    QString bootImage_;
    int32_t cacheSize_ = 0;
    int32_t copies_ = 0;
};

// The eight texts of the ISO record, reached by index 1..8; any other index reads and writes
// nothing.
class TISOInfo
{
public:
    static constexpr int kCount = 8;
    enum Index
    {
        AbstractFileIdentifier = 1,
        ApplicationIdentifier,
        BiblioIdentifier,
        CopyrightFileIdentifier,
        DataPreparerIdentifier,
        PublisherIdentifier,
        SetIdentifier,
        SystemIdentifier
    };

    explicit TISOInfo(TFoxBurnerSDK& owner) : owner_(owner) {}
    TISOInfo(const TISOInfo&) = delete;
    TISOInfo& operator=(const TISOInfo&) = delete;
    void Assign(const TISOInfo& other);

    QString Text(int index) const;
    void SetText(int index, const QString& value);
    // The longest text the record's field for `index` takes (its size less the terminator).
    static int LongestText(int index);

private:
    TFoxBurnerSDK& owner_;
    std::array<QString, kCount> texts_;
};

enum TBootPlatformID : int32_t
{
    bp80x86,
    bpPowerPC,
    bpMac
};
enum TBootEmulation : int32_t
{
    beNone,
    be12MB,
    be144MB,
    be288MB,
    beHDD
};

class TBootInfo
{
public:
    explicit TBootInfo(TFoxBurnerSDK& owner) : owner_(owner) {}
    TBootInfo(const TBootInfo&) = delete;
    TBootInfo& operator=(const TBootInfo&) = delete;
    void Assign(const TBootInfo& other);

    const QString& DeveloperID() const { return developerId_; }
    bool BootIndicator() const { return bootIndicator_; }
    int32_t LoadSegment() const { return loadSegment_; }
    TBootPlatformID PlatformID() const { return platformId_; }
    TBootEmulation Emulation() const { return emulation_; }
    int32_t SectorCount() const { return sectorCount_; }

    void SetDeveloperID(const QString& value);
    void SetBootIndicator(bool value);
    void SetLoadSegment(int32_t value);
    void SetPlatformID(TBootPlatformID value);
    void SetEmulation(TBootEmulation value);
    void SetSectorCount(int32_t value);

private:
    void Changed();
    // Every setter: store the value, then push the whole record to an active engine.
    template <typename T> void Store(T& member, const T& value)
    {
        member = value;
        Changed();
    }

    TFoxBurnerSDK& owner_;
    QString developerId_;
    bool bootIndicator_ = true;
    int32_t loadSegment_ = 1984;
    TBootPlatformID platformId_ = bp80x86;
    TBootEmulation emulation_ = be144MB;
    int32_t sectorCount_ = 1;
};

enum TInfoTextLevel
{
    ilInfo,
    ilLowDebug,
    ilMediumDebug,
    ilHighDebug
};

// The medium fields of the engine's medium record, as the binding keeps them.
struct TMediumInfo
{
    QString Text;
    int Status = 0; // 0 blank, 1 open (appendable), 2 closed, other values unknown
    double Capacity = 0;
    double Used = 0;
    double Free = 0;
    int32_t Sessions = 0;
    int32_t LastSession = 0;
    uint8_t Code = 0;
};

// The binding of the burning engine library libFoxBurner.so: loads it when switched on, resolves
// every entry point by name, calls them and turns the engine's callbacks into signals.
// Threads: the object lives on the thread that creates it (the user-interface thread or the
// command's main thread); every operation is called there. The engine may raise its callbacks on
// a thread of its own: each callback only copies its arguments and queues the signal to the
// object's thread, so every signal arrives from that thread's event loop, never inside an engine
// call. The one-active flag is read and written on the creating thread only.
class TFoxBurnerSDK : public QObject
{
    Q_OBJECT
public:
    static constexpr int32_t kNotInitialized = 4096;
    static constexpr int32_t kFileNotFound = 4097;
    static constexpr int32_t kFunctionsNotFound = 4098;
    static constexpr int kCapabilityCount = 19;
    static constexpr const char* kLibraryName = "libFoxBurner.so";

    // libraryFolder: where libFoxBurner.so is loaded from, with a trailing '/'; the program
    // folder when empty.
    explicit TFoxBurnerSDK(QString libraryFolder = QString(), QObject* parent = nullptr);
    // Closes the engine when it is on.
    ~TFoxBurnerSDK() override;

    // Where the library is loaded from at the next opening, with or without a trailing '/'.
    void SetLibraryFolder(const QString& folder);
    const QString& LibraryFolder() const { return libraryFolder_; }

    bool Active() const { return active_; }
    void SetActive(bool on);

    bool UseInternalAspiOnInit() const { return useInternalAspi_; }
    void SetUseInternalAspiOnInit(bool on) { useInternalAspi_ = on; }
    const QString& TempPath() const { return tempPath_; }
    void SetTempPath(const QString& path);
    const QString& Language() const { return language_; }
    void SetLanguage(const QString& language);
    const QString& LanguageFile() const { return languageFile_; }
    void SetLanguageFile(const QString& file);
    TInfoTextLevel InfoTextLevel() const { return TInfoTextLevel(infoTextLevel_.load()); }
    void SetInfoTextLevel(TInfoTextLevel level) { infoTextLevel_ = level; }

    TBurningOptions& Options() { return *options_; }
    TISOInfo& ISOInfo() { return *isoInfo_; }
    TBootInfo& BootInfo() { return *bootInfo_; }
    void SetOptions(const TBurningOptions& other) { options_->Assign(other); }
    void SetISOInfo(const TISOInfo& other) { isoInfo_->Assign(other); }
    void SetBootInfo(const TBootInfo& other) { bootInfo_->Assign(other); }

    int32_t LastError() const { return lastError_; }
    // The text of LastError: the binding's own for its three codes, else the engine's while on.
    QString ErrorText();
    static QString BindingErrorText(int32_t code);

    bool RefreshDevices(bool flag);
    int32_t DeviceCount() const { return deviceCount_; }
    // Device `index`, 1..DeviceCount; raises "Devices index out of bounds" otherwise.
    QString GetDeviceName(int index) const;
    bool SelectDevice(uint8_t letter);
    uint8_t CurrentDevice() const { return currentDevice_; }
    bool DeviceReady();
    bool ReadCapabilities();
    const std::array<bool, kCapabilityCount>& Capabilities() const { return capabilities_; }
    // The drive writes discs: one of capability bits 9 to 16 is set.
    bool CanBurn() const;
    bool ReadMediumInfo();
    const TMediumInfo& Medium() const { return medium_; }

    bool EjectDisc();
    bool CloseTray();
    bool NewProject(uint8_t kind);
    bool AddProjectFile(const QString& path, const QString& destination, const QString& name,
                        bool flag, uint8_t number);
    bool ClearProject();
    bool EraseDisc(bool quick);
    bool PrepareBurn();
    bool StartBurn();
    bool AbortBurn();

    void PushOptions();
    void PushISOInfo();
    void PushBootInfo();

    // The image recorder's folder (disc images and their state file); false when the engine has
    // no image recorder or refuses the folder. Takes effect at the next RefreshDevices.
    bool SetImageFolder(const QString& folder);
    // Puts a disc into the image recorder: code 2 (CD-R) or 3 (CD-RW), 74 or 80 minutes; what
    // the folder holds stays.
    bool SetImageMedium(uint8_t code, int32_t minutes);
    // Whether RefreshDevices looks for real drives (on by default); off, only the image recorder
    // is listed, so tests never reach a drive of the machine. Applied when the engine opens.
    void SetScanDrives(bool on);
    // Test seam: the engine pauses this long after each progress report of a burn or an erase,
    // so a test can act while either still runs.
    bool SetBurnPause(int milliseconds);
    bool ScanDrives() const { return scanDrives_; }

    // Raises "TFoxBurnerSDK must be Active for this function" (LastError 4096) while off.
    void RequireActive();

signals:
    void InfoText(const QString& text, int level); // a TInfoTextLevel
    void Process(float percent, float deviceBuffer, float cache, double bytesWritten,
                 double imageSize);
    void EraseDone(const QString& error);
    void Finalize();
    void BurnDone(const QString& error);
    void AddFile(const QString& fullPath, const QString& jolietName, const QString& isoName,
                 const QString& udfName, double dateTime, double fileSize);
    void CreateDir(const QString& fullName, const QString& jolietName, const QString& isoName,
                   const QString& udfName);
    void RemoveFile(const QString& fullPath, const QString& destinationPath, const QString& file);
    // type: 0 none, 1 PCM, 2 MP3, 3 OGG
    void AudioDecoder(float percent, const QString& fileName, int type);
    void AudioDecodeDone(const QString& fileName, const QString& error, int errorCode);
    void VideoScanner(float percent, const QString& fileName);
    void VideoScanDone(const QString& fileName, const QString& error, int errorCode);
    void StartVerify();
    void VerifyFile(const QString& fileName);
    void VerifyError(const QString& fileName, const QString& error);
    void VerifyDone(int numErrors);

private:
    friend struct FoxCallbacks;

    bool Open();
    void Close();
    // LastError 0 or the binding code of why the library could not be used.
    int32_t LoadEngine();
    void RegisterCallbacks();
    bool Status(int32_t status);
    // Queues `emitSignal` to run on the object's thread; the callbacks' one way back.
    template <typename F> void Post(F emitSignal);

    QString libraryFolder_;
    platform::SharedLibrary library_;
    std::unique_ptr<FoxBurnerEntryPoints> api_;
    bool active_ = false;
    bool useInternalAspi_ = false;
    bool scanDrives_ = true;
    QString tempPath_;
    QString language_;
    QString languageFile_;
    std::atomic<int> infoTextLevel_ = ilInfo; // also read by the engine's info-text callback
    std::unique_ptr<TBurningOptions> options_;
    std::unique_ptr<TISOInfo> isoInfo_;
    std::unique_ptr<TBootInfo> bootInfo_;

    int32_t lastError_ = 0;
    int32_t deviceCount_ = 0;
    std::array<char, 26 * 50> devices_{};
    uint8_t currentDevice_ = 0;
    std::array<bool, kCapabilityCount> capabilities_{};
    TMediumInfo medium_;
};
