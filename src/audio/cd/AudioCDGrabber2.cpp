#include "audio/cd/AudioCDGrabber2.h"

#include "audio/cd/CddbLookup.h"
#include "audio/cd/CdioHandle.h"
#include "audio/cd/ImageReader.h"
#include "audio/cd/MusicBrainzLookup.h"
#include "audio/cd/SheetReader.h"
#include "audio/cd/ShiftedReader.h"
#include "platform/DeviceMonitor.h"

#include <QFile>
#include <QFileInfo>
#include <QMetaObject>

#include <algorithm>
#include <cdio/cdio.h>
#include <cdio/cdtext.h>
#include <cdio/logging.h>
#include <cdio/mmc_hl_cmds.h>
#include <cdio/mmc_ll_cmds.h>
#include <cdio/paranoia/cdda.h>
#include <cdio/paranoia/paranoia.h>
#include <mutex>

namespace audio::cd {

void CdioDestroy::operator()(CdIo_t* cdio) const
{
    cdio_destroy(cdio);
}

void QuietCdioLog()
{
    static std::once_flag once;
    std::call_once(once, [] { cdio_loglevel_default = CDIO_LOG_ERROR; });
}

CdioHandle OpenCdio(const QString& device)
{
    QuietCdioLog();
    // Disc images are read by our own sheet reader; libcdio opens drives only.
    if (IsSheetName(device)) return {};
    const QByteArray name = QFile::encodeName(device);
    return CdioHandle(cdio_open(name.constData(), DRIVER_DEVICE));
}

} // namespace audio::cd

namespace audio {

using namespace cd;

namespace {

// A lead-out, lead-in and pre-gap lie between two sessions of a real disc; a track's sector count
// as the table of contents gives it runs to the next track and so includes them.
constexpr int kSessionGapSectors = 11400;

int ModeOf(track_format_t format)
{
    switch (format) {
    case TRACK_FORMAT_AUDIO:
        return kModeAudio;
    case TRACK_FORMAT_DATA:
        return kModeData1;
    case TRACK_FORMAT_XA:
    case TRACK_FORMAT_CDI:
    case TRACK_FORMAT_PSX:
        return kModeData2;
    default:
        return kModeUnknown;
    }
}

QString CdText(cdtext_t* text, cdtext_field_t field, track_t track)
{
    const char* value = text ? cdtext_get_const(text, field, track) : nullptr;
    return value ? QString::fromUtf8(value).trimmed() : QString();
}

int MediaTypeOf(CdIo_t* cdio)
{
    switch (cdio_get_discmode(cdio)) {
    case CDIO_DISC_MODE_DVD_ROM:
        return 3;
    case CDIO_DISC_MODE_DVD_PR:
    case CDIO_DISC_MODE_DVD_PR_DL:
        return 4;
    case CDIO_DISC_MODE_DVD_PRW:
    case CDIO_DISC_MODE_DVD_PRW_DL:
        return 5;
    case CDIO_DISC_MODE_DVD_R:
        return 6;
    case CDIO_DISC_MODE_DVD_RW:
        return 7;
    case CDIO_DISC_MODE_DVD_RAM:
        return 8;
    default:
        break;
    }
    bool erasable = false;
    if (mmc_get_disc_erasable(cdio, &erasable) == DRIVER_OP_SUCCESS && erasable) return 2;
    return 0;
}

// A text libcdio hands over to be freed by the caller; empty for none or one of only blanks and
// zeros (a drive's answer when the disc carries no number).
QString TakeCdioText(char* text)
{
    if (!text) return {};
    const QString value = QString::fromLatin1(text).trimmed();
    cdio_free(text);
    for (const QChar c : value)
        if (c != QLatin1Char('0')) return value;
    return {};
}

// The table of contents of a drive's disc; false when the drive holds no disc it can read.
bool ReadToc(CdIo_t* cdio, CdToc* toc)
{
    const track_t first = cdio_get_first_track_num(cdio);
    const track_t count = cdio_get_num_tracks(cdio);
    if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || count == 0) return false;
    lsn_t lastSession = 0;
    if (cdio_get_last_session(cdio, &lastSession) != DRIVER_OP_SUCCESS) lastSession = 0;
    cdtext_t* text = cdio_get_cdtext(cdio);
    toc->AlbumTitle = CdText(text, CDTEXT_FIELD_TITLE, 0);
    toc->AlbumArtist = CdText(text, CDTEXT_FIELD_PERFORMER, 0);
    toc->AlbumGenre = CdText(text, CDTEXT_FIELD_GENRE, 0);
    toc->Catalog = TakeCdioText(cdio_get_mcn(cdio));
    for (track_t t = first; t < first + count; ++t) {
        CdTrack track;
        track.Number = t;
        track.FirstLsn = cdio_get_track_lsn(cdio, t);
        track.Sectors = int(cdio_get_track_sec_count(cdio, t));
        track.Mode = ModeOf(cdio_get_track_format(cdio, t));
        track.Title = CdText(text, CDTEXT_FIELD_TITLE, t);
        track.Artist = CdText(text, CDTEXT_FIELD_PERFORMER, t);
        track.Isrc = TakeCdioText(cdio_get_track_isrc(cdio, t));
        const lsn_t index0 = cdio_get_track_pregap_lsn(cdio, t);
        if (index0 != CDIO_INVALID_LSN && index0 >= 0 && index0 < track.FirstLsn)
            track.PregapSectors = track.FirstLsn - index0;
        const int session = lastSession > 0 && track.FirstLsn >= lastSession ? 1 : 0;
        if (session >= int(toc->Sessions.size())) toc->Sessions.resize(size_t(session) + 1);
        toc->Sessions[size_t(session)].push_back(track);
    }
    std::erase_if(toc->Sessions, [](const auto& s) { return s.empty(); });
    for (size_t s = 0; s + 1 < toc->Sessions.size(); ++s) {
        CdTrack& last = toc->Sessions[s].back();
        if (last.Sectors > kSessionGapSectors) last.Sectors -= kSessionGapSectors;
    }
    toc->LeadOutLsn = cdio_get_track_lsn(cdio, CDIO_CDROM_LEADOUT_TRACK);
    return true;
}

thread_local TAudioCDGrabber2* tReading = nullptr;

} // namespace

