#include "jobs/BatchRun.h"

#include "jobs/ControlSession.h"
#include "jobs/ConversionJob.h"
#include "jobs/ConversionRules.h"
#include "jobs/LoudnessScan.h"
#include "jobs/NormalizeRules.h"
#include "jobs/OutputFormats.h"
#include "jobs/RunRules.h"

#include <QTimer>
#include <algorithm>

BatchRun::BatchRun(QObject* parent) : QObject(parent) {}

BatchRun::~BatchRun() = default;

namespace {
// An album run spends the first half of its progress measuring.
constexpr int kAlbumMeasureShare = 50;
} // namespace

bool BatchRun::Start(const QStringList& sources, const QString& format, PublishedSettings settings,
                     int atOnce)
{
    const EndReport::Starting starting(end_);
    if (running_ || sources.isEmpty()) return false;
    sources_ = sources;
    format_ = format;
    settings_ = std::move(settings);
    atOnce_ = std::max(1, atOnce);
    running_ = true;
    cancelRequested_ = false;
    failedCount_ = 0;
    lastFailure_.clear();
    writtenKeys_.clear();
    sourceKeys_.clear();
    lastReaderOf_.clear();
    for (int index = 0; index < sources_.size(); ++index) {
        sourceKeys_ << FileKey(sources_.at(index));
        lastReaderOf_[sourceKeys_.last()] = index;
    }
    notes_.clear();
    next_ = 0;
    finished_ = 0;
    albumGainDb_.reset();
    writtenMeters_.clear();
    writtenTargets_.clear();
    if (settings_.Normalize && settings_.NormalizeAlbum) {
        albumScan_ = std::make_unique<LoudnessScan>();
        scanPercents_.assign(size_t(sources_.size()), 0);
        connect(albumScan_.get(), &LoudnessScan::FileProgress, this, [this](int index, int p) {
            scanPercents_[size_t(index)] = p;
            int64_t sum = 0;
            for (int percent : scanPercents_)
                sum += percent;
            emit OverallProgress(int(RoundHalfEven(sum * kAlbumMeasureShare / 100, JobCount())));
        });
        connect(albumScan_.get(), &LoudnessScan::Finished, this, &BatchRun::AlbumMeasured);
        // Heard as the targets will be: a mono target of a stereo album is quieter.
        albumScan_->Start(sources_, {false, false, atOnce_, TargetChannels(format_, settings_)});
        return true;
    }
    StartMore();
    return true;
}

void BatchRun::AlbumMeasured(bool cancelled)
{
    if (cancelled || cancelRequested_) return End();
    const std::vector<const audio::LoudnessMeter*> meters = albumScan_->Meters();
    const std::optional<AlbumLoudness> album = MeasureAlbum(meters);
    albumGainDb_ =
        album ? audio::NormalizeGainDb(album->Lufs, album->Peak, settings_.NormalizeLufs) : 0.0;
    // Deleted later: this runs inside the scan's own signal.
    albumScan_.release()->deleteLater();
    StartMore();
}

void BatchRun::Cancel()
{
    if (!running_) return;
    cancelRequested_ = true;
    if (albumScan_) albumScan_->Cancel();
    for (auto& [index, slot] : slots_)
        slot.job->Cancel();
}

void BatchRun::SetPriority(platform::ThreadPriority priority)
{
    settings_.ConvertPriority = priority;
    for (auto& [index, slot] : slots_)
        slot.job->SetPriority(priority);
}

ConversionJob* BatchRun::Job(int index) const
{
    const auto it = slots_.find(index);
    return it == slots_.end() ? nullptr : it->second.job.get();
}

QString BatchRun::EndMessage() const
{
    QString text = FinishedMessage(failedCount_, JobCount());
    if (failedCount_ > 0 && !lastFailure_.isEmpty()) text += QStringLiteral("\n") + lastFailure_;
    for (const QString& note : notes_)
        text += QStringLiteral("\n") + note;
    return text;
}

void BatchRun::StartMore()
{
    while (!cancelRequested_ && int(slots_.size()) < atOnce_ && next_ < JobCount())
        StartJob(next_++);
}

bool BatchRun::Taken(int index, const QString& path) const
{
    const QString key = FileKey(path);
    if (writtenKeys_.contains(key) || lastReaderOf_.value(key, -1) > index) return true;
    for (const auto& [other, slot] : slots_) {
        if (other == index) continue;
        if (sourceKeys_.at(other) == key) return true;
        if (!slot.job->Target().isEmpty() && FileKey(slot.job->Target()) == key) return true;
    }
    return false;
}

