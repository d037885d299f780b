#pragma once

#include "audio/cd/DiscLayout.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace audio::cd {

// The sectors of a disc image, read from the files its layout names: raw files as they lie
// (MOTOROLA ones byte-swapped), audio files through our decoder, silence where the sheet asks
// for it. A sector past a file's end reads as silence; each file is opened on first use.
// Threads: one thread reads at a time (the grabber's reading thread).
class ImageReader
{
public:
    explicit ImageReader(DiscLayout layout);
    ~ImageReader();

    // `count` sectors from disc sector `first` into `out` (count × 1176 16-bit samples);
    // false, with the reason in Error, when a file cannot be read.
    bool Read(int first, int count, int16_t* out);
    QString Error() const { return error_; }

private:
    struct Source;
    bool ReadPiece(const LayoutPiece& piece, int sector, int count, int16_t* out);
    Source* SourceOf(int file);

    DiscLayout layout_;
    std::vector<std::unique_ptr<Source>> sources_;
    QString error_;
};

} // namespace audio::cd
