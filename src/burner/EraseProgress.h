#pragma once

#include "jobs/JobOutcome.h"

#include <QDialog>
#include <QTimer>
#include <random>

class EraseJob;
class QLabel;
class QProgressBar;
class TFoxBurnerSDK;

// The erase window: the engine reports no progress while it erases, so the bar runs on the clock
// towards a random mark short of the end (20 minutes to 100 % for a full erase, 2 for a quick
// one), waits there for the engine, then fills and the window closes and ejects the disc.
// Threads: user-interface thread only; the erase job's end is queued there.
class WindowContext;
class TfrmEraseProgress : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmEraseProgress(WindowContext& context, QWidget* parent = nullptr);

    // Before showing: the binding (to eject) and the running erase.
    void Follow(TFoxBurnerSDK* sdk, EraseJob* job);
    bool Done() const { return done_; }
    int Target() const { return target_; }
    int Progress() const;
    QString ActivityText() const;

    static constexpr int kTickMs = 100;

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;
    void done(int result) override;

private:
    WindowContext& context_;
    void tmEraseTimer();
    void EraseFinished(JobOutcome outcome);

    TFoxBurnerSDK* sdk_ = nullptr;
    EraseJob* job_ = nullptr;
    QLabel* lbActivity_ = nullptr;
    QLabel* lbTime_ = nullptr;
    QProgressBar* pbErase_ = nullptr;
    QTimer tmErase_;
    std::mt19937 random_;
    bool full_ = true;
    int target_ = 70;
    bool done_ = false;
    qint64 startTick_ = 0;
    QString failure_;
};
