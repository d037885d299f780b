#pragma once
// The built engine library, loaded as the program loads it: by path with dlopen, every entry
// point resolved by name. Never lets it near a real drive: drive scanning is switched off
// before the engine starts.

#include "burnengine/FoxBurnerApi.h"

#include <QTemporaryDir>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace enginetest {

// Path of the engine in the program folder, and of the copy missing one entry point.
std::string EnginePath();
std::string BrokenEnginePath();

// One dlopen handle; the library is closed when the object goes.
class Library
{
public:
    explicit Library(const std::string& path);
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    bool Loaded() const { return handle_ != nullptr; }
    void* Find(const char* name) const;
    template <typename Function> Function* Get(const char* name) const
    {
        return reinterpret_cast<Function*>(Find(name));
    }

private:
    void* handle_ = nullptr;
};

// What the engine thread reported through the callbacks, gathered under a lock.
struct Reports
{
    std::mutex lock;
    std::condition_variable changed;
    std::vector<float> percents;
    std::vector<std::thread::id> threads; // of every process, done and finalize callback
    int burnDone = 0;
    int eraseDone = 0;
    int finalize = 0;
    bool burnFailed = false;
    std::string burnError;
    bool eraseFailed = false;
    std::string eraseError;
    bool abortOnFirstProgress = false;
    decltype(&Abort) abort = nullptr;
    // Runs on the engine thread at the first progress report.
    std::function<void()> onFirstProgress;

    // Waits for the burn-done (or erase-done) callback; false if it never came.
    bool WaitBurnDone(int count = 1);
    bool WaitEraseDone(int count = 1);
};

// The engine started with an image recorder in a temporary folder, selected, with the reports
// callbacks installed. Every call the tests make goes through the resolved pointers.
class EngineFixture
{
public:
    EngineFixture();
    ~EngineFixture();

    Library library{EnginePath()};
    QTemporaryDir folder;
    std::string imageFolder;
    Reports reports;

#define ENGINE_POINTER(name) decltype(&::name) name = nullptr;
    FOXBURNER_CALLED_ENTRY_POINTS(ENGINE_POINTER)
    FOXBURNER_PRESENT_ENTRY_POINTS(ENGINE_POINTER)
    FOXBURNER_OWN_ENTRY_POINTS(ENGINE_POINTER)
#undef ENGINE_POINTER

    // The engine's text for a code.
    std::string Text(int32_t code);
    FoxMediumInfo Medium();
    // Options as the engine holds them, with the given switches changed.
    void SetSwitches(int finalize, int testBurn, int sessionToImport);
    // A data or audio project of these files, prepared and burned; the status of the first
    // step that failed, or 0 once the burn has been started.
    int32_t StartBurn(int32_t kind, const std::vector<std::string>& files);
    std::string ImagePath(const char* name) const
    {
        return imageFolder + "/" + name;
    }
};

// Reads a whole file; empty when it cannot.
std::string ReadFile(const std::string& path);
bool WriteFile(const std::string& path, const std::string& bytes);
// Runs a command (argument list, no shell) and gives its standard output; false on failure.
bool RunCommand(const std::vector<std::string>& arguments, std::string* output);

} // namespace enginetest
