#pragma once

#include "jobs/BurnRules.h"
#include "jobs/Job.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class TFoxBurnerSDK;
namespace platform {
class SleepInhibitor;
}

// What one burn is asked to do.
struct BurnRequest
{
    int BurnType = kBurnAudioCd;
    QStringList Files;  // full paths, in project order
    uint8_t Device = 0; // drive letter
    int64_t ProjectBytes = 0;
    bool TestOnly = false;
    bool Finalize = false;
    bool Joliet = true;
    bool Eject = true;
    bool SetVolumeLabel = false; // the label is used for data discs only
    QString VolumeLabel;
};

// The size of the files as a project: their CD audio space (audioCd) or their bytes, and their
// total duration read with the audio information component. Files that are missing or of no
// audio format count for nothing, unless anyFile (a data disc) counts their bytes.
ProjectSizeResult MeasureProject(const QStringList& paths, bool audioCd, bool anyFile = false);

// Burns one project through the engine binding: checks the medium and its free space, builds the
// engine's project (an audio CD whose files the engine decodes, or a data disc added after the
// disc's last session), sets the options and starts the burn, then follows the engine's events to
// the end. The system is kept from sleeping while the burn runs.
// Threads: lives on the binding's thread, which must run an event loop. The binding's signals are
// queued there from the engine's thread, so every slot and signal of the job runs on that thread
// and no lock is needed; the job only calls the binding from that thread.
class BurnJob : public Job
{
    Q_OBJECT
public:
    BurnJob(TFoxBurnerSDK& sdk, BurnRequest request, QObject* parent = nullptr);
    ~BurnJob() override;

    // False when the medium is refused, the project does not fit or the engine refuses to prepare
    // or start (ErrorText says which; AddFile messages may have come first); then no Finished
    // follows. True: the burn runs and Finished follows once.
    bool Start() override;
    // Asks the engine to stop; the run ends Canceled when the engine reports its end.
    void Cancel() override;

    // ErrorText() says why Start refused, or is the engine's error text of a failed burn.
    // "Burn Time: m:ss" CR LF "Burn Success!", "Burn Abort!" or the failure, once finished.
    const QString& ResultText() const { return resultText_; }
    int64_t ElapsedMs() const;

    static const QString kSuccess;
    static const QString kAborted;

signals:
    // StatusText is the activity: "Preparing Audio CD ...", "Burning Audio CD ...", "Finalize
    // Disc..." "Decode Progress:" while an audio CD's files are decoded, then "Burn Progress:".
    void ProgressCaptionChanged(const QString& caption);
    // A message for the user on the way: a medium that could not be read, or a file the engine
    // refused for an audio CD ("AddFile failed - error N (text)").
    void Notice(const QString& message);
    // percent 0..100 (also given by Progress), bufferPercent the drive's buffer level 0..100,
    // elapsed since Start.
    void BurnProgress(int percent, int bufferPercent, qint64 elapsedMs);

private:
    bool Refuse(const QString& reason);
    void PrepareProject();
    void BurnDone(const QString& error);

    TFoxBurnerSDK& sdk_;
    BurnRequest request_;
    std::unique_ptr<platform::SleepInhibitor> sleepLock_;
    int64_t startTick_ = 0;
    QString resultText_;
};
