#include "jobs/RipJob.h"

#include "audio/TrackTags.h"
#include "audio/cd/SheetReader.h"
#include "core/Helpers.h"
#include "jobs/ConversionRules.h"
#include "jobs/LoudnessScan.h"
#include "jobs/NormalizeRules.h"
#include "jobs/RipSheets.h"
#include "platform/FileSync.h"
#include "platform/MessageEvent.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <unistd.h>

const QString RipJob::kCanceled = QStringLiteral("Canceled");
const QString RipJob::kFailed = QStringLiteral("Failed");

namespace {

// A sheet is read when the disc is, so that a faulty one is reported as the grabber finds it.
audio::cd::CdDrive DriveOf(const QString& device)
{
    audio::cd::CdDrive drive;
    drive.IsImage = audio::cd::IsSheetName(device);
    drive.Device = drive.IsImage ? QFileInfo(device).absoluteFilePath() : device;
    drive.Letter = QFileInfo(device).fileName();
    return drive;
}

QString Hex(uint32_t value)
{
    return QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

} // namespace

QString RipJob::RetryLogText(int retry, int maxRetries, int sector)
{
    return QStringLiteral("Attempt%1%2 attempts of reading the track sector %3")
        .arg(retry)
        .arg(maxRetries)
        .arg(sector);
}

RipJob::RipJob(RipRequest request, PublishedSettings settings, QObject* parent)
    : Job(parent), request_(std::move(request)), settings_(std::move(settings)),
      naming_(RipNaming::From(settings_, request_.Pattern)),
      grabber_([drive = DriveOf(request_.Device)] { return std::vector{drive}; }),
      effectsPass_([](const QString& track, const EffectTable& table, const EffectsOutput& output,
                      const EffectsProgress& progress, const std::atomic_bool& abort) {
          return ApplyEffects(track, table, output, progress, abort);
      })
{
    connect(&grabber_, &audio::TAudioCDGrabber2::OnGrabRetry, this, [this](int retry, int sector) {
        retries_ = std::max(retries_, retry);
        emit Log(RetryLogText(retry, grabber_.MaxRetries(), sector));
        emit GrabRetry(retry, sector);
    });
}

RipJob::~RipJob()
{
    // The lookup ends by its own deadline; its queued end goes with this object.
    if (lookup_.joinable()) lookup_.join();
    if (TRipper* worker = worker_) {
        worker->Cancel();
        worker->Abandon();
        worker_ = nullptr;
        RemoveScratch();
    }
}

bool RipJob::Start()
{
    const EndReport::Starting starting(endReport_);
    if (Running()) return false;
    if (request_.Tracks.empty()) return Refuse(QStringLiteral("no track is chosen"));
    if (RipFormatName(request_.Format).isEmpty())
        return Refuse(QStringLiteral("no such output format"));
    if (request_.ReadOffset < kReadOffsets.Low || request_.ReadOffset > kReadOffsets.High)
        return Refuse(QStringLiteral("a read offset correction of %1 samples is out of range")
                          .arg(request_.ReadOffset));
    if (const QString error = grabber_.OpenFirstDrive(); !error.isEmpty()) return Refuse(error);
    if (request_.LockTray) grabber_.LockTray();
    grabber_.SetReadOffset(request_.ReadOffset);
    results_.clear();
    outputMeters_.clear();
    grabbed_.clear();
    logFile_.clear();
    cueFile_.clear();
    playListFile_.clear();
    BeginRun();
    jobIndex_ = 0;
    phases_ = RipPhaseCount(request_.Effects, request_.Format, settings_);
    measuresAfterGrab_ = RipMeasuresAfterGrab(request_.Effects, settings_);
    albumGain_ = settings_.Normalize && settings_.NormalizeAlbum;
    encoding_ = false;
    accurateRip_.reset();
    cover_ = {};
    coverNote_.clear();
    coverFile_.clear();
    coverTried_ = false;
    if (request_.AccurateRipUrl.isEmpty() && !WantsCover())
        StartJob();
    else
        LookUp();
    return true;
}

bool RipJob::WantsCover() const
{
    return settings_.UseCoverArt && !request_.ReleaseId.isEmpty() &&
           !settings_.CoverArtUrl.isEmpty();
}

void RipJob::LookUp()
{
    if (!request_.AccurateRipUrl.isEmpty())
        emit Log(QStringLiteral("AccurateRip: looking the disc up at ") + request_.AccurateRipUrl);
    audio::cd::CoverArtSource cover;
    if (WantsCover()) {
        cover.Url = settings_.CoverArtUrl;
        cover.ImageHosts = settings_.CoverImageHosts;
        cover.TimeoutSeconds = request_.LookupTimeoutSeconds;
        cover.Email = settings_.CddbEmail;
        emit Log(QStringLiteral("Cover art: asking %1 for release %2")
                     .arg(cover.Url, request_.ReleaseId));
    }
    lookup_ = std::thread([this, toc = grabber_.Toc(), url = request_.AccurateRipUrl,
                           timeout = request_.LookupTimeoutSeconds, release = request_.ReleaseId,
                           wantsCover = WantsCover(), cover] {
        // Side by side, so the two together take no longer than the time-out.
        Lookups found;
        std::thread coverFetch;
        if (wantsCover)
            coverFetch = std::thread([&found, &release, &cover] {
                found.Cover = audio::cd::FetchFrontCover(release, cover);
            });
        if (!url.isEmpty()) found.AccurateRip = audio::cd::LookUpAccurateRip(toc, url, timeout);
        if (coverFetch.joinable()) coverFetch.join();
        QMetaObject::invokeMethod(
            this, [this, found = std::move(found)] { LookupsEnded(found); }, Qt::QueuedConnection);
    });
}

void RipJob::LookupsEnded(Lookups found)
{
    lookup_.join();
    if (found.AccurateRip && !found.AccurateRip->Failure.isEmpty()) {
        emit Log(found.AccurateRip->Failure);
        emit LookupFailed(found.AccurateRip->Failure);
    }
    accurateRip_ = std::move(found.AccurateRip);
    if (found.Cover) {
        cover_ = found.Cover->Cover;
        coverNote_ = cover_.IsEmpty() ? found.Cover->Failure
                                      : QStringLiteral("Cover art: %1, %2 bytes, embedded")
                                            .arg(cover_.MimeType)
                                            .arg(cover_.Data.size());
        emit Log(coverNote_);
        if (cover_.IsEmpty()) emit CoverFailed(found.Cover->Failure);
    }
    if (CancelRequested()) {
        End(JobOutcome::Canceled, {});
        return;
    }
    StartJob();
}

int RipJob::AudioIndexOf(int trackNumber) const
{
    int index = 0;
    for (const audio::cd::CdTrack& track : audio::cd::TocTracks(grabber_.Toc())) {
        if (track.Number == trackNumber) return index;
        if (track.Mode == audio::cd::kModeAudio) ++index;
    }
    return -1;
}

void RipJob::Cancel()
{
    if (!Running()) return;
    RequestCancel(); // during the lookups, taken when they end
    if (worker_) worker_->Cancel();
}

void RipJob::StartJob()
{
    const RipTrack& track = request_.Tracks[size_t(jobIndex_)];
    grabber_.SetCurrentSession(track.Session);
    grabber_.SetCurrentTrack(track.Track);
    if (grabber_.TrackIsSkipped()) {
        emit TrackSkipped(jobIndex_, track.Row);
        NextJob();
        return;
    }
    grabber_.SetGrabMode(request_.GrabMode);
    QString grabExtension;
    if (request_.Effects || measuresAfterGrab_) {
        grabExtension = QStringLiteral(".wav");
        writer_.SetUseWMA(false);
        writer_.SetWAVFormat(44100, 2, 16);
    } else {
        grabExtension = RipFormatExtension(request_.Format);
        SetUpRipWriter(request_.Format, settings_, writer_);
    }
    emit Log(QStringLiteral("Grab track to ") + grabExtension);
    retries_ = 0;
    const QString base =
        BuildRipFileName(naming_, track.Album, track.Artist, TwoDigits(track.Row + 1), track.Title);
    if (base.isEmpty()) {
        End(JobOutcome::Failed, QStringLiteral("no file name pattern is chosen in the options"));
        return;
    }
    target_ = RipTargetName(base, RipFormatExtension(request_.Format), settings_.RipAddNew,
                            [this](const QString& path) { return TargetTaken(path); });
    if (request_.KeepExisting && QFileInfo::exists(target_)) {
        KeepTrack(track);
        return;
    }
    grabFile_ = ConversionWritePath(base + grabExtension);
    encodeFile_.clear();
    writer_.CreateFile(grabFile_, 0);
    writer_.SetInputFormat(44100, 2);
    if (writer_.ErrorCode() != audio::TAudioFile2::kNoError) {
        End(JobOutcome::Failed,
            QStringLiteral("cannot create %1: %2").arg(target_, writer_.ErrorText()));
        return;
    }
    // Named once the grab's file exists, so a WAV's two scratch files never share a name.
    if (phases_ >= 3 || measuresAfterGrab_) encodeFile_ = ConversionWritePath(target_);
    emit Log(QStringLiteral("Format: ") + writer_.FormatText());
    emit TrackStarted(jobIndex_, track.Row, target_);

    RipTrackPlan plan = LoudnessPlan();
    plan.GrabFile = grabFile_;
    plan.EncodeFile = encodeFile_;
    plan.FirstTrack = grabber_.TrackIsFirstAudio();
    plan.LastTrack = grabber_.TrackIsLastAudio();
    plan.RunEffects = request_.Effects;
    plan.Effects = request_.EffectChain;
    if (albumGain_) plan.Part = RipTrackPlan::Stage::UntilEncode;
    StartWorker(std::move(plan));
}

RipTrackPlan RipJob::LoudnessPlan() const
{
    RipTrackPlan plan;
    plan.Format = request_.Format;
    plan.Phases = phases_;
    plan.MeasureSource = settings_.Normalize;
    plan.MeasureOutput = settings_.WriteReplayGain;
    plan.MeasureChannels = RipFormatChannels(request_.Format, settings_);
    plan.Normalize = settings_.Normalize;
    plan.TargetLufs = settings_.NormalizeLufs;
    return plan;
}

void RipJob::StartEncoding()
{
    std::vector<const audio::LoudnessMeter*> meters;
    for (const Grabbed& track : grabbed_)
        meters.push_back(track.Meter ? &*track.Meter : nullptr);
    const std::optional<AlbumLoudness> album = MeasureAlbum(meters);
    albumGainDb_ =
        album ? audio::NormalizeGainDb(album->Lufs, album->Peak, settings_.NormalizeLufs) : 0.0;
    emit Log(QStringLiteral("Album gain: %1 dB").arg(albumGainDb_, 0, 'f', 2));
    encoding_ = true;
    encodeIndex_ = 0;
    StartEncode();
}

void RipJob::StartEncode()
{
    const Grabbed& track = grabbed_[encodeIndex_];
    jobIndex_ = track.Index;
    target_ = track.Target;
    grabFile_ = track.GrabFile;
    encodeFile_ = ConversionWritePath(target_);
    RipTrackPlan plan = LoudnessPlan();
    plan.GrabFile = grabFile_;
    plan.EncodeFile = encodeFile_;
    plan.GainDb = albumGainDb_;
    plan.Part = RipTrackPlan::Stage::EncodeOnly;
    StartWorker(std::move(plan));
}

void RipJob::StartWorker(RipTrackPlan plan)
{
    auto* worker = new TRipper(grabber_, writer_, std::move(plan), settings_, effectsPass_, this);
    if (blockHook_)
        worker->SetBlockHook([hook = blockHook_, job = jobIndex_](int block) { hook(job, block); });
    worker->SetFreeOnTerminate(true);
    worker->SetOnTerminate([this, worker] { WorkerEnded(worker); });
    worker_ = worker;
    worker->Start();
}

void RipJob::customEvent(QEvent* event)
{
    if (event->type() != platform::MessageEvent::Type()) return QObject::customEvent(event);
    const auto* message = static_cast<const platform::MessageEvent*>(event);
    if (!worker_ || jobIndex_ < 0) return;
    const int track = RipTrackPercent(message->Message(), int(message->LParam()), phases_);
    if (message->Message() == kRipEffectsMessage) emit EffectRunning(worker_->EffectName());
    ReportProgress(request_.Tracks[size_t(jobIndex_)].Row, track,
                   albumGain_
                       ? RipAlbumTotalPercent(track, jobIndex_, JobCount(), phases_, encoding_)
                       : RipTotalPercent(track, jobIndex_, JobCount()));
}

void RipJob::ReportProgress(int row, int trackPercent, int totalPercent)
{
    emit TrackProgress(jobIndex_, row, trackPercent, totalPercent);
    emit Progress(totalPercent);
}

void RipJob::RemoveScratch()
{
    for (const QString& file : {grabFile_, encodeFile_})
        if (!file.isEmpty()) QFile::remove(file);
    for (const Grabbed& track : grabbed_)
        QFile::remove(track.GrabFile);
    grabbed_.clear();
}

void RipJob::WorkerEnded(TRipper* worker)
{
    worker_ = nullptr;
    grabber_.StopGrab();
    writer_.CloseFile();
    const RipTrack& track = request_.Tracks[size_t(jobIndex_)];
    if (CancelRequested()) {
        RemoveScratch();
        End(JobOutcome::Canceled, {});
        return;
    }
    if (worker->Failed()) {
        RemoveScratch();
        End(JobOutcome::Failed, QStringLiteral("%1: %2").arg(target_, worker->ErrorText()));
        return;
    }
    if (encoding_) {
        if (FinishTrack(worker, grabbed_[encodeIndex_].Result)) {
            QFile::remove(grabFile_);
            if (++encodeIndex_ < grabbed_.size())
                StartEncode();
            else
                NextJob();
        }
        return;
    }
    RipResult result = TrackFacts(track);
    result.Sectors = worker->SectorsRead();
    result.Retries = retries_;
    result.AccurateRipV1 = worker->Checksums().AccurateRipV1();
    result.AccurateRipV2 = worker->Checksums().AccurateRipV2();
    result.Crc32 = worker->Checksums().Crc32();
    if (albumGain_) {
        grabbed_.push_back(
            {jobIndex_, target_, grabFile_, result, std::move(worker->SourceMeter())});
        grabFile_.clear();
        NextJob();
        return;
    }
    if (FinishTrack(worker, result)) NextJob();
}

bool RipJob::FinishTrack(TRipper* worker, RipResult result)
{
    const RipTrack& track = request_.Tracks[size_t(jobIndex_)];
    const QString written = encodeFile_.isEmpty() ? grabFile_ : encodeFile_;
    if (accurateRip_ && accurateRip_->Outcome != audio::cd::AccurateRipDisc::kFailed)
        result.AccurateRip = audio::cd::VerdictFor(*accurateRip_, AudioIndexOf(result.TrackNumber),
                                                   result.AccurateRipV1, result.AccurateRipV2);
    if (QString error; !WriteTags(written, track, result, &error))
        emit Log(QStringLiteral("cannot tag %1: %2").arg(target_, error));
    std::optional<audio::LoudnessMeter>& meter = worker->OutputMeter();
    if (settings_.WriteReplayGain) {
        QString error;
        const bool tagged = meter && audio::WriteReplayGainTags(
                                         written, ReplayGainOf(meter->Figures(), {}), &error);
        if (!tagged) {
            RemoveScratch();
            End(JobOutcome::Failed,
                QStringLiteral("cannot write the ReplayGain of %1: %2").arg(target_, error));
            return false;
        }
    }
    if (!platform::MoveFileInPlace(written, target_)) {
        RemoveScratch();
        End(JobOutcome::Failed, QStringLiteral("cannot put %1 in place").arg(target_));
        return false;
    }
    Placed(target_);
    result.GainDb = worker->AppliedGainDb();
    if (settings_.Normalize) emit Log(QStringLiteral("Gain: %1 dB").arg(result.GainDb, 0, 'f', 2));
    results_.push_back(result);
    outputMeters_.push_back(std::move(meter));
    WriteCompanions();
    ReportProgress(track.Row, 100,
                   albumGain_ ? RipAlbumTotalPercent(100, jobIndex_, JobCount(), phases_, true)
                              : RipTotalPercent(100, jobIndex_, JobCount()));
    emit TrackRipped(jobIndex_, result);
    if (result.AccurateRip) emit StatusChanged(track.Row, result.AccurateRip->Text());
    return true;
}

void RipJob::Placed(const QString& path)
{
    if (!placed_.contains(path)) placed_.append(path);
}

// Every track of the run gets the album's figures, measured over all of them as one programme.
bool RipJob::WriteAlbumGain()
{
    std::vector<const audio::LoudnessMeter*> meters;
    for (const auto& meter : outputMeters_)
        meters.push_back(meter ? &*meter : nullptr);
    const std::optional<AlbumLoudness> album = MeasureAlbum(meters);
    for (size_t index = 0; index < results_.size(); ++index) {
        if (!outputMeters_[index]) continue;
        QString error;
        if (!TagFileInPlace(results_[index].Path,
                            ReplayGainOf(outputMeters_[index]->Figures(), album), &error)) {
            jobIndex_ = -1; // every track is whole; only its album figures are missing
            End(JobOutcome::Failed, error);
            return false;
        }
    }
    return true;
}

RipResult RipJob::TrackFacts(const RipTrack& track) const
{
    RipResult result;
    result.Row = track.Row;
    result.TrackNumber = grabber_.TrackNumber();
    result.Path = target_;
    result.Title = track.Title;
    result.Artist = track.Artist;
    result.Isrc = grabber_.TrackIsrc();
    result.Pregap = grabber_.TrackPregapSectors();
    return result;
}

void RipJob::KeepTrack(const RipTrack& track)
{
    RipResult result = TrackFacts(track);
    result.Sectors = grabber_.TrackSectors();
    result.Kept = true;
    // In the sheets and the log beside the others, so that they still name the whole rip.
    results_.push_back(result);
    outputMeters_.emplace_back();
    WriteCompanions();
    ReportProgress(track.Row, 100, RipTotalPercent(100, jobIndex_, JobCount()));
    emit TrackKept(jobIndex_, result);
    NextJob();
}

void RipJob::NextJob()
{
    if (!encoding_ && jobIndex_ + 1 < JobCount()) {
        ++jobIndex_;
        StartJob();
        return;
    }
    if (albumGain_ && !encoding_ && !grabbed_.empty()) {
        StartEncoding();
        return;
    }
    if (settings_.WriteReplayGain && !WriteAlbumGain()) return;
    End(JobOutcome::Done, {});
}

// The tracks and companions are put in place unsynced as they are done, so the rip waits for
// the disk once, here, for every file it wrote, however the run ends.
QString RipJob::SyncPlaced()
{
    QString unsynced;
    QStringList folders;
    for (const QString& path : placed_) {
        if (!platform::SyncFile(path) && unsynced.isEmpty()) unsynced = path;
        const QString folder = QFileInfo(path).absolutePath();
        if (!folders.contains(folder)) folders.append(folder);
    }
    for (const QString& folder : folders)
        if (!platform::SyncFolder(folder) && unsynced.isEmpty()) unsynced = folder;
    placed_.clear();
    return unsynced;
}

void RipJob::End(JobOutcome outcome, QString reason)
{
    if (outcome != JobOutcome::Done && jobIndex_ >= 0 && jobIndex_ < JobCount())
        emit StatusChanged(request_.Tracks[size_t(jobIndex_)].Row,
                           outcome == JobOutcome::Canceled ? kCanceled : kFailed);
    jobIndex_ = -1;
    if (const QString unsynced = SyncPlaced(); !unsynced.isEmpty()) {
        const QString failure = QStringLiteral("cannot write %1 to the disk").arg(unsynced);
        emit Log(failure);
        if (outcome == JobOutcome::Done) {
            outcome = JobOutcome::Failed;
            reason = failure;
        }
    }
    if (request_.LockTray) grabber_.UnlockTray();
    if (request_.AutoEject) grabber_.EjectTray();
    EndRun(outcome, reason);
}

bool RipJob::WriteTags(const QString& path, const RipTrack& track, const RipResult& result,
                       QString* error) const
{
    audio::TrackTags tags;
    tags.Title = track.Title.trimmed();
    tags.Artist = track.Artist.trimmed();
    tags.Album = track.Album.trimmed();
    // A compilation's tracks keep their own artists and share the disc's.
    if (DiscArtist().trimmed() != tags.Artist) tags.AlbumArtist = DiscArtist().trimmed();
    tags.Track = track.Row + 1;
    if (request_.Year > 0) tags.Date = QString::number(request_.Year);
    tags.Genre = request_.Genre.trimmed();
    tags.Isrc = result.Isrc;
    tags.Cover = cover_;
    const auto extra = [&tags](const QString& name, const QString& value) {
        if (!value.trimmed().isEmpty()) tags.Extra.insert(name, value.trimmed());
    };
    for (const auto& [name, value] : track.Tags)
        extra(name, value);
    extra(QStringLiteral("ACCURATERIPV1"), Hex(result.AccurateRipV1));
    extra(QStringLiteral("ACCURATERIPV2"), Hex(result.AccurateRipV2));
    extra(QStringLiteral("CRC32"), Hex(result.Crc32));
    if (result.AccurateRip) {
        extra(QStringLiteral("ACCURATERIPRESULT"), result.AccurateRip->Text());
        extra(QStringLiteral("ACCURATERIPCONFIDENCE"),
              QString::number(result.AccurateRip->Confidence));
    }
    if (settings_.UseAll) {
        tags.Comment = settings_.Comments.trimmed();
        extra(QStringLiteral("COPYRIGHT"), settings_.CopyRight);
        extra(QStringLiteral("URL"), settings_.Url);
        extra(QStringLiteral("ENCODEDBY"), settings_.EncodeBy);
    }
    return audio::WriteTrackTags(path, tags, error);
}

bool RipJob::TargetTaken(const QString& path) const
{
    for (const RipResult& result : results_)
        if (IsSameFile(result.Path, path)) return true;
    for (const Grabbed& track : grabbed_)
        if (IsSameFile(track.Target, path)) return true;
    return false;
}

QString RipJob::DiscAlbum() const
{
    return request_.DiscAlbum.trimmed().isEmpty() ? request_.Tracks.front().Album
                                                  : request_.DiscAlbum;
}

QString RipJob::DiscArtist() const
{
    return request_.DiscArtist.trimmed().isEmpty() ? request_.Tracks.front().Artist
                                                   : request_.DiscArtist;
}

namespace {

// Writes the file under a scratch name and puts it in place whole, unsynced; false when it
// cannot.
bool WriteFileInPlace(const QString& path, const QByteArray& bytes)
{
    const QString scratch = ConversionWritePath(path);
    QFile file;
    const int fd = platform::CreateFreshFile(scratch);
    if (fd < 0) return false;
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    if (written && platform::MoveFileInPlace(scratch, path)) return true;
    QFile::remove(scratch);
    return false;
}

} // namespace

// The log, cue sheet and play list beside the first track, rewritten after every track, so that
// they name exactly the tracks in place when the run ends, however it ends.
void RipJob::WriteCompanions()
{
    if (results_.empty()) return;
    const QString folder = QFileInfo(results_.front().Path).absolutePath();
    if (logFile_.isEmpty())
        logFile_ = RipCompanionName(folder, DiscAlbum(), QStringLiteral(".log"));
    if (WriteFileInPlace(logFile_, LogText().toUtf8()))
        Placed(logFile_);
    else
        emit Log(QStringLiteral("cannot write the rip log %1").arg(logFile_));
    if (settings_.RipWriteSheets) WriteSheets(folder);
    if (!cover_.IsEmpty() && !coverTried_) WriteCover(folder);
}

// Once per run; a cover the folder already holds is the user's and stays.
void RipJob::WriteCover(const QString& folder)
{
    const QString path = QDir(folder).filePath(cover_.MimeType == QLatin1String("image/png")
                                                   ? QStringLiteral("cover.png")
                                                   : QStringLiteral("cover.jpg"));
    coverTried_ = true;
    if (QFileInfo(path).exists() || QFileInfo(path).isSymLink())
        emit Log(QStringLiteral("Cover art: %1 is already there and stays").arg(path));
    else if (WriteFileInPlace(path, cover_.Data))
        Placed(coverFile_ = path);
    else
        emit Log(QStringLiteral("Cover art: cannot write %1").arg(path));
}

QString RipJob::LogText() const
{
    QString text;
    QTextStream out(&text);
    out << "Vireo Audio Converter rip log, " << QDateTime::currentDateTime().toString(Qt::ISODate)
        << "\n\n";
    out << "Drive:      " << request_.Device << "\n";
    out << "Album:      " << DiscAlbum() << "\n";
    out << "Artist:     " << DiscArtist() << "\n";
    if (!grabber_.CatalogNumber().isEmpty())
        out << "Catalog:    " << grabber_.CatalogNumber() << "\n";
    out << "Grab mode:  " << GrabModeName(request_.GrabMode) << "\n";
    out << "Read offset correction: " << ReadOffsetText(request_.ReadOffset) << " samples\n";
    out << "Format:     " << RipFormatName(request_.Format) << "\n";
    if (!coverNote_.isEmpty()) out << coverNote_ << "\n";
    out << "\n";
    for (const RipResult& r : results_) {
        out << "Track " << TwoDigits(r.Row + 1) << " (disc track " << r.TrackNumber << ")\n";
        out << "  File:            " << r.Path << "\n";
        if (!r.Isrc.isEmpty()) out << "  ISRC:            " << r.Isrc << "\n";
        out << "  Sectors:         " << r.Sectors << "\n";
        if (r.Kept) {
            out << "  Kept:            the file was there already; not read again\n\n";
            continue;
        }
        out << "  Retries:         " << r.Retries << "\n";
        out << "  AccurateRip v1:  " << Hex(r.AccurateRipV1) << "\n";
        out << "  AccurateRip v2:  " << Hex(r.AccurateRipV2) << "\n";
        out << "  CRC32:           " << Hex(r.Crc32) << "\n";
        if (r.AccurateRip) out << "  AccurateRip:     " << r.AccurateRip->Text() << "\n";
        if (settings_.Normalize)
            out << "  Gain:            " << QString::number(r.GainDb, 'f', 2) << " dB\n";
        out << "\n";
    }
    if (accurateRip_) {
        std::vector<audio::cd::AccurateRipVerdict> verdicts;
        for (const RipResult& r : results_)
            if (r.AccurateRip) verdicts.push_back(*r.AccurateRip);
        out << (accurateRip_->Failure.isEmpty() ? audio::cd::AccurateRipSummary(verdicts)
                                                : accurateRip_->Failure)
            << "\n";
    }
    out.flush();
    return text;
}

void RipJob::WriteSheets(const QString& folder)
{
    const QDir dir(folder);
    std::vector<RipSheetTrack> tracks;
    for (size_t i = 0; i < results_.size(); ++i) {
        const RipResult& r = results_[i];
        tracks.push_back({dir.relativeFilePath(r.Path), r.Title, r.Artist, r.Isrc, r.Sectors,
                          r.Pregap, i > 0 && r.TrackNumber == results_[i - 1].TrackNumber + 1});
    }
    const RipSheetDisc disc{DiscAlbum(), DiscArtist(), request_.Genre, grabber_.CatalogNumber(),
                            request_.Year};
    const std::optional<QString> cue = RipCueSheet(disc, tracks);
    const QString cueFile = RipCompanionName(folder, DiscAlbum(), QStringLiteral(".cue"));
    const QString playList = RipCompanionName(folder, DiscAlbum(), QStringLiteral(".m3u"));
    if (!cue)
        emit Log(QStringLiteral("no cue sheet: a file name holds a quote or a control character"));
    else if (WriteFileInPlace(cueFile, cue->toUtf8()))
        Placed(cueFile_ = cueFile);
    else
        emit Log(QStringLiteral("cannot write the cue sheet %1").arg(cueFile));
    if (WriteFileInPlace(playList, RipPlayList(tracks).toUtf8()))
        Placed(playListFile_ = playList);
    else
        emit Log(QStringLiteral("cannot write the play list %1").arg(playList));
}
