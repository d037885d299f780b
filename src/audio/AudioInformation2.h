#pragma once

#include <QString>

namespace audio {

// Length, format and tags of a file, from its header without decoding. A file it cannot read
// raises nothing: the reads then give 0 and an empty text. One thread at a time, no lock.
class TAudioInformation2
{
public:
    void SetUseWMA(bool on) { useWMA_ = on; }

    void OpenFile(const QString& fileName);
    qint64 Duration() const; // milliseconds
    qint64 SampleCount() const { return sampleCount_; }
    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }
    QString Description() const { return description_; }

    struct Tags
    {
        QString Title, Artist, Album, Genre, Comment;
        int Year = 0;
        int Track = 0;
    };
    // The current file's common tags; empty when it has none or cannot be read.
    Tags ReadTags() const;

    // Copies the current file's tags (ReadTrackTags, all but its ReplayGain) and front cover
    // into the target file. False when there was nothing to copy or it could not be written.
    bool WriteTags(const QString& targetFileName) const;

private:
    bool useWMA_ = true;
    QString fileName_;
    qint64 sampleCount_ = 0;
    int sampleRate_ = 0;
    int channels_ = 0;
    QString description_;
};

} // namespace audio
