#include "burnengine/AudioTrack.h"

#include "audio/AudioFile2.h"
#include "audio/AudioInformation2.h"
#include "audio/codec/Resampler.h"
#include "audio/codec/SampleConvert.h"
#include "burnengine/CdLayout.h"
#include "burnengine/EngineErrors.h"

#include <QFileInfo>
#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace burnengine {

namespace {

// A second of sound per block while decoding; a mebibyte per block while copying.
constexpr int64_t kBlockFrames = 44100;
constexpr size_t kCopyBytes = size_t(1) << 20;

uint8_t TypeOfFile(const std::string& path)
{
    const QString suffix = QFileInfo(QString::fromStdString(path)).suffix().toLower();
    if (suffix == "wav") return 1;
    if (suffix == "mp3") return 2;
    if (suffix == "ogg") return 3;
    return 0;
}

bool IsCdAudio(const audio::TAudioFile2& reader)
{
    return reader.SampleRate() == kCdRate && reader.Channels() == kCdChannels;
}

// The bytes of interleaved 16-bit samples as a disc holds them: little-endian.
const char* CdBytes(const std::vector<int16_t>& samples, std::vector<char>& scratch)
{
    if constexpr (std::endian::native == std::endian::little)
        return reinterpret_cast<const char*>(samples.data());
    scratch.resize(samples.size() * 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        scratch[2 * i] = char(uint16_t(samples[i]) & 0xff);
        scratch[2 * i + 1] = char(uint16_t(samples[i]) >> 8);
    }
    return scratch.data();
}

// Reads a source of CD audio as 16-bit samples, as a 16-bit file of it would hold them.
// Returns the frames read, or -1 when `sink` stopped.
int64_t ReadCdAudio(audio::TAudioFile2& reader, const AudioTrack::Sink& sink,
                    const std::function<void(int64_t)>& progress)
{
    std::vector<int16_t> samples;
    std::vector<char> scratch;
    int64_t frames = 0;
    for (;;) {
        const qint64 got = reader.ReadSamples16(kBlockFrames * 6, samples);
        if (got <= 0) return frames;
        frames += got;
        if (!sink(CdBytes(samples, scratch), samples.size() * 2)) return -1;
        if (progress) progress(frames);
    }
}

// Converts any other source to CD audio: resampled when its rate or channels differ, rounded
// to 16 bits a block at a time.
int64_t ConvertToCdAudio(audio::TAudioFile2& reader, audio::codec::Resampler& resampler,
                         const AudioTrack::Sink& sink, const std::function<void(int64_t)>& progress)
{
    std::vector<float> converted;
    std::vector<int16_t> samples;
    std::vector<char> scratch;
    int64_t read = 0, frames = 0;
    const auto put = [&] {
        samples.resize(converted.size());
        audio::codec::ConvertFloatsToInt16(converted.data(), converted.size(), samples.data());
        frames += int64_t(converted.size() / kCdChannels);
        return sink(CdBytes(samples, scratch), samples.size() * 2);
    };
    for (;;) {
        const audio::SampleArray block = reader.ReadSamples(kBlockFrames);
        if (block.IsEmpty()) break;
        converted.clear();
        resampler.Convert(block.Data(), block.FrameCount(), converted);
        if (!put()) return -1;
        read += int64_t(block.FrameCount());
        if (progress) progress(read);
    }
    converted.clear();
    resampler.Flush(converted);
    return put() ? frames : -1;
}

} // namespace

AudioTrack::~AudioTrack()
{
    RemoveFile();
}

AudioTrack::AudioTrack(AudioTrack&& other) noexcept
{
    *this = std::move(other);
}

AudioTrack& AudioTrack::operator=(AudioTrack&& other) noexcept
{
    if (this == &other) return *this;
    RemoveFile();
    sourcePath_ = std::move(other.sourcePath_);
    folder_ = std::move(other.folder_);
    pcmPath_ = std::move(other.pcmPath_);
    other.pcmPath_.clear();
    frames_ = other.frames_;
    title_ = std::move(other.title_);
    artist_ = std::move(other.artist_);
    album_ = std::move(other.album_);
    type_ = other.type_;
    return *this;
}

int64_t AudioTrack::Sectors() const
{
    return SectorsForFrames(frames_);
}

void AudioTrack::RemoveFile()
{
    if (!pcmPath_.empty()) ::unlink(pcmPath_.c_str());
    pcmPath_.clear();
}

int32_t AudioTrack::WritePcmFile(const std::function<int32_t(const Sink&)>& produce,
                                 std::string* detail)
{
    std::string path = folder_ + "/track-XXXXXX";
    const int fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0) {
        *detail = folder_;
        return kTempFailed;
    }
    bool written = true;
    const int32_t status = produce([&](const char* bytes, size_t size) {
        while (size > 0) {
            const ssize_t put = ::write(fd, bytes, size);
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) return written = false;
            bytes += put;
            size -= size_t(put);
        }
        return true;
    });
    written = ::close(fd) == 0 && written;
    if (status == kOk && written) {
        pcmPath_ = std::move(path);
        return kOk;
    }
    ::unlink(path.c_str());
    if (!written) {
        *detail = folder_;
        return kTempFailed;
    }
    return status;
}

