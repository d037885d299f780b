#include "player/DiscTrackPlayer.h"

#include "audio/cd/AudioCDGrabber2.h"

#include <algorithm>

namespace audio {

namespace {

// Sectors handed to the player per request: 26 sectors are about a third of a second.
constexpr int kSectorsPerFeed = 26;

} // namespace

DiscTrackPlayer::DiscTrackPlayer(TAudioCDGrabber2& grabber, QObject* parent)
    : QObject(parent), grabber_(grabber)
{
    if (player_.OutputDeviceCount() < player_.OutputDevice()) player_.SetOutputDevice(0);
    connect(&player_, &TAudioPlayer2::OnRequestOnLoadArray, this, &DiscTrackPlayer::Feed);
    connect(&player_, &TAudioPlayer2::OnEndArrayPlay, this, &DiscTrackPlayer::Feed);
    connect(&player_, &TAudioPlayer2::OnEndPlay, this, &DiscTrackPlayer::Stop);
    connect(&player_, &TAudioPlayer2::OnTimer, this, &DiscTrackPlayer::Tick);
}

DiscTrackPlayer::~DiscTrackPlayer()
{
    StopSilently();
}

void DiscTrackPlayer::Play(int session, int track)
{
    // While a track plays the grab is its own: its length places the seeks.
    if (playing_) return;
    grabber_.SetCurrentSession(session);
    grabber_.SetCurrentTrack(track);
    if (grabber_.TrackIsSkipped()) return;
    seekOffset_ = 0;
    playing_ = true;
    seeking_ = false;
    emit Started();
    grabber_.SetGrabMode(cd::GrabMode::Playback);
    grabber_.SetGrabOptionB(cd::GrabUse::Playback);
    grabber_.SetGrabOptionC(cd::GrabUse::Playback);
    const QString failure = QStringLiteral("Error during start playing the track!");
    if (!grabber_.StartGrab()) {
        StopSilently();
        emit Failed(failure);
        return;
    }
    totalFrames_ = qint64(grabber_.TrackSectors()) * grabber_.SectorSize() / 4;
    player_.SetFormat(44100, 2);
    player_.Play();
    if (player_.ErrorCode() != TAudioPlayer2::NoError) {
        StopSilently();
        emit Failed(failure);
    }
}

void DiscTrackPlayer::Stop()
{
    if (StopSilently()) return;
    emit Failed(QStringLiteral("Error during stop playing the track!"));
}

bool DiscTrackPlayer::StopSilently()
{
    if (!playing_) return true;
    playing_ = false;
    player_.Stop();
    const bool stopped = player_.ErrorCode() == TAudioPlayer2::NoError;
    grabber_.StopGrab();
    emit Stopped();
    return stopped;
}

void DiscTrackPlayer::HoldForSeek()
{
    seeking_ = true;
}

void DiscTrackPlayer::SeekTo(int position)
{
    if (!playing_) {
        seeking_ = false;
        return;
    }
    player_.Reset();
    const qint64 sector =
        qint64(grabber_.TrackSectors()) * std::clamp(position, 0, kPositionSteps) / kPositionSteps;
    const bool moved = grabber_.SeekSector(int(sector), 1);
    seekOffset_ = sector * grabber_.SectorSize() / 4;
    seeking_ = false;
    if (moved && FeedOnce() && FeedOnce()) return;
    StopSilently();
    emit Failed(QStringLiteral("Error during seeking the track!"));
}

void DiscTrackPlayer::Feed()
{
    if (!playing_ || seeking_ || FeedOnce()) return;
    StopSilently();
    emit Failed(QStringLiteral("Error during playing the track!"));
}

// Hands the next sectors to the player; the empty array after the last one ends the play.
bool DiscTrackPlayer::FeedOnce()
{
    SampleArray samples;
    if (grabber_.ReadSectors(kSectorsPerFeed, &samples) == 0 && !grabber_.GrabAtEnd()) return false;
    player_.LoadArray(samples);
    return player_.ErrorCode() == TAudioPlayer2::NoError;
}

void DiscTrackPlayer::Tick(qint64 current, qint64 left, qint64 right)
{
    if (seeking_ || !playing_) return;
    const qint64 largest = std::max({current, left, right});
    const qint64 position =
        totalFrames_ <= 0 ? 0
                          : std::min<qint64>(kPositionSteps, (largest + seekOffset_) *
                                                                 kPositionSteps / totalFrames_);
    emit PositionChanged(int(position));
}

} // namespace audio