void ParanoiaCallback(long position, int what)
{
    if (tReading) tReading->ParanoiaReport(position, what);
}

namespace {
void ParanoiaEntry(long position, paranoia_cb_mode_t what)
{
    ParanoiaCallback(position, int(what));
}
} // namespace

struct TAudioCDGrabber2::Grab
{
    cdrom_drive_t* drive = nullptr;
    cdrom_paranoia_t* paranoia = nullptr;
    std::unique_ptr<ImageReader> image; // instead of the drive, for a disc image
    std::optional<ShiftedReader> shifted;
    int first = 0;                      // first sector of the track
    int sectors = 0;                    // sectors of the track, and those read past its end
    int position = 0;                   // next sector to read, from the track's start
    int paranoiaAt = 0;                 // the disc sector paranoia reads next
    bool paranoid = false;

    ~Grab()
    {
        if (paranoia) cdio_paranoia_free(paranoia);
        // Closing the drive also destroys the libcdio handle it was identified on.
        if (drive) cdio_cddap_close(drive);
    }
};

struct TAudioCDGrabber2::Query
{
    std::thread thread;
    CddbAnswer answer;
    QString source;
    MusicBrainzAnswer musicBrainz;
};

namespace {

// The first release's texts in the shape of a FreeDB entry: titles by disc order, data tracks
// without one.
std::optional<CddbAnswer> FirstRelease(const MusicBrainzAnswer& found, const CdToc& toc)
{
    if (found.Releases.empty()) return std::nullopt;
    const MusicBrainzRelease& release = found.Releases.front();
    CddbAnswer answer;
    answer.Status = CddbAnswer::kLoaded;
    answer.Artist = release.Artist;
    answer.Title = release.Title;
    answer.Year = release.Year;
    size_t audio = 0;
    for (const CdTrack& track : TocTracks(toc)) {
        const bool named = track.Mode == kModeAudio && audio < release.Tracks.size();
        answer.TrackTitles.push_back(named ? release.Tracks[audio].Title : QString());
        if (track.Mode == kModeAudio) ++audio;
    }
    return answer;
}

} // namespace

