#include "burnengine/Engine.h"

#include "burnengine/CdLayout.h"
#include "burnengine/EngineErrors.h"
#include "burnengine/IsoSession.h"
#include "burnengine/LibburnDrive.h"
#include "platform/FileSync.h"
#include "platform/ProgramFolder.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace burnengine {

namespace {

// Real drives get the letters from D on in the order libburn finds them; the image recorder
// always answers to Z, the last letter, so its letter does not depend on the machine.
constexpr uint8_t kFirstLetter = 'D';
constexpr uint8_t kImageLetter = 'Z';

std::string Text(const char* text)
{
    return text ? std::string(text) : std::string();
}

bool IsFolder(const std::string& path)
{
    struct stat info
    {
    };
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

constexpr char kTrackFolderPrefix[] = "burn-tracks-";

// Decoded tracks go under the program's cache folder unless the caller names another.
std::string DefaultTmpPath()
{
    std::string folder = platform::CacheFolder().toStdString();
    folder.pop_back();
    return folder;
}

std::string ErrorMessage(int32_t status, const std::string& detail)
{
    const char* text = EngineErrorText(status);
    std::string message = text ? text : "Unknown error";
    if (!detail.empty()) message += ": " + detail;
    return message;
}

// Kinds that the engine can blank: CD-RW and the rewritable DVDs.
bool Rewritable(uint8_t code)
{
    return code == kMediumCdRw || (code >= 7 && code <= 10);
}

} // namespace

Engine::Engine()
{
    ResetRecords();
}

void Engine::ResetRecords()
{
    options = FoxOptions{};
    isoInfo = FoxIsoInfo{};
    bootInfo = FoxBootInfo{};
    options.Joliet = 1;
    options.UnderrunProtection = 1;
    options.EjectAfterBurn = 1;
    bootInfo.BootIndicator = 1;
    bootInfo.LoadSegment = 0x7c0;
    bootInfo.Emulation = 2;
    bootInfo.SectorCount = 1;
}

Engine::~Engine()
{
    DeInitialize();
}

FoxStatus Engine::Initialize()
{
    if (initialized_) return kOk;
    // Every start is a fresh engine: default records, no image folder, no project.
    ResetRecords();
    image_.SetFolder({});
    abort_ = false;
    tmpPath_ = DefaultTmpPath();
    initialized_ = true;
    BuildDeviceList();
    return kOk;
}

FoxStatus Engine::DeInitialize()
{
    abort_ = true;
    JoinWorker();
    UpdateCallbacks([](Callbacks& table) { table = Callbacks(); });
    ClearTracks();
    tree_.Clear();
    projectKind_ = -1;
    prepared_ = false;
    devices_.clear();
    selectedLetter_ = 0;
    scan_.reset();
    initialized_ = false;
    return kOk;
}

void Engine::JoinWorker()
{
    if (worker_.joinable()) worker_.join();
}

FoxStatus Engine::Refuse() const
{
    if (!initialized_) return kNotInitialized;
    if (busy_) return kBusy;
    return kOk;
}

Engine::Callbacks Engine::CallbackCopy()
{
    std::lock_guard<std::mutex> lock(callbacksLock_);
    return callbacks_;
}

void Engine::Info(const std::string& text)
{
    const Callbacks table = CallbackCopy();
    if (table.infoText && table.infoLevel >= 0) table.infoText(text.c_str(), 0, table.infoTextData);
}

FoxStatus Engine::SetTmpPath(const char* path)
{
    if (!initialized_) return kNotInitialized;
    std::string folder = Text(path);
    if (folder.empty()) {
        // The cache folder is made when the first track is decoded.
        tmpPath_ = DefaultTmpPath();
        return kOk;
    }
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    if (!IsFolder(folder)) return kTempFailed;
    tmpPath_ = folder;
    return kOk;
}

FoxStatus Engine::SetLanguage(const char* language, const char* languageFile)
{
    if (!initialized_) return kNotInitialized;
    // The engine speaks English only; the choice is kept so that GetLanguage answers it.
    language_ = Text(language);
    languageFile_ = Text(languageFile);
    return kOk;
}

void Engine::BuildDeviceList()
{
    devices_.clear();
    uint8_t letter = kFirstLetter;
    if (scan_)
        for (auto& drive : scan_->Drives())
            if (letter < kImageLetter) devices_.push_back({letter++, drive.get()});
    devices_.push_back({kImageLetter, &image_});
    if (!std::any_of(devices_.begin(), devices_.end(),
                     [this](const Device& d) { return d.letter == selectedLetter_; }))
        selectedLetter_ = 0;
}

FoxStatus Engine::GetDevices(char* table, int32_t* count, uint8_t flag)
{
    if (FoxStatus refused = Refuse()) return refused;
    if (!table || !count) return kBadArgument;
    if (flag && scanAllowed_) {
        devices_.clear();
        selectedLetter_ = 0;
        scan_.reset();
        scan_ = std::make_unique<LibburnScan>();
        Info("Looked for drives: " + std::to_string(scan_->Drives().size()) + " found");
    }
    BuildDeviceList();
    std::memset(table, 0, kFoxDeviceTableSize);
    for (size_t i = 0; i < devices_.size(); ++i) {
        std::string name =
            std::string(1, char(devices_[i].letter)) + ": " + devices_[i].drive->Name();
        name.resize(std::min<size_t>(name.size(), kFoxDeviceNameSize));
        std::memcpy(table + i * kFoxDeviceNameSize, name.data(), name.size());
    }
    *count = int32_t(devices_.size());
    return kOk;
}

Drive* Engine::Selected() const
{
    for (const Device& device : devices_)
        if (device.letter == selectedLetter_) return device.drive;
    return nullptr;
}

FoxStatus Engine::SetDevice(uint8_t letter)
{
    if (FoxStatus refused = Refuse()) return refused;
    letter = uint8_t(std::toupper(letter));
    if (letter == 0) {
        selectedLetter_ = 0;
        return kOk;
    }
    for (const Device& device : devices_)
        if (device.letter == letter) {
            selectedLetter_ = letter;
            prepared_ = false;
            return kOk;
        }
    return kUnknownDevice;
}

FoxStatus Engine::DeviceName(std::string* name)
{
    if (!initialized_) return kNotInitialized;
    Drive* drive = Selected();
    if (!drive) return kNoDevice;
    *name = std::string(1, char(selectedLetter_)) + ": " + drive->Name();
    return kOk;
}

FoxStatus Engine::IsDeviceReady(uint8_t* ready)
{
    if (FoxStatus refused = Refuse()) return refused;
    if (!ready) return kBadArgument;
    Drive* drive = Selected();
    if (!drive) return kNoDevice;
    bool isReady = false;
    const FoxStatus status = drive->Ready(&isReady);
    *ready = isReady ? 1 : 0;
    return status;
}

FoxStatus Engine::Capabilities(uint32_t* flags)
{
    if (FoxStatus refused = Refuse()) return refused;
    if (!flags) return kBadArgument;
    Drive* drive = Selected();
    if (!drive) return kNoDevice;
    *flags = drive->Capabilities();
    return kOk;
}

FoxStatus Engine::Medium(FoxMediumInfo* info)
{
    if (FoxStatus refused = Refuse()) return refused;
    if (!info) return kBadArgument;
    Drive* drive = Selected();
    if (!drive) return kNoDevice;
    MediumFacts facts;
    const FoxStatus status = drive->Medium(&facts);
    if (status != kOk) return status;
    std::memset(info, 0, sizeof *info);
    std::strncpy(info->Text, facts.text.c_str(), sizeof info->Text - 1);
    info->Status = uint8_t(facts.status);
    const int64_t freeSectors =
        facts.status == MediumStatus::Closed
            ? 0
            : std::max<int64_t>(0, facts.capacitySectors - facts.usedSectors);
    info->Capacity = double(facts.capacitySectors) * kDataSectorBytes;
    info->Used = double(facts.usedSectors) * kDataSectorBytes;
    info->Free = double(freeSectors) * kDataSectorBytes;
    info->Sessions = facts.sessions;
    info->LastSession = facts.sessions;
    info->Reserved = facts.audio ? 1 : 0;
    info->Code = facts.code;
    return kOk;
}

FoxStatus Engine::Eject()
{
    if (FoxStatus refused = Refuse()) return refused;
    Drive* drive = Selected();
    return drive ? drive->Eject() : kNoDevice;
}

FoxStatus Engine::CloseTray()
{
    if (FoxStatus refused = Refuse()) return refused;
    Drive* drive = Selected();
    return drive ? drive->CloseTray() : kNoDevice;
}

FoxStatus Engine::CloseSession()
{
    if (FoxStatus refused = Refuse()) return refused;
    Drive* drive = Selected();
    return drive ? drive->CloseDisc() : kNoDevice;
}

FoxStatus Engine::CreateProject(int32_t kind)
{
    if (FoxStatus refused = Refuse()) return refused;
    if (kind != kFoxProjectAudio && kind != kFoxProjectData) return kBadArgument;
    ClearTracks();
    tree_.Clear();
    projectKind_ = kind;
    prepared_ = false;
    return kOk;
}

FoxStatus Engine::DeleteProject()
{
    if (FoxStatus refused = Refuse()) return refused;
    ClearTracks();
    tree_.Clear();
    projectKind_ = -1;
    prepared_ = false;
    return kOk;
}

FoxStatus Engine::ClearAll()
{
    // Without a project there is nothing to clear, which is no failure.
    if (FoxStatus refused = Refuse()) return refused;
    ClearTracks();
    tree_.Clear();
    prepared_ = false;
    return kOk;
}

FoxStatus Engine::AddFile(const char* path, const char* destination)
{
    if (FoxStatus refused = Refuse()) return refused;
    if (projectKind_ < 0) return kNoProject;
    const std::string source = Text(path);
    if (source.empty()) return kBadArgument;
    prepared_ = false;

    if (projectKind_ == kFoxProjectData) {
        const FoxStatus status = tree_.AddPath(source, Text(destination));
        const Callbacks table = CallbackCopy();
        if (status == kOk && table.addFile) {
            const std::string name = source.substr(source.find_last_of('/') + 1);
            struct stat info
            {
            };
            ::stat(source.c_str(), &info);
            table.addFile(source.c_str(), name.c_str(), name.c_str(), name.c_str(),
                          double(info.st_mtime), double(info.st_size), table.addFileData);
        }
        return status;
    }

    if (tracks_.size() >= size_t(kMaxAudioTracks)) return kTooManyTracks;
    const Callbacks table = CallbackCopy();
    AudioTrack track;
    std::string detail;
    FoxStatus status = OpenTrackFolder(&detail);
    if (status == kOk)
        status = track.Decode(
            source, trackFolder_->Path(),
            [&](float percent) {
                if (table.audioDecoder)
                    table.audioDecoder(percent, source.c_str(), track.Type(),
                                       table.audioDecoderData);
            },
            &detail);
    const std::string error = status == kOk ? std::string() : ErrorMessage(status, detail);
    if (table.audioDecodeDone)
        table.audioDecodeDone(source.c_str(), status == kOk ? nullptr : error.c_str(), status,
                              table.audioDecodeDoneData);
    if (status != kOk) return status;
    tracks_.push_back(std::move(track));
    return kOk;
}

void Engine::ClearTracks()
{
    tracks_.clear();
    trackFolder_.reset();
}

FoxStatus Engine::OpenTrackFolder(std::string* detail)
{
    if (trackFolder_) return kOk;
    // Runs that were killed left their folders unlocked behind them.
    platform::ScratchFolder::RemoveStale(tmpPath_, kTrackFolderPrefix);
    trackFolder_ = platform::ScratchFolder::Create(tmpPath_, kTrackFolderPrefix, detail);
    return trackFolder_ ? kOk : kTempFailed;
}

FoxStatus Engine::CreateDir(const char* path)
{
    if (FoxStatus refused = Refuse()) return refused;
    if (projectKind_ != kFoxProjectData) return projectKind_ < 0 ? kNoProject : kWrongProject;
    const FoxStatus status = tree_.CreateFolder(Text(path));
    const Callbacks table = CallbackCopy();
    if (status == kOk && table.createDir) {
        const std::string name = DataTree::SplitPath(Text(path)).back();
        table.createDir(Text(path).c_str(), name.c_str(), name.c_str(), name.c_str(),
                        table.createDirData);
    }
    prepared_ = false;
    return status;
}

FoxStatus Engine::AddDir(const char* source, const char* destination)
{
    if (FoxStatus refused = Refuse()) return refused;
    if (projectKind_ != kFoxProjectData) return projectKind_ < 0 ? kNoProject : kWrongProject;
    if (!IsFolder(Text(source))) return kFileNotFound;
    prepared_ = false;
    return tree_.AddPath(Text(source), Text(destination));
}

FoxStatus Engine::RemoveDir(const char* path)
{
    if (FoxStatus refused = Refuse()) return refused;
    if (projectKind_ != kFoxProjectData) return projectKind_ < 0 ? kNoProject : kWrongProject;
    prepared_ = false;
    return tree_.RemoveFolder(Text(path));
}

FoxStatus Engine::RemoveFile(const char* folder, const char* name)
{
    if (FoxStatus refused = Refuse()) return refused;
    if (projectKind_ < 0) return kNoProject;
    prepared_ = false;
    if (projectKind_ == kFoxProjectAudio) {
        // An audio project has no folders: the name is the added file's own path.
        const std::string wanted = Text(name).empty() ? Text(folder) : Text(name);
        const auto it = std::find_if(tracks_.begin(), tracks_.end(),
                                     [&](const AudioTrack& t) { return t.SourcePath() == wanted; });
        if (it == tracks_.end()) return kNotInProject;
        tracks_.erase(it);
        return kOk;
    }
    const FoxStatus status = tree_.RemoveFile(Text(folder), Text(name));
    const Callbacks table = CallbackCopy();
    if (status == kOk && table.removeFile)
        table.removeFile(Text(name).c_str(), Text(folder).c_str(), Text(name).c_str(),
                         table.removeFileData);
    return status;
}

FoxStatus Engine::Rename(const char* folder, const char* oldName, const char* newName, bool folders)
{
    if (FoxStatus refused = Refuse()) return refused;
    if (projectKind_ != kFoxProjectData) return projectKind_ < 0 ? kNoProject : kWrongProject;
    prepared_ = false;
    return tree_.Rename(Text(folder), Text(oldName), Text(newName), folders);
}

FoxStatus Engine::ImageSize(double* bytes)
{
    if (!initialized_) return kNotInitialized;
    if (!bytes) return kBadArgument;
    if (projectKind_ < 0) return kNoProject;
    int64_t sectors = 0;
    if (projectKind_ == kFoxProjectAudio) {
        for (const AudioTrack& track : tracks_)
            sectors += track.Sectors();
    } else {
        sectors = tree_.ContentSectors(kDataSectorBytes);
    }
    *bytes = double(sectors) * kDataSectorBytes;
    return kOk;
}

FoxStatus Engine::BuildIso(const char* path)
{
    if (FoxStatus refused = Refuse()) return refused;
    if (projectKind_ != kFoxProjectData) return projectKind_ < 0 ? kNoProject : kWrongProject;
    if (tree_.Empty()) return kEmptyProject;
    const std::string target = Text(path);
    if (target.empty()) return kBadArgument;
    std::string detail;
    IsoSession session;
    if (FoxStatus status = session.Build(SessionSpec(&tree_, options, isoInfo), &detail))
        return status;
    // The image is written under a temporary name beside the target and renamed when whole.
    const std::string part = target + ".part";
    const int fd = platform::CreateFreshFile(QString::fromStdString(part));
    FILE* file = fd < 0 ? nullptr : ::fdopen(fd, "wb");
    if (!file) {
        if (fd >= 0) ::close(fd);
        return kFileWriteFailed;
    }
    std::vector<unsigned char> chunk(32 * kDataSectorBytes);
    bool written = true;
    for (int64_t left = session.Bytes(); written && left > 0;) {
        const int size = int(std::min<int64_t>(int64_t(chunk.size()), left));
        written = session.Read(chunk.data(), size) &&
                  std::fwrite(chunk.data(), 1, size_t(size), file) == size_t(size);
        left -= size;
    }
    written = std::fclose(file) == 0 && written;
    if (!written ||
        !platform::PutFileInPlace(QString::fromStdString(part), QString::fromStdString(target))) {
        std::remove(part.c_str());
        return kFileWriteFailed;
    }
    return kOk;
}

FoxStatus Engine::PlayTime(int32_t* milliseconds)
{
    if (!initialized_) return kNotInitialized;
    if (!milliseconds) return kBadArgument;
    if (projectKind_ != kFoxProjectAudio) return projectKind_ < 0 ? kNoProject : kWrongProject;
    int64_t sectors = 0;
    for (const AudioTrack& track : tracks_)
        sectors += track.Sectors();
    *milliseconds = int32_t(sectors * 1000 / kSectorsPerSecond);
    return kOk;
}

FoxStatus Engine::CheckBurn()
{
    if (FoxStatus refused = Refuse()) return refused;
    if (projectKind_ < 0) return kNoProject;
    Drive* drive = Selected();
    if (!drive) return kNoDevice;
    const bool audio = projectKind_ == kFoxProjectAudio;
    if (audio ? tracks_.empty() : tree_.Empty()) return kEmptyProject;
    MediumFacts facts;
    if (FoxStatus status = drive->Medium(&facts)) return status;
    if (FoxStatus status = CheckWritable(facts.status, audio)) return status;
    if (facts.code == kMediumNone) return kUnsupportedMedium;
    double bytes = 0;
    ImageSize(&bytes);
    const double free = double(facts.capacitySectors - facts.usedSectors) * kDataSectorBytes;
    if (bytes > free) return kNoFit;
    return kOk;
}

FoxStatus Engine::Prepare()
{
    const FoxStatus status = CheckBurn();
    prepared_ = status == kOk;
    return status;
}

std::string Engine::TrackAlbum() const
{
    for (const AudioTrack& track : tracks_)
        if (!track.Album().empty()) return track.Album();
    return {};
}

std::string Engine::TrackArtist() const
{
    // The disc's performer is the artist every track shares; mixed discs name none.
    std::string artist;
    for (const AudioTrack& track : tracks_) {
        if (track.Artist().empty()) continue;
        if (!artist.empty() && artist != track.Artist()) return {};
        artist = track.Artist();
    }
    return artist;
}

FoxStatus Engine::Burn()
{
    if (FoxStatus refused = Refuse()) return refused;
    if (!prepared_) return kNotPrepared;
    if (FoxStatus status = CheckBurn()) return status;
    if (worker_.joinable() && worker_.get_id() == std::this_thread::get_id()) return kBusy;
    JoinWorker();

    Drive* drive = Selected();
    const FoxOptions burnOptions = options;
    const FoxIsoInfo ids = isoInfo;
    const bool audio = projectKind_ == kFoxProjectAudio;
    AudioBurn audioBurn{&tracks_, TrackAlbum(), TrackArtist()};
    DataBurn dataBurn{&tree_, burnOptions.SessionToImport > 0};
    prepared_ = false;
    abort_ = false;
    busy_ = true;
    Info(audio ? "Burning an audio CD of " + std::to_string(tracks_.size()) + " tracks"
               : "Burning a data disc");
    worker_ = std::thread([this, drive, burnOptions, ids, audio, audioBurn, dataBurn] {
        DriveRun run;
        run.abort = &abort_;
        run.report = [this](float percent, float buffer, double written, double total) {
            const Callbacks table = CallbackCopy();
            if (table.process)
                table.process(std::clamp(percent, 0.0f, 100.0f), buffer, 0.0f, written, total,
                              table.processData);
            if (const int pause = burnPauseMs_.load(); pause > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(pause));
        };
        bool finalized = false;
        run.finalizing = [this, &finalized] {
            if (finalized) return;
            finalized = true;
            const Callbacks table = CallbackCopy();
            if (table.finalize) table.finalize(table.finalizeData);
        };
        std::string detail;
        FoxStatus status = audio ? drive->BurnAudio(audioBurn, burnOptions, run, &detail)
                                 : drive->BurnData(dataBurn, burnOptions, ids, run, &detail);
        if (status == kOk && abort_) status = kAborted;
        const std::string error = ErrorMessage(status, status == kAborted ? "" : detail);
        busy_ = false;
        const Callbacks table = CallbackCopy();
        if (table.infoText)
            table.infoText(status == kOk ? "Burn finished" : error.c_str(), 0, table.infoTextData);
        if (table.burnDone)
            table.burnDone(status == kOk ? nullptr : error.c_str(), table.burnDoneData);
    });
    return kOk;
}

FoxStatus Engine::Erase(bool quick)
{
    if (FoxStatus refused = Refuse()) return refused;
    Drive* drive = Selected();
    if (!drive) return kNoDevice;
    MediumFacts facts;
    if (FoxStatus status = drive->Medium(&facts)) return status;
    if (!Rewritable(facts.code)) return kNotRewritable;
    if (worker_.joinable() && worker_.get_id() == std::this_thread::get_id()) return kBusy;
    JoinWorker();
    prepared_ = false;
    abort_ = false;
    busy_ = true;
    worker_ = std::thread([this, drive, quick] {
        DriveRun run;
        run.abort = &abort_;
        run.report = [this](float percent, float, double, double) {
            const Callbacks table = CallbackCopy();
            if (table.process)
                table.process(std::clamp(percent, 0.0f, 100.0f), 0.0f, 0.0f, 0.0, 0.0,
                              table.processData);
            if (const int pause = burnPauseMs_.load(); pause > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(pause));
        };
        std::string detail;
        const FoxStatus status = drive->Erase(quick, run, &detail);
        const std::string error = ErrorMessage(status, detail);
        busy_ = false;
        const Callbacks table = CallbackCopy();
        if (table.eraseDone)
            table.eraseDone(status == kOk ? nullptr : error.c_str(), table.eraseDoneData);
    });
    return kOk;
}

FoxStatus Engine::Abort()
{
    if (!initialized_) return kNotInitialized;
    abort_ = true;
    return kOk;
}

FoxStatus Engine::SetImageFolder(const char* folder)
{
    if (FoxStatus refused = Refuse()) return refused;
    std::string path = Text(folder);
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    image_.SetFolder(path);
    prepared_ = false;
    return kOk;
}

FoxStatus Engine::SetImageMedium(uint8_t code, int32_t minutes)
{
    if (FoxStatus refused = Refuse()) return refused;
    return image_.SetMedium(code, minutes);
}

} // namespace burnengine
