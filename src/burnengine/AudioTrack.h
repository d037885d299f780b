#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace burnengine {

// One file of an audio project, decoded once when it is added: its CD audio (44100 Hz stereo
// 16-bit little-endian) and the tags that become its CD-TEXT. A WAV that already holds CD audio
// is only counted then and read again at the burn, and a FLAC of CD audio, which states its
// length, is read only at the burn; any other source is converted into a file of the track's own
// in the engine's track folder, which the object removes when it goes.
class AudioTrack
{
public:
    // Takes blocks of CD audio bytes in order; false stops the reading.
    using Sink = std::function<bool(const char* bytes, size_t size)>;

    AudioTrack() = default;
    ~AudioTrack();
    AudioTrack(AudioTrack&& other) noexcept;
    AudioTrack& operator=(AudioTrack&& other) noexcept;
    AudioTrack(const AudioTrack&) = delete;
    AudioTrack& operator=(const AudioTrack&) = delete;

    const std::string& SourcePath() const { return sourcePath_; }
    int64_t Frames() const { return frames_; }
    int64_t Sectors() const;
    int64_t DurationMs() const { return frames_ * 1000 / 44100; }
    const std::string& Title() const { return title_; }
    const std::string& Artist() const { return artist_; }
    const std::string& Album() const { return album_; }
    // 1 PCM, 2 MP3, 3 OGG, 0 anything else (the decoder callback's type byte).
    uint8_t Type() const { return type_; }

    // Decodes `path`, converting it into a file in `folder` unless it is read at the burn.
    // Returns 0 or an engine error code with a reason in `detail`; `progress` receives the
    // percent done now and then.
    int32_t Decode(const std::string& path, const std::string& folder,
                   const std::function<void(float)>& progress, std::string* detail);
    // Hands the track's Frames() x 4 bytes of CD audio (no padding) to `sink`, a block at a time.
    // Returns 0, kWriteFailed when `sink` stopped, or another engine error code with a reason
    // in `detail` (a source that changed since it was added among them).
    int32_t Stream(const Sink& sink, std::string* detail) const;
    // The path of a file holding the track's CD audio, for a writer that reads files: made now
    // for a source that is read at the burn.
    int32_t PcmFile(std::string* path, std::string* detail);

private:
    void RemoveFile();
    int32_t WritePcmFile(const std::function<int32_t(const Sink&)>& produce, std::string* detail);

    std::string sourcePath_;
    std::string folder_;
    std::string pcmPath_; // empty while the source is read at the burn
    int64_t frames_ = 0;
    std::string title_, artist_, album_;
    uint8_t type_ = 0;
};

} // namespace burnengine
