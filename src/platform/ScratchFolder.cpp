#include "platform/ScratchFolder.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr char kLockName[] = ".lock";
// A folder without its lock file may be one that another run is just making.
constexpr time_t kUnlockedGraceSeconds = 60;

bool MakeFolders(const std::string& path)
{
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    struct stat info
    {
    };
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Removes the plain files and links directly inside `path`, then the folder itself.
void RemoveFolder(const std::string& path)
{
    const int dirFd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dirFd < 0) return;
    if (DIR* dir = ::fdopendir(dirFd)) {
        while (const dirent* entry = ::readdir(dir)) {
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                continue;
            ::unlinkat(dirFd, entry->d_name, 0);
        }
        ::closedir(dir);
    } else {
        ::close(dirFd);
    }
    ::rmdir(path.c_str());
}

// True when `path` is a folder of ours that no live run holds; its lock, when there is one, is
// then held in `*lockFd` so that no other sweep removes it at the same time.
bool IsStale(const std::string& path, int* lockFd)
{
    struct stat info
    {
    };
    if (::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return false;
    *lockFd = ::open((path + "/" + kLockName).c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (*lockFd < 0)
        return errno == ENOENT && std::time(nullptr) - info.st_mtime > kUnlockedGraceSeconds;
    if (::flock(*lockFd, LOCK_EX | LOCK_NB) == 0) return true;
    ::close(*lockFd);
    *lockFd = -1;
    return false;
}

} // namespace

ScratchFolder::~ScratchFolder()
{
    RemoveFolder(path_);
    ::close(lockFd_);
}

std::unique_ptr<ScratchFolder> ScratchFolder::Create(const std::string& parent,
                                                     const std::string& prefix, std::string* error)
{
    if (!MakeFolders(parent)) {
        *error = parent + ": " + std::strerror(errno);
        return nullptr;
    }
    std::string path = parent + "/" + prefix + "XXXXXX";
    if (!::mkdtemp(path.data())) {
        *error = parent + ": " + std::strerror(errno);
        return nullptr;
    }
    const int lockFd = ::open((path + "/" + kLockName).c_str(),
                              O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lockFd < 0 || ::flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
        *error = path + ": " + std::strerror(errno);
        if (lockFd >= 0) ::close(lockFd);
        RemoveFolder(path);
        return nullptr;
    }
    return std::unique_ptr<ScratchFolder>(new ScratchFolder(std::move(path), lockFd));
}

int ScratchFolder::RemoveStale(const std::string& parent, const std::string& prefix)
{
    DIR* dir = ::opendir(parent.c_str());
    if (!dir) return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string path = parent + "/" + name;
        int lockFd = -1;
        if (!IsStale(path, &lockFd)) continue;
        RemoveFolder(path);
        if (lockFd >= 0) ::close(lockFd);
        ++removed;
    }
    ::closedir(dir);
    return removed;
}

} // namespace platform
