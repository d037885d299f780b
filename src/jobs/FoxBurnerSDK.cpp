#include "jobs/FoxBurnerSDK.h"

#include "burnengine/FoxBurnerApi.h"
#include "platform/ProgramFolder.h"

#include <QFile>
#include <QMetaObject>
#include <QPointer>
#include <cstring>

// Every entry point by name: the called ones with their types from the engine's header, the
// others only as addresses that must be there.
struct FoxBurnerEntryPoints
{
#define FOX_CALLED(name) decltype(&::name) name = nullptr;
    FOXBURNER_CALLED_ENTRY_POINTS(FOX_CALLED)
#undef FOX_CALLED
#define FOX_PRESENT(name) void* name = nullptr;
    FOXBURNER_PRESENT_ENTRY_POINTS(FOX_PRESENT)
#undef FOX_PRESENT
    // This engine's own additions (the image recorder, the drive scan): another engine may
    // lack them, so they are looked up but not required.
#define FOX_OWN(name) decltype(&::name) name = nullptr;
    FOXBURNER_OWN_ENTRY_POINTS(FOX_OWN)
#undef FOX_OWN
};

namespace {

// One binding in the process may have the engine open.
bool anyActive = false;

const QString kOnlyOne =
    QStringLiteral("Only one instance of TFoxBurnerSDK can be active at a time");
const QString kMustBeActive = QStringLiteral("TFoxBurnerSDK must be Active for this function");
const QString kIndexOutOfBounds = QStringLiteral("Devices index out of bounds");

QString FromEngine(const char* text)
{
    return text ? QString::fromUtf8(text) : QString();
}

// Copies at most `longest` bytes of text into a field of longest + 1 bytes, zero-terminated,
// without leaving half a character at the cut.
void CopyText(char* field, int longest, const QString& text)
{
    QByteArray bytes = text.toUtf8();
    if (bytes.size() > longest) {
        int cut = longest;
        while (cut > 0 && (uchar(bytes[cut]) & 0xC0) == 0x80)
            --cut;
        bytes.truncate(cut);
    }
    std::memset(field, 0, size_t(longest) + 1);
    std::memcpy(field, bytes.constData(), size_t(bytes.size()));
}

template <size_t N> void CopyText(char (&field)[N], const QString& text)
{
    CopyText(field, int(N) - 1, text);
}

} // namespace

// The engine's callbacks: each copies its arguments and queues the signal.
struct FoxCallbacks
{
    static TFoxBurnerSDK* Sdk(void* userData) { return static_cast<TFoxBurnerSDK*>(userData); }

