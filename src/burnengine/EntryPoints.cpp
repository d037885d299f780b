// The engine's C entry points: each one a thin call into the one Engine of the library.

#pragma GCC visibility push(default)
#include "burnengine/FoxBurnerApi.h"
#pragma GCC visibility pop

#include "burnengine/Engine.h"
#include "burnengine/EngineErrors.h"

#include <cstring>
#include <string>

using burnengine::Engine;

namespace {

Engine& TheEngine()
{
    static Engine engine;
    return engine;
}

// Copies `text` into a caller's buffer of *size bytes; *size becomes the bytes written with the
// terminating zero, or the bytes needed when the buffer is too small.
FoxStatus PutText(const std::string& text, char* buffer, int32_t* size)
{
    if (!buffer || !size || *size <= 0) return burnengine::kBadArgument;
    const int32_t needed = int32_t(text.size()) + 1;
    if (*size < needed) {
        *size = needed;
        return burnengine::kBufferTooSmall;
    }
    std::memcpy(buffer, text.c_str(), size_t(needed));
    *size = needed;
    return burnengine::kOk;
}

FoxStatus NotOffered()
{
    return TheEngine().Initialized() ? burnengine::kNotOffered : burnengine::kNotInitialized;
}

template <typename Value> FoxStatus CopyOut(Value* out, const Value& value)
{
    if (!TheEngine().Initialized()) return burnengine::kNotInitialized;
    if (!out) return burnengine::kBadArgument;
    *out = value;
    return burnengine::kOk;
}

template <typename Value> FoxStatus CopyIn(Value& target, const Value& value)
{
    if (!TheEngine().Initialized()) return burnengine::kNotInitialized;
    target = value;
    return burnengine::kOk;
}

} // namespace

