#include "jobs/RipJob.h"

#include "core/Helpers.h"
#include "jobs/ConversionRules.h"
#include "platform/FileSync.h"
#include "platform/MessageEvent.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <taglib/fileref.h>
#include <taglib/tpropertymap.h>

const QString RipJob::kCanceled = QStringLiteral("Canceled");
const QString RipJob::kFailed = QStringLiteral("Failed");

namespace {

audio::cd::CdDrive DriveOf(const QString& device)
{
    if (const auto image = audio::cd::ImageDrive(device)) return *image;
    audio::cd::CdDrive drive;
    drive.Device = device;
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
    : QObject(parent), request_(std::move(request)), settings_(std::move(settings)),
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
    if (TRipper* worker = worker_) {
        worker->Cancel();
        worker->Abandon();
        worker_ = nullptr;
        RemoveScratch();
    }
}

bool RipJob::Start()
{
    if (running_) return false;
    errorText_.clear();
    if (request_.Tracks.empty()) {
        errorText_ = QStringLiteral("no track is chosen");
        return false;
    }
    if (RipFormatName(request_.FormatCode).isEmpty()) {
        errorText_ = QStringLiteral("no such output format");
        return false;
    }
    grabber_.Initialize();
    grabber_.SetCurrentDrive(1);
    grabber_.RefreshDisc();
    if (grabber_.DiscState() != 1 || grabber_.SessionCount() <= 0) {
        errorText_ = QStringLiteral("there is no readable disc in %1").arg(request_.Device);
        return false;
    }
    if (request_.LockTray)
        grabber_.LockTray();
    else
        grabber_.UnlockTray();
    results_.clear();
    logFile_.clear();
    cancelRequested_ = false;
    running_ = true;
    jobIndex_ = 0;
    phases_ = RipPhaseCount(request_.Effects, request_.FormatCode, settings_);
    StartJob();
    return true;
}

void RipJob::Cancel()
{
    if (!running_) return;
    cancelRequested_ = true;
    if (worker_) worker_->Cancel();
}

void RipJob::StartJob()
{
    const RipTrack& track = request_.Tracks[size_t(jobIndex_)];
    grabber_.SetCurrentSession(track.Session);
    grabber_.SetCurrentTrack(track.Track);
    if (grabber_.TrackFlagA() && grabber_.TrackFlagB()) {
        emit TrackSkipped(jobIndex_, track.Row);
        NextJob();
        return;
    }
    grabber_.SetGrabMode(request_.GrabMode);
    QString grabExtension;
    if (request_.Effects) {
        grabExtension = QStringLiteral(".wav");
        writer_.SetUseWMA(false);
        writer_.SetWAVFormat(44100, 2, 16);
    } else {
        grabExtension = RipFormatExtension(request_.FormatCode);
        writer_.SetUseWMA(request_.FormatCode == 4);
        SetUpWriter(RipFormatName(request_.FormatCode), settings_, writer_);
    }
    emit Log(QStringLiteral("Grab track to ") + grabExtension);
    retries_ = 0;
    const QString base =
        BuildRipFileName(naming_, track.Album, track.Artist, TwoDigits(track.Row + 1), track.Title);
    if (base.isEmpty()) {
        End(JobOutcome::Failed, QStringLiteral("no file name pattern is chosen in the options"));
        return;
    }
    target_ = base + RipFormatExtension(request_.FormatCode);
    grabFile_ = ConversionWritePath(base + grabExtension);
    encodeFile_ = phases_ >= 3 ? ConversionWritePath(target_) : QString();
    writer_.CreateFile(grabFile_, 0);
    writer_.SetInputFormat(44100, 2);
    if (writer_.ErrorCode() != audio::TAudioFile2::kNoError) {
        End(JobOutcome::Failed,
            QStringLiteral("cannot create %1: %2").arg(target_, writer_.ErrorText()));
        return;
    }
    emit Log(QStringLiteral("Format: ") + writer_.FormatText());
    emit TrackStarted(jobIndex_, track.Row, target_);

    RipTrackPlan plan;
    plan.GrabFile = grabFile_;
    plan.EncodeFile = encodeFile_;
    plan.FormatCode = request_.FormatCode;
    plan.Phases = phases_;
    plan.FirstTrack = grabber_.TrackIsFirstAudio();
    plan.LastTrack = grabber_.TrackIsLastAudio();
    plan.Effects = request_.EffectChain;
    auto* worker = new TRipper(grabber_, writer_, plan, settings_, effectsPass_, this);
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
    emit Progress(jobIndex_, request_.Tracks[size_t(jobIndex_)].Row, track,
                  RipTotalPercent(track, jobIndex_, JobCount()));
}

void RipJob::RemoveScratch()
{
    for (const QString& file : {grabFile_, encodeFile_})
        if (!file.isEmpty()) QFile::remove(file);
}

void RipJob::WorkerEnded(TRipper* worker)
{
    worker_ = nullptr;
    grabber_.StopGrab();
    writer_.CloseFile();
    const RipTrack& track = request_.Tracks[size_t(jobIndex_)];
    if (cancelRequested_) {
        RemoveScratch();
        End(JobOutcome::Canceled, {});
        return;
    }
    if (worker->Failed()) {
        RemoveScratch();
        End(JobOutcome::Failed, QStringLiteral("%1: %2").arg(target_, worker->ErrorText()));
        return;
    }
    const QString written = phases_ >= 3 ? encodeFile_ : grabFile_;
    WriteTags(written, track);
    if (!platform::PutFileInPlace(written, target_)) {
        RemoveScratch();
        End(JobOutcome::Failed, QStringLiteral("cannot put %1 in place").arg(target_));
        return;
    }
    RipResult result;
    result.Row = track.Row;
    result.TrackNumber = grabber_.TrackNumber();
    result.Path = target_;
    result.Sectors = worker->SectorsRead();
    result.Retries = retries_;
    result.AccurateRipV1 = worker->Checksums().AccurateRipV1();
    result.AccurateRipV2 = worker->Checksums().AccurateRipV2();
    result.Crc32 = worker->Checksums().Crc32();
    results_.push_back(result);
    WriteLog();
    emit Progress(jobIndex_, track.Row, 100, RipTotalPercent(100, jobIndex_, JobCount()));
    emit TrackRipped(jobIndex_, result);
    NextJob();
}

void RipJob::NextJob()
{
    if (jobIndex_ + 1 < JobCount()) {
        ++jobIndex_;
        StartJob();
        return;
    }
    End(JobOutcome::Done, {});
}

void RipJob::End(JobOutcome outcome, const QString& reason)
{
    if (outcome != JobOutcome::Done && jobIndex_ >= 0 && jobIndex_ < JobCount())
        emit StatusChanged(request_.Tracks[size_t(jobIndex_)].Row,
                           outcome == JobOutcome::Canceled ? kCanceled : kFailed);
    running_ = false;
    jobIndex_ = -1;
    outcome_ = outcome;
    errorText_ = reason;
    if (request_.LockTray) grabber_.UnlockTray();
    if (request_.AutoEject) grabber_.EjectTray();
    emit Finished(outcome);
}

bool RipJob::WriteTags(const QString& path, const RipTrack& track) const
{
    TagLib::FileRef file(QFile::encodeName(path).constData(), false);
    if (file.isNull() || !file.file()) return false;
    const auto text = [](const QString& value) {
        return TagLib::String(value.trimmed().toStdString(), TagLib::String::UTF8);
    };
    TagLib::PropertyMap properties = file.file()->properties();
    const auto put = [&](const char* key, const QString& value) {
        if (!value.trimmed().isEmpty()) properties.replace(key, TagLib::StringList(text(value)));
    };
    put("TITLE", track.Title);
    put("ARTIST", track.Artist);
    put("ALBUM", track.Album);
    put("TRACKNUMBER", QString::number(track.Row + 1));
    if (request_.Year > 0) put("DATE", QString::number(request_.Year));
    put("GENRE", request_.Genre);
    if (settings_.UseAll) {
        put("COMMENT", settings_.Comments);
        put("COPYRIGHT", settings_.CopyRight);
        put("URL", settings_.Url);
        put("ENCODEDBY", settings_.EncodeBy);
    }
    file.file()->setProperties(properties);
    return file.save();
}

void RipJob::WriteLog()
{
    if (results_.empty()) return;
    const RipTrack& first = request_.Tracks.front();
    if (logFile_.isEmpty())
        logFile_ = QFileInfo(results_.front().Path).absolutePath() + QLatin1Char('/') +
                   RipNameText(first.Album, QStringLiteral("Album")) + QStringLiteral(".log");
    QString text;
    QTextStream out(&text);
    out << "Vireo Audio Converter rip log, " << QDateTime::currentDateTime().toString(Qt::ISODate)
        << "\n\n";
    out << "Drive:      " << request_.Device << "\n";
    out << "Album:      " << first.Album << "\n";
    out << "Artist:     " << first.Artist << "\n";
    out << "Grab mode:  " << GrabModeNames().value(request_.GrabMode - 1) << "\n";
    out << "Format:     " << RipFormatName(request_.FormatCode) << "\n\n";
    for (const RipResult& r : results_) {
        out << "Track " << TwoDigits(r.Row + 1) << " (disc track " << r.TrackNumber << ")\n";
        out << "  File:            " << r.Path << "\n";
        out << "  Sectors:         " << r.Sectors << "\n";
        out << "  Retries:         " << r.Retries << "\n";
        out << "  AccurateRip v1:  " << Hex(r.AccurateRipV1) << "\n";
        out << "  AccurateRip v2:  " << Hex(r.AccurateRipV2) << "\n";
        out << "  CRC32:           " << Hex(r.Crc32) << "\n\n";
    }
    out.flush();
    const QString scratch = ConversionWritePath(logFile_);
    QFile file(scratch);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    file.write(text.toUtf8());
    file.close();
    if (!platform::PutFileInPlace(scratch, logFile_)) QFile::remove(scratch);
}