    static void InfoText(const char* text, int32_t level, void* userData)
    {
        TFoxBurnerSDK* sdk = Sdk(userData);
        // Read here, not in the queued call: the filter is the one in force when the text came.
        if (level > sdk->infoTextLevel_.load() || level < 0) return;
        const QString t = FromEngine(text);
        sdk->Post([sdk, t, level] { emit sdk->InfoText(t, level); });
    }
    static void Process(float percent, float deviceBuffer, float cache, double bytesWritten,
                        double imageSize, void* userData)
    {
        TFoxBurnerSDK* sdk = Sdk(userData);
        sdk->Post(
            [=] { emit sdk->Process(percent, deviceBuffer, cache, bytesWritten, imageSize); });
    }
    static void EraseDone(const char* error, void* userData)
    {
        TFoxBurnerSDK* sdk = Sdk(userData);
        const QString e = FromEngine(error);
        sdk->Post([sdk, e] { emit sdk->EraseDone(e); });
    }
    static void Finalize(void* userData)
    {
        TFoxBurnerSDK* sdk = Sdk(userData);
        sdk->Post([sdk] { emit sdk->Finalize(); });
    }
    static void BurnDone(const char* error, void* userData)
    {
        TFoxBurnerSDK* sdk = Sdk(userData);
        const QString e = FromEngine(error);
        sdk->Post([sdk, e] { emit sdk->BurnDone(e); });
    }
    static void AddFile(const char* fullPath, const char* jolietName, const char* isoName,
                        const char* udfName, double dateTime, double fileSize, void* userData)
    {
        TFoxBurnerSDK* sdk = Sdk(userData);
        const QString a = FromEngine(fullPath), b = FromEngine(jolietName), c = FromEngine(isoName),
                      d = FromEngine(udfName);
        sdk->Post([=] { emit sdk->AddFile(a, b, c, d, dateTime, fileSize); });
    }
    static void CreateDir(const char* fullName, const char* jolietName, const char* isoName,
                          const char* udfName, void* userData)
    {
        TFoxBurnerSDK* sdk = Sdk(userData);
        const QString a = FromEngine(fullName), b = FromEngine(jolietName), c = FromEngine(isoName),
                      d = FromEngine(udfName);
        sdk->Post([=] { emit sdk->CreateDir(a, b, c, d); });
    }
    static void RemoveFile(const char* fullPath, const char* destinationPath, const char* file,
                           void* userData)
    {
        TFoxBurnerSDK* sdk = Sdk(userData);
        const QString a = FromEngine(fullPath), b = FromEngine(destinationPath),
                      c = FromEngine(file);
        sdk->Post([=] { emit sdk->RemoveFile(a, b, c); });
    }
    static void AudioDecoder(float percent, const char* fileName, uint8_t type, void* userData)
    {
        TFoxBurnerSDK* sdk = Sdk(userData);
        const QString f = FromEngine(fileName);
        sdk->Post([=] { emit sdk->AudioDecoder(percent, f, type); });
    }
    static void AudioDecodeDone(const char* fileName, const char* error, int32_t errorCode,
                                void* userData)
    {
        TFoxBurnerSDK* sdk = Sdk(userData);
        const QString f = FromEngine(fileName), e = FromEngine(error);
        sdk->Post([=] { emit sdk->AudioDecodeDone(f, e, errorCode); });
    }
    static void VideoScanner(float percent, const char* fileName, void* userData)
    {
        TFoxBurnerSDK* sdk = Sdk(userData);
        const QString f = FromEngine(fileName);
        sdk->Post([=] { emit sdk->VideoScanner(percent, f); });
    }
    static void VideoScanDone(const char* fileName, const char* error, int32_t errorCode,
                              const FoxVideoFormat*, void* userData)
    {
        TFoxBurnerSDK* sdk = Sdk(userData);
        const QString f = FromEngine(fileName), e = FromEngine(error);
        sdk->Post([=] { emit sdk->VideoScanDone(f, e, errorCode); });
    }
    static void StartVerify(void* userData)
    {
        TFoxBurnerSDK* sdk = Sdk(userData);
        sdk->Post([sdk] { emit sdk->StartVerify(); });
    }
    static void VerifyFile(const char* fileName, void* userData)
    {
        TFoxBurnerSDK* sdk = Sdk(userData);
        const QString f = FromEngine(fileName);
        sdk->Post([=] { emit sdk->VerifyFile(f); });
    }
    static void VerifyError(const char* fileName, const char* error, void* userData)
    {
        TFoxBurnerSDK* sdk = Sdk(userData);
        const QString f = FromEngine(fileName), e = FromEngine(error);
        sdk->Post([=] { emit sdk->VerifyError(f, e); });
    }
    static void VerifyDone(int32_t numErrors, void* userData)
    {
        TFoxBurnerSDK* sdk = Sdk(userData);
        sdk->Post([=] { emit sdk->VerifyDone(numErrors); });
    }
};

// ---- option objects

void TBurningOptions::Changed()
{
    if (owner_.Active()) owner_.PushOptions();
}

void TBurningOptions::Assign(const TBurningOptions& other)
{
    SetVolumeLabel(other.VolumeLabel());
    SetSessionToImport(other.SessionToImport());
    SetSwitches(other.Switches());
    SetBootImage(other.BootImage());
    SetCacheSize(other.CacheSize());
    SetCopies(other.Copies());
}

void TBurningOptions::SetVolumeLabel(const QString& value)
{
    Store(volumeLabel_, value);
}

void TBurningOptions::SetSessionToImport(int32_t value)
{
    Store(sessionToImport_, value);
}

void TBurningOptions::SetSwitches(TBurningOptionSwitches value)
{
    Store(switches_, value);
}

void TBurningOptions::SetSwitch(TBurningOptionSwitch s, bool on)
{
    SetSwitches(on ? TBurningOptionSwitches(switches_ | SwitchBit(s))
                   : TBurningOptionSwitches(switches_ & ~SwitchBit(s)));
}

