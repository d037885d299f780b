#include "burnengine/ImageDrive.h"

#include "burnengine/CdLayout.h"
#include "burnengine/EngineErrors.h"
#include "burnengine/FoxBurnerApi.h"
#include "burnengine/IsoSession.h"
#include "platform/FileSync.h"

#include <libisofs/libisofs.h>

#include <QString>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace burnengine {

namespace {

constexpr const char* kBinName = FOXBURNER_IMAGE_BIN;
constexpr const char* kCueName = FOXBURNER_IMAGE_CUE;
constexpr const char* kIsoName = FOXBURNER_IMAGE_ISO;
constexpr const char* kStateFileName = "disc.state";
constexpr const char* kLockName = "disc.lock";
// The first session starts behind the 64 KiB that later sessions overwrite to point readers at
// themselves (as growisofs and libisoburn grow images), so no file of it lies there.
constexpr uint32_t kFirstSessionBlock = 32;
constexpr uint32_t kSessionAlign = 32;
// libisofs hands its image over from a thread of its own; large chunks make few hand-overs.
constexpr int kChunkBytes = 512 * kDataSectorBytes;

// A file descriptor that closes itself, and a part file that is removed unless kept.
struct PartFile
{
    std::string path;
    int fd = -1;
    bool keep = false;
    ~PartFile()
    {
        if (fd >= 0) ::close(fd);
        if (!keep && !path.empty()) ::unlink(path.c_str());
    }
    // A stale part file, or a link in its place, is replaced by a new file of our own.
    bool Open()
    {
        fd = platform::CreateFreshFile(QString::fromStdString(path));
        return fd >= 0;
    }
    bool CloseAndPlace(const std::string& target)
    {
        const bool closed = ::close(fd) == 0;
        fd = -1;
        if (!closed ||
            !platform::PutFileInPlace(QString::fromStdString(path), QString::fromStdString(target)))
            return false;
        keep = true;
        return true;
    }
};

} // namespace

// The one writer of an image folder: an exclusive flock on its lock file, released when the
// descriptor closes (also when the process dies, so a stale lock never blocks a burn).
struct ImageDrive::FolderLock
{
    int fd = -1;
    ~FolderLock()
    {
        if (fd >= 0) ::close(fd);
    }
    // A writer holds the lock exclusively; a reader of the disc's state holds it shared, so that
    // it never sees an image placed whose state is not yet written.
    int32_t Take(const std::string& folder, bool exclusive)
    {
        fd = ::open((folder + "/" + kLockName).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC,
                    0644);
        if (fd < 0) return errno == ELOOP ? kImageLink : kImageFolder;
        // A burn takes minutes, so a second writer is told at once; a reader holds the lock for
        // a moment only, so a writer waits out readers for half a second at most.
        for (int attempt = 0; attempt < 25; ++attempt) {
            if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) return kOk;
            if (!exclusive) break;
            ::usleep(20000);
        }
        return kFolderInUse;
    }
};