extern "C" {

FoxStatus Initialize(uint8_t)
{
    return TheEngine().Initialize();
}

FoxStatus DeInitialize(void)
{
    return TheEngine().DeInitialize();
}

FoxStatus ResetCallbacks(void)
{
    TheEngine().UpdateCallbacks([](Engine::Callbacks& table) { table = Engine::Callbacks(); });
    return burnengine::kOk;
}

FoxStatus SetTmpPath(const char* path)
{
    return TheEngine().SetTmpPath(path);
}

FoxStatus SetLanguage(const char* language, const char* languageFile)
{
    return TheEngine().SetLanguage(language, languageFile);
}

FoxStatus GetText(int32_t code, char* buffer, int32_t* size)
{
    const char* text = burnengine::EngineErrorText(code);
    if (!text) return burnengine::kBadArgument;
    return PutText(text, buffer, size);
}

FoxStatus GetDevices(char* table, int32_t* count, uint8_t flag)
{
    return TheEngine().GetDevices(table, count, flag);
}

FoxStatus SetDevice(uint8_t letter)
{
    return TheEngine().SetDevice(letter);
}

FoxStatus IsDeviceReady(uint8_t* ready)
{
    return TheEngine().IsDeviceReady(ready);
}

FoxStatus GetDeviceCapabilities(uint32_t* flags)
{
    return TheEngine().Capabilities(flags);
}

FoxStatus GetMediumInformation(FoxMediumInfo* info)
{
    return TheEngine().Medium(info);
}

FoxStatus EjectDevice(void)
{
    return TheEngine().Eject();
}

FoxStatus CloseDevice(void)
{
    return TheEngine().CloseTray();
}

FoxStatus CreateProject(int32_t kind)
{
    return TheEngine().CreateProject(kind);
}

FoxStatus AddFile(const char* path, const char* destination, const char*, uint8_t, int32_t)
{
    return TheEngine().AddFile(path, destination);
}

FoxStatus ClearAll(void)
{
    return TheEngine().ClearAll();
}

FoxStatus Erase(uint8_t quick)
{
    return TheEngine().Erase(quick != 0);
}

FoxStatus Prepare(void)
{
    return TheEngine().Prepare();
}

FoxStatus Burn(void)
{
    return TheEngine().Burn();
}

FoxStatus Abort(void)
{
    return TheEngine().Abort();
}

FoxStatus GetOptions(FoxOptions* options)
{
    return CopyOut(options, TheEngine().options);
}

FoxStatus SetOptions(FoxOptions options)
{
    return CopyIn(TheEngine().options, options);
}

FoxStatus GetISOInfoEx(FoxIsoInfo* info)
{
    return CopyOut(info, TheEngine().isoInfo);
}

FoxStatus SetISOInfoEx(FoxIsoInfo info)
{
    return CopyIn(TheEngine().isoInfo, info);
}

FoxStatus GetBootInfoEx(FoxBootInfo* info)
{
    return CopyOut(info, TheEngine().bootInfo);
}

FoxStatus SetBootInfoEx(FoxBootInfo info)
{
    return CopyIn(TheEngine().bootInfo, info);
}

FoxStatus SetInfoTextEventCallback(FoxInfoTextCallback callback, int32_t level, void* userData)
{
    TheEngine().UpdateCallbacks([&](Engine::Callbacks& table) {
        table.infoText = callback;
        table.infoLevel = level;
        table.infoTextData = userData;
    });
    return burnengine::kOk;
}

// The other fifteen setters differ only in the member pair they fill.
#define FOX_CALLBACK_SETTER(Name, Type, member)                                                    \
    FoxStatus Name(Type callback, void* userData)                                                  \
    {                                                                                              \
        TheEngine().UpdateCallbacks([&](Engine::Callbacks& table) {                                \
            table.member = callback;                                                               \
            table.member##Data = userData;                                                         \
        });                                                                                        \
        return burnengine::kOk;                                                                    \
    }

FOX_CALLBACK_SETTER(SetProcessEventCallback, FoxProcessCallback, process)
FOX_CALLBACK_SETTER(SetEraseDoneEventCallback, FoxEraseDoneCallback, eraseDone)
FOX_CALLBACK_SETTER(SetFinalizeEventCallback, FoxFinalizeCallback, finalize)
FOX_CALLBACK_SETTER(SetBurnDoneEventCallback, FoxBurnDoneCallback, burnDone)
FOX_CALLBACK_SETTER(SetAddFileEventCallback, FoxAddFileCallback, addFile)
FOX_CALLBACK_SETTER(SetCreateDirEventCallback, FoxCreateDirCallback, createDir)
FOX_CALLBACK_SETTER(SetRemoveFileEventCallback, FoxRemoveFileCallback, removeFile)
FOX_CALLBACK_SETTER(SetAudioDecoderEventCallback, FoxAudioDecoderCallback, audioDecoder)
FOX_CALLBACK_SETTER(SetAudioDecodeDoneEventCallback, FoxAudioDecodeDoneCallback, audioDecodeDone)
FOX_CALLBACK_SETTER(SetVideoScannerEventCallback, FoxVideoScannerCallback, videoScanner)
FOX_CALLBACK_SETTER(SetVideoScanDoneEventCallback, FoxVideoScanDoneCallback, videoScanDone)
FOX_CALLBACK_SETTER(SetStartVerifyEventCallback, FoxStartVerifyCallback, startVerify)
FOX_CALLBACK_SETTER(SetVerifyFileEventCallback, FoxVerifyFileCallback, verifyFile)
FOX_CALLBACK_SETTER(SetVerifyErrorEventCallback, FoxVerifyErrorCallback, verifyError)
FOX_CALLBACK_SETTER(SetVerifyDoneEventCallback, FoxVerifyDoneCallback, verifyDone)

FoxStatus SetASPI(uint8_t)
{
    return NotOffered();
}

FoxStatus GetTmpPath(char* buffer, int32_t* size)
{
    if (!TheEngine().Initialized()) return burnengine::kNotInitialized;
    return PutText(TheEngine().TmpPath(), buffer, size);
}

FoxStatus GetLanguage(char* buffer, int32_t* size)
{
    if (!TheEngine().Initialized()) return burnengine::kNotInitialized;
    return PutText(TheEngine().Language(), buffer, size);
}

FoxStatus GetDevice(uint8_t* letter)
{
    return CopyOut(letter, TheEngine().CurrentLetter());
}

FoxStatus GetDeviceInformation(char* buffer, int32_t* size)
{
    std::string name;
    if (FoxStatus status = TheEngine().DeviceName(&name)) return status;
    return PutText(name, buffer, size);
}

FoxStatus GetSessionInformation(int32_t, int32_t*, int32_t*)
{
    return NotOffered();
}

FoxStatus GetMaxReadSpeed(int32_t*)
{
    return NotOffered();
}

FoxStatus SetReadSpeed(int32_t)
{
    return NotOffered();
}

FoxStatus GetReadSpeed(int32_t*)
{
    return NotOffered();
}

FoxStatus GetMaxBurnSpeed(int32_t*)
{
    return NotOffered();
}

FoxStatus SetBurnSpeed(int32_t)
{
    return NotOffered();
}

FoxStatus GetBurnSpeed(int32_t*)
{
    return NotOffered();
}

FoxStatus ConvertSpeedFromKBPerSec(int32_t, double*)
{
    return NotOffered();
}

FoxStatus GetPossibleBurnSpeeds(int32_t*, int32_t*)
{
    return NotOffered();
}

FoxStatus CloseSession(void)
{
    return TheEngine().CloseSession();
}

FoxStatus SaveDeviceSettingsToRegistry(void)
{
    return NotOffered();
}

FoxStatus SetDeviceSettingsFromRegistry(void)
{
    return NotOffered();
}

FoxStatus DeleteProject(void)
{
    return TheEngine().DeleteProject();
}

FoxStatus GetProjectType(int32_t* kind)
{
    if (TheEngine().Initialized() && TheEngine().ProjectKind() < 0) return burnengine::kNoProject;
    return CopyOut(kind, TheEngine().ProjectKind());
}

FoxStatus CreateDir(const char* path)
{
    return TheEngine().CreateDir(path);
}

FoxStatus AddDir(const char* source, const char* destination)
{
    return TheEngine().AddDir(source, destination);
}

FoxStatus RemoveDir(const char* path)
{
    return TheEngine().RemoveDir(path);
}

FoxStatus RemoveFile(const char* destinationPath, const char* file)
{
    return TheEngine().RemoveFile(destinationPath, file);
}

FoxStatus RenameFile(const char* destinationPath, const char* oldName, const char* newName)
{
    return TheEngine().Rename(destinationPath, oldName, newName, false);
}

FoxStatus RenameDir(const char* destinationPath, const char* oldName, const char* newName)
{
    return TheEngine().Rename(destinationPath, oldName, newName, true);
}

FoxStatus StopMpegAction(void)
{
    return NotOffered();
}

FoxStatus EraseMpegByIndex(int32_t)
{
    return NotOffered();
}

FoxStatus GetMpegCount(int32_t*)
{
    return NotOffered();
}

FoxStatus SaveOptionsToRegistry(void)
{
    return NotOffered();
}

FoxStatus SetOptionsFromRegistry(void)
{
    return NotOffered();
}

FoxStatus PrepareISO(void)
{
    return NotOffered();
}

FoxStatus GetImageSize(double* bytes)
{
    return TheEngine().ImageSize(bytes);
}

FoxStatus BuildISO(const char* path)
{
    return TheEngine().BuildIso(path);
}

FoxStatus BurnISO(const char*)
{
    return NotOffered();
}

FoxStatus StopVerify(void)
{
    return NotOffered();
}

FoxStatus SetVerify(uint8_t)
{
    return NotOffered();
}

FoxStatus EraseDialog(void)
{
    return NotOffered();
}

FoxStatus BurnDialog(void)
{
    return NotOffered();
}

FoxStatus GetPlayTime(int32_t* milliseconds)
{
    return TheEngine().PlayTime(milliseconds);
}

FoxStatus PlayAudioFile(const char*)
{
    return NotOffered();
}

FoxStatus AudioFileStop(void)
{
    return NotOffered();
}

FoxStatus SetImageFolder(const char* folder)
{
    return TheEngine().SetImageFolder(folder);
}

FoxStatus SetImageMedium(uint8_t code, int32_t minutes)
{
    return TheEngine().SetImageMedium(code, minutes);
}

FoxStatus SetDriveScan(uint8_t enabled)
{
    TheEngine().SetDriveScan(enabled != 0);
    return burnengine::kOk;
}

FoxStatus SetBurnPause(int32_t milliseconds)
{
    if (milliseconds < 0) return burnengine::kBadArgument;
    TheEngine().SetBurnPause(milliseconds);
    return burnengine::kOk;
}

} // extern "C"