void TBurningOptions::SetBootImage(const QString& value)
{
    Store(bootImage_, value);
}

void TBurningOptions::SetCacheSize(int32_t value)
{
    Store(cacheSize_, value);
}

void TBurningOptions::SetCopies(int32_t value)
{
    Store(copies_, value);
}

void TISOInfo::Assign(const TISOInfo& other)
{
    for (int index = 1; index <= kCount; ++index)
        SetText(index, other.Text(index));
}

QString TISOInfo::Text(int index) const
{
    return index >= 1 && index <= kCount ? texts_[size_t(index - 1)] : QString();
}

void TISOInfo::SetText(int index, const QString& value)
{
    if (index < 1 || index > kCount) return;
    texts_[size_t(index - 1)] = value;
    if (owner_.Active()) owner_.PushISOInfo();
}

int TISOInfo::LongestText(int index)
{
    static constexpr int kLongest[kCount] = {35, 127, 35, 35, 127, 127, 127, 30};
    return index >= 1 && index <= kCount ? kLongest[index - 1] : 0;
}

void TBootInfo::Changed()
{
    if (owner_.Active()) owner_.PushBootInfo();
}

void TBootInfo::Assign(const TBootInfo& other)
{
    SetDeveloperID(other.DeveloperID());
    SetBootIndicator(other.BootIndicator());
    SetLoadSegment(other.LoadSegment());
    SetPlatformID(other.PlatformID());
    SetEmulation(other.Emulation());
    SetSectorCount(other.SectorCount());
}

void TBootInfo::SetDeveloperID(const QString& value)
{
    Store(developerId_, value);
}

void TBootInfo::SetBootIndicator(bool value)
{
    Store(bootIndicator_, value);
}

void TBootInfo::SetLoadSegment(int32_t value)
{
    Store(loadSegment_, value);
}

void TBootInfo::SetPlatformID(TBootPlatformID value)
{
    Store(platformId_, value);
}

void TBootInfo::SetEmulation(TBootEmulation value)
{
    Store(emulation_, value);
}

void TBootInfo::SetSectorCount(int32_t value)
{
    Store(sectorCount_, value);
}

// ---- the binding

TFoxBurnerSDK::TFoxBurnerSDK(QString libraryFolder, QObject* parent)
    : QObject(parent), libraryFolder_(std::move(libraryFolder)),
      options_(std::make_unique<TBurningOptions>(*this)),
      isoInfo_(std::make_unique<TISOInfo>(*this)), bootInfo_(std::make_unique<TBootInfo>(*this))
{
    SetLibraryFolder(libraryFolder_);
}

void TFoxBurnerSDK::SetLibraryFolder(const QString& folder)
{
    libraryFolder_ = folder.isEmpty() ? platform::ProgramFolder() : folder;
    if (!libraryFolder_.endsWith(QLatin1Char('/'))) libraryFolder_ += QLatin1Char('/');
}

TFoxBurnerSDK::~TFoxBurnerSDK()
{
    if (active_) Close();
}

template <typename F> void TFoxBurnerSDK::Post(F emitSignal)
{
    QMetaObject::invokeMethod(this, std::move(emitSignal), Qt::QueuedConnection);
}

QString TFoxBurnerSDK::BindingErrorText(int32_t code)
{
    switch (code) {
    case kNotInitialized:
        return QStringLiteral("SDK DLL is not initialized");
    case kFileNotFound:
        return QStringLiteral("SDK DLL file not found");
    case kFunctionsNotFound:
        return QStringLiteral("Structure error in SDK DLL: functions not found");
    default:
        return QString();
    }
}

QString TFoxBurnerSDK::ErrorText()
{
    if (lastError_ == kNotInitialized || lastError_ == kFileNotFound ||
        lastError_ == kFunctionsNotFound)
        return BindingErrorText(lastError_);
    if (!active_) return QString();
    char buffer[kFoxTextBufferSize] = {};
    int32_t size = kFoxTextBufferSize;
    if (api_->GetText(lastError_, buffer, &size) != 0) return QString();
    size = std::clamp(size - 1, 0, int32_t(kFoxTextBufferSize - 1));
    return QString::fromUtf8(buffer, qstrnlen(buffer, size_t(size)));
}

