#pragma once

#include <memory>
#include <string>

namespace platform {

// A private folder (mode 0700) for one run's scratch files, `parent`/`prefix`XXXXXX, locked
// with flock on its lock file while the object lives and removed with its files when it goes.
// A run that was killed leaves its folder unlocked; RemoveStale clears such folders. Only plain
// files directly inside are removed, never through a link.
class ScratchFolder
{
public:
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Makes `parent` when it is missing; null with the reason in `error` when it cannot.
    static std::unique_ptr<ScratchFolder> Create(const std::string& parent,
                                                 const std::string& prefix, std::string* error);
    // Removes the folders of `prefix` in `parent` whose lock no live process holds; their count.
    static int RemoveStale(const std::string& parent, const std::string& prefix);

    const std::string& Path() const { return path_; }

private:
    ScratchFolder(std::string path, int lockFd) : path_(std::move(path)), lockFd_(lockFd) {}

    std::string path_;
    int lockFd_;
};

} // namespace platform
