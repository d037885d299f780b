#include "support/Pavo.h"

#include "pavo/PavoInterface.h"

#include <chrono>

ConversionSession::ConversionSession()
    : client_(QString::fromLatin1(pavo::kProgIdPAVO), pavo::kIidDPAVOEvents,
              QStringLiteral("not registered"))
{
    client_.SetEventHandler(
        [this](com::DispId event, const std::vector<com::Variant>& args) { Handle(event, args); });
}

void ConversionSession::Handle(com::DispId event, const std::vector<com::Variant>& args)
{
    std::function<void(int)> callback;
    int count = 0;
    {
        std::lock_guard lock(mutex_);
        if (event == pavo::kEventProcess && args.size() == 2) {
            const double current = args[0].ToDouble().value_or(-1);
            const double total = args[1].ToDouble().value_or(-1);
            record_.process.emplace_back(current, total);
            if (current == 100.0 && total == 100.0) record_.ended = true;
            count = int(record_.process.size());
            callback = onProcess_;
        } else if (event == pavo::kEventError && args.size() == 1) {
            record_.errors.push_back(args[0].ToString().value_or(QString()));
        }
    }
    changed_.notify_all();
    if (callback) callback(count);
}

ConversionRecord ConversionSession::Convert(const ConversionRequest& request,
                                            std::function<void(int)> onProcess)
{
    {
        std::lock_guard lock(mutex_);
        record_ = {};
        onProcess_ = std::move(onProcess);
    }
    client_.Call(pavo::kDispSetFormat, {request.formatString, request.formatId, request.bitRate,
                                        request.sampleRate, request.channels});
    client_.Call(pavo::kDispSetFileName, {request.input, request.outputBase});
    client_.Put(pavo::kDispPriority, request.priority);
    client_.Call(pavo::kDispStartConvert);
    std::unique_lock lock(mutex_);
    // A safety net against a hung conversion, not a measure of speed.
    changed_.wait_for(lock, std::chrono::minutes(5),
                      [this] { return record_.ended || !record_.errors.empty(); });
    ConversionRecord record = record_;
    lock.unlock();
    record.returnValue = client_.Get(pavo::kDispReturn).ToInt16().value_or(-2);
    return record;
}