void TFoxBurnerSDK::RequireActive()
{
    if (active_) return;
    lastError_ = kNotInitialized;
    throw EFoxBurnerSDK(kMustBeActive);
}

bool TFoxBurnerSDK::Status(int32_t status)
{
    lastError_ = status;
    return status == 0;
}

void TFoxBurnerSDK::SetActive(bool on)
{
    lastError_ = 0;
    if (on == active_) return;
    if (on) {
        active_ = Open();
    } else {
        Close();
        active_ = false;
    }
}

int32_t TFoxBurnerSDK::LoadEngine()
{
    if (!library_.Load(libraryFolder_ + QLatin1String(kLibraryName))) return kFileNotFound;
    auto api = std::make_unique<FoxBurnerEntryPoints>();
    bool complete = true;
#define FOX_RESOLVE(name)                                                                          \
    api->name = reinterpret_cast<decltype(api->name)>(library_.Resolve(#name));                    \
    complete = complete && api->name != nullptr;
    FOXBURNER_CALLED_ENTRY_POINTS(FOX_RESOLVE)
    FOXBURNER_PRESENT_ENTRY_POINTS(FOX_RESOLVE)
#undef FOX_RESOLVE
    if (!complete) {
        library_.Unload();
        return kFunctionsNotFound;
    }
#define FOX_RESOLVE_OWN(name)                                                                      \
    api->name = reinterpret_cast<decltype(api->name)>(library_.Resolve(#name));
    FOXBURNER_OWN_ENTRY_POINTS(FOX_RESOLVE_OWN)
#undef FOX_RESOLVE_OWN
    api_ = std::move(api);
    return 0;
}

bool TFoxBurnerSDK::Open()
{
    if (anyActive) throw EFoxBurnerSDK(kOnlyOne);
    if (const int32_t error = LoadEngine()) {
        lastError_ = error;
        return false;
    }
    if (api_->SetDriveScan) api_->SetDriveScan(scanDrives_ ? 1 : 0);
    if (!Status(api_->Initialize(useInternalAspi_ ? 1 : 0))) {
        api_.reset();
        library_.Unload();
        return false;
    }
    anyActive = true;
    // On from here, so that the pushes below reach the engine.
    active_ = true;
    api_->SetTmpPath(tempPath_.toUtf8().constData());
    if (!languageFile_.isEmpty() && !language_.isEmpty())
        api_->SetLanguage(language_.toUtf8().constData(), languageFile_.toUtf8().constData());
    RegisterCallbacks();
    PushOptions();
    PushISOInfo();
    PushBootInfo();
    return true;
}

void TFoxBurnerSDK::Close()
{
    if (api_) {
        api_->ResetCallbacks();
        api_->DeInitialize();
    }
    api_.reset();
    library_.Unload();
    anyActive = false;
    deviceCount_ = 0;
    currentDevice_ = 0;
    devices_.fill(0);
    capabilities_.fill(false);
    medium_ = TMediumInfo();
}

void TFoxBurnerSDK::RegisterCallbacks()
{
    void* self = this;
    api_->SetInfoTextEventCallback(&FoxCallbacks::InfoText, 3, self);
    api_->SetProcessEventCallback(&FoxCallbacks::Process, self);
    api_->SetEraseDoneEventCallback(&FoxCallbacks::EraseDone, self);
    api_->SetFinalizeEventCallback(&FoxCallbacks::Finalize, self);
    api_->SetBurnDoneEventCallback(&FoxCallbacks::BurnDone, self);
    api_->SetAddFileEventCallback(&FoxCallbacks::AddFile, self);
    api_->SetCreateDirEventCallback(&FoxCallbacks::CreateDir, self);
    api_->SetRemoveFileEventCallback(&FoxCallbacks::RemoveFile, self);
    api_->SetAudioDecoderEventCallback(&FoxCallbacks::AudioDecoder, self);
    api_->SetAudioDecodeDoneEventCallback(&FoxCallbacks::AudioDecodeDone, self);
    api_->SetVideoScannerEventCallback(&FoxCallbacks::VideoScanner, self);
    api_->SetVideoScanDoneEventCallback(&FoxCallbacks::VideoScanDone, self);
    api_->SetStartVerifyEventCallback(&FoxCallbacks::StartVerify, self);
    api_->SetVerifyFileEventCallback(&FoxCallbacks::VerifyFile, self);
    api_->SetVerifyErrorEventCallback(&FoxCallbacks::VerifyError, self);
    api_->SetVerifyDoneEventCallback(&FoxCallbacks::VerifyDone, self);
}

void TFoxBurnerSDK::SetTempPath(const QString& path)
{
    if (path != tempPath_ && active_) {
        if (Status(api_->SetTmpPath(path.toUtf8().constData()))) tempPath_ = path;
        return;
    }
    tempPath_ = path;
}

void TFoxBurnerSDK::SetLanguage(const QString& language)
{
    language_ = language;
    if (active_ && !languageFile_.isEmpty())
        Status(
            api_->SetLanguage(language_.toUtf8().constData(), languageFile_.toUtf8().constData()));
}

void TFoxBurnerSDK::SetLanguageFile(const QString& file)
{
    languageFile_ = file;
    language_.clear();
}

void TFoxBurnerSDK::PushOptions()
{
    RequireActive();
    FoxOptions record{};
    api_->GetOptions(&record);
    const TBurningOptions& o = *options_;
    CopyText(record.VolumeLabel, o.VolumeLabel());
    record.SessionToImport = o.SessionToImport();
    record.Joliet = o.Has(osJolietFileSystem) ? 1 : 0;
    record.Bootable = o.Has(osBootable) ? 1 : 0;
    CopyText(record.BootImage, o.BootImage());
    record.Finalize = o.Has(osFinalize) ? 1 : 0;
    record.TestBurn = o.Has(osTestBurn) ? 1 : 0;
    record.PerformOpc = o.Has(osPerformOPC) ? 1 : 0;
    record.VerifyAfterBurn = o.Has(osVerifyAfterBurn) ? 1 : 0;
    record.CacheSize = o.CacheSize();
    record.UnderrunProtection = o.Has(osUnderrunProtection) ? 1 : 0;
    record.EjectAfterBurn = o.Has(osEjectAfterBurn) ? 1 : 0;
    record.Copies = o.Copies();
    Status(api_->SetOptions(record));
}

void TFoxBurnerSDK::PushISOInfo()
{
    RequireActive();
    FoxIsoInfo record{};
    api_->GetISOInfoEx(&record);
    char* fields[TISOInfo::kCount] = {record.AbstractFileIdentifier, record.ApplicationIdentifier,
                                      record.BiblioIdentifier,       record.CopyrightFileIdentifier,
                                      record.DataPreparerIdentifier, record.PublisherIdentifier,
                                      record.SetIdentifier,          record.SystemIdentifier};
    for (int index = 1; index <= TISOInfo::kCount; ++index)
        CopyText(fields[index - 1], TISOInfo::LongestText(index), isoInfo_->Text(index));
    Status(api_->SetISOInfoEx(record));
}

void TFoxBurnerSDK::PushBootInfo()
{
    RequireActive();
    FoxBootInfo record{};
    api_->GetBootInfoEx(&record);
    const TBootInfo& b = *bootInfo_;
    CopyText(record.DeveloperId, b.DeveloperID());
    record.BootIndicator = b.BootIndicator() ? 1 : 0;
    record.LoadSegment = b.LoadSegment();
    record.PlatformId = b.PlatformID();
    record.Emulation = b.Emulation();
    record.SectorCount = b.SectorCount();
    Status(api_->SetBootInfoEx(record));
}

bool TFoxBurnerSDK::RefreshDevices(bool flag)
{
    RequireActive();
    std::array<char, kFoxDeviceTableSize> table{};
    int32_t count = 0;
    currentDevice_ = 0;
    if (!Status(api_->GetDevices(table.data(), &count, flag ? 1 : 0))) return false;
    devices_ = table;
    deviceCount_ = std::clamp(count, 0, int32_t(kFoxDeviceSlots));
    return true;
}

QString TFoxBurnerSDK::GetDeviceName(int index) const
{
    if (index < 1 || index > deviceCount_) throw EFoxBurnerSDK(kIndexOutOfBounds);
    const char* slot = devices_.data() + (index - 1) * kFoxDeviceNameSize;
    return QString::fromUtf8(slot, qstrnlen(slot, kFoxDeviceNameSize));
}

bool TFoxBurnerSDK::SelectDevice(uint8_t letter)
{
    lastError_ = 0;
    if (letter == currentDevice_) return true;
    RequireActive();
    capabilities_.fill(false);
    medium_ = TMediumInfo();
    if (!Status(api_->SetDevice(letter))) return false;
    currentDevice_ = letter;
    return true;
}

bool TFoxBurnerSDK::DeviceReady()
{
    RequireActive();
    uint8_t ready = 0;
    return Status(api_->IsDeviceReady(&ready)) && ready != 0;
}

bool TFoxBurnerSDK::ReadCapabilities()
{
    RequireActive();
    uint32_t flags = 0;
    if (!Status(api_->GetDeviceCapabilities(&flags))) return false;
    for (int bit = 0; bit < kCapabilityCount; ++bit)
        capabilities_[size_t(bit)] = flags >> bit & 1;
    return true;
}

bool TFoxBurnerSDK::CanBurn() const
{
    for (int bit = 9; bit <= 16; ++bit)
        if (capabilities_[size_t(bit)]) return true;
    return false;
}

bool TFoxBurnerSDK::ReadMediumInfo()
{
    RequireActive();
    FoxMediumInfo record{};
    if (!Status(api_->GetMediumInformation(&record))) return false;
    medium_.Text = QString::fromUtf8(record.Text, qstrnlen(record.Text, sizeof record.Text));
    medium_.Status = record.Status;
    medium_.Capacity = record.Capacity;
    medium_.Used = record.Used;
    medium_.Free = record.Free;
    medium_.Sessions = record.Sessions;
    medium_.LastSession = record.LastSession;
    medium_.Code = record.Code;
    return true;
}

bool TFoxBurnerSDK::EjectDisc()
{
    RequireActive();
    return Status(api_->EjectDevice());
}

bool TFoxBurnerSDK::CloseTray()
{
    RequireActive();
    return Status(api_->CloseDevice());
}

bool TFoxBurnerSDK::NewProject(uint8_t kind)
{
    RequireActive();
    if (!Status(api_->CreateProject(kind))) return false;
    // A fresh project carries the current drive and options; the drive's answer is not ours.
    api_->SetDevice(currentDevice_);
    PushOptions();
    return true;
}

bool TFoxBurnerSDK::AddProjectFile(const QString& path, const QString& destination,
                                   const QString& name, bool flag, uint8_t number)
{
    RequireActive();
    return Status(api_->AddFile(path.toUtf8().constData(), destination.toUtf8().constData(),
                                name.toUtf8().constData(), flag ? 1 : 0, number));
}

bool TFoxBurnerSDK::ClearProject()
{
    RequireActive();
    return Status(api_->ClearAll());
}

bool TFoxBurnerSDK::EraseDisc(bool quick)
{
    RequireActive();
    return Status(api_->Erase(quick ? 1 : 0));
}

bool TFoxBurnerSDK::PrepareBurn()
{
    RequireActive();
    return Status(api_->Prepare());
}

bool TFoxBurnerSDK::StartBurn()
{
    RequireActive();
    return Status(api_->Burn());
}

bool TFoxBurnerSDK::AbortBurn()
{
    RequireActive();
    return Status(api_->Abort());
}

bool TFoxBurnerSDK::SetImageFolder(const QString& folder)
{
    RequireActive();
    if (!api_->SetImageFolder) return false;
    return Status(api_->SetImageFolder(QFile::encodeName(folder).constData()));
}

bool TFoxBurnerSDK::SetImageMedium(uint8_t code, int32_t minutes)
{
    RequireActive();
    if (!api_->SetImageMedium) return false;
    return Status(api_->SetImageMedium(code, minutes));
}

bool TFoxBurnerSDK::SetBurnPause(int milliseconds)
{
    RequireActive();
    if (!api_->SetBurnPause) return false;
    return Status(api_->SetBurnPause(milliseconds));
}

void TFoxBurnerSDK::SetScanDrives(bool on)
{
    scanDrives_ = on;
    if (active_ && api_->SetDriveScan) api_->SetDriveScan(on ? 1 : 0);
}