TAudioCDGrabber2::TAudioCDGrabber2(DriveLister drives, QObject* parent)
    : QObject(parent), lister_(std::move(drives))
{
    if (!lister_) {
        lister_ = &SystemDrives;
        monitor_ = std::make_unique<platform::DeviceMonitor>();
        connect(monitor_.get(), &platform::DeviceMonitor::MediaChanged, this,
                &TAudioCDGrabber2::MediaChangedAt);
    }
}

TAudioCDGrabber2::~TAudioCDGrabber2()
{
    if (query_ && query_->thread.joinable()) query_->thread.join();
}

bool TAudioCDGrabber2::Initialize()
{
    std::vector<CdDrive> images;
    for (const CdDrive& drive : drives_)
        if (drive.IsImage) images.push_back(drive);
    drives_ = lister_();
    drives_.insert(drives_.end(), images.begin(), images.end());
    current_ = drives_.empty() ? -1 : std::clamp(current_, 0, int(drives_.size()) - 1);
    return !drives_.empty();
}

void TAudioCDGrabber2::Finalize()
{
    StopGrab();
    UnlockTray();
}

void TAudioCDGrabber2::SetCurrentDrive(int drive)
{
    if (drive >= 1 && drive <= DriveCount()) current_ = drive - 1;
}

#define DRIVE_FIELD(name, member)                                                                  \
    QString TAudioCDGrabber2::name() const                                                         \
    {                                                                                              \
        return current_ >= 0 ? drives_[size_t(current_)].member : QString();                       \
    }
DRIVE_FIELD(DriveLetter, Letter)
DRIVE_FIELD(DriveVendor, Vendor)
DRIVE_FIELD(DriveProduct, Product)
DRIVE_FIELD(DriveRevision, Revision)
DRIVE_FIELD(DriveDevice, Device)
#undef DRIVE_FIELD

bool TAudioCDGrabber2::DriveIsImage() const
{
    return current_ >= 0 && drives_[size_t(current_)].IsImage;
}

int TAudioCDGrabber2::AddImage(const QString& path)
{
    imageError_.clear();
    const std::optional<CdDrive> image = ImageDrive(path, &imageError_);
    if (!image) return 0;
    for (size_t i = 0; i < drives_.size(); ++i)
        if (drives_[i].Device == image->Device) return int(i) + 1;
    drives_.push_back(*image);
    return int(drives_.size());
}

void TAudioCDGrabber2::RefreshDisc()
{
    toc_ = {};
    discState_ = cd::DiscState::None;
    mediaType_ = 0;
    entry_ = {};
    releases_.clear();
    musicBrainzDiscId_.clear();
    layout_.reset();
    imageError_.clear();
    if (current_ < 0) return;
    const CdDrive& drive = drives_[size_t(current_)];
    if (drive.IsImage) {
        // Read again at every refresh: the sheet or its files may have changed meanwhile.
        SheetResult sheet = ReadSheet(drive.Device);
        if (!sheet.Layout) {
            imageError_ = sheet.Error;
            return;
        }
        layout_ = std::move(sheet.Layout);
        toc_ = TocOfLayout(*layout_);
        discState_ = cd::DiscState::Ready;
        return;
    }
    CdioHandle cdio = OpenCdio(drive.Device);
    if (!cdio) return;
    if (!ReadToc(cdio.get(), &toc_)) {
        toc_ = {};
        return;
    }
    discState_ = cd::DiscState::Ready;
    mediaType_ = MediaTypeOf(cdio.get());
}

QString TAudioCDGrabber2::OpenFirstDrive()
{
    Initialize();
    SetCurrentDrive(1);
    RefreshDisc();
    if (DiscState() == cd::DiscState::Ready && SessionCount() > 0) return {};
    if (!ImageError().isEmpty()) return ImageError();
    return QStringLiteral("there is no readable disc in %1").arg(DriveDevice());
}

int TAudioCDGrabber2::TrackCount() const
{
    if (session_ < 0 || session_ >= SessionCount()) return 0;
    return int(toc_.Sessions[size_t(session_)].size());
}

const CdTrack* TAudioCDGrabber2::Current() const
{
    if (track_ < 0 || track_ >= TrackCount()) return nullptr;
    return &toc_.Sessions[size_t(session_)][size_t(track_)];
}

