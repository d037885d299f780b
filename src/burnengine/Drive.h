#pragma once

#include "burnengine/AudioTrack.h"
#include "burnengine/DataTree.h"
#include "burnengine/FoxBurnerApi.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace burnengine {

enum class MediumStatus : uint8_t
{
    Blank = 0,
    Appendable = 1,
    Closed = 2,
};

// What a drive knows of the disc in it, in sectors.
struct MediumFacts
{
    std::string text; // "CD-RW", "CD-R", ...
    MediumStatus status = MediumStatus::Blank;
    uint8_t code = 0; // the medium kind code of the medium record
    int64_t capacitySectors = 0;
    int64_t usedSectors = 0;
    int32_t sessions = 0;
    uint32_t lastSessionStart = 0; // first block of the last data session
    bool audio = false;            // the disc holds audio tracks
};

// One burn or erase as the engine thread runs it: where to report, and whether to stop. Report
// and Finalizing are called on the engine thread only.
struct DriveRun
{
    std::function<void(float percent, float buffer, double written, double total)> report;
    std::function<void()> finalizing;
    const std::atomic<bool>* abort = nullptr;
    bool Aborted() const { return abort && abort->load(); }

    // `done` of `total` bytes through `report`, at most every 100 ms and always at the end:
    // a burn goes on at the speed of the disk, not of its listeners.
    void Progress(double done, double total)
    {
        const auto now = std::chrono::steady_clock::now();
        if (done < total && now - lastProgress < std::chrono::milliseconds(100)) return;
        lastProgress = now;
        report(float(done * 100.0 / total), 100.0f, done, total);
    }
    std::chrono::steady_clock::time_point lastProgress{};
};

struct AudioBurn
{
    std::vector<AudioTrack>* tracks = nullptr;
    std::string title;     // the album
    std::string performer; // the artist
};

struct DataBurn
{
    const DataTree* tree = nullptr;
    bool import = false; // continue the disc's last session, keeping its files
};

// One drive as the engine sees it. Threads: the engine calls a drive from the caller's thread,
// except BurnAudio, BurnData and Erase, which run on the engine thread while the engine refuses
// every other call to the drive (the engine's busy flag), so a drive holds no lock.
class Drive
{
public:
    virtual ~Drive() = default;

    // "vendor product revision" or the recorder's own name, without the drive letter.
    virtual std::string Name() const = 0;
    virtual uint32_t Capabilities() = 0;
    virtual int32_t Ready(bool* ready) = 0;
    virtual int32_t Medium(MediumFacts* facts) = 0;
    virtual int32_t Eject() = 0;
    virtual int32_t CloseTray() = 0;
    virtual int32_t BurnAudio(const AudioBurn& burn, const FoxOptions& options, DriveRun& run,
                              std::string* detail) = 0;
    virtual int32_t BurnData(const DataBurn& burn, const FoxOptions& options, const FoxIsoInfo& ids,
                             DriveRun& run, std::string* detail) = 0;
    virtual int32_t Erase(bool quick, DriveRun& run, std::string* detail) = 0;
    // Closes an appendable disc without writing a session.
    virtual int32_t CloseDisc() = 0;
};

// Capability bits: 0 reads CD, 1 reads DVD; 9 writes CD-R, 10 CD-RW, 11 DVD-R, 12 DVD-RW,
// 13 DVD+R, 14 DVD+RW, 15 DVD-RAM, 16 BD. The program counts a drive with any of 9..16 as a
// burner.
enum : uint32_t
{
    kCapReadCd = 1u << 0,
    kCapReadDvd = 1u << 1,
    kCapWriteCdR = 1u << 9,
    kCapWriteCdRw = 1u << 10,
    kCapWriteDvdR = 1u << 11,
    kCapWriteDvdRw = 1u << 12,
    kCapWriteDvdPlusR = 1u << 13,
    kCapWriteDvdPlusRw = 1u << 14,
    kCapWriteDvdRam = 1u << 15,
    kCapWriteBd = 1u << 16,
};

// Whether a disc in this state takes a new session: an audio CD only on a blank disc.
int32_t CheckWritable(MediumStatus status, bool audio);

// Medium kind codes of the medium record.
enum : uint8_t
{
    kMediumNone = 0,
    kMediumCdR = 2,
    kMediumCdRw = 3,
};

} // namespace burnengine
