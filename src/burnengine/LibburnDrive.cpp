#include "burnengine/LibburnDrive.h"

#include "burnengine/CdLayout.h"
#include "burnengine/EngineErrors.h"
#include "burnengine/IsoSession.h"

#include <libburn/libburn.h>
#include <libisofs/libisofs.h>

#include <QString>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

// libburn declares itself in namespace burn for C++; libisofs keeps its own copy of
// struct burn_source at global scope, laid out the same.
using namespace burn;

namespace burnengine {

namespace {

// libburn reports a running burn or erase only when asked; this is how often the engine thread
// asks it (it waits in between, it does not spin).
constexpr auto kPollInterval = std::chrono::milliseconds(250);

struct ProfileKind
{
    int profile;
    uint8_t code;
};

// MMC profile numbers to the medium kind codes: CD-R, CD-RW, then the DVD kinds.
constexpr ProfileKind kProfileKinds[] = {
    {0x09, 2},  {0x0a, 3}, {0x11, 5}, {0x1b, 6}, {0x2b, 11}, {0x15, 15},
    {0x16, 15}, {0x13, 7}, {0x14, 8}, {0x1a, 9}, {0x12, 10},
};

uint8_t CodeOfProfile(int profile)
{
    for (const ProfileKind& kind : kProfileKinds)
        if (kind.profile == profile) return kind.code;
    return kMediumNone;
}

std::string Latin1(const std::string& utf8)
{
    return QString::fromStdString(CueText(utf8)).toLatin1().toStdString();
}

void SetText(burn_track* track, const char* kind, const std::string& text)
{
    std::string latin = Latin1(text);
    if (latin.empty()) return;
    burn_track_set_cdtext(track, 0, 0, const_cast<char*>(kind),
                          reinterpret_cast<unsigned char*>(latin.data()), int(latin.size() + 1), 0);
}

void SetText(burn_session* session, const char* kind, const std::string& text)
{
    std::string latin = Latin1(text);
    if (latin.empty()) return;
    burn_session_set_cdtext(session, 0, 0, const_cast<char*>(kind),
                            reinterpret_cast<unsigned char*>(latin.data()), int(latin.size() + 1),
                            0);
}

struct DiscParts
{
    burn_disc* disc = burn_disc_create();
    burn_session* session = burn_session_create();
    std::vector<burn_track*> tracks;
    burn_write_opts* opts = nullptr;
    DiscParts() { burn_disc_add_session(disc, session, BURN_POS_END); }
    ~DiscParts()
    {
        if (opts) burn_write_opts_free(opts);
        for (burn_track* track : tracks)
            burn_track_free(track);
        burn_session_free(session);
        burn_disc_free(disc);
    }
    burn_track* AddTrack(int mode, burn::burn_source* source)
    {
        burn_track* track = burn_track_create();
        burn_track_define_data(track, 0, 0, 1, mode);
        burn_track_set_source(track, source);
        burn_session_add_track(session, track, BURN_POS_END);
        tracks.push_back(track);
        return track;
    }
};

// An audio disc is written disc-at-once where the drive can and always closed, as CD players
// expect; a data disc stays open for another session unless it is to be finalized.
burn_write_opts* WriteOptions(burn_drive* drive, burn_disc* disc, const FoxOptions& options,
                              bool audio, std::string* detail)
{
    burn_write_opts* opts = burn_write_opts_new(drive);
    burn_write_opts_set_perform_opc(opts, options.PerformOpc);
    burn_write_opts_set_underrun_proof(opts, options.UnderrunProtection);
    burn_write_opts_set_simulate(opts, options.TestBurn);
    burn_write_opts_set_multi(opts, audio || options.Finalize ? 0 : 1);
    char reasons[BURN_REASONS_LEN] = {};
    bool chosen = false;
    if (audio) {
        burn_write_opts_set_write_type(opts, BURN_WRITE_SAO, BURN_BLOCK_SAO);
        chosen = burn_precheck_write(opts, disc, reasons, 1) > 0;
    }
    if (!chosen)
        chosen = burn_write_opts_auto_write_type(opts, disc, reasons, 0) != BURN_WRITE_NONE;
    // Media without sessions (overwriteable DVDs, BD-RE) take the data as a disc of its own.
    if (!chosen && !audio && !options.Finalize) {
        burn_write_opts_set_multi(opts, 0);
        chosen = burn_write_opts_auto_write_type(opts, disc, reasons, 0) != BURN_WRITE_NONE;
    }
    if (!chosen) {
        *detail = reasons;
        burn_write_opts_free(opts);
        return nullptr;
    }
    return opts;
}

// Waits for libburn's running operation to end, reporting it and passing an abort on.
void Follow(burn_drive* drive, DriveRun& run, bool erasing)
{
    bool cancelled = false;
    for (;;) {
        burn_progress progress{};
        const burn_drive_status status = burn_drive_get_status(drive, &progress);
        if (status == BURN_DRIVE_IDLE) break;
        if (run.Aborted() && !cancelled) {
            burn_drive_cancel(drive);
            cancelled = true;
        }
        if (progress.sectors > 0) {
            const float percent = float(progress.sector) * 100.0f / float(progress.sectors);
            float buffer = 0;
            if (progress.buffer_capacity > 0)
                buffer = 100.0f * float(progress.buffer_capacity - progress.buffer_available) /
                         float(progress.buffer_capacity);
            if (erasing)
                run.report(percent, 0.0f, 0.0, 0.0);
            else
                run.report(percent, buffer, double(progress.sector) * kDataSectorBytes,
                           double(progress.sectors) * kDataSectorBytes);
        }
        if (status == BURN_DRIVE_CLOSING_TRACK || status == BURN_DRIVE_CLOSING_SESSION)
            if (run.finalizing) run.finalizing();
        std::this_thread::sleep_for(kPollInterval);
    }
}

// Reads the previous session through the drive, for libisofs' import.
int ReadBlock(IsoDataSource* source, uint32_t lba, uint8_t* buffer)
{
    auto* drive = static_cast<burn_drive*>(source->data);
    off_t count = 0;
    return burn_read_data(drive, off_t(lba) * kDataSectorBytes, reinterpret_cast<char*>(buffer),
                          kDataSectorBytes, &count, 2) > 0
               ? 1
               : ISO_DATA_SOURCE_FAILURE;
}

IsoDataSource* DriveSource(burn_drive* drive)
{
    auto* source = static_cast<IsoDataSource*>(std::calloc(1, sizeof(IsoDataSource)));
    if (!source) return nullptr;
    source->refcount = 1;
    source->open = [](IsoDataSource*) { return 1; };
    source->close = [](IsoDataSource*) { return 1; };
    source->read_block = ReadBlock;
    source->free_data = [](IsoDataSource*) {};
    source->data = drive;
    return source;
}

} // namespace

LibburnDrive::LibburnDrive(burn::burn_drive_info* info) : info_(info) {}

LibburnDrive::~LibburnDrive()
{
    if (grabbed_) Release(false);
}

std::string LibburnDrive::Name() const
{
    return std::string(info_->vendor) + " " + info_->product + " " + info_->revision;
}

uint32_t LibburnDrive::Capabilities()
{
    uint32_t flags = 0;
    if (info_->read_cdr || info_->read_cdrw) flags |= kCapReadCd;
    if (info_->read_dvdrom || info_->read_dvdr || info_->read_dvdram) flags |= kCapReadDvd;
    if (info_->write_cdr) flags |= kCapWriteCdR;
    if (info_->write_cdrw) flags |= kCapWriteCdRw;
    if (info_->write_dvdr) flags |= kCapWriteDvdR;
    if (info_->write_dvdram) flags |= kCapWriteDvdRam;
    return flags;
}

bool LibburnDrive::Grab(bool load)
{
    if (!grabbed_) grabbed_ = burn_drive_grab(info_->drive, load ? 1 : 0) > 0;
    return grabbed_;
}

void LibburnDrive::Release(bool eject)
{
    burn_drive_release(info_->drive, eject ? 1 : 0);
    grabbed_ = false;
}

int32_t LibburnDrive::Ready(bool* ready)
{
    *ready = false;
    if (!Grab(false)) return kOk;
    const burn_disc_status status = burn_disc_get_status(info_->drive);
    *ready =
        status != BURN_DISC_EMPTY && status != BURN_DISC_UNREADY && status != BURN_DISC_UNGRABBED;
    return kOk;
}

int32_t LibburnDrive::Medium(MediumFacts* facts)
{
    if (!Grab(false)) return kDriveFailed;
    burn_drive* drive = info_->drive;
    const burn_disc_status status = burn_disc_get_status(drive);
    if (status == BURN_DISC_EMPTY || status == BURN_DISC_UNREADY) return kNoDisc;
    int profile = 0;
    char name[80] = {};
    burn_disc_get_profile(drive, &profile, name);
    facts->text = name;
    facts->code = CodeOfProfile(profile);
    facts->status = status == BURN_DISC_BLANK        ? MediumStatus::Blank
                    : status == BURN_DISC_APPENDABLE ? MediumStatus::Appendable
                                                     : MediumStatus::Closed;
    int readable = 0;
    facts->usedSectors = 0;
    if (facts->status == MediumStatus::Appendable) {
        burn_write_opts* opts = burn_write_opts_new(drive);
        int lba = 0, nwa = 0;
        if (burn_disc_track_lba_nwa(drive, opts, 0, &lba, &nwa) > 0) facts->usedSectors = nwa;
        burn_write_opts_free(opts);
    } else if (facts->status == MediumStatus::Closed &&
               burn_get_read_capacity(drive, &readable, 0) > 0) {
        facts->usedSectors = readable;
    }
    const int64_t freeSectors = facts->status == MediumStatus::Closed
                                    ? 0
                                    : burn_disc_available_space(drive, nullptr) / kDataSectorBytes;
    facts->capacitySectors = facts->usedSectors + freeSectors;
    facts->sessions = 0;
    if (burn_disc* disc = burn_drive_get_disc(drive)) {
        burn_disc_get_sessions(disc, &facts->sessions);
        burn_disc_free(disc);
    }
    int start = 0;
    if (facts->sessions > 0 && burn_disc_get_msc1(drive, &start) > 0)
        facts->lastSessionStart = uint32_t(start);
    return kOk;
}

int32_t LibburnDrive::Eject()
{
    if (!Grab(false)) return kDriveFailed;
    Release(true);
    return kOk;
}

int32_t LibburnDrive::CloseTray()
{
    if (grabbed_) return kOk;
    return Grab(true) ? kOk : kDriveFailed;
}

int32_t LibburnDrive::BurnAudio(const AudioBurn& burn, const FoxOptions& options, DriveRun& run,
                                std::string* detail)
{
    MediumFacts facts;
    int32_t status = Medium(&facts);
    if (status != kOk) return status;
    if ((status = CheckWritable(facts.status, true)) != kOk) return status;

    DiscParts parts;
    double totalBytes = 0;
    for (AudioTrack& track : *burn.tracks) {
        totalBytes += double(track.Sectors()) * kAudioSectorBytes;
        std::string pcm;
        if ((status = track.PcmFile(&pcm, detail)) != kOk) return status;
        burn::burn_source* source = burn_file_source_new(pcm.c_str(), nullptr);
        if (!source) {
            *detail = track.SourcePath();
            return kTempFailed;
        }
        burn_track* added = parts.AddTrack(BURN_AUDIO, source);
        burn_source_free(source);
        SetText(added, "TITLE", track.Title());
        SetText(added, "PERFORMER", track.Artist());
    }
    SetText(parts.session, "TITLE", burn.title);
    SetText(parts.session, "PERFORMER", burn.performer);
    int charCodes[8] = {0x00}, copyrights[8] = {0}, languages[8] = {0x09};
    burn_session_set_cdtext_par(parts.session, charCodes, copyrights, languages, 0);

    parts.opts = WriteOptions(info_->drive, parts.disc, options, true, detail);
    if (!parts.opts) return kUnsupportedMedium;
    burn_disc_write(parts.opts, parts.disc);
    Follow(info_->drive, run, false);
    if (run.Aborted()) return kAborted;
    if (!burn_drive_wrote_well(info_->drive)) return kWriteFailed;
    run.report(100.0f, 0.0f, totalBytes, totalBytes);
    if (options.EjectAfterBurn) Release(true);
    return kOk;
}

int32_t LibburnDrive::BurnData(const DataBurn& burn, const FoxOptions& options,
                               const FoxIsoInfo& ids, DriveRun& run, std::string* detail)
{
    MediumFacts facts;
    int32_t status = Medium(&facts);
    if (status != kOk) return status;
    if ((status = CheckWritable(facts.status, false)) != kOk) return status;
    const bool appending = facts.status == MediumStatus::Appendable;

    IsoSessionSpec spec = SessionSpec(burn.tree, options, ids);
    spec.startBlock = appending ? uint32_t(facts.usedSectors) : 0;
    spec.previousStart = facts.lastSessionStart;
    IsoDataSource* previous = appending && burn.import ? DriveSource(info_->drive) : nullptr;
    spec.previous = previous;
    IsoSession session;
    status = session.Build(spec, detail);
    if (previous) iso_data_source_unref(previous);
    if (status != kOk) return status;
    if (SectorsForBytes(session.Bytes(), kDataSectorBytes) >
        facts.capacitySectors - facts.usedSectors)
        return kNoFit;

    DiscParts parts;
    parts.AddTrack(BURN_MODE1, reinterpret_cast<burn::burn_source*>(session.Source()));
    parts.opts = WriteOptions(info_->drive, parts.disc, options, false, detail);
    if (!parts.opts) return kUnsupportedMedium;
    burn_disc_write(parts.opts, parts.disc);
    Follow(info_->drive, run, false);
    if (run.Aborted()) {
        session.Cancel();
        return kAborted;
    }
    if (!burn_drive_wrote_well(info_->drive)) return kWriteFailed;
    run.report(100.0f, 0.0f, double(session.Bytes()), double(session.Bytes()));
    if (options.EjectAfterBurn) Release(true);
    return kOk;
}

int32_t LibburnDrive::Erase(bool quick, DriveRun& run, std::string* detail)
{
    MediumFacts facts;
    int32_t status = Medium(&facts);
    if (status != kOk) return status;
    if (!burn_disc_erasable(info_->drive)) return kNotRewritable;
    burn_disc_erase(info_->drive, quick ? 1 : 0);
    Follow(info_->drive, run, true);
    if (!burn_drive_wrote_well(info_->drive)) return run.Aborted() ? kAborted : kEraseFailed;
    run.report(100.0f, 0.0f, 0.0, 0.0);
    return kOk;
}

int32_t LibburnDrive::CloseDisc()
{
    return kNotOffered;
}

LibburnScan::LibburnScan()
{
    started_ = burn_initialize() > 0;
    if (!started_) return;
    burn_msgs_set_severities(const_cast<char*>("NEVER"), const_cast<char*>("FATAL"),
                             const_cast<char*>("libburn: "));
    unsigned int count = 0;
    if (burn_drive_scan(&infos_, &count) <= 0) {
        infos_ = nullptr;
        return;
    }
    for (unsigned int i = 0; i < count; ++i)
        drives_.push_back(std::make_unique<LibburnDrive>(&infos_[i]));
}

LibburnScan::~LibburnScan()
{
    drives_.clear();
    if (infos_) burn_drive_info_free(infos_);
    if (started_) burn_finish();
}

} // namespace burnengine