std::pair<int, int> TAudioCDGrabber2::ReadableAudio() const
{
    const std::vector<CdTrack>& tracks = toc_.Sessions[size_t(session_)];
    size_t first = size_t(track_), last = size_t(track_);
    while (first > 0 && tracks[first - 1].Mode == kModeAudio)
        --first;
    while (last + 1 < tracks.size() && tracks[last + 1].Mode == kModeAudio)
        ++last;
    const int begin = session_ == 0 && first == 0 ? 0 : tracks[first].FirstLsn;
    return {begin, tracks[last].FirstLsn + tracks[last].Sectors};
}

int TAudioCDGrabber2::TrackMode() const
{
    return Current() ? Current()->Mode : kModeUnknown;
}

int TAudioCDGrabber2::TrackNumber() const
{
    return Current() ? Current()->Number : 0;
}

int TAudioCDGrabber2::TrackSectors() const
{
    return Current() ? Current()->Sectors : 0;
}

int TAudioCDGrabber2::TrackMinutes() const
{
    return TrackSectors() / kSectorsPerSecond / 60;
}

int TAudioCDGrabber2::TrackSeconds() const
{
    return TrackSectors() / kSectorsPerSecond % 60;
}

int TAudioCDGrabber2::TrackFrames() const
{
    return TrackSectors() % kSectorsPerSecond;
}

QString TAudioCDGrabber2::TrackIsrc() const
{
    return Current() ? Current()->Isrc : QString();
}

int TAudioCDGrabber2::TrackPregapSectors() const
{
    return Current() ? Current()->PregapSectors : 0;
}

bool TAudioCDGrabber2::TrackFlagA() const
{
    return TrackMode() != kModeAudio;
}

bool TAudioCDGrabber2::TrackFlagB() const
{
    return TrackSectors() <= 0;
}

bool TAudioCDGrabber2::TrackIsFirstAudio() const
{
    const CdTrack* track = Current();
    if (!track) return false;
    for (const CdTrack& t : TocTracks(toc_))
        if (t.Mode == kModeAudio) return t.Number == track->Number;
    return false;
}

bool TAudioCDGrabber2::TrackIsLastAudio() const
{
    const CdTrack* track = Current();
    if (!track) return false;
    const std::vector<CdTrack> all = TocTracks(toc_);
    for (auto t = all.rbegin(); t != all.rend(); ++t)
        if (t->Mode == kModeAudio) return t->Number == track->Number;
    return false;
}

QString TAudioCDGrabber2::TrackTitle() const
{
    const CdTrack* track = Current();
    const std::vector<CdTrack> listed = TocTracks(toc_);
    if (!track || track->Hidden || listed.empty()) return {};
    const size_t index = size_t(track->Number - listed.front().Number);
    return index < entry_.TrackTitles.size() ? entry_.TrackTitles[index] : QString();
}

bool TAudioCDGrabber2::HasDiscText() const
{
    if (!toc_.AlbumTitle.isEmpty() || !toc_.AlbumArtist.isEmpty()) return true;
    for (const CdTrack& t : toc_.AllTracks())
        if (!t.Title.isEmpty()) return true;
    return false;
}

QString TAudioCDGrabber2::TextTrackTitle() const
{
    return Current() ? Current()->Title : QString();
}

QString TAudioCDGrabber2::TextTrackArtist() const
{
    return Current() ? Current()->Artist : QString();
}

int TAudioCDGrabber2::MaxRetries() const
{
    // The scratched-disc mode tries harder before it gives a sector up.
    return grabMode_ == cd::GrabMode::Scratched ? 20 : 5;
}