void BatchRun::StartJob(int index)
{
    ConversionRequest request{sources_.at(index),
                              format_,
                              settings_.PreserveID,
                              settings_.DeleteSource,
                              settings_.ConvertPriority,
                              [this, index](const QString& path) { return Taken(index, path); },
                              albumGainDb_};
    Slot& slot = slots_[index];
    if (!IsComponentFormat(format_)) {
        // One control per job under way: a control converts one file at a time.
        if (idleControls_.empty()) idleControls_.push_back(std::make_unique<ControlSession>());
        slot.control = std::move(idleControls_.back());
        idleControls_.pop_back();
    }
    slot.job = std::make_unique<ConversionJob>(std::move(request), settings_, slot.control.get());
    ConversionJob* job = slot.job.get();
    connect(job, &ConversionJob::Progress, this,
            [this, index](int percent) { ReportProgress(index, percent); });
    connect(job, &ConversionJob::StatusText, this,
            [this, index](const QString& text) { emit JobStatusChanged(index, text); });
    connect(job, &ConversionJob::Finished, this,
            [this, index](JobOutcome outcome) { JobEnded(index, outcome); });
    if (job->Start()) {
        if (!job->Note().isEmpty())
            notes_ << QStringLiteral("%1: %2").arg(sources_.at(index), job->Note());
        emit JobStarted(index);
        return;
    }
    emit JobStatusChanged(index, QStringLiteral("Failed"));
    // Through the queue, so that a list of failing jobs neither nests nor freezes the window.
    QTimer::singleShot(0, this, [this, index] { JobEnded(index, JobOutcome::Failed); });
}

void BatchRun::ReportProgress(int index, int percent)
{
    const auto it = slots_.find(index);
    if (it == slots_.end()) return;
    it->second.percent = percent;
    emit JobProgress(index, percent);
    if (percent >= 100) return;
    // Every ended job counts whole; the running ones as far as they are.
    int64_t sum = int64_t(finished_) * 100;
    for (const auto& [other, slot] : slots_)
        sum += slot.percent;
    if (albumGainDb_)
        sum = int64_t(JobCount()) * kAlbumMeasureShare + sum * (100 - kAlbumMeasureShare) / 100;
    emit OverallProgress(int(RoundHalfEven(sum, JobCount())));
}

void BatchRun::JobEnded(int index, JobOutcome outcome)
{
    auto it = slots_.find(index);
    if (it == slots_.end()) return;
    Slot slot = std::move(it->second);
    slots_.erase(it);
    ++finished_;
    if (cancelRequested_) outcome = JobOutcome::Canceled;
    if (outcome == JobOutcome::Done) {
        writtenKeys_ << FileKey(slot.job->Target());
        if (std::optional<audio::LoudnessMeter> meter = slot.job->TakeMeter()) {
            writtenMeters_.emplace(index, std::move(*meter));
            writtenTargets_[index] = slot.job->Target();
        }
    }
    if (outcome == JobOutcome::Failed) {
        ++failedCount_;
        lastFailure_ = QStringLiteral("%1: %2").arg(sources_.at(index), slot.job->ErrorText());
    }
    const QString target = slot.job->Target();
    const QString error = outcome == JobOutcome::Failed ? slot.job->ErrorText() : QString();
    // Deleted later: this may run inside the job's own signal.
    slot.job.release()->deleteLater();
    if (slot.control) idleControls_.push_back(std::move(slot.control));
    emit JobFinished(index, outcome, target, error);
    StartMore();
    if (!slots_.empty() || (!cancelRequested_ && next_ < JobCount())) return;
    if (!cancelRequested_ && settings_.WriteReplayGain && settings_.NormalizeAlbum) TagAlbum();
    End();
}

void BatchRun::TagAlbum()
{
    std::vector<const audio::LoudnessMeter*> meters;
    for (const auto& [index, meter] : writtenMeters_)
        meters.push_back(&meter);
    const std::optional<AlbumLoudness> album = MeasureAlbum(meters);
    if (!album) return;
    audio::ReplayGainInfo info;
    info.AlbumGainDb = album->GainDb;
    info.AlbumPeak = album->Peak;
    for (const auto& [index, target] : writtenTargets_) {
        QString error;
        if (TagFileInPlace(target, info, &error)) continue;
        ++failedCount_;
        lastFailure_ = QStringLiteral("%1: %2").arg(sources_.at(index), error);
    }
}

void BatchRun::End()
{
    const bool cancelled = cancelRequested_;
    running_ = false;
    cancelRequested_ = false;
    writtenMeters_.clear();
    end_.Send([this, cancelled] { emit Finished(cancelled); });
}