int32_t AudioTrack::Decode(const std::string& path, const std::string& folder,
                           const std::function<void(float)>& progress, std::string* detail)
{
    RemoveFile();
    sourcePath_ = path;
    folder_ = folder;
    type_ = TypeOfFile(path);
    struct stat info
    {
    };
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        *detail = path;
        return kFileNotFound;
    }

    const QString source = QString::fromStdString(path);
    audio::TAudioFile2 reader;
    reader.OpenFile(source);
    if (reader.ErrorCode() != audio::TAudioFile2::kNoError) {
        *detail = reader.ErrorText().toStdString();
        return kDecodeFailed;
    }
    audio::codec::Resampler resampler;
    if (!resampler.Configure(reader.SampleRate(), reader.Channels(), kCdRate, kCdChannels)) {
        *detail = "no conversion to 44100 Hz stereo";
        return kDecodeFailed;
    }
    const int64_t expected = std::max<int64_t>(reader.SampleCount(), 1);
    const auto report = [&](int64_t read) {
        if (progress) progress(std::min(99.0f, float(read) * 100.0f / float(expected)));
    };
    frames_ = 0;
    const bool cdAudio = IsCdAudio(reader);
    int32_t status = kOk;
    if (cdAudio && type_ == 1) {
        // Reading a WAV costs little: count its frames now, copy them at the burn.
        frames_ = ReadCdAudio(
            reader, [](const char*, size_t) { return true; }, report);
    } else if (cdAudio && reader.SampleCountExact()) {
        // A file that states its length (FLAC) is decoded once, at the burn: a second decoding
        // would cost several times the track file it saves.
        frames_ = reader.SampleCount();
    } else {
        status = WritePcmFile(
            [&](const Sink& sink) {
                frames_ = cdAudio ? ReadCdAudio(reader, sink, report)
                                  : ConvertToCdAudio(reader, resampler, sink, report);
                return frames_ < 0 ? kTempFailed : kOk;
            },
            detail);
    }
    reader.CloseFile();
    if (status != kOk) {
        frames_ = 0;
        return status;
    }
    if (frames_ <= 0) {
        RemoveFile();
        frames_ = 0;
        *detail = "no audio in the file";
        return kDecodeFailed;
    }

    audio::TAudioInformation2 information;
    information.OpenFile(source);
    const audio::TAudioInformation2::Tags tags = information.ReadTags();
    title_ = tags.Title.toStdString();
    artist_ = tags.Artist.toStdString();
    album_ = tags.Album.toStdString();
    if (title_.empty()) title_ = QFileInfo(source).completeBaseName().toStdString();
    if (progress) progress(100.0f);
    return kOk;
}

int32_t AudioTrack::Stream(const Sink& sink, std::string* detail) const
{
    if (!pcmPath_.empty()) {
        const int fd = ::open(pcmPath_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            *detail = sourcePath_;
            return kTempFailed;
        }
        std::vector<char> buffer(kCopyBytes);
        int32_t status = kOk;
        for (;;) {
            const ssize_t got = ::read(fd, buffer.data(), buffer.size());
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                *detail = sourcePath_;
                status = kTempFailed;
            }
            if (got <= 0) break;
            if (!sink(buffer.data(), size_t(got))) {
                status = kWriteFailed;
                break;
            }
        }
        ::close(fd);
        return status;
    }

    audio::TAudioFile2 reader;
    reader.OpenFile(QString::fromStdString(sourcePath_));
    if (reader.ErrorCode() != audio::TAudioFile2::kNoError || !IsCdAudio(reader)) {
        *detail = sourcePath_ + " changed since it was added";
        return kDecodeFailed;
    }
    // The layout of the disc was made from the frames counted when the file was added.
    int64_t left = frames_;
    bool tooLong = false;
    const int64_t read = ReadCdAudio(reader,
                                     [&](const char* bytes, size_t size) {
                                         const int64_t frames = int64_t(size) / kCdFrameBytes;
                                         tooLong = frames > left;
                                         if (tooLong) return false;
                                         left -= frames;
                                         return sink(bytes, size);
                                     },
                                     {});
    if (read < 0 && !tooLong) return kWriteFailed;
    if (tooLong || left != 0) {
        *detail = sourcePath_ + " changed since it was added";
        return kDecodeFailed;
    }
    return kOk;
}

int32_t AudioTrack::PcmFile(std::string* path, std::string* detail)
{
    if (pcmPath_.empty()) {
        const int32_t status =
            WritePcmFile([&](const Sink& sink) { return Stream(sink, detail); }, detail);
        if (status != kOk) return status;
    }
    *path = pcmPath_;
    return kOk;
}

} // namespace burnengine
