#pragma once

#include "burnengine/Drive.h"
#include "burnengine/ImageState.h"

#include <string>

namespace burnengine {

// The image recorder: a drive whose disc is a folder. An audio CD becomes disc.cue + disc.bin,
// a data disc disc.iso, grown session by session as a multi-session disc; disc.state keeps the
// medium's kind and state. Threads as every Drive; the folder is only changed while idle, and
// only by one process at a time: every change holds the lock of disc.lock.
class ImageDrive : public Drive
{
public:
    static constexpr const char* kName = "Vireo Image Recorder (folder)";

    void SetFolder(const std::string& folder) { folder_ = folder; }
    const std::string& Folder() const { return folder_; }
    // Puts a disc of this kind (CD-R or CD-RW, 74 or 80 minutes) in; what is written stays.
    int32_t SetMedium(uint8_t code, int minutes);

    std::string Name() const override { return kName; }
    uint32_t Capabilities() override;
    int32_t Ready(bool* ready) override;
    int32_t Medium(MediumFacts* facts) override;
    int32_t Eject() override { return 0; }
    int32_t CloseTray() override { return 0; }
    int32_t BurnAudio(const AudioBurn& burn, const FoxOptions& options, DriveRun& run,
                      std::string* detail) override;
    int32_t BurnData(const DataBurn& burn, const FoxOptions& options, const FoxIsoInfo& ids,
                     DriveRun& run, std::string* detail) override;
    int32_t Erase(bool quick, DriveRun& run, std::string* detail) override;
    int32_t CloseDisc() override;

private:
    struct FolderLock;
    // Makes the folder, takes its lock (held by `lock` until it goes) and reads its state.
    int32_t PrepareFolder(ImageState* state, FolderLock& lock);
    // kImageLink (with the path) when a file the recorder writes is a symbolic link.
    int32_t RefuseLinks(std::string* detail) const;
    std::string PathOf(const char* name) const { return folder_ + "/" + name; }

    std::string folder_;
};

} // namespace burnengine
