#pragma once

#include "pavo/ConversionSettings.h"
#include "pavo/FFmpegPtr.h"

#include <QString>
#include <memory>

namespace pavo {

// Converts one input file into one output file: decodes the first audio stream, converts rate,
// channels and sample format through one resampler kept for the whole conversion, encodes whole
// frames through a sample FIFO and writes the container the output name selects. Reports each
// packet read and the end, stops at the next packet once the stop request is set. A packet that
// does not decode is skipped; only an input of which not a single frame decodes fails.
// Threads: one object per conversion, used only on the conversion thread; it reads its own copy
// of the settings and, from the client's thread, only the atomic stop flag.
class TTranscoder
{
public:
    class Events
    {
    public:
        virtual void Process(double current, double total) = 0;
        virtual void Error(const QString& text) = 0;

    protected:
        ~Events() = default;
    };

    enum class Outcome
    {
        Failed,
        Completed,
        Stopped
    };

    TTranscoder(ConversionSettings settings, std::shared_ptr<StopRequest> stop, Events& events);
    ~TTranscoder();

    // Sets up, runs the packet loop and finishes the output. A failure raises Error instead of
    // the final Process, releases everything and removes the partial output file.
    Outcome Run();

private:
    bool SetUp();
    bool OpenEncoder(const AVOutputFormat& container);
    bool OpenOutputFile(const AVOutputFormat& container);
    bool PacketLoop(bool* stopped);
    bool DecodePacket(const AVPacket* packet);
    void NoteDamage(int error);
    // Fails the conversion when not a single frame of the input decoded.
    bool CheckSomethingDecoded();
    bool StoreFrame(const AVFrame& frame);
    // Converts samples (null: what the resampler still holds) into the FIFO; the number of
    // samples produced, or -1 after a failure.
    int Resample(const uint8_t** samples, int count);
    bool FlushResampler();
    bool EncodeFromFifo(bool final);
    bool EncodeFrame(const AVFrame* frame);
    bool Finish();
    bool Fail(const QString& text);
    void CloseOutputFile();

    ConversionSettings settings_;
    std::shared_ptr<StopRequest> stop_;
    Events& events_;

    InputPtr input_;
    int audioIndex_ = -1;
    CodecPtr decoder_;
    AVChannelLayout decodedLayout_{};
    AVFormatContext* output_ = nullptr; // freed in the destructor; its file by CloseOutputFile
    bool outputFileOpen_ = false;
    bool outputCreated_ = false;
    bool outputCommitted_ = false;
    AVStream* stream_ = nullptr;
    CodecPtr encoder_;
    ResamplerPtr resampler_;
    FifoPtr fifo_;
    FramePtr decodedFrame_;
    FramePtr encodeFrame_;
    PacketPtr packet_;
    PacketPtr encodedPacket_;
    uint8_t** convertBuffer_ = nullptr; // resampler output, grown when a block needs more
    int convertCapacity_ = 0;
    int frameSize_ = 0;
    int64_t samplesEncoded_ = 0;
    int64_t framesDecoded_ = 0;
    int damagedPackets_ = 0; // skipped: their data did not decode
    bool mendNoted_ = false; // the log says once that non-finite samples were mended
    int lastDamage_ = 0;     // the decoder's error for the last of them
    int64_t bytesRead_ = 0;
    int64_t inputSize_ = 0;
};

} // namespace pavo
