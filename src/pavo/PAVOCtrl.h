#pragma once

#include "pavo/ControlBase.h"
#include "pavo/ConversionSettings.h"
#include "pavo/PavoInterface.h"

#include <atomic>
#include <memory>
#include <thread>

namespace pavo {

// The conversion control. Its members run on the client's thread; StartConvert starts a
// conversion thread that raises Process and Error itself, writes Return at its end and raises
// Ended as its last act. The control owns that thread: a new StartConvert and the control's end
// wait for the previous one, so no conversion thread ever outlives the control, and the control
// keeps the library loaded while it exists. Return and Priority are atomic because both threads
// touch them.
class CPAVOCtrl final : public ControlBase<CPAVOCtrl>
{
public:
    static constexpr com::Guid kDispatchIid = kIidDPAVO;
    static constexpr com::Guid kEventIid = kIidDPAVOEvents;

    com::HResult Invoke(com::DispId member, com::InvokeKind kind,
                        const std::vector<com::Variant>& args, com::Variant* result) override;

    bool SetFormat(const QString& formatString, int32_t formatId, int32_t bitRate,
                   int32_t sampleRate, int16_t channels);
    bool SetFileName(const QString& inFile, const QString& outFile);
    bool StartConvert();
    bool AbortConvert();
    bool SCodecID(int32_t codecId);

    // Stops a running conversion and waits for its thread.
    ~CPAVOCtrl() override;

private:
    void RunConversion(const ConversionSettings& settings, const std::shared_ptr<StopRequest>& stop,
                       int32_t priority);

    // -1 until a conversion reaches its end.
    std::atomic<int16_t> return_{-1};
    std::atomic<int32_t> priority_{kPriorityNormal};
    int32_t codecId_ = 0;
    std::thread thread_;
    std::shared_ptr<StopRequest> stop_ = std::make_shared<StopRequest>();
};

} // namespace pavo
