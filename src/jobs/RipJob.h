#pragma once

#include "audio/AudioFile2.h"
#include "audio/LoudnessMeter.h"
#include "audio/cd/AccurateRipLookup.h"
#include "audio/cd/AudioCDGrabber2.h"
#include "audio/cd/CoverArt.h"
#include "jobs/EffectsPass.h"
#include "jobs/Job.h"
#include "jobs/RipRules.h"
#include "jobs/RipperThread.h"
#include "settings/PublishedSettings.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

// One ticked row of the track list: where the track is and the texts it is named and tagged by.
struct RipTrack
{
    int Session = 0; // from 0
    int Track = 0;   // within the session, from 0
    int Row = 0;     // in the track list, from 0
    QString Album{}, Artist{}, Title{};
    std::vector<std::pair<QString, QString>> Tags{}; // further tags from a lookup, by name
};

// What one rip run is asked to do beyond the settings.
struct RipRequest
{
    QString Device; // a drive node or a ".cue"/".toc" image
    std::vector<RipTrack> Tracks;
    RipFormat Format = RipFormat::Wav;
    audio::cd::GrabMode GrabMode = audio::cd::GrabMode::Fast;
    int ReadOffset = 0; // the drive's read offset correction in samples, within kReadOffsets
    bool Effects = false;
    EffectTable EffectChain;
    CustomRipPattern Pattern; // the custom pattern in force
    // The disc's own album and artist, for the log and the cue sheet; a track's may differ.
    QString DiscAlbum, DiscArtist;
    int Year = 0;
    QString Genre;
    bool LockTray = false; // for the run; a window that holds the lock itself leaves this off
    bool AutoEject = false;
    QString AccurateRipUrl; // the database's root; empty: no check
    // The MusicBrainz release that named the disc: with cover art in the settings its front
    // cover goes into every track and beside them. Empty: no cover.
    QString ReleaseId;
    int LookupTimeoutSeconds = 7;
    // A track whose file exists already is kept as it is and not read again.
    bool KeepExisting = false;
};

// What a finished track left behind.
struct RipResult
{
    int Row = 0;
    int TrackNumber = 0; // on the disc
    QString Path;
    QString Title, Artist, Isrc;
    int Pregap = 0; // sectors of INDEX 00 before the track's INDEX 01
    qint64 Sectors = 0;
    int Retries = 0;
    uint32_t AccurateRipV1 = 0, AccurateRipV2 = 0, Crc32 = 0;
    double GainDb = 0.0; // applied to normalise it
    bool Kept = false;   // the file was there already: not read, so no checksums
    // What the AccurateRip database says of the track; none when the rip checks none.
    std::optional<audio::cd::AccurateRipVerdict> AccurateRip;
};

// Extracts the tracks of a RipRequest one after the other, each by a TRipper worker at idle
// priority: the grab, with effects the effect pass, and the re-encode when the final format is not
// plain CD WAV. Every file is written under a scratch name, tagged there and renamed into place
// once whole, so a cancelled or failed track leaves nothing; the files put in place are synced to
// the disk together when the run ends, however it ends. A rip log with the checksums of the
// tracks done is kept beside the first track. Normalised, or with effects and ReplayGain, each
// track is grabbed to a WAV, measured there and encoded from it with its gain (ReplayGain alone
// is measured as the grab writes the track); normalised as an
// album, every track is grabbed before the first is encoded, as the album's gain needs them all.
// The album's ReplayGain is written into every track once the last one is done. With an
// AccurateRip server in the request the disc is looked up once, on a thread of its own, before
// the first track; each track's checksums are then compared as it is finished, and a failed
// lookup only leaves the tracks unchecked. The release's front cover is fetched meanwhile,
// embedded in every track and saved as "cover.jpg" or "cover.png" beside the first; without
// one the tracks go without.
// Threads: lives on the thread that creates it, which must run an event loop; every signal is
// emitted there. The job's grabber and writer belong to the running TRipper from its start to its
// completion routine; the job touches them only between two workers, and takes over the worker's
// loudness meters in that routine. The grabber's retry reports arrive by queued signals from the
// worker.
class RipJob : public Job
{
    Q_OBJECT
public:
    RipJob(RipRequest request, PublishedSettings settings, QObject* parent = nullptr);
    ~RipJob() override;

    // False when there is no track or no readable disc (ErrorText says which); then nothing was
    // written and no signal follows.
    bool Start() override;
    // Stops the track in progress after its block, removes what it wrote, starts no other.
    void Cancel() override;

    // Test hooks, set before Start.
    void SetEffectsPass(EffectsPassFunction pass) { effectsPass_ = std::move(pass); }
    void SetBlockHook(std::function<void(int job, int block)> hook)
    {
        blockHook_ = std::move(hook);
    }

