#pragma once

#include "burnengine/AudioTrack.h"
#include "burnengine/DataTree.h"
#include "burnengine/Drive.h"
#include "burnengine/FoxBurnerApi.h"
#include "burnengine/ImageDrive.h"
#include "platform/ScratchFolder.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace burnengine {

class LibburnScan;

// Everything the engine's entry points share, one object for the library.
// Threads: every entry point is called from one thread, the caller's, except Abort and GetText,
// which any thread may call. A burn or erase runs on the engine's own thread; while it runs
// (`busy_`), every call that would change the project, the drive or the selection is refused, so
// that thread reads the project and the drive without a lock. The callbacks are the one thing
// both threads touch: `callbacksLock_` guards the table, and a callback is called with a copy
// taken under the lock, never while holding it. DeInitialize waits for the engine thread, so no
// callback runs after it returns.
class Engine
{
public:
    Engine();
    ~Engine();

    FoxStatus Initialize();
    FoxStatus DeInitialize();
    bool Initialized() const { return initialized_; }

    FoxStatus SetTmpPath(const char* path);
    const std::string& TmpPath() const { return tmpPath_; }
    FoxStatus SetLanguage(const char* language, const char* languageFile);
    const std::string& Language() const { return language_; }

    FoxStatus GetDevices(char* table, int32_t* count, uint8_t flag);
    FoxStatus SetDevice(uint8_t letter);
    uint8_t CurrentLetter() const { return selectedLetter_; }
    FoxStatus DeviceName(std::string* name);
    FoxStatus IsDeviceReady(uint8_t* ready);
    FoxStatus Capabilities(uint32_t* flags);
    FoxStatus Medium(FoxMediumInfo* info);
    FoxStatus Eject();
    FoxStatus CloseTray();
    FoxStatus CloseSession();

    FoxStatus CreateProject(int32_t kind);
    FoxStatus DeleteProject();
    int32_t ProjectKind() const { return projectKind_; }
    FoxStatus AddFile(const char* path, const char* destination);
    FoxStatus ClearAll();
    FoxStatus CreateDir(const char* path);
    FoxStatus AddDir(const char* source, const char* destination);
    FoxStatus RemoveDir(const char* path);
    FoxStatus RemoveFile(const char* folder, const char* name);
    FoxStatus Rename(const char* folder, const char* oldName, const char* newName, bool folders);
    FoxStatus ImageSize(double* bytes);
    // Writes the data project as a single-session image file, on the caller's thread.
    FoxStatus BuildIso(const char* path);
    FoxStatus PlayTime(int32_t* milliseconds);

    FoxStatus Prepare();
    FoxStatus Burn();
    FoxStatus Erase(bool quick);
    FoxStatus Abort();

    FoxOptions options{};
    FoxIsoInfo isoInfo{};
    FoxBootInfo bootInfo{};

    FoxStatus SetImageFolder(const char* folder);
    FoxStatus SetImageMedium(uint8_t code, int32_t minutes);
    void SetDriveScan(bool allowed) { scanAllowed_ = allowed; }
    void SetBurnPause(int milliseconds) { burnPauseMs_ = milliseconds; }

    // The callback table, as the entry points install it.
    struct Callbacks
    {
        FoxInfoTextCallback infoText = nullptr;
        int32_t infoLevel = 0;
        void* infoTextData = nullptr;
        FoxProcessCallback process = nullptr;
        void* processData = nullptr;
        FoxEraseDoneCallback eraseDone = nullptr;
        void* eraseDoneData = nullptr;
        FoxFinalizeCallback finalize = nullptr;
        void* finalizeData = nullptr;
        FoxBurnDoneCallback burnDone = nullptr;
        void* burnDoneData = nullptr;
        FoxAddFileCallback addFile = nullptr;
        void* addFileData = nullptr;
        FoxCreateDirCallback createDir = nullptr;
        void* createDirData = nullptr;
        FoxRemoveFileCallback removeFile = nullptr;
        void* removeFileData = nullptr;
        FoxAudioDecoderCallback audioDecoder = nullptr;
        void* audioDecoderData = nullptr;
        FoxAudioDecodeDoneCallback audioDecodeDone = nullptr;
        void* audioDecodeDoneData = nullptr;
        // Installed but never raised: this engine scans no video and does not verify.
        FoxVideoScannerCallback videoScanner = nullptr;
        void* videoScannerData = nullptr;
        FoxVideoScanDoneCallback videoScanDone = nullptr;
        void* videoScanDoneData = nullptr;
        FoxStartVerifyCallback startVerify = nullptr;
        void* startVerifyData = nullptr;
        FoxVerifyFileCallback verifyFile = nullptr;
        void* verifyFileData = nullptr;
        FoxVerifyErrorCallback verifyError = nullptr;
        void* verifyErrorData = nullptr;
        FoxVerifyDoneCallback verifyDone = nullptr;
        void* verifyDoneData = nullptr;
    };
    // Changes the table under its lock.
    template <typename Change> void UpdateCallbacks(Change change)
    {
        std::lock_guard<std::mutex> lock(callbacksLock_);
        change(callbacks_);
    }

private:
    struct Device
    {
        uint8_t letter;
        Drive* drive;
    };

    void ResetRecords();
    Callbacks CallbackCopy();
    void Info(const std::string& text);
    FoxStatus Refuse() const; // kNotInitialized or kBusy when a call must not go on, else 0
    Drive* Selected() const;
    void BuildDeviceList();
    void JoinWorker();
    FoxStatus CheckBurn();
    std::string TrackAlbum() const;
    std::string TrackArtist() const;
    void ClearTracks();
    FoxStatus OpenTrackFolder(std::string* detail);

    bool initialized_ = false;
    bool scanAllowed_ = true;
    std::atomic<int> burnPauseMs_{0}; // read by the engine thread
    std::string tmpPath_;
    std::string language_, languageFile_;
    std::unique_ptr<LibburnScan> scan_;
    ImageDrive image_;
    std::vector<Device> devices_;
    uint8_t selectedLetter_ = 0;

    int32_t projectKind_ = -1;
    std::vector<AudioTrack> tracks_;
    // Holds the decoded tracks of the audio project while it has any.
    std::unique_ptr<platform::ScratchFolder> trackFolder_;
    DataTree tree_;
    bool prepared_ = false;

    std::mutex callbacksLock_;
    Callbacks callbacks_;
    std::thread worker_;
    std::atomic<bool> busy_{false};
    std::atomic<bool> abort_{false};
};

} // namespace burnengine
