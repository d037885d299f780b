#pragma once

// The C interface of the burning engine library (libFoxBurner.so): every entry point the program
// resolves by name, the records it exchanges with them, byte for byte, and the callbacks the
// engine raises. The engine and the program's binding both compile against this header.

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Every entry point returns 0 for success or an engine error code.
typedef int32_t FoxStatus;

enum
{
    kFoxDeviceSlots = 26,
    kFoxDeviceNameSize = 50,
    kFoxDeviceTableSize = kFoxDeviceSlots * kFoxDeviceNameSize, // 1300
    kFoxTextBufferSize = 1024,
    kFoxProjectAudio = 0,
    kFoxProjectData = 2,
};

#pragma pack(push, 1)

// The medium in the selected drive. Status: 0 blank, 1 appendable, 2 closed. Code: 2 CD-R,
// 3 CD-RW, 5 6 11 15 write-once DVD, 7 8 9 10 rewritable DVD, anything else not burnable.
typedef struct FoxMediumInfo
{
    char Text[25];
    uint8_t Padding1[3];
    uint8_t Status;
    uint8_t Padding2[3];
    double Capacity; // bytes
    double Used;
    double Free;
    int32_t Sessions;
    int32_t LastSession;
    uint8_t Reserved;
    uint8_t Padding3[3];
    uint8_t Code;
    uint8_t Padding4[3];
} FoxMediumInfo;

typedef struct FoxOptions
{
    char VolumeLabel[128];
    int32_t SessionToImport;
    uint8_t Joliet;
    uint8_t Bootable;
    char BootImage[260];
    uint8_t Finalize;
    uint8_t TestBurn;
    uint8_t PerformOpc;
    uint8_t VerifyAfterBurn;
    uint8_t Reserved1[2];
    int32_t CacheSize;
    uint8_t UnderrunProtection;
    uint8_t EjectAfterBurn;
    uint8_t Reserved2[2];
    int32_t Copies;
} FoxOptions;

typedef struct FoxIsoInfo
{
    char AbstractFileIdentifier[36];
    char ApplicationIdentifier[128];
    char BiblioIdentifier[36];
    char CopyrightFileIdentifier[36];
    char DataPreparerIdentifier[128];
    char PublisherIdentifier[128];
    char SetIdentifier[128];
    char SystemIdentifier[31];
} FoxIsoInfo;

typedef struct FoxBootInfo
{
    char DeveloperId[24];
    uint8_t BootIndicator;
    uint8_t Reserved[3];
    int32_t LoadSegment;
    int32_t PlatformId;
    int32_t Emulation;
    int32_t SectorCount;
} FoxBootInfo;

// Handed to the video-scan-done callback; the program reads none of it.
typedef struct FoxVideoFormat
{
    int32_t Width;
    int32_t Height;
    double FramesPerSecond;
} FoxVideoFormat;

#pragma pack(pop)

// Callbacks, each with the user data it was registered with as its last argument. A text
// argument may be null. The engine may call them from a thread of its own.
typedef void (*FoxInfoTextCallback)(const char* text, int32_t level, void* userData);
typedef void (*FoxProcessCallback)(float percent, float deviceBuffer, float cache,
                                   double bytesWritten, double imageSize, void* userData);
typedef void (*FoxEraseDoneCallback)(const char* error, void* userData);
typedef void (*FoxFinalizeCallback)(void* userData);
typedef void (*FoxBurnDoneCallback)(const char* error, void* userData);
typedef void (*FoxAddFileCallback)(const char* fullPath, const char* jolietName,
                                   const char* isoName, const char* udfName, double dateTime,
                                   double fileSize, void* userData);
typedef void (*FoxCreateDirCallback)(const char* fullName, const char* jolietName,
                                     const char* isoName, const char* udfName, void* userData);
typedef void (*FoxRemoveFileCallback)(const char* fullPath, const char* destinationPath,
                                      const char* file, void* userData);
// type: 0 none, 1 PCM, 2 MP3, 3 OGG
typedef void (*FoxAudioDecoderCallback)(float percent, const char* fileName, uint8_t type,
                                        void* userData);
