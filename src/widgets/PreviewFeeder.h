#pragma once

#include "audio/AudioFile2.h"

#include <QObject>

namespace audio {
class TAudioPlayer2;
}

// Plays one file through a player: opens it for reading and answers each of the player's
// requests for data with the next block read from it. Everything runs on the user-interface
// thread, where the player raises its events, so no lock is needed.
class PreviewFeeder : public QObject
{
    Q_OBJECT
public:
    enum class Feeding
    {
        Always,   // a request after the file has closed gets the empty block that ends playing
        WhileOpen // a request after the file has closed goes unanswered
    };

    PreviewFeeder(audio::TAudioPlayer2& player, int blockMs, Feeding feeding);
    ~PreviewFeeder() override;

    // Stops the player, opens the file from its start and sets the player to its format. False
    // (the file closed) when it holds no samples.
    bool Open(const QString& path);
    // Reading goes on from `frame` and the player starts. False (the file closed) when the sound
    // output did not start.
    bool PlayFrom(qint64 frame);
    // The frame the last PlayFrom moved reading to.
    qint64 StartFrame() const { return startFrame_; }
    // Hands the player the next block, as its requests do.
    void Feed();
    // Stops the player and closes the file.
    void Close();

    audio::TAudioFile2& File() { return file_; }
    const audio::TAudioFile2& File() const { return file_; }

private:
    void Request();

    audio::TAudioPlayer2& player_;
    const int blockMs_;
    const Feeding feeding_;
    audio::TAudioFile2 file_;
    qint64 blockFrames_ = 0;
    qint64 startFrame_ = 0;
};
