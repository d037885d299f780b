#pragma once

#include "audio/AudioFile2LameEnc.h"
#include "audio/SampleArray.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace audio {

namespace codec {
class Decoder;
class Encoder;
class Resampler;
} // namespace codec

// Reads one audio file as sample arrays, or writes sample arrays to a WAV, MP3, OGG, WMA, FLAC or
// Opus file.
// One file at a time. Threads: an object is used by one thread at a time (created on the
// user-interface thread, handed to a worker that alone calls it until the worker has ended), so
// it holds no lock. Nothing is raised across this interface: failures show in ErrorCode().
class TAudioFile2
{
public:
    enum Error
    {
        kNoError = 0,
        kOpenFailed = 1,
        kCreateFailed = 2,
        kWriteFailed = 3,
        kCloseFailed = 4,
        kNoFormatChosen = 5,
    };

    TAudioFile2();
    ~TAudioFile2();
    TAudioFile2(const TAudioFile2&) = delete;
    TAudioFile2& operator=(const TAudioFile2&) = delete;

    // Every format FFmpeg knows is read, so this switch changes nothing; kept for callers.
    void SetUseWMA(bool on) { useWMA_ = on; }
    bool UseWMA() const { return useWMA_; }

    // Reading. mode and flags are accepted as the callers pass them (0 and 1).
    void OpenFile(const QString& fileName, int mode = 0, int flags = 1);
    int ErrorCode() const { return error_; }
    QString ErrorText() const { return errorText_; }
    qint64 SampleCount() const;
    // Whether SampleCount is what the file states (FLAC's STREAMINFO) rather than an estimate.
    bool SampleCountExact() const;
    int FileSampleRate() const { return SampleRate(); }
    int FileChannels() const { return Channels(); }
    // Stored bits per sample of a lossless file being read; 0 for a lossy one.
    int FileBitsPerSample() const;
    // Format of the arrays ReadSamples returns (the file's own), or of the output being written.
    int SampleRate() const;
    int Channels() const;
    // At most count frames from the current position; an empty array at the end, every time.
    SampleArray ReadSamples(qint64 count);
    // The next ReadSamples starts at this absolute frame (origin is always 3, absolute).
    qint64 Seek(qint64 position, int origin = 3);

    // Writing: choose a format, CreateFile, SetInputFormat, WriteSamples..., CloseFile.
    void SetWAVFormat(int sampleRate, int channels, int bitsPerSample);
    // The encoder settings travel with the choice; the default is LAME's usual constant rate.
    void SetMP3Format(int sampleRate, int bitRate, int channels,
                      const TAudioFile2LameEnc& encoder = TAudioFile2LameEnc());
    // quality: option index x 100 + 99; the three fixed arguments are accepted as passed.
    void SetOGGFormat(int sampleRate, int channels, int fixedA, int fixedB, int fixedC,
                      int quality);
    void SetWMAFormat(int profile); // 1-based into the WMA profile list
    // bitsPerSample 16 or 24; compressionLevel 0..12.
    void SetFLACFormat(int sampleRate, int channels, int bitsPerSample, int compressionLevel);
    // Always 48000 Hz; other input rates are resampled to it. bitRate in kbit/s.
    void SetOpusFormat(int channels, int bitRate);
    void CreateFile(const QString& fileName, int mode = 0);
    void SetInputFormat(int sampleRate, int channels);
    void WriteSamples(const SampleArray& samples);
    QString FormatText() const { return formatText_; }

    // The 16-bit route of a copy without processing. True while the output being written stores
    // 16-bit samples at the input format set last, with nothing to convert in between.
    bool TakesSamples16() const;
    // As ReadSamples, into `out` (replaced): the 16-bit values those float samples are written
    // as in a 16-bit file. Returns the frames read, 0 at the end.
    qint64 ReadSamples16(qint64 count, std::vector<int16_t>& out);
    // As WriteSamples, for frames from ReadSamples16, while TakesSamples16 holds.
    void WriteSamples16(const int16_t* samples, qint64 frames);

    // Ends reading, or completes the output file; harmless when nothing is open. A failed
    // completion sets ErrorCode and leaves no file.
    void CloseFile();
    // Abandons the output being written and removes it.
    void DiscardFile();

    bool IsReading() const { return decoder_ != nullptr; }
    bool IsWriting() const { return encoder_ != nullptr; }

private:
    using EncoderFactory =
        std::function<std::unique_ptr<codec::Encoder>(const QString& path, QString* error)>;

    void ChooseFormat(EncoderFactory factory);
    void SetError(Error error, const QString& text);
    bool WriteConverted(const float* samples, size_t frames);
    qint64 BoundedCount(qint64 count) const;
    bool FlushResampler();

    bool useWMA_ = true;
    int error_ = kNoError;
    QString errorText_;
    QString formatText_;
    std::unique_ptr<codec::Decoder> decoder_;
    std::unique_ptr<codec::Encoder> encoder_;
    std::unique_ptr<codec::Resampler> resampler_;
    EncoderFactory nextEncoder_;
    int inputRate_ = 0;
    int inputChannels_ = 0;
    std::vector<float> scratch_;
};

} // namespace audio