typedef void (*FoxAudioDecodeDoneCallback)(const char* fileName, const char* error,
                                           int32_t errorCode, void* userData);
typedef void (*FoxVideoScannerCallback)(float percent, const char* fileName, void* userData);
typedef void (*FoxVideoScanDoneCallback)(const char* fileName, const char* error, int32_t errorCode,
                                         const FoxVideoFormat* format, void* userData);
typedef void (*FoxStartVerifyCallback)(void* userData);
typedef void (*FoxVerifyFileCallback)(const char* fileName, void* userData);
typedef void (*FoxVerifyErrorCallback)(const char* fileName, const char* error, void* userData);
typedef void (*FoxVerifyDoneCallback)(int32_t numErrors, void* userData);

// The entry points the program calls.
FoxStatus Initialize(uint8_t useInternalAspi);
FoxStatus DeInitialize(void);
FoxStatus ResetCallbacks(void);
FoxStatus SetTmpPath(const char* path);
FoxStatus SetLanguage(const char* language, const char* languageFile);
// size: in the buffer's size, out the characters written including the terminating zero.
FoxStatus GetText(int32_t code, char* buffer, int32_t* size);
// table: kFoxDeviceTableSize bytes, slot i the name of device i starting with its drive letter.
FoxStatus GetDevices(char* table, int32_t* count, uint8_t flag);
FoxStatus SetDevice(uint8_t letter);
FoxStatus IsDeviceReady(uint8_t* ready);
FoxStatus GetDeviceCapabilities(uint32_t* flags); // bits 9..16: the drive writes
FoxStatus GetMediumInformation(FoxMediumInfo* info);
FoxStatus EjectDevice(void);
FoxStatus CloseDevice(void);
FoxStatus CreateProject(int32_t kind);
FoxStatus AddFile(const char* path, const char* destination, const char* name, uint8_t flag,
                  int32_t number);
FoxStatus ClearAll(void);
FoxStatus Erase(uint8_t quick);
FoxStatus Prepare(void);
FoxStatus Burn(void);
FoxStatus Abort(void);
FoxStatus GetOptions(FoxOptions* options);
FoxStatus SetOptions(FoxOptions options);
FoxStatus GetISOInfoEx(FoxIsoInfo* info);
FoxStatus SetISOInfoEx(FoxIsoInfo info);
FoxStatus GetBootInfoEx(FoxBootInfo* info);
FoxStatus SetBootInfoEx(FoxBootInfo info);

FoxStatus SetInfoTextEventCallback(FoxInfoTextCallback callback, int32_t level, void* userData);
FoxStatus SetProcessEventCallback(FoxProcessCallback callback, void* userData);
FoxStatus SetEraseDoneEventCallback(FoxEraseDoneCallback callback, void* userData);
FoxStatus SetFinalizeEventCallback(FoxFinalizeCallback callback, void* userData);
FoxStatus SetBurnDoneEventCallback(FoxBurnDoneCallback callback, void* userData);
FoxStatus SetAddFileEventCallback(FoxAddFileCallback callback, void* userData);
FoxStatus SetCreateDirEventCallback(FoxCreateDirCallback callback, void* userData);
FoxStatus SetRemoveFileEventCallback(FoxRemoveFileCallback callback, void* userData);
FoxStatus SetAudioDecoderEventCallback(FoxAudioDecoderCallback callback, void* userData);
FoxStatus SetAudioDecodeDoneEventCallback(FoxAudioDecodeDoneCallback callback, void* userData);
FoxStatus SetVideoScannerEventCallback(FoxVideoScannerCallback callback, void* userData);
FoxStatus SetVideoScanDoneEventCallback(FoxVideoScanDoneCallback callback, void* userData);
FoxStatus SetStartVerifyEventCallback(FoxStartVerifyCallback callback, void* userData);
FoxStatus SetVerifyFileEventCallback(FoxVerifyFileCallback callback, void* userData);
FoxStatus SetVerifyErrorEventCallback(FoxVerifyErrorCallback callback, void* userData);
FoxStatus SetVerifyDoneEventCallback(FoxVerifyDoneCallback callback, void* userData);

