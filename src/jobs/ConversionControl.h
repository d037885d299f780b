#pragma once

#include "com/DispatchClient.h"

#include <QString>
#include <functional>

// The program's wrapper of the PAVO conversion control, created by its class identifier through
// the component registry. When the library is not registered the wrapper is unavailable and
// ErrorText() says how to mend that; its calls then do nothing and return false.
// Threads: methods are called on the user-interface thread. OnProcess, OnError and OnEnded run on
// the control's conversion thread; set them before the first StartConvert. The control waits for
// its conversion thread when it goes, so the wrapper's end never leaves one running.
class TPAVO
{
public:
    TPAVO();

    bool IsAvailable() const { return client_.IsAvailable(); }
    const QString& ErrorText() const { return client_.ErrorText(); }

    bool SetFormat(const QString& formatString, int32_t formatId, int32_t bitrate, int32_t sample,
                   int16_t channels);
    bool SetFileName(const QString& inFile, const QString& outFile);
    bool StartConvert();
    bool AbortConvert();
    bool SCodecID(int32_t codecId);
    void AboutBox();

    // 1 when the last conversion ran to the end, 0 when it was stopped.
    int16_t Return();
    int32_t Priority();
    // 1 idle, 2 normal, 3 high, 4 real-time; other values leave the scheduling alone.
    void SetPriority(int32_t priority);

    // Once per packet read with bytes read so far and input size, and (100, 100) at the end.
    std::function<void(double current, double total)> OnProcess;
    // Instead of the final OnProcess when the conversion fails, with the reason.
    std::function<void(const QString& text)> OnError;
    // After the final OnProcess or OnError, when the conversion thread is done: from then on the
    // next StartConvert, or the wrapper's end, does not wait.
    std::function<void()> OnEnded;

private:
    com::DispatchClient client_;
};