    // The job's own grabber; its reading belongs to the running worker.
    audio::TAudioCDGrabber2& Grabber() { return grabber_; }
    const RipRequest& Request() const { return request_; }
    int JobCount() const { return int(request_.Tracks.size()); }
    int JobIndex() const { return jobIndex_; }
    int Phases() const { return phases_; }
    const std::vector<RipResult>& Results() const { return results_; }
    const QString& LogFile() const { return logFile_; }
    // The cue sheet and the play list of the rip; empty while none is written.
    const QString& CueFile() const { return cueFile_; }
    const QString& PlayListFile() const { return playListFile_; }
    // The cover saved beside the tracks; empty while none is.
    const QString& CoverFile() const { return coverFile_; }

    static QString RetryLogText(int retry, int maxRetries, int sector);
    static const QString kCanceled;
    static const QString kFailed;

signals:
    void TrackStarted(int job, int row, const QString& target);
    // The current track's percent and the run's (the run's also by Progress).
    void TrackProgress(int job, int row, int trackPercent, int totalPercent);
    void EffectRunning(const QString& name);
    void TrackRipped(int job, const RipResult& result);
    // A track the grabber will neither play nor rip.
    void TrackSkipped(int job, int row);
    // A track whose file was there already, kept as it is (KeepExisting).
    void TrackKept(int job, const RipResult& result);
    // "Canceled" or "Failed" for the row in progress.
    void StatusChanged(int row, const QString& text);
    void Log(const QString& line);
    void GrabRetry(int retry, int sector);
    // The AccurateRip lookup failed or its answer was refused: which server and why.
    void LookupFailed(const QString& text);
    // No cover for the tracks: why.
    void CoverFailed(const QString& text);

protected:
    void customEvent(QEvent* event) override;

private:
    // A track of an album rip, grabbed and measured, waiting for the album's gain.
    struct Grabbed
    {
        int Index = 0; // in the request
        QString Target, GrabFile;
        RipResult Result;
        std::optional<audio::LoudnessMeter> Meter;
    };

    // What the lookups before the first track found: each only when asked for.
    struct Lookups
    {
        std::optional<audio::cd::AccurateRipDisc> AccurateRip;
        std::optional<audio::cd::CoverArtAnswer> Cover;
    };
    bool WantsCover() const;
    void LookUp();
    void LookupsEnded(Lookups found);
    void WriteCover(const QString& folder);
    void StartJob();
    // What the disc and the request say of the current track, written to target_.
    RipResult TrackFacts(const RipTrack& track) const;
    // Puts the existing file of `track` (target_) into the results without reading the disc.
    void KeepTrack(const RipTrack& track);
    void StartEncoding();
    void StartEncode();
    void StartWorker(RipTrackPlan plan);
    RipTrackPlan LoudnessPlan() const;
    void NextJob();
    void WorkerEnded(TRipper* worker);
    bool FinishTrack(TRipper* worker, RipResult result);
    bool WriteAlbumGain();
    void ReportProgress(int row, int trackPercent, int totalPercent);
    void End(JobOutcome outcome, QString reason);
    void Placed(const QString& path);
    QString SyncPlaced();
    void RemoveScratch();
    bool WriteTags(const QString& path, const RipTrack& track, const RipResult& result,
                   QString* error) const;
    int AudioIndexOf(int trackNumber) const;
    bool TargetTaken(const QString& path) const;
    QString DiscAlbum() const;
    QString DiscArtist() const;
    void WriteCompanions();
    QString LogText() const;
    void WriteSheets(const QString& folder);

    RipRequest request_;
    PublishedSettings settings_;
    RipNaming naming_;
    audio::TAudioCDGrabber2 grabber_;
    audio::TAudioFile2 writer_;
    EffectsPassFunction effectsPass_;
    std::function<void(int, int)> blockHook_;
    TRipper* worker_ = nullptr; // from its start to its completion routine
    int jobIndex_ = -1;
    int phases_ = 1;
    int retries_ = 0;
    QString target_;
    QString grabFile_, encodeFile_;
    std::vector<RipResult> results_;
    std::vector<std::optional<audio::LoudnessMeter>> outputMeters_;
    bool measuresAfterGrab_ = false;
    bool albumGain_ = false; // normalised as an album
    bool encoding_ = false;  // the album's encodes, after all its grabs
    std::vector<Grabbed> grabbed_;
    size_t encodeIndex_ = 0; // in grabbed_
    double albumGainDb_ = 0.0;
    QString logFile_, cueFile_, playListFile_, coverFile_;
    QStringList placed_; // put in place since the run's last sync
    std::thread lookup_; // the lookups (the cover's on a thread it joins), from Start until their
                         // end is handled
    std::optional<audio::cd::AccurateRipDisc> accurateRip_;
    audio::TagPicture cover_;
    bool coverTried_ = false; // the cover's file, once per run
    QString coverNote_;       // what became of the cover, for the log
};
