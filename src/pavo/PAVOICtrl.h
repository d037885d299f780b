#pragma once

#include "pavo/ControlBase.h"
#include "pavo/PavoInterface.h"

namespace pavo {

// The media information control: GetInformation fills the properties from the last audio
// stream of a file. Used only on the client's thread.
class CPAVOICtrl final : public ControlBase<CPAVOICtrl>
{
public:
    static constexpr com::Guid kDispatchIid = kIidDPAVOI;
    static constexpr com::Guid kEventIid = kIidDPAVOIEvents;

    com::HResult Invoke(com::DispId member, com::InvokeKind kind,
                        const std::vector<com::Variant>& args, com::Variant* result) override;

    // True when the properties were filled; on false every property is as it was.
    bool GetInformation(const QString& fileName);

private:
    int32_t formatId_ = 0;
    QString formatString_;
    int32_t bitrate_ = 0;
    int32_t sample_ = 0;
    int32_t channels_ = 0;
    QString codecName_;
    int32_t duration_ = 0;
};

// The name of a codec number: 1 "AAC", 2 "AMR_NB", 3 "MP3", 4 "MP2", 5 "AC3", 11 "FLAC", else
// empty.
QString CodecNameFor(int32_t formatId);

} // namespace pavo
