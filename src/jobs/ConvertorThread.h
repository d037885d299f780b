#pragma once

#include "audio/AudioFile2Pump.h"
#include "platform/WorkerThread.h"

#include <QPointer>
#include <QString>
#include <atomic>
#include <functional>

namespace audio {
class TAudioFile2;
}

// Pumps one open source file into one created target file and posts WM_USER + 1 (wParam 1,
// lParam the percentage; 100 also at the end of the data) to the object that started it, then
// closes both files.
// Threads: the owner creates the object and hands over both file objects, which only this thread
// touches until the completion routine runs on the owner's thread; the results below are written
// before the thread ends and read in that routine, so no lock is needed. What happens to the
// written file afterwards (kept, renamed, removed) is the owner's.
class TConvertor : public platform::WorkerThread
{
    Q_OBJECT
public:
    static constexpr int kProgressMessage = 1025;

    TConvertor(audio::TAudioFile2* source, QObject* receiver, audio::TAudioFile2* target);
    // Before Start: every block passes through `stage` on its way to the target (a gain, a
    // meter); what the stage touches is this thread's until the completion routine.
    void SetStage(audio::PumpStage stage) { stage_ = std::move(stage); }
    // Before Start: `open` runs on this thread ahead of the pump and readies both files; `finish`
    // runs after a successful pump with both files closed. Each returns why it failed, or empty.
    using Step = std::function<QString()>;
    void SetOpen(Step open) { open_ = std::move(open); }
    void SetFinish(Step finish) { finish_ = std::move(finish); }

    // Results, valid in the completion routine: the data ran to its end, some of it decoded and
    // the target was completed; otherwise why not (empty when stopped by Terminate).
    bool Succeeded() const { return succeeded_.load(); }
    QString ErrorText() const { return errorText_; }
    // The source ended before a single frame decoded.
    bool NothingDecoded() const { return nothingDecoded_.load(); }
    // The open or finish step failed; ErrorText() holds its words.
    bool StepFailed() const { return stepFailed_.load(); }

protected:
    void Execute() override;

private:
    audio::TAudioFile2* source_;
    QPointer<QObject> receiver_;
    audio::TAudioFile2* target_;
    audio::PumpStage stage_;
    Step open_;
    Step finish_;
    std::atomic<bool> succeeded_{false};
    std::atomic<bool> nothingDecoded_{false};
    std::atomic<bool> stepFailed_{false};
    QString errorText_;
};
