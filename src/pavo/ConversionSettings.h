#pragma once

#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>

namespace pavo {

// What SetFormat and SetFileName stored; one record for the whole library.
struct ConversionSettings
{
    QString formatString;
    int32_t formatId = 0;
    int32_t bitRate = 0;
    int32_t sampleRate = 0;
    int32_t channels = 0;
    QString inputName;
    QString outputName;
};

// The stop request of one conversion: 0 while it may run, 1 once a stop was asked for or the
// conversion has ended. Written by the client's thread, read by the conversion's thread.
struct StopRequest
{
    std::atomic<int32_t> flag{0};
};

// The module-wide settings. Threads: written and read only on the client's thread; StartConvert
// hands the conversion thread a copy, so a later SetFormat cannot change a running conversion.
ConversionSettings& ModuleSettings();

} // namespace pavo
