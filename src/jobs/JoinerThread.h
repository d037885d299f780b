#pragma once

#include "platform/WorkerThread.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <atomic>

namespace audio {
class TAudioFile2;
}

// Appends the samples of each source, in order, to one created target and posts WM_USER + 2
// (wParam the source's position from 0, lParam its percentage; 100 when its data ends) to the
// object that started it; then completes the target.
// Threads: the owner hands over both file objects, which only this thread touches until the
// completion routine runs on the owner's thread; the result is written before the thread ends.
// A source that cannot be opened adds nothing and counts as done at once.
class TJoinerThread : public platform::WorkerThread
{
    Q_OBJECT
public:
    static constexpr int kProgressMessage = 1026;

    TJoinerThread(audio::TAudioFile2* source, QStringList sources, QObject* receiver,
                  audio::TAudioFile2* target);

    // Valid in the completion routine: every source was read to its end and the target is
    // complete; otherwise why not (empty when stopped by Terminate).
    bool Succeeded() const { return succeeded_.load(); }
    QString ErrorText() const { return errorText_; }

protected:
    void Execute() override;

private:
    audio::TAudioFile2* source_;
    QStringList sources_;
    QPointer<QObject> receiver_;
    audio::TAudioFile2* target_;
    std::atomic<bool> succeeded_{false};
    QString errorText_;
};
