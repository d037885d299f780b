#include "jobs/BurnJob.h"

#include "audio/AudioInformation2.h"
#include "core/Helpers.h"
#include "jobs/BurnerDrives.h"
#include "jobs/FoxBurnerSDK.h"
#include "jobs/PaddedTrack.h"
#include "platform/SleepInhibitor.h"
#include "platform/TickCount.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

ProjectSizeResult MeasureProject(const QStringList& paths, bool audioCd, bool anyFile)
{
    std::vector<ProjectEntryFacts> facts;
    audio::TAudioInformation2 information;
    information.SetUseWMA(true);
    for (const QString& path : paths) {
        const QFileInfo file(path);
        ProjectEntryFacts entry;
        entry.Exists = file.isFile();
        entry.Format = FormatOfFile(path);
        if (entry.Exists && !entry.Format.isEmpty()) {
            information.OpenFile(path);
            entry.DurationMs = information.Duration();
        }
        if (anyFile && entry.Format.isEmpty()) entry.Format = QStringLiteral("DATA");
        entry.Bytes = entry.Exists ? file.size() : 0;
        facts.push_back(entry);
    }
    return ProjectSize(facts, audioCd);
}

const QString BurnJob::kSuccess = QStringLiteral("Burn Success!");
const QString BurnJob::kAborted = QStringLiteral("Burn Abort!");

BurnJob::BurnJob(TFoxBurnerSDK& sdk, BurnRequest request, QObject* parent)
    : Job(parent), sdk_(sdk), request_(std::move(request))
{
    connect(&sdk_, &TFoxBurnerSDK::Process, this,
            [this](float percent, float deviceBuffer, float, double, double) {
                if (!Running()) return;
                const int p = std::clamp(int(percent), 0, 100);
                const int buffer = std::clamp(int(deviceBuffer), 0, 100);
                emit BurnProgress(p, buffer, ElapsedMs());
                emit Progress(p);
            });
    connect(&sdk_, &TFoxBurnerSDK::Finalize, this, [this] {
        if (Running()) emit StatusText(QStringLiteral("Finalize Disc..."));
    });
    connect(&sdk_, &TFoxBurnerSDK::BurnDone, this, &BurnJob::BurnDone);
}

BurnJob::~BurnJob()
{
    // The engine must not go on writing for a job nobody follows.
    if (Running() && sdk_.Active()) sdk_.AbortBurn();
}

int64_t BurnJob::ElapsedMs() const
{
    return startTick_ ? platform::TickCount() - startTick_ : 0;
}

bool BurnJob::Refuse(const QString& reason)
{
    sleepLock_.reset();
    return Job::Refuse(reason);
}

bool BurnJob::CheckTrackLengths()
{
    if (request_.BurnType != kBurnAudioCd) return true;
    audio::TAudioInformation2 information;
    information.SetUseWMA(true);
    for (int i = 0; i < request_.Files.size(); ++i) {
        QString& path = request_.Files[i];
        information.OpenFile(path);
        const int64_t duration = information.Duration();
        if (duration <= 0 || duration >= kShortestAudioCdTrackMs) continue;
        if (!request_.PadShortTracks)
            return Refuse(ShortTrackText(path, duration) +
                          QStringLiteral(" Choose \"Pad short tracks with silence\" to burn it "
                                         "padded to 4 seconds, or remove it."));
        if (!paddedFolder_) paddedFolder_ = std::make_unique<QTemporaryDir>();
        // One folder per track keeps the name, which becomes the track's title without tags.
        const QString folder = paddedFolder_->filePath(QString::number(i));
        const QString padded =
            folder + '/' + QFileInfo(path).completeBaseName() + QStringLiteral(".wav");
        QString error;
        if (!paddedFolder_->isValid() || !QDir().mkpath(folder) ||
            !WritePaddedTrack(path, padded, &error))
            return Refuse(error.isEmpty() ? ShortTrackText(path, duration) +
                                                QStringLiteral(" It cannot be padded here.")
                                          : error);
        path = padded;
    }
    return true;
}

