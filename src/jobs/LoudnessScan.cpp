#include "jobs/LoudnessScan.h"

#include "jobs/ConversionRules.h"
#include "jobs/LoudnessReader.h"
#include "platform/FileSync.h"

#include <QFile>
#include <algorithm>

std::optional<AlbumLoudness> MeasureAlbum(std::span<const audio::LoudnessMeter* const> meters)
{
    AlbumLoudness album;
    bool any = false;
    for (const audio::LoudnessMeter* meter : meters) {
        if (!meter || !meter->IsValid()) continue;
        any = true;
        album.Peak = std::max(album.Peak, meter->Figures().TruePeak);
    }
    if (!any) return std::nullopt;
    album.Lufs = audio::LoudnessMeter::AlbumLoudness(meters);
    album.GainDb = audio::ReplayGainDb(album.Lufs);
    return album;
}

audio::ReplayGainInfo ReplayGainOf(const audio::LoudnessFigures& track,
                                   const std::optional<AlbumLoudness>& album)
{
    audio::ReplayGainInfo info;
    info.TrackGainDb = audio::ReplayGainDb(track.IntegratedLufs);
    info.TrackPeak = track.TruePeak;
    if (album) {
        info.AlbumGainDb = album->GainDb;
        info.AlbumPeak = album->Peak;
    }
    return info;
}

bool TagFileInPlace(const QString& path, const audio::ReplayGainInfo& info, QString* error)
{
    const QString copy = ConversionWritePath(path);
    if (!QFile::copy(path, copy)) {
        *error = QStringLiteral("cannot copy %1 to write its tags").arg(path);
        return false;
    }
    if (!audio::WriteReplayGainTags(copy, info, error)) {
        QFile::remove(copy);
        return false;
    }
    if (!platform::PutFileInPlace(copy, path)) {
        QFile::remove(copy);
        *error = QStringLiteral("cannot put the tagged copy of %1 in place").arg(path);
        return false;
    }
    return true;
}

LoudnessScan::LoudnessScan(QObject* parent) : QObject(parent) {}

LoudnessScan::~LoudnessScan()
{
    for (auto& [index, reader] : readers_) {
        reader->Abandon();
        delete reader;
    }
}

bool LoudnessScan::Start(const QStringList& files, Options options)
{
    const EndReport::Starting starting(end_);
    if (running_ || files.isEmpty()) return false;
    options_ = options;
    options_.AtOnce = std::max(1, options.AtOnce);
    results_.assign(size_t(files.size()), {});
    meters_.clear();
    meters_.resize(size_t(files.size()));
    for (int index = 0; index < files.size(); ++index)
        results_[size_t(index)].Path = files.at(index);
    album_.reset();
    next_ = 0;
    running_ = true;
    cancelRequested_ = false;
    StartMore();
    return true;
}

void LoudnessScan::Cancel()
{
    if (!running_) return;
    cancelRequested_ = true;
    for (auto& [index, reader] : readers_)
        reader->Terminate();
}

std::vector<const audio::LoudnessMeter*> LoudnessScan::Meters() const
{
    std::vector<const audio::LoudnessMeter*> meters;
    for (size_t index = 0; index < meters_.size(); ++index)
        meters.push_back(results_[index].Outcome == JobOutcome::Done && meters_[index]
                             ? &*meters_[index]
                             : nullptr);
    return meters;
}

void LoudnessScan::StartMore()
{
    while (!cancelRequested_ && int(readers_.size()) < options_.AtOnce &&
           next_ < int(results_.size())) {
        const int index = next_++;
        auto* reader = new TLoudnessReader(results_[size_t(index)].Path, this, index,
                                           options_.MeasureChannels);
        reader->SetOnTerminate([this, index, reader] { ReaderEnded(index, reader); });
        readers_[index] = reader;
        reader->Start();
    }
    if (readers_.empty()) End();
}

void LoudnessScan::customEvent(QEvent* event)
{
    if (event->type() != platform::MessageEvent::Type()) return QObject::customEvent(event);
    const auto* message = static_cast<const platform::MessageEvent*>(event);
    if (message->Message() == TLoudnessReader::kProgressMessage &&
        readers_.count(int(message->WParam())))
        emit FileProgress(int(message->WParam()), int(message->LParam()));
}

void LoudnessScan::ReaderEnded(int index, TLoudnessReader* reader)
{
    readers_.erase(index);
    LoudnessResult& result = results_[size_t(index)];
    if (reader->Succeeded() && !cancelRequested_) {
        meters_[size_t(index)] = std::move(reader->Meter());
        result.Outcome = JobOutcome::Done;
        result.Figures = meters_[size_t(index)]->Figures();
        result.TrackGainDb = audio::ReplayGainDb(result.Figures.IntegratedLufs);
    } else {
        result.Outcome = cancelRequested_ ? JobOutcome::Canceled : JobOutcome::Failed;
        result.Error = reader->ErrorText();
    }
    reader->deleteLater();
    // Without tags to write, a file is finished as soon as it is measured.
    if (!options_.WriteTags || result.Outcome != JobOutcome::Done)
        emit FileFinished(index, result.Outcome, result.Error);
    StartMore();
}

void LoudnessScan::End()
{
    if (!running_) return;
    const bool cancelled = cancelRequested_;
    for (int index = next_; index < int(results_.size()); ++index) {
        results_[size_t(index)].Outcome = JobOutcome::Canceled;
        emit FileFinished(index, JobOutcome::Canceled, QString());
    }
    if (!cancelled && options_.Album) {
        const std::vector<const audio::LoudnessMeter*> meters = Meters();
        album_ = MeasureAlbum(meters);
    }
    if (options_.WriteTags) {
        for (size_t index = 0; index < results_.size(); ++index) {
            LoudnessResult& result = results_[index];
            if (result.Outcome != JobOutcome::Done) continue;
            if (cancelled) {
                result.Outcome = JobOutcome::Canceled;
            } else if (!TagFileInPlace(result.Path, ReplayGainOf(result.Figures, album_),
                                       &result.Error)) {
                result.Outcome = JobOutcome::Failed;
            }
            emit FileFinished(int(index), result.Outcome, result.Error);
        }
    }
    running_ = false;
    cancelRequested_ = false;
    end_.Send([this, cancelled] { emit Finished(cancelled); });
}
