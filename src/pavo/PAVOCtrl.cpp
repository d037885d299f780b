#include "pavo/PAVOCtrl.h"

#include "pavo/AboutBox.h"
#include "pavo/Transcoder.h"
#include "platform/ThreadPriority.h"

#include <system_error>
#include <thread>

namespace pavo {

namespace {

void ApplyPriority(int32_t priority)
{
    using platform::ThreadPriority;
    ThreadPriority level;
    switch (priority) {
    case kPriorityIdle:
        level = ThreadPriority::Idle;
        break;
    case kPriorityNormal:
        level = ThreadPriority::Normal;
        break;
    case kPriorityHigh:
        level = ThreadPriority::Highest;
        break;
    case kPriorityRealTime:
        level = ThreadPriority::TimeCritical;
        break;
    default:
        return;
    }
    platform::ApplyThreadPriority(platform::CurrentThreadId(), level);
}

class EventRelay final : public TTranscoder::Events
{
public:
    explicit EventRelay(com::EventSource& events) : events_(events) {}
    void Process(double current, double total) override
    {
        events_.Fire(kEventProcess, {com::Variant(current), com::Variant(total)});
    }
    void Error(const QString& text) override { events_.Fire(kEventError, {com::Variant(text)}); }

private:
    com::EventSource& events_;
};

} // namespace

com::HResult CPAVOCtrl::Invoke(com::DispId member, com::InvokeKind kind,
                               const std::vector<com::Variant>& args, com::Variant* result)
{
    using com::InvokeKind;
    const bool method = kind == InvokeKind::Method;
    switch (member) {
    case kDispReturn:
    case kDispPriority:
        if (method) return com::kMemberNotFound;
        if (kind == InvokeKind::PropertyGet) {
            SetResult(result, member == kDispReturn ? com::Variant(return_.load())
                                                    : com::Variant(priority_.load()));
            return com::kOk;
        }
        if (member == kDispReturn) {
            const auto value = Int16Arg(args, 0);
            if (!value) return args.size() == 1 ? com::kTypeMismatch : com::kBadParamCount;
            return_ = *value;
        } else {
            const auto value = Int32Arg(args, 0);
            if (!value) return args.size() == 1 ? com::kTypeMismatch : com::kBadParamCount;
            priority_ = *value;
        }
        return com::kOk;
    case kDispSetFormat: {
        if (!method) return com::kMemberNotFound;
        if (args.size() != 5) return com::kBadParamCount;
        const auto format = TextArg(args, 0);
        const auto id = Int32Arg(args, 1), bitRate = Int32Arg(args, 2), rate = Int32Arg(args, 3);
        const auto channels = Int16Arg(args, 4);
        if (!format || !id || !bitRate || !rate || !channels) return com::kTypeMismatch;
        SetResult(result, SetFormat(*format, *id, *bitRate, *rate, *channels));
        return com::kOk;
    }
    case kDispSetFileName: {
        if (!method) return com::kMemberNotFound;
        if (args.size() != 2) return com::kBadParamCount;
        const auto in = TextArg(args, 0), out = TextArg(args, 1);
        if (!in || !out) return com::kTypeMismatch;
        SetResult(result, SetFileName(*in, *out));
        return com::kOk;
    }
    case kDispStartConvert:
    case kDispAbortConvert:
        if (!method) return com::kMemberNotFound;
        if (!args.empty()) return com::kBadParamCount;
        SetResult(result, member == kDispStartConvert ? StartConvert() : AbortConvert());
        return com::kOk;
    case kDispSCodecID: {
        if (!method) return com::kMemberNotFound;
        if (args.size() != 1) return com::kBadParamCount;
        const auto id = Int32Arg(args, 0);
        if (!id) return com::kTypeMismatch;
        SetResult(result, SCodecID(*id));
        return com::kOk;
    }
    case com::kDispIdAboutBox:
        if (!method) return com::kMemberNotFound;
        ShowAboutBox(QStringLiteral("About PAVO Control"),
                     QStringLiteral("PAVO Control, Version 1.0"));
        return com::kOk;
    default:
        return com::kMemberNotFound;
    }
}

bool CPAVOCtrl::SetFormat(const QString& formatString, int32_t formatId, int32_t bitRate,
                          int32_t sampleRate, int16_t channels)
{
    ConversionSettings& settings = ModuleSettings();
    settings.formatString = formatString;
    settings.formatId = formatId;
    settings.bitRate = bitRate;
    settings.sampleRate = sampleRate;
    settings.channels = channels;
    return true;
}

bool CPAVOCtrl::SetFileName(const QString& inFile, const QString& outFile)
{
    ConversionSettings& settings = ModuleSettings();
    settings.inputName = inFile;
    settings.outputName = outFile + settings.formatString;
    return true;
}

CPAVOCtrl::~CPAVOCtrl()
{
    if (thread_.joinable()) {
        stop_->flag = 1;
        thread_.join();
    }
}

bool CPAVOCtrl::StartConvert()
{
    // The previous conversion has raised its end; its thread is gone or about to be.
    if (thread_.joinable()) thread_.join();
    // Each conversion has its own stop request, so controls converting side by side stop alone.
    std::shared_ptr<StopRequest> stop = std::make_shared<StopRequest>();
    stop_ = stop;
    const int32_t priority = priority_.load();
    try {
        thread_ = std::thread([this, settings = ModuleSettings(), stop, priority] {
            RunConversion(settings, stop, priority);
            events_.Fire(kEventEnded, {});
        });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

bool CPAVOCtrl::AbortConvert()
{
    stop_->flag = 1;
    return true;
}

bool CPAVOCtrl::SCodecID(int32_t codecId)
{
    codecId_ = codecId;
    return true;
}

void CPAVOCtrl::RunConversion(const ConversionSettings& settings,
                              const std::shared_ptr<StopRequest>& stop, int32_t priority)
{
    ApplyPriority(priority);
    EventRelay relay(events_);
    TTranscoder::Outcome outcome;
    {
        TTranscoder transcoder(settings, stop, relay);
        outcome = transcoder.Run();
    }
    if (outcome == TTranscoder::Outcome::Failed) return;
    // Return is written before the final event so that a handler of that event reads the
    // outcome of this conversion.
    return_ = stop->flag.load() != 0 ? 0 : 1;
    relay.Process(100.0, 100.0);
    stop->flag = 1;
}

} // namespace pavo