// The entry points the program resolves but does not call. Those the engine has no data for
// answer "This burning engine does not offer that function".
FoxStatus SetASPI(uint8_t useInternalAspi);
FoxStatus GetTmpPath(char* buffer, int32_t* size);
FoxStatus GetLanguage(char* buffer, int32_t* size);
FoxStatus GetDevice(uint8_t* letter);
FoxStatus GetDeviceInformation(char* buffer, int32_t* size);
FoxStatus GetSessionInformation(int32_t session, int32_t* start, int32_t* length);
FoxStatus GetMaxReadSpeed(int32_t* speed);
FoxStatus SetReadSpeed(int32_t speed);
FoxStatus GetReadSpeed(int32_t* speed);
FoxStatus GetMaxBurnSpeed(int32_t* speed);
FoxStatus SetBurnSpeed(int32_t speed);
FoxStatus GetBurnSpeed(int32_t* speed);
FoxStatus ConvertSpeedFromKBPerSec(int32_t kbPerSec, double* speed);
FoxStatus GetPossibleBurnSpeeds(int32_t* speeds, int32_t* count);
FoxStatus CloseSession(void);
FoxStatus SaveDeviceSettingsToRegistry(void);
FoxStatus SetDeviceSettingsFromRegistry(void);
FoxStatus DeleteProject(void);
FoxStatus GetProjectType(int32_t* kind);
// Paths inside a data project separate names with a slash or a backslash; empty is the root.
FoxStatus CreateDir(const char* path);
FoxStatus AddDir(const char* source, const char* destination);
FoxStatus RemoveDir(const char* path);
// In an audio project `file` (or, when empty, `destinationPath`) is the added file's path.
FoxStatus RemoveFile(const char* destinationPath, const char* file);
FoxStatus RenameFile(const char* destinationPath, const char* oldName, const char* newName);
FoxStatus RenameDir(const char* destinationPath, const char* oldName, const char* newName);
FoxStatus StopMpegAction(void);
FoxStatus EraseMpegByIndex(int32_t index);
FoxStatus GetMpegCount(int32_t* count);
FoxStatus SaveOptionsToRegistry(void);
FoxStatus SetOptionsFromRegistry(void);
FoxStatus PrepareISO(void);
// The project's size in bytes of 2048-byte sectors (an audio project's sectors counted so).
FoxStatus GetImageSize(double* bytes);
// Writes the data project as an image file of one session at `path`.
FoxStatus BuildISO(const char* path);
FoxStatus BurnISO(const char* path);
FoxStatus StopVerify(void);
FoxStatus SetVerify(uint8_t on);
FoxStatus EraseDialog(void);
FoxStatus BurnDialog(void);
FoxStatus GetPlayTime(int32_t* milliseconds);
FoxStatus PlayAudioFile(const char* path);
FoxStatus AudioFileStop(void);

// This engine's own entry points.
// The image recorder's folder: an audio CD becomes disc.cue + disc.bin in it, a data disc
// disc.iso, and disc.state keeps the medium's state. Without a folder the recorder has no disc.
#define FOXBURNER_IMAGE_CUE "disc.cue"
#define FOXBURNER_IMAGE_BIN "disc.bin"
#define FOXBURNER_IMAGE_ISO "disc.iso"
// Only after "Initialize", which starts every engine without a folder.
FoxStatus SetImageFolder(const char* folder);
// Puts a disc of this kind into the image recorder: code 2 (CD-R) or 3 (CD-RW), 74 or 80
// minutes. What the folder holds stays; a folder without a state file holds a blank 80-minute
// CD-RW.
FoxStatus SetImageMedium(uint8_t code, int32_t minutes);
// 0: "GetDevices" never looks for real drives (libburn is not even started), so only the image
// recorder is listed; 1 (the default): it does when its flag is non-zero. For tests.
FoxStatus SetDriveScan(uint8_t enabled);
// The engine thread pauses this many milliseconds after each progress report of a burn or an
// erase (0, the default: none), so that a test can act while either still runs. For tests.
FoxStatus SetBurnPause(int32_t milliseconds);

#ifdef __cplusplus
}
#endif

