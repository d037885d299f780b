#include "jobs/ConvertorThread.h"

#include "audio/AudioFile2.h"
#include "audio/AudioFile2Pump.h"
#include "platform/MessageEvent.h"

TConvertor::TConvertor(audio::TAudioFile2* source, QObject* receiver, audio::TAudioFile2* target)
    : source_(source), receiver_(receiver), target_(target)
{
}

void TConvertor::Execute()
{
    QObject* receiver = receiver_.data();
    const auto report = [receiver](int percent) {
        if (receiver) platform::PostMessage(receiver, kProgressMessage, 1, percent);
    };
    if (open_) {
        errorText_ = open_();
        if (!errorText_.isEmpty()) {
            stepFailed_.store(true);
            return;
        }
    }
    int64_t frames = 0;
    const audio::PumpEnd end = audio::PumpSamples(
        *source_, *target_, report, [this] { return Terminated(); }, &frames, stage_);
    target_->CloseFile();
    source_->CloseFile();
    bool ok =
        end == audio::PumpEnd::EndOfData && target_->ErrorCode() == audio::TAudioFile2::kNoError;
    if (!ok && end != audio::PumpEnd::Stopped) errorText_ = target_->ErrorText();
    // A source of which nothing decodes is damaged, not silent: no empty target stands for it.
    if (ok && frames == 0) {
        ok = false;
        nothingDecoded_.store(true);
    }
    if (ok && finish_ && !Terminated()) {
        errorText_ = finish_();
        ok = errorText_.isEmpty();
        stepFailed_.store(!ok);
    }
    succeeded_.store(ok);
}