bool BurnJob::Start()
{
    const EndReport::Starting starting(endReport_);
    if (Running()) return false;
    if (!CheckTrackLengths()) return false;
    try {
        sdk_.RequireActive();
        sdk_.SelectDevice(request_.Device);
        if (!sdk_.DeviceReady()) return Refuse(QStringLiteral("Please insert a writable disc!"));
        if (!sdk_.ReadMediumInfo())
            emit Notice(QStringLiteral("Burner Get Medium Information Error"));
        const TMediumInfo& medium = sdk_.Medium();
        if (!MediumUsable(medium.Code, medium.Status, request_.BurnType))
            return Refuse(QStringLiteral("Please insert a writable disc!"));
        if (double(request_.ProjectBytes) > medium.Free) return Refuse(kNotEnoughSpace);

        BeginRun();
        startTick_ = platform::TickCount();
        sleepLock_ = std::make_unique<platform::SleepInhibitor>(QStringLiteral("Burning a disc"));
        PrepareProject();
        const bool started = sdk_.PrepareBurn() && sdk_.StartBurn();
        if (!started) {
            const QString engine = sdk_.ErrorText();
            QString text = QStringLiteral("Please insert a writable disc.");
            if (!engine.isEmpty()) text += QStringLiteral("\n") + engine;
            return Refuse(text);
        }
        return true;
    } catch (const EFoxBurnerSDK& error) {
        return Refuse(error.Message());
    }
}

void BurnJob::PrepareProject()
{
    sdk_.ClearProject();
    if (request_.BurnType == kBurnAudioCd) {
        sdk_.NewProject(0);
        emit StatusText(QStringLiteral("Preparing Audio CD ..."));
        emit ProgressCaptionChanged(QStringLiteral("Decode Progress:"));
        for (const QString& path : request_.Files) {
            if (sdk_.AddProjectFile(path, QStringLiteral("\\"), QString(), false, 0)) continue;
            emit Notice(QStringLiteral("AddFile failed - error %1 (%2)")
                            .arg(sdk_.LastError())
                            .arg(sdk_.ErrorText()));
        }
        emit StatusText(QStringLiteral("Burning Audio CD ..."));
        emit ProgressCaptionChanged(QStringLiteral("Burn Progress:"));
    } else {
        sdk_.NewProject(2);
        // The new files go after the disc's last session, keeping what is on it.
        if (sdk_.ReadMediumInfo() && sdk_.Medium().Sessions > 0 && sdk_.Medium().LastSession > 0)
            sdk_.Options().SetSessionToImport(sdk_.Medium().LastSession);
        for (const QString& path : request_.Files)
            sdk_.AddProjectFile(path, QString(), QString(), false, 0);
        emit StatusText(BurningActivity(request_.BurnType));
    }
    sdk_.SelectDevice(request_.Device);
    TBurningOptions& options = sdk_.Options();
    options.SetSwitch(osTestBurn, request_.TestOnly);
    options.SetSwitch(osFinalize, request_.Finalize);
    options.SetSwitch(osJolietFileSystem, request_.Joliet);
    options.SetSwitch(osEjectAfterBurn, request_.Eject);
    if (request_.SetVolumeLabel) options.SetVolumeLabel(request_.VolumeLabel);
}

void BurnJob::Cancel()
{
    if (!Running()) return;
    RequestCancel();
    try {
        sdk_.AbortBurn();
    } catch (const EFoxBurnerSDK&) {
    }
}

void BurnJob::BurnDone(const QString& error)
{
    if (!Running()) return;
    sleepLock_.reset();
    // The project was made for this burn; clearing it removes its decoded tracks now.
    try {
        sdk_.ClearProject();
    } catch (const EFoxBurnerSDK&) {
    }
    if (CancelRequested()) {
        resultText_ = kAborted;
        EndRun(JobOutcome::Canceled);
    } else if (!error.isEmpty()) {
        // The engine said the burn failed: its words, never a success.
        resultText_ = QStringLiteral("Burn failed: ") + error;
        EndRun(JobOutcome::Failed, error);
    } else {
        resultText_ = QStringLiteral("Burn Time: ") + FormatMinutesSeconds(ElapsedMs()) +
                      QStringLiteral("\r\n") + kSuccess;
        EndRun(JobOutcome::Done);
    }
}
