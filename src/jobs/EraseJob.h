#pragma once

#include "jobs/Job.h"

#include <QObject>
#include <QString>

class TFoxBurnerSDK;

// Erases the rewritable CD in the drive last selected in the engine, fully or quickly, and ends
// when the engine reports it done. The disc is not ejected after it (the burn option that would
// is switched off first).
// Threads: lives on the binding's thread, which must run an event loop; the binding queues the
// engine's erase-done callback to that thread, so no lock is needed.
class EraseJob : public Job
{
    Q_OBJECT
public:
    EraseJob(TFoxBurnerSDK& sdk, bool quick, QObject* parent = nullptr);

    // The medium check ("No Medium", "Burner Get Medium Information Error", "Medium
    // Unrewriteable"); empty when the disc can be erased.
    QString Check();
    // False when the check fails or the engine refuses the erase (ErrorText says why); then no
    // Finished follows.
    bool Start() override;
    // Asks the engine to stop: a drive is told to cancel, the image recorder stops before it
    // changes anything. The job ends when the engine reports, Canceled unless the erase had
    // already been done.
    void Cancel() override;

    bool Quick() const { return quick_; }

private:
    void EraseDone(const QString& error);

    TFoxBurnerSDK& sdk_;
    bool quick_;
};
