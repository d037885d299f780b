#pragma once

#include "player/AudioPlayer2.h"

#include <QObject>
#include <QString>

namespace audio {

class TAudioCDGrabber2;

// Plays one track of the grabber's disc: reads its sectors as the player asks for them, follows
// the position and moves reading where a seek lands. Failures are told by Failed with the text
// the user reads; every end of a play, failed or not, by Stopped.
// Threads: the user-interface thread alone, where the player raises its events; between the start
// of a play and its end this object alone reads through the grabber.
class DiscTrackPlayer : public QObject
{
    Q_OBJECT
public:
    // Position as the ripper's slider shows it.
    static constexpr int kPositionSteps = 1000;

    explicit DiscTrackPlayer(TAudioCDGrabber2& grabber, QObject* parent = nullptr);
    ~DiscTrackPlayer() override;

    // Plays the track from its start in the grabber's playback mode. Nothing happens for a track
    // that is neither played nor ripped, or while a track plays.
    void Play(int session, int track);
    // Stops the play; a player that reports an error on stopping is told.
    void Stop();
    // Stops the play without telling; false when the player reported an error on stopping.
    bool StopSilently();
    // While a seek is held the position is not followed and no sectors are read.
    void HoldForSeek();
    // Reading goes on from `position` (0..kPositionSteps) of the track.
    void SeekTo(int position);
    bool Playing() const { return playing_; }

    TAudioPlayer2& Output() { return player_; }

signals:
    void Started();
    void Stopped();
    void PositionChanged(int position);
    void Failed(const QString& message);

private:
    void Feed();
    bool FeedOnce();
    void Tick(qint64 current, qint64 left, qint64 right);

    TAudioCDGrabber2& grabber_;
    TAudioPlayer2 player_;
    bool playing_ = false;
    bool seeking_ = false;
    qint64 totalFrames_ = 0;
    qint64 seekOffset_ = 0;
};

} // namespace audio
