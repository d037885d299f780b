#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace burnengine {

// One file of an audio project, decoded once when it is added: its CD audio (44100 Hz stereo
// 16-bit little-endian) in a temporary file of the engine's own, and the tags that become its
// CD-TEXT. The object owns the temporary file and removes it when it goes.
class AudioTrack
{
public:
    AudioTrack() = default;
    ~AudioTrack();
    AudioTrack(AudioTrack&& other) noexcept;
    AudioTrack& operator=(AudioTrack&& other) noexcept;
    AudioTrack(const AudioTrack&) = delete;
    AudioTrack& operator=(const AudioTrack&) = delete;

    const std::string& SourcePath() const { return sourcePath_; }
    const std::string& PcmPath() const { return pcmPath_; }
    int64_t Frames() const { return frames_; }
    int64_t Sectors() const;
    int64_t DurationMs() const { return frames_ * 1000 / 44100; }
    const std::string& Title() const { return title_; }
    const std::string& Artist() const { return artist_; }
    const std::string& Album() const { return album_; }
    // 1 PCM, 2 MP3, 3 OGG, 0 anything else (the decoder callback's type byte).
    uint8_t Type() const { return type_; }

    // Decodes `path` into a temporary file in `tempFolder`. Returns 0 or an engine error code
    // with a reason in `detail`; `progress` receives the percent done now and then.
    int32_t Decode(const std::string& path, const std::string& tempFolder,
                   const std::function<void(float)>& progress, std::string* detail);

private:
    void RemoveFile();

    std::string sourcePath_;
    std::string pcmPath_;
    int64_t frames_ = 0;
    std::string title_, artist_, album_;
    uint8_t type_ = 0;
};

// Converts float samples to CD audio bytes (rounded, clipped) and appends them to `out`.
void AppendCdSamples(const float* samples, size_t count, std::string& out);

} // namespace burnengine
