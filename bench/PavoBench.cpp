// pavo-bench INPUT OUTPUT_BASE EXT FORMAT_ID BITRATE RATE: one conversion through the PAVO control
// created from the component registry; exits non-zero when the conversion fails.
#include "com/DispatchClient.h"
#include "pavo/PavoInterface.h"

#include <QString>
#include <condition_variable>
#include <cstdio>
#include <mutex>

int main(int argc, char** argv)
{
    if (argc != 7) {
        std::fprintf(stderr, "usage: pavo-bench INPUT OUTPUT_BASE EXT FORMAT_ID BITRATE RATE\n");
        return 2;
    }
    com::DispatchClient pavo(pavo::kClsidPAVO, pavo::kIidDPAVOEvents,
                             QStringLiteral("The conversion component is not registered"));
    if (!pavo.IsAvailable()) {
        std::fprintf(stderr, "%s\n", qPrintable(pavo.ErrorText()));
        return 1;
    }
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
    bool failed = false;
    pavo.SetEventHandler([&](com::DispId event, const std::vector<com::Variant>& args) {
        const bool final = event == pavo::kEventProcess && args.size() == 2 &&
                           args[0] == com::Variant(100.0) && args[1] == com::Variant(100.0);
        if (!final && event != pavo::kEventError) return;
        std::lock_guard lock(mutex);
        done = true;
        failed = event == pavo::kEventError;
        if (failed)
            std::fprintf(stderr, "%s\n", qPrintable(args.at(0).ToString().value_or(QString())));
        changed.notify_all();
    });
    pavo.Call(pavo::kDispSetFormat, {QString::fromLocal8Bit(argv[3]), int32_t(atoi(argv[4])),
                                     int32_t(atoi(argv[5])), int32_t(atoi(argv[6])), int16_t(2)});
    pavo.Call(pavo::kDispSetFileName,
              {QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2])});
    if (!pavo.Call(pavo::kDispStartConvert).ToBool().value_or(false)) return 1;
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return done; });
    return failed ? 1 : 0;
}