bool TAudioCDGrabber2::StartGrab()
{
    StopGrab();
    const CdTrack* track = Current();
    if (!track || current_ < 0 || track->Sectors <= 0) return false;
    if (layout_) {
        // An image reads back exactly what its files hold: there is nothing for paranoia's
        // verification to correct, so every grab mode reads it the same way.
        auto grab = std::make_unique<Grab>();
        grab->image = std::make_unique<ImageReader>(*layout_);
        grab->first = track->FirstLsn;
        grab->sectors = track->Sectors + readPastEnd_;
        const auto [readableFirst, readableEnd] = ReadableAudio();
        grab->shifted.emplace(grab->first, readableFirst, readableEnd, readOffset_);
        retries_ = 0;
        grab_ = std::move(grab);
        return true;
    }
    CdioHandle cdio = OpenCdio(drives_[size_t(current_)].Device);
    if (!cdio) return false;
    auto grab = std::make_unique<Grab>();
    grab->drive = cdio_cddap_identify_cdio(cdio.get(), CDDA_MESSAGE_FORGETIT, nullptr);
    if (!grab->drive) return false;
    cdio.release(); // the drive owns it now
    // CD audio is little-endian, as MMC drives and .bin files deliver it. Left unknown, paranoia
    // guesses the order from the first sectors and swaps every sample of audio whose low bytes
    // are all zero (a source of 8 bits widened to 16), taking it for big-endian.
    grab->drive->bigendianp = 0;
    if (cdio_cddap_open(grab->drive) != 0) return false;
    grab->first = track->FirstLsn;
    grab->sectors = track->Sectors + readPastEnd_;
    const auto [readableFirst, readableEnd] = ReadableAudio();
    grab->shifted.emplace(grab->first, readableFirst, readableEnd, readOffset_);
    grab->paranoid = grabMode_ >= cd::GrabMode::Precision;
    if (grab->paranoid) {
        grab->paranoia = cdio_paranoia_init(grab->drive);
        if (!grab->paranoia) return false;
        const int mode =
            grabMode_ == cd::GrabMode::Precision  ? PARANOIA_MODE_VERIFY | PARANOIA_MODE_OVERLAP
            : grabMode_ == cd::GrabMode::UsedDisc ? PARANOIA_MODE_FULL
                                                  : PARANOIA_MODE_FULL ^ PARANOIA_MODE_NEVERSKIP;
        cdio_paranoia_modeset(grab->paranoia, mode);
        cdio_paranoia_seek(grab->paranoia, grab->first, SEEK_SET);
        grab->paranoiaAt = grab->first;
    }
    retries_ = 0;
    grab_ = std::move(grab);
    return true;
}

void TAudioCDGrabber2::StopGrab()
{
    grab_.reset();
}

int TAudioCDGrabber2::ReadSectors(int count, SampleArray* samples)
{
    raw_.clear();
    if (samples) *samples = {};
    if (!grab_) return 0;
    const int n = std::min(count, grab_->sectors - grab_->position);
    if (n <= 0) return 0;
    raw_.resize(size_t(n) * kSectorBytes / 2);
    const int read =
        grab_->shifted->Read(n, raw_.data(), [this](int first, int count, int16_t* out) {
            return ReadDiscSectors(first, count, out);
        });
    raw_.resize(size_t(read) * kSectorBytes / 2);
    grab_->position += read;
    if (samples && read > 0) {
        std::vector<float> out(raw_.size());
        for (size_t i = 0; i < raw_.size(); ++i)
            out[i] = float(raw_[i]) / 32768.0f;
        *samples = SampleArray(std::move(out), 2);
    }
    return read;
}

int TAudioCDGrabber2::ReadDiscSectors(int first, int count, int16_t* out)
{
    Grab& grab = *grab_;
    if (grab.image) return grab.image->Read(first, count, out) ? count : 0;
    int read = 0;
    if (!grab.paranoid) {
        // The drive may give fewer sectors than asked at a time.
        while (read < count) {
            const long got = cdio_cddap_read(grab.drive, out + ptrdiff_t(read) * kSectorBytes / 2,
                                             first + read, count - read);
            if (got <= 0) break;
            read += int(got);
        }
        return read;
    }
    if (first != grab.paranoiaAt && cdio_paranoia_seek(grab.paranoia, first, SEEK_SET) < 0)
        return 0;
    tReading = this;
    for (; read < count; ++read) {
        const int16_t* sector =
            cdio_paranoia_read_limited(grab.paranoia, &ParanoiaEntry, MaxRetries());
        if (!sector) break;
        std::copy_n(sector, kSectorBytes / 2, out + ptrdiff_t(read) * kSectorBytes / 2);
    }
    tReading = nullptr;
    grab.paranoiaAt = first + read;
    return read;
}

void TAudioCDGrabber2::ParanoiaReport(long position, int what)
{
    if (what != PARANOIA_CB_READERR && what != PARANOIA_CB_SKIP) return;
    ++retries_;
    emit OnGrabRetry(int(uint16_t(retries_)), int(position / CD_FRAMEWORDS));
}

