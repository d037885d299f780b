#pragma once

#include "jobs/EndReport.h"
#include "jobs/JobOutcome.h"
#include "platform/ThreadPriority.h"
#include "settings/PublishedSettings.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class ControlSession;
class ConversionJob;
class LoudnessScan;
namespace audio {
class LoudnessMeter;
}

// Converts a list of files to one format with conversion jobs, up to a given number at once
// (one after the other by default), with the settings copied when the run starts: options
// confirmed during the run change only the priority, which SetPriority hands to the running jobs
// and the ones after them. Jobs start in list order, so names come out as one at a time would
// give them. A job that cannot start or fails is counted and the run goes on; a cancel stops every
// running job and starts no more. No job writes over a file another job of the run wrote or is
// writing, nor over a source a job of the run still has to read. With settings.Normalize and
// NormalizeAlbum the run's files are one album: every source is measured first and all get the
// one gain of the album; with WriteReplayGain as well, the targets get the album's ReplayGain
// tags once the last job is done.
// Threads: lives on the thread that creates it, which must run an event loop; every signal is
// emitted there, and jobs are started from its event queue so a list of failing jobs never nests.
class BatchRun : public QObject
{
    Q_OBJECT
public:
    explicit BatchRun(QObject* parent = nullptr);
    ~BatchRun() override;

    // Starts the run; false (and nothing happens) when one runs or `sources` is empty. Tags are
    // copied as settings.PreserveID says, sources deleted as settings.DeleteSource says;
    // `atOnce` jobs run side by side (at least one).
    bool Start(const QStringList& sources, const QString& format, PublishedSettings settings,
               int atOnce = 1);
    void Cancel();
    void SetPriority(platform::ThreadPriority priority);

    bool Running() const { return running_; }
    bool CancelRequested() const { return cancelRequested_; }
    // The first job under way, -1 outside a run.
    int CurrentJob() const { return running_ && !slots_.empty() ? slots_.begin()->first : -1; }
    int JobCount() const { return int(sources_.size()); }
    int FailedCount() const { return failedCount_; }
    // The settings of the run under way or of the last one.
    const PublishedSettings& Settings() const { return settings_; }
    // The running job of that index, or nullptr.
    ConversionJob* Job(int index) const;
    // The message at the end of a run that was not cancelled, with the last failure's reason and
    // the targets that got another name because another file of the run had theirs.
    QString EndMessage() const;

signals:
    void JobStarted(int index);
    void JobStatusChanged(int index, const QString& text);
    // The job's own percentage, 0 to 100.
    void JobProgress(int index, int percent);
    // The run's percentage, over every job.
    void OverallProgress(int percent);
    // Once per job, after its target is in place or removed; `error` says why a job failed.
    void JobFinished(int index, JobOutcome outcome, const QString& target, const QString& error);
    // The run is over: every job done, or cancelled.
    void Finished(bool cancelled);

private:
    struct Slot
    {
        // Declared first, so it goes after the job that may still use it.
        std::unique_ptr<ControlSession> control;
        std::unique_ptr<ConversionJob> job;
        int percent = 0;
    };

    void StartMore();
    void StartJob(int index);
    // Whether `path` is a file another job of the run wrote, writes or still has to read.
    bool Taken(int index, const QString& path) const;
    void ReportProgress(int index, int percent);
    void JobEnded(int index, JobOutcome outcome);
    void AlbumMeasured(bool cancelled);
    void TagAlbum();
    void End();

    // The controls go last: a job deleted later may still hold one (it does not use it then).
    std::vector<std::unique_ptr<ControlSession>> idleControls_; // kept for the next control jobs
    std::map<int, Slot> slots_;                                 // the jobs under way, by index
    QStringList sources_;
    QString format_;
    PublishedSettings settings_;
    int atOnce_ = 1;
    int next_ = 0;     // the next index to start
    int finished_ = 0; // jobs that have ended
    bool running_ = false;
    bool cancelRequested_ = false;
    int failedCount_ = 0;
    QString lastFailure_;
    // File keys, made once per run, so that naming a job costs no look at every other file.
    QStringList sourceKeys_;           // by index
    QHash<QString, int> lastReaderOf_; // source key: the last index that reads it
    QSet<QString> writtenKeys_;        // targets of this run's finished jobs
    QStringList notes_;
    // An album run: the scan of its sources, then the gain they all get.
    std::unique_ptr<LoudnessScan> albumScan_;
    std::vector<int> scanPercents_;
    std::optional<double> albumGainDb_;
    // The measures of the written targets, for the album's tags.
    std::map<int, audio::LoudnessMeter> writtenMeters_;
    std::map<int, QString> writtenTargets_;
    EndReport end_{this};
};