namespace {

bool WriteAll(int fd, const char* data, size_t size, off_t offset)
{
    while (size > 0) {
        const ssize_t done = ::pwrite(fd, data, size, offset);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        data += done;
        size -= size_t(done);
        offset += done;
    }
    return true;
}

bool IsFolder(const std::string& path)
{
    struct stat info
    {
    };
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string ParentOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

int32_t ImageDrive::SetMedium(uint8_t code, int minutes)
{
    if ((code != kMediumCdR && code != kMediumCdRw) || (minutes != 74 && minutes != 80))
        return kBadArgument;
    ImageState state;
    FolderLock lock;
    int32_t status = PrepareFolder(&state, lock);
    if (status != kOk) return status;
    state.code = code;
    state.minutes = minutes;
    if (state.usedSectors > state.CapacitySectors()) return kNoFit;
    return SaveState(folder_, state);
}

uint32_t ImageDrive::Capabilities()
{
    return kCapReadCd | kCapWriteCdR | kCapWriteCdRw;
}

int32_t ImageDrive::Ready(bool* ready)
{
    *ready = !folder_.empty() && (IsFolder(folder_) || IsFolder(ParentOf(folder_)));
    return kOk;
}

int32_t ImageDrive::Medium(MediumFacts* facts)
{
    bool ready = false;
    Ready(&ready);
    if (!ready) return kNoDisc;
    ImageState state;
    FolderLock lock;
    int32_t status = IsFolder(folder_) ? lock.Take(folder_, false) : kOk;
    if (status == kOk) status = LoadState(folder_, &state);
    if (status != kOk) return status;
    facts->text = state.code == kMediumCdR ? "CD-R" : "CD-RW";
    facts->code = state.code;
    facts->status = state.status;
    facts->capacitySectors = state.CapacitySectors();
    facts->usedSectors = state.usedSectors;
    facts->sessions = state.sessions;
    facts->lastSessionStart = state.lastSessionStart;
    facts->audio = state.content == ImageContent::Audio;
    return kOk;
}

int32_t ImageDrive::PrepareFolder(ImageState* state, FolderLock& lock)
{
    if (folder_.empty()) return kNoDisc;
    if (!IsFolder(folder_) && ::mkdir(folder_.c_str(), 0755) != 0) return kImageFolder;
    if (const int32_t status = lock.Take(folder_, true); status != kOk) return status;
    return LoadState(folder_, state);
}

int32_t ImageDrive::RefuseLinks(std::string* detail) const
{
    for (const char* name : {kIsoName, kBinName, kCueName, kStateFileName}) {
        struct stat info
        {
        };
        if (::lstat(PathOf(name).c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
            *detail = PathOf(name);
            return kImageLink;
        }
    }
    return kOk;
}

int32_t ImageDrive::BurnAudio(const AudioBurn& burn, const FoxOptions& options, DriveRun& run,
                              std::string* detail)
{
    ImageState state;
    FolderLock lock;
    int32_t status = PrepareFolder(&state, lock);
    if (status != kOk) return status;
    if ((status = RefuseLinks(detail)) != kOk) return status;
    if ((status = CheckWritable(state.status, true)) != kOk) return status;

    int64_t totalSectors = 0;
    std::vector<CueTrack> cueTracks;
    for (const AudioTrack& track : *burn.tracks) {
        totalSectors += track.Sectors();
        cueTracks.push_back({track.Title(), track.Artist(), track.Sectors()});
    }
    if (totalSectors > state.CapacitySectors()) return kNoFit;
    const double totalBytes = double(totalSectors) * kAudioSectorBytes;

    const bool simulate = options.TestBurn != 0;
    PartFile bin{PathOf(kBinName) + ".part"};
    if (!simulate && !bin.Open()) {
        *detail = bin.path;
        return kWriteFailed;
    }
    off_t offset = 0;
    for (const AudioTrack& track : *burn.tracks) {
        const off_t trackEnd = offset + off_t(track.Sectors()) * kAudioSectorBytes;
        bool aborted = false;
        const int32_t read = track.Stream(
            [&](const char* bytes, size_t size) {
                aborted = run.Aborted();
                if (aborted) return false;
                if (!simulate && !WriteAll(bin.fd, bytes, size, offset)) {
                    *detail = bin.path;
                    return false;
                }
                offset += off_t(size);
                run.Progress(double(offset), totalBytes);
                return true;
            },
            detail);
        if (aborted) return kAborted;
        if (read != kOk) return read;
        // Each track ends on a whole sector: the rest of its last sector is silence.
        const std::vector<char> silence(size_t(trackEnd - offset), 0);
        if (!simulate && !silence.empty() &&
            !WriteAll(bin.fd, silence.data(), silence.size(), offset)) {
            *detail = bin.path;
            return kWriteFailed;
        }
        offset = trackEnd;
        run.Progress(double(offset), totalBytes);
    }
    if (simulate) return kOk;

    PartFile cue{PathOf(kCueName) + ".part"};
    const std::string sheet = CueSheetText(kBinName, burn.title, burn.performer, cueTracks);
    if (!cue.Open() || !WriteAll(cue.fd, sheet.data(), sheet.size(), 0)) {
        *detail = cue.path;
        return kWriteFailed;
    }
    if (options.Finalize && run.finalizing) run.finalizing();
    if (!bin.CloseAndPlace(PathOf(kBinName)) || !cue.CloseAndPlace(PathOf(kCueName))) {
        *detail = folder_;
        return kWriteFailed;
    }
    // A disc-at-once audio session ends with its lead-out: nothing more can be added.
    state.status = MediumStatus::Closed;
    state.content = ImageContent::Audio;
    state.sessions = 1;
    state.usedSectors = totalSectors;
    state.lastSessionStart = 0;
    return SaveState(folder_, state);
}

int32_t ImageDrive::BurnData(const DataBurn& burn, const FoxOptions& options, const FoxIsoInfo& ids,
                             DriveRun& run, std::string* detail)
{
    ImageState state;
    FolderLock lock;
    int32_t status = PrepareFolder(&state, lock);
    if (status != kOk) return status;
    if ((status = RefuseLinks(detail)) != kOk) return status;
    if ((status = CheckWritable(state.status, false)) != kOk) return status;
    if (state.status == MediumStatus::Appendable && state.content != ImageContent::Data)
        return kDiscClosed;

    const bool appending = state.status == MediumStatus::Appendable;
    const std::string isoPath = PathOf(kIsoName);
    struct DataSourceRef
    {
        IsoDataSource* source = nullptr;
        ~DataSourceRef()
        {
            if (source) iso_data_source_unref(source);
        }
    } previous;
    if (appending && burn.import) {
        EnsureIsoLibrary();
        const int result = iso_data_source_new_from_file(isoPath.c_str(), &previous.source);
        if (result < 0) {
            *detail = IsoErrorText(result);
            return kImportFailed;
        }
    }

    IsoSessionSpec spec = SessionSpec(burn.tree, options, ids);
    spec.previous = previous.source;
    spec.previousStart = state.lastSessionStart;
    spec.startBlock =
        appending
            ? uint32_t((state.usedSectors + kSessionAlign - 1) / kSessionAlign * kSessionAlign)
            : kFirstSessionBlock;
    spec.wantHead = true;
    IsoSession session;
    if ((status = session.Build(spec, detail)) != kOk) return status;

    const int64_t bytes = session.Bytes();
    const int64_t endSector = spec.startBlock + SectorsForBytes(bytes, kDataSectorBytes);
    if (endSector > state.CapacitySectors()) return kNoFit;

    const bool simulate = options.TestBurn != 0;
    // A first session goes to a part file renamed into place; a later one grows the image,
    // which is cut back to its old length when the session does not complete.
    PartFile part{appending ? std::string() : isoPath + ".part"};
    int fd = -1;
    off_t oldLength = 0;
    if (!simulate) {
        if (appending) {
            part.keep = true;
            part.fd = ::open(isoPath.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
            struct stat info
            {
            };
            if (part.fd < 0 || ::fstat(part.fd, &info) != 0) {
                *detail = isoPath;
                return kWriteFailed;
            }
            oldLength = info.st_size;
        } else if (!part.Open()) {
            *detail = part.path;
            return kWriteFailed;
        }
        fd = part.fd;
    }
    auto giveUp = [&](int32_t code) {
        session.Cancel();
        if (appending && fd >= 0 && ::ftruncate(fd, oldLength) != 0) *detail = isoPath;
        return code;
    };

    std::vector<unsigned char> chunk(kChunkBytes);
    off_t offset = off_t(spec.startBlock) * kDataSectorBytes;
    int64_t done = 0;
    while (done < bytes) {
        if (run.Aborted()) return giveUp(kAborted);
        const int size = int(std::min<int64_t>(kChunkBytes, bytes - done));
        if (!session.Read(chunk.data(), size)) {
            *detail = "libisofs stopped";
            return giveUp(kImageFailed);
        }
        if (!simulate &&
            !WriteAll(fd, reinterpret_cast<const char*>(chunk.data()), size_t(size), offset)) {
            *detail = isoPath;
            return giveUp(kWriteFailed);
        }
        offset += size;
        done += size;
        run.Progress(double(done), double(bytes));
    }
    if (simulate) return kOk;

    const std::vector<uint8_t>& head = session.Head();
    if (!WriteAll(fd, reinterpret_cast<const char*>(head.data()), head.size(), 0)) {
        *detail = isoPath;
        return giveUp(kWriteFailed);
    }
    if (options.Finalize && run.finalizing) run.finalizing();
    if (appending) {
        if (::fsync(fd) != 0) {
            *detail = isoPath;
            return giveUp(kWriteFailed);
        }
    } else if (!part.CloseAndPlace(isoPath)) {
        *detail = isoPath;
        return kWriteFailed;
    }
    state.status = options.Finalize ? MediumStatus::Closed : MediumStatus::Appendable;
    state.content = ImageContent::Data;
    state.sessions += 1;
    state.lastSessionStart = spec.startBlock;
    state.usedSectors = endSector;
    return SaveState(folder_, state);
}

int32_t ImageDrive::Erase(bool quick, DriveRun& run, std::string* detail)
{
    ImageState state;
    FolderLock lock;
    int32_t status = PrepareFolder(&state, lock);
    if (status != kOk) return status;
    if (state.code != kMediumCdRw) return kNotRewritable;
    run.report(0.0f, 0.0f, 0.0, 0.0);
    // The last moment the erase can stop with the disc as it was.
    if (run.Aborted()) return kAborted;
    for (const char* name : {kIsoName, kBinName, kCueName}) {
        for (const std::string& path : {PathOf(name), PathOf(name) + ".part"}) {
            if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
                *detail = path;
                return kEraseFailed;
            }
        }
    }
    ImageState blank;
    blank.code = state.code;
    blank.minutes = state.minutes;
    status = SaveState(folder_, blank);
    run.report(100.0f, 0.0f, 0.0, 0.0);
    return status;
}

int32_t ImageDrive::CloseDisc()
{
    ImageState state;
    FolderLock lock;
    int32_t status = PrepareFolder(&state, lock);
    if (status != kOk) return status;
    if (state.status == MediumStatus::Closed) return kDiscClosed;
    if (state.status == MediumStatus::Blank) return kNothingToClose;
    state.status = MediumStatus::Closed;
    return SaveState(folder_, state);
}

} // namespace burnengine
