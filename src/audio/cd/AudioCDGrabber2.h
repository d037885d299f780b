#pragma once

#include "audio/FreeDBInformation2.h"
#include "audio/SampleArray.h"
#include "audio/cd/CdDisc.h"
#include "audio/cd/CddbLookup.h"
#include "audio/cd/CdioHandle.h"
#include "audio/cd/GrabModes.h"
#include "audio/cd/MusicBrainz.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace platform {
class DeviceMonitor;
}

namespace audio {

// CD/DVD drives, their discs and tracks, reading audio sectors through libcdio-paranoia, and the
// FreeDB and MusicBrainz lookups over HTTP. Disc images (".cue", ".toc") added with AddImage are
// drives like the others, read through our sheet reader and the files their sheet names.
// Threads: created on the user-interface thread, which makes every call but the reading ones,
// unless a job hands the whole object to its worker until the worker has ended; from StartGrab to
// StopGrab one thread (the playing window, or a rip worker) alone reads, and nobody else touches
// the object meanwhile. OnGrabRetry is emitted on the reading thread. A FreeDB lookup
// runs on a thread of its own that touches only its copy of the disc facts and the answer it hands
// back; the answer is taken over, and OnFreeDBQueryStatus emitted, on the user-interface thread.
class TAudioCDGrabber2 : public QObject
{
    Q_OBJECT
public:
    using DriveLister = std::function<std::vector<cd::CdDrive>()>;

    // Lists the drives with `drives`; without one the system's drives, whose media changes are
    // then watched through udev. Tests pass a lister that returns no drive.
    explicit TAudioCDGrabber2(DriveLister drives = {}, QObject* parent = nullptr);
    ~TAudioCDGrabber2() override;

    bool Initialize();
    void Finalize();

    int DriveCount() const { return int(drives_.size()); }
    // 1-based; a position outside the list keeps the current drive.
    void SetCurrentDrive(int drive);
    int CurrentDrive() const { return current_ + 1; }
    QString DriveLetter() const;
    QString DriveVendor() const;
    QString DriveProduct() const;
    QString DriveRevision() const;
    QString DriveDevice() const;
    bool DriveIsImage() const;
    // Adds a disc image as a drive; its 1-based position, or 0 when it is no readable image
    // (ImageError says why). Adding the same image again gives its existing position.
    int AddImage(const QString& path);
    // Why the last AddImage or RefreshDisc of an image found no readable disc: the sheet reader's
    // message, naming the sheet, the line and the fault. Empty otherwise.
    QString ImageError() const { return imageError_; }

    void RefreshDisc();
    // Initialize, the first drive, RefreshDisc, for a client of one drive: why there is no
    // readable disc in it (the sheet reader's message for an image), or empty when there is.
    QString OpenFirstDrive();
    cd::DiscState DiscState() const { return discState_; }
    int MediaType() const { return mediaType_; }
    uint32_t CDDBID() const { return cd::CddbDiscId(toc_); }
    int SessionCount() const { return int(toc_.Sessions.size()); }
    const cd::CdToc& Toc() const { return toc_; }
    // The layout of the current disc image as its sheet describes it; nullptr for a drive.
    const cd::DiscLayout* Layout() const { return layout_ ? &*layout_ : nullptr; }

    // Sessions and tracks count from 0.
    void SetCurrentSession(int session) { session_ = session; }
    int CurrentSession() const { return session_; }
    int TrackCount() const;
    void SetCurrentTrack(int track) { track_ = track; }
    int CurrentTrack() const { return track_; }
    int TrackMode() const;
    int TrackNumber() const; // on the disc, from 1
    int TrackSectors() const;
    int TrackMinutes() const;
    int TrackSeconds() const;
    int TrackFrames() const;
    int SectorSize() const { return cd::kSectorBytes; }
    // Both set: a track that is neither played nor ripped. A: not an audio track by its mode;
    // B: a track without a single readable sector.
    bool TrackFlagA() const;
    bool TrackFlagB() const;
    bool TrackIsSkipped() const { return TrackFlagA() && TrackFlagB(); }
    // The current track's ISRC and pregap (sectors from INDEX 00 to INDEX 01); empty and 0 when
    // the disc does not say. The disc's media catalog number, or empty.
    QString TrackIsrc() const;
    int TrackPregapSectors() const;
    QString CatalogNumber() const { return toc_.Catalog; }
    // The first and the last audio track of the disc, as checksums treat them.
    bool TrackIsFirstAudio() const;
    bool TrackIsLastAudio() const;

    // FreeDB results of the last lookup that found the disc, CD-TEXT where the lookup found
    // nothing; TrackTitle is the current track's.
    QString AlbumArtist() const { return entry_.Artist; }
    QString AlbumTitle() const { return entry_.Title; }
    QString AlbumGenre() const { return entry_.Genre; }
    int AlbumYear() const { return entry_.Year; }
    QString TrackTitle() const;
    // The same results as one FreeDB entry, titles by disc order.
    const cd::CddbAnswer& FreeDbEntry() const { return entry_; }
    // Every release of the disc when MusicBrainz answered the last lookup (the results above are
    // the first's), with the disc id it was asked by; empty otherwise.
    const std::vector<cd::MusicBrainzRelease>& MusicBrainzReleases() const { return releases_; }
    const QString& MusicBrainzDiscId() const { return musicBrainzDiscId_; }
    // The disc's own CD-TEXT, empty when it carries none.
    bool HasDiscText() const;
    QString TextAlbumTitle() const { return toc_.AlbumTitle; }
    QString TextAlbumArtist() const { return toc_.AlbumArtist; }
    QString TextTrackTitle() const;
    QString TextTrackArtist() const;

