#pragma once

#include "burnengine/Drive.h"

#include <memory>
#include <vector>

namespace burn {
struct burn_drive_info;
}

namespace burnengine {

// A real drive reached through libburn. The drive is grabbed at its first use and kept until it
// ejects the disc or the scan that found it ends. Threads as every Drive.
class LibburnDrive : public Drive
{
public:
    explicit LibburnDrive(burn::burn_drive_info* info);
    ~LibburnDrive() override;

    std::string Name() const override;
    uint32_t Capabilities() override;
    int32_t Ready(bool* ready) override;
    int32_t Medium(MediumFacts* facts) override;
    int32_t Eject() override;
    int32_t CloseTray() override;
    int32_t BurnAudio(const AudioBurn& burn, const FoxOptions& options, DriveRun& run,
                      std::string* detail) override;
    int32_t BurnData(const DataBurn& burn, const FoxOptions& options, const FoxIsoInfo& ids,
                     DriveRun& run, std::string* detail) override;
    int32_t Erase(bool quick, DriveRun& run, std::string* detail) override;
    int32_t CloseDisc() override;

private:
    bool Grab(bool load);
    void Release(bool eject);

    burn::burn_drive_info* info_;
    bool grabbed_ = false;
};

// The real drives of the machine: libburn started and every drive scanned, both undone when the
// object goes. Only made when the engine is allowed to look for real drives.
class LibburnScan
{
public:
    LibburnScan();
    ~LibburnScan();
    LibburnScan(const LibburnScan&) = delete;
    LibburnScan& operator=(const LibburnScan&) = delete;

    std::vector<std::unique_ptr<LibburnDrive>>& Drives() { return drives_; }

private:
    bool started_ = false;
    burn::burn_drive_info* infos_ = nullptr;
    std::vector<std::unique_ptr<LibburnDrive>> drives_;
};

} // namespace burnengine