// clang-format off
// Every entry point's name, in the order the binding resolves them: first the ones it calls, then
// the ones it only requires to be present (their arguments are the engine's own business).
#define FOXBURNER_CALLED_ENTRY_POINTS(X)                                                          \
    X(Initialize) X(DeInitialize) X(ResetCallbacks) X(SetTmpPath) X(SetLanguage) X(GetText)       \
    X(GetDevices) X(SetDevice) X(IsDeviceReady) X(GetDeviceCapabilities) X(GetMediumInformation)  \
    X(EjectDevice) X(CloseDevice) X(CreateProject) X(AddFile) X(ClearAll) X(Erase) X(Prepare)     \
    X(Burn) X(Abort) X(GetOptions) X(SetOptions) X(GetISOInfoEx) X(SetISOInfoEx)                 \
    X(GetBootInfoEx) X(SetBootInfoEx) X(SetInfoTextEventCallback) X(SetProcessEventCallback)     \
    X(SetEraseDoneEventCallback) X(SetFinalizeEventCallback) X(SetBurnDoneEventCallback)          \
    X(SetAddFileEventCallback) X(SetCreateDirEventCallback) X(SetRemoveFileEventCallback)         \
    X(SetAudioDecoderEventCallback) X(SetAudioDecodeDoneEventCallback)                            \
    X(SetVideoScannerEventCallback) X(SetVideoScanDoneEventCallback)                              \
    X(SetStartVerifyEventCallback) X(SetVerifyFileEventCallback) X(SetVerifyErrorEventCallback)   \
    X(SetVerifyDoneEventCallback)

#define FOXBURNER_PRESENT_ENTRY_POINTS(X)                                                         \
    X(SetASPI) X(GetTmpPath) X(GetLanguage) X(GetDevice) X(GetDeviceInformation)                  \
    X(GetSessionInformation) X(GetMaxReadSpeed) X(SetReadSpeed) X(GetReadSpeed)                   \
    X(GetMaxBurnSpeed) X(SetBurnSpeed) X(GetBurnSpeed) X(ConvertSpeedFromKBPerSec)                \
    X(GetPossibleBurnSpeeds) X(CloseSession) X(SaveDeviceSettingsToRegistry)                      \
    X(SetDeviceSettingsFromRegistry) X(DeleteProject) X(GetProjectType) X(CreateDir) X(AddDir)    \
    X(RemoveDir) X(RemoveFile) X(RenameFile) X(RenameDir) X(StopMpegAction) X(EraseMpegByIndex)  \
    X(GetMpegCount) X(SaveOptionsToRegistry) X(SetOptionsFromRegistry) X(PrepareISO)             \
    X(GetImageSize) X(BuildISO) X(BurnISO) X(StopVerify) X(SetVerify) X(EraseDialog)             \
    X(BurnDialog) X(GetPlayTime) X(PlayAudioFile) X(AudioFileStop)

// The engine's own additions, exported beside the others.
#define FOXBURNER_OWN_ENTRY_POINTS(X) X(SetImageFolder) X(SetImageMedium) X(SetDriveScan) X(SetBurnPause)
// clang-format on

#ifdef __cplusplus
static_assert(sizeof(FoxMediumInfo) == 72 && offsetof(FoxMediumInfo, Status) == 28 &&
              offsetof(FoxMediumInfo, Capacity) == 32 && offsetof(FoxMediumInfo, Sessions) == 56 &&
              offsetof(FoxMediumInfo, Code) == 68);
static_assert(sizeof(FoxOptions) == 412 && offsetof(FoxOptions, SessionToImport) == 128 &&
              offsetof(FoxOptions, BootImage) == 134 && offsetof(FoxOptions, Finalize) == 394 &&
              offsetof(FoxOptions, CacheSize) == 400 && offsetof(FoxOptions, Copies) == 408);
static_assert(sizeof(FoxIsoInfo) == 651 && offsetof(FoxIsoInfo, SystemIdentifier) == 620);
static_assert(sizeof(FoxBootInfo) == 44 && offsetof(FoxBootInfo, LoadSegment) == 28 &&
              offsetof(FoxBootInfo, SectorCount) == 40);
#endif