bool TAudioCDGrabber2::GrabAtEnd() const
{
    return grab_ && grab_->position >= grab_->sectors;
}

bool TAudioCDGrabber2::SeekSector(int offset, int)
{
    if (!grab_) return false;
    grab_->position = std::clamp(offset, 0, grab_->sectors);
    grab_->shifted->Seek(grab_->position);
    if (grab_->paranoia) {
        grab_->paranoiaAt = grab_->first + grab_->position;
        return cdio_paranoia_seek(grab_->paranoia, grab_->paranoiaAt, SEEK_SET) >= 0;
    }
    return true;
}

void TAudioCDGrabber2::EjectTray()
{
    if (current_ < 0 || DriveIsImage()) return;
    cdio_eject_media_drive(QFile::encodeName(DriveDevice()).constData());
}

void TAudioCDGrabber2::LockTray()
{
    if (current_ < 0) return;
    UnlockTray();
    trayLocked_ = true;
    if (DriveIsImage()) return;
    lockHandle_ = OpenCdio(DriveDevice());
    if (lockHandle_) mmc_prevent_allow_medium_removal(lockHandle_.get(), false, true, 0);
}

void TAudioCDGrabber2::UnlockTray()
{
    trayLocked_ = false;
    if (!lockHandle_) return;
    mmc_prevent_allow_medium_removal(lockHandle_.get(), false, false, 0);
    lockHandle_.reset();
}

void TAudioCDGrabber2::QueryFreeDB(const TFreeDBInformation2& information, int)
{
    if (query_) return;
    CddbServer server;
    server.Host = information.Server;
    server.Port = information.UseHttp ? information.HttpPort : information.Port;
    server.Path = information.HttpPath;
    server.TimeoutSeconds = information.TimeoutSeconds;
    server.Email = information.UserEmail;
    server.ClientName = information.ClientName;
    server.ClientVersion = information.ClientVersion;
    server.CacheFolder = CddbCacheFolder();
    query_ = std::make_unique<Query>();
    Query* query = query_.get();
    const CdToc toc = toc_;
    MusicBrainzServer musicBrainz;
    musicBrainz.Url = information.MusicBrainzUrl;
    musicBrainz.TimeoutSeconds = information.TimeoutSeconds;
    musicBrainz.Email = information.UserEmail;
    const bool askMusicBrainz = information.UseMusicBrainz;
    query->thread = std::thread([this, query, toc, server, musicBrainz, askMusicBrainz] {
        const auto stage = [this](int s) {
            QMetaObject::invokeMethod(
                this, [this, s] { emit OnFreeDBQueryStatus(s); }, Qt::QueuedConnection);
        };
        std::optional<CddbAnswer> release;
        if (askMusicBrainz) {
            stage(CddbAnswer::kConnecting);
            query->musicBrainz = LookUpMusicBrainz(toc, musicBrainz);
            release = FirstRelease(query->musicBrainz, toc);
        }
        query->source = release ? QStringLiteral("MusicBrainz") : QStringLiteral("FreeDB");
        query->answer = release ? *release : LookUpDisc(toc, server, stage);
        QMetaObject::invokeMethod(
            this, [this, query] { QueryEnded(query); }, Qt::QueuedConnection);
    });
}

void TAudioCDGrabber2::QueryEnded(Query* query)
{
    if (query != query_.get()) return;
    query->thread.join();
    const CddbAnswer answer = std::move(query->answer);
    MusicBrainzAnswer musicBrainz = std::move(query->musicBrainz);
    querySource_ = query->source;
    query_.reset();
    queryFailure_ = answer.Failure;
    releases_.clear();
    musicBrainzDiscId_.clear();
    if (answer.Status == CddbAnswer::kLoaded && querySource_ == QLatin1String("MusicBrainz")) {
        releases_ = std::move(musicBrainz.Releases);
        musicBrainzDiscId_ = musicBrainz.DiscId;
    }
    if (answer.Status == CddbAnswer::kLoaded) entry_ = answer;
    emit OnFreeDBQueryStatus(answer.Status);
}

void TAudioCDGrabber2::MediaChangedAt(const QString& node)
{
    if (current_ >= 0 && DriveDevice() == node) emit OnMediaChange();
}

} // namespace audio
