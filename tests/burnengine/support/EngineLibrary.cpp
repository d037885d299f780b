#include "EngineLibrary.h"

#include <QProcess>
#include <QStringList>
#include <chrono>
#include <cstring>
#include <dlfcn.h>
#include <fstream>
#include <sstream>

namespace enginetest {

namespace {

// A safety net against a callback that never comes, not a measure of speed.
constexpr auto kCallbackTimeout = std::chrono::seconds(120);

Reports& ReportsOf(void* userData)
{
    return *static_cast<Reports*>(userData);
}

void OnProcess(float percent, float, float, double, double, void* userData)
{
    Reports& reports = ReportsOf(userData);
    bool first = false;
    {
        std::lock_guard<std::mutex> guard(reports.lock);
        first = reports.percents.empty();
        reports.percents.push_back(percent);
        reports.threads.push_back(std::this_thread::get_id());
    }
    if (first && reports.onFirstProgress) reports.onFirstProgress();
    if (first && reports.abortOnFirstProgress) reports.abort();
}

void OnBurnDone(const char* error, void* userData)
{
    Reports& reports = ReportsOf(userData);
    std::lock_guard<std::mutex> guard(reports.lock);
    ++reports.burnDone;
    reports.burnFailed = error != nullptr;
    reports.burnError = error ? error : "";
    reports.threads.push_back(std::this_thread::get_id());
    reports.changed.notify_all();
}

void OnEraseDone(const char* error, void* userData)
{
    Reports& reports = ReportsOf(userData);
    std::lock_guard<std::mutex> guard(reports.lock);
    ++reports.eraseDone;
    reports.eraseFailed = error != nullptr;
    reports.eraseError = error ? error : "";
    reports.changed.notify_all();
}

void OnFinalize(void* userData)
{
    Reports& reports = ReportsOf(userData);
    std::lock_guard<std::mutex> guard(reports.lock);
    ++reports.finalize;
    reports.threads.push_back(std::this_thread::get_id());
}

} // namespace

std::string EnginePath()
{
    return VIREO_BINARY_DIR "/libFoxBurner.so";
}

std::string BrokenEnginePath()
{
    return VIREO_BINARY_DIR "/../tests/broken-engine/libFoxBurner.so";
}

Library::Library(const std::string& path) : handle_(::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))
{
}

Library::~Library()
{
    if (handle_) ::dlclose(handle_);
}

void* Library::Find(const char* name) const
{
    return handle_ ? ::dlsym(handle_, name) : nullptr;
}

bool Reports::WaitBurnDone(int count)
{
    std::unique_lock<std::mutex> guard(lock);
    return changed.wait_for(guard, kCallbackTimeout, [&] { return burnDone >= count; });
}

bool Reports::WaitEraseDone(int count)
{
    std::unique_lock<std::mutex> guard(lock);
    return changed.wait_for(guard, kCallbackTimeout, [&] { return eraseDone >= count; });
}

EngineFixture::EngineFixture()
{
#define ENGINE_RESOLVE(name) name = library.Get<std::remove_pointer_t<decltype(name)>>(#name);
    FOXBURNER_CALLED_ENTRY_POINTS(ENGINE_RESOLVE)
    FOXBURNER_PRESENT_ENTRY_POINTS(ENGINE_RESOLVE)
    FOXBURNER_OWN_ENTRY_POINTS(ENGINE_RESOLVE)
#undef ENGINE_RESOLVE
    if (!SetDriveScan || !Initialize) return;
    SetDriveScan(0);
    Initialize(1);
    imageFolder = folder.filePath("drive").toStdString();
    SetImageFolder(imageFolder.c_str());
    reports.abort = Abort;
    SetProcessEventCallback(OnProcess, &reports);
    SetBurnDoneEventCallback(OnBurnDone, &reports);
    SetEraseDoneEventCallback(OnEraseDone, &reports);
    SetFinalizeEventCallback(OnFinalize, &reports);
    char table[kFoxDeviceTableSize];
    int32_t count = 0;
    GetDevices(table, &count, 1);
    SetDevice(uint8_t(table[0]));
}

EngineFixture::~EngineFixture()
{
    if (ResetCallbacks) ResetCallbacks();
    if (DeInitialize) DeInitialize();
}

std::string EngineFixture::Text(int32_t code)
{
    char buffer[kFoxTextBufferSize];
    int32_t size = sizeof buffer;
    if (GetText(code, buffer, &size) != 0) return {};
    return std::string(buffer, size_t(size - 1));
}

FoxMediumInfo EngineFixture::Medium()
{
    FoxMediumInfo info;
    std::memset(&info, 0xee, sizeof info);
    GetMediumInformation(&info);
    return info;
}

void EngineFixture::SetSwitches(int finalize, int testBurn, int sessionToImport)
{
    FoxOptions options;
    GetOptions(&options);
    options.Finalize = uint8_t(finalize);
    options.TestBurn = uint8_t(testBurn);
    options.SessionToImport = sessionToImport;
    SetOptions(options);
}

int32_t EngineFixture::StartBurn(int32_t kind, const std::vector<std::string>& files)
{
    if (int32_t status = CreateProject(kind)) return status;
    for (const std::string& file : files)
        if (int32_t status = AddFile(file.c_str(), kind == kFoxProjectAudio ? "\\" : "", "", 0, 0))
            return status;
    if (int32_t status = Prepare()) return status;
    return Burn();
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return bool(out);
}

bool RunCommand(const std::vector<std::string>& arguments, std::string* output)
{
    QStringList rest;
    for (size_t i = 1; i < arguments.size(); ++i)
        rest << QString::fromStdString(arguments[i]);
    QProcess process;
    process.start(QString::fromStdString(arguments[0]), rest);
    if (!process.waitForFinished(120000)) return false;
    *output = process.readAllStandardOutput().toStdString();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace enginetest
