#include "audio/codec/OutputFile.h"

#include "platform/FileSync.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace audio::codec {
namespace {
constexpr size_t kBufferBytes = 1 << 20;
}

bool OutputFile::Open()
{
    const int fd = platform::CreateFreshFile(path_);
    file_ = fd < 0 ? nullptr : ::fdopen(fd, "wb");
    if (!file_) {
        error_ = QString::fromLocal8Bit(std::strerror(errno));
        if (fd >= 0) ::close(fd);
        return false;
    }
    buffer_ = std::make_unique<char[]>(kBufferBytes);
    std::setvbuf(file_, buffer_.get(), _IOFBF, kBufferBytes);
    return true;
}

OutputFile::~OutputFile()
{
    if (file_) {
        std::fclose(file_);
        QFile::remove(path_);
    }
}

bool OutputFile::Write(const void* data, size_t bytes)
{
    if (!file_ || failed_) return false;
    if (bytes && std::fwrite(data, 1, bytes, file_) != bytes) {
        failed_ = true;
        error_ = QString::fromLocal8Bit(std::strerror(errno));
    }
    return !failed_;
}

bool OutputFile::WriteAt(int64_t offset, const void* data, size_t bytes)
{
    if (!file_ || failed_) return false;
    if (fseeko(file_, off_t(offset), SEEK_SET) != 0 || !Write(data, bytes) ||
        fseeko(file_, 0, SEEK_END) != 0) {
        failed_ = true;
        if (error_.isEmpty()) error_ = QString::fromLocal8Bit(std::strerror(errno));
    }
    return !failed_;
}

bool OutputFile::Commit()
{
    if (!file_) return false;
    const bool flushed = std::fflush(file_) == 0;
    if (!flushed && error_.isEmpty()) error_ = QString::fromLocal8Bit(std::strerror(errno));
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (failed_ || !flushed || !closed) {
        QFile::remove(path_);
        return false;
    }
    return true;
}

} // namespace audio::codec
