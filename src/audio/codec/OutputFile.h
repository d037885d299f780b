#pragma once

#include <QString>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace audio::codec {

// A file being written, buffered. Removed when destroyed before Commit(), so an output that
// failed halfway never stays on disk.
class OutputFile
{
public:
    explicit OutputFile(const QString& path) : path_(path) {}
    // Creates (truncates) the file.
    bool Open();
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    bool Write(const void* data, size_t bytes);
    // Overwrites bytes at an absolute offset, then continues at the end.
    bool WriteAt(int64_t offset, const void* data, size_t bytes);
    // Flushes and closes; the file stays. False when anything could not be written.
    bool Commit();
    QString ErrorText() const { return error_; }

private:
    QString path_;
    std::FILE* file_ = nullptr;
    std::unique_ptr<char[]> buffer_;
    bool failed_ = false;
    QString error_;
};

} // namespace audio::codec