    void SetGrabMode(cd::GrabMode mode) { grabMode_ = mode; }
    cd::GrabMode GrabMode() const { return grabMode_; }
    // What the caller says the next grabs are for. The reading itself follows the grab mode alone.
    void SetGrabOptionB(cd::GrabUse use) { optionB_ = use; }
    void SetGrabOptionC(cd::GrabUse use) { optionC_ = use; }
    cd::GrabUse GrabOptionB() const { return optionB_; }
    cd::GrabUse GrabOptionC() const { return optionC_; }
    int MaxRetries() const;
    // The drive's read offset correction in samples (stereo frames), for the grabs started from
    // now on: frame i of a track is read from the disc's frame (track start + i + offset), from
    // the neighbouring sectors where that lies outside the track and as silence outside the
    // disc's audio. 0 reads the sectors as they are.
    void SetReadOffset(int samples) { readOffset_ = samples; }
    // Sectors the grabs started from now on read past the track's end, as if it went on.
    void SetReadPastEnd(int sectors) { readPastEnd_ = sectors; }
    bool StartGrab();
    void StopGrab();
    // Up to `count` sectors of the current track into `samples` (interleaved stereo); the number
    // read, 0 at the end of the track or on a failed read.
    int ReadSectors(int count, SampleArray* samples);
    // The 16-bit samples of the last ReadSectors, as the disc holds them.
    const std::vector<int16_t>& RawSamples() const { return raw_; }
    // True when the grab has read its track to the end, so a read of 0 sectors is no failure.
    bool GrabAtEnd() const;
    // False when there is no grab or the drive cannot be moved there.
    bool SeekSector(int offset, int origin = 1);

    void EjectTray();
    // Keeps the current drive's tray shut until UnlockTray, whichever drive is current by then.
    void LockTray();
    void UnlockTray();
    bool TrayLocked() const { return trayLocked_; }

    // Starts a lookup; statuses arrive as OnFreeDBQueryStatus. The server and port come from
    // `information`, over HTTP with protocol level 6, answers cached under
    // $XDG_CACHE_HOME/VireoAudioConverter/cddb/.
    void QueryFreeDB(const TFreeDBInformation2& information, int mode = 1);
    bool QueryRunning() const { return query_ != nullptr; }
    // Why the last lookup failed or was refused: the server and the reason.
    QString QueryFailure() const { return queryFailure_; }
    // "MusicBrainz" or "FreeDB": who answered the last lookup that found the disc.
    QString QuerySource() const { return querySource_; }

    // The media change of the drive at `node` (udev's report; tests call it directly).
    void MediaChangedAt(const QString& node);

signals:
    void OnMediaChange();
    void OnGrabRetry(int retry, int sector);
    // A cd::CddbAnswer::Status: 1 connecting, 2 querying, 3 loaded, -1 connection failed, -2 no
    // entry for the disc, -3 an answer refused as over the limits (QueryFailure says why for -1
    // and -3).
    void OnFreeDBQueryStatus(int status);

private:
    struct Grab;
    struct Query;
    const cd::CdTrack* Current() const;
    // The disc sectors [first, end) of the audio around the current track: its run of audio
    // tracks in its session, from sector 0 when the run opens the disc.
    std::pair<int, int> ReadableAudio() const;
    // `count` sectors from disc sector `first` of the grab's image or drive into `out`; the
    // number read.
    int ReadDiscSectors(int first, int count, int16_t* out);
    void QueryEnded(Query* query);
    void ParanoiaReport(long position, int what);
    friend void ParanoiaCallback(long, int);

    DriveLister lister_;
    std::vector<cd::CdDrive> drives_;
    std::unique_ptr<platform::DeviceMonitor> monitor_;
    int current_ = -1;
    cd::DiscState discState_ = cd::DiscState::None;
    int mediaType_ = 0;
    cd::CdToc toc_;
    std::optional<cd::DiscLayout> layout_;
    QString imageError_;
    int session_ = 0;
    int track_ = 0;
    cd::CddbAnswer entry_; // titles by disc order of tracks
    std::vector<cd::MusicBrainzRelease> releases_;
    QString musicBrainzDiscId_;
    QString queryFailure_;
    QString querySource_;
    cd::GrabMode grabMode_ = cd::GrabMode::Fast;
    cd::GrabUse optionB_ = cd::GrabUse::Playback;
    cd::GrabUse optionC_ = cd::GrabUse::Extraction;
    int readOffset_ = 0;
    int readPastEnd_ = 0;
    std::unique_ptr<Grab> grab_;
    std::vector<int16_t> raw_;
    int retries_ = 0;
    std::unique_ptr<Query> query_;
    bool trayLocked_ = false;
    // Linux lets the door go when the last handle on the drive closes, so a lock keeps one open.
    cd::CdioHandle lockHandle_;
};

} // namespace audio
