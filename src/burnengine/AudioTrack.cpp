#include "burnengine/AudioTrack.h"

#include "audio/AudioFile2.h"
#include "audio/AudioInformation2.h"
#include "audio/codec/Resampler.h"
#include "burnengine/CdLayout.h"
#include "burnengine/EngineErrors.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace burnengine {

namespace {

constexpr int64_t kBlockFrames = 44100;

uint8_t TypeOfFile(const std::string& path)
{
    const QString suffix = QFileInfo(QString::fromStdString(path)).suffix().toLower();
    if (suffix == "wav") return 1;
    if (suffix == "mp3") return 2;
    if (suffix == "ogg") return 3;
    return 0;
}

} // namespace

void AppendCdSamples(const float* samples, size_t count, std::string& out)
{
    const size_t start = out.size();
    out.resize(start + count * 2);
    for (size_t i = 0; i < count; ++i) {
        const auto value =
            static_cast<int16_t>(std::clamp(std::lrint(samples[i] * 32768.0f), -32768L, 32767L));
        const auto bits = static_cast<uint16_t>(value);
        out[start + i * 2] = static_cast<char>(bits & 0xff);
        out[start + i * 2 + 1] = static_cast<char>(bits >> 8);
    }
}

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

int32_t AudioTrack::Decode(const std::string& path, const std::string& tempFolder,
                           const std::function<void(float)>& progress, std::string* detail)
{
    RemoveFile();
    sourcePath_ = path;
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

    std::string pattern = tempFolder + "/track-XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        *detail = tempFolder;
        return kTempFailed;
    }
    pcmPath_ = pattern;
    FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        ::close(fd);
        RemoveFile();
        return kTempFailed;
    }

    const int64_t expected = std::max<int64_t>(reader.SampleCount(), 1);
    int64_t read = 0;
    frames_ = 0;
    std::vector<float> converted;
    std::string bytes;
    bool written = true;
    auto put = [&](const std::vector<float>& samples) {
        bytes.clear();
        AppendCdSamples(samples.data(), samples.size(), bytes);
        written = written && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        frames_ += static_cast<int64_t>(samples.size() / kCdChannels);
    };
    for (;;) {
        const audio::SampleArray block = reader.ReadSamples(kBlockFrames);
        if (block.IsEmpty()) break;
        converted.clear();
        resampler.Convert(block.Data(), block.FrameCount(), converted);
        put(converted);
        read += static_cast<int64_t>(block.FrameCount());
        if (progress) progress(std::min(99.0f, float(read) * 100.0f / float(expected)));
    }
    converted.clear();
    resampler.Flush(converted);
    put(converted);
    reader.CloseFile();
    written = std::fclose(file) == 0 && written;
    if (!written) {
        RemoveFile();
        *detail = tempFolder;
        return kTempFailed;
    }
    if (frames_ == 0) {
        RemoveFile();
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

} // namespace burnengine
