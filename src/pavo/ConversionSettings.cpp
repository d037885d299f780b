#include "pavo/ConversionSettings.h"

#include <mutex>

namespace pavo {

namespace {
std::mutex stopMutex;
std::shared_ptr<StopRequest> currentStop = std::make_shared<StopRequest>();
} // namespace

ConversionSettings& ModuleSettings()
{
    static ConversionSettings settings;
    return settings;
}

std::shared_ptr<StopRequest> CurrentStopRequest()
{
    std::lock_guard lock(stopMutex);
    return currentStop;
}

std::shared_ptr<StopRequest> NewStopRequest()
{
    auto request = std::make_shared<StopRequest>();
    std::lock_guard lock(stopMutex);
    currentStop = request;
    return request;
}

} // namespace pavo
