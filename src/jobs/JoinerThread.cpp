#include "jobs/JoinerThread.h"

#include "audio/AudioFile2.h"
#include "audio/AudioFile2Pump.h"
#include "platform/MessageEvent.h"

TJoinerThread::TJoinerThread(audio::TAudioFile2* source, QStringList sources, QObject* receiver,
                             audio::TAudioFile2* target)
    : source_(source), sources_(std::move(sources)), receiver_(receiver), target_(target)
{
}

void TJoinerThread::Execute()
{
    QObject* receiver = receiver_.data();
    bool complete = true;
    for (int i = 0; i < sources_.size() && complete; ++i) {
        const auto report = [receiver, i](int percent) {
            if (receiver) platform::PostMessage(receiver, kProgressMessage, i, percent);
        };
        source_->OpenFile(sources_.at(i), 0, 1);
        if (source_->ErrorCode() != audio::TAudioFile2::kNoError) {
            source_->CloseFile();
            report(100);
            continue;
        }
        const audio::PumpEnd end =
            audio::PumpSamples(*source_, *target_, report, [this] { return Terminated(); });
        source_->CloseFile();
        complete = end == audio::PumpEnd::EndOfData;
        if (end == audio::PumpEnd::WriteFailed) errorText_ = target_->ErrorText();
    }
    target_->CloseFile();
    if (complete && target_->ErrorCode() != audio::TAudioFile2::kNoError)
        errorText_ = target_->ErrorText();
    succeeded_.store(complete && errorText_.isEmpty());
}
