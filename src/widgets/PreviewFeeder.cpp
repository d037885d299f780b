#include "widgets/PreviewFeeder.h"

#include "player/AudioPlayer2.h"

PreviewFeeder::PreviewFeeder(audio::TAudioPlayer2& player, int blockMs, Feeding feeding)
    : player_(player), blockMs_(blockMs), feeding_(feeding)
{
    file_.SetUseWMA(true);
    connect(&player_, &audio::TAudioPlayer2::OnRequestOnLoadArray, this, &PreviewFeeder::Request);
    connect(&player_, &audio::TAudioPlayer2::OnEndArrayPlay, this, &PreviewFeeder::Request);
}

PreviewFeeder::~PreviewFeeder()
{
    file_.CloseFile();
}

bool PreviewFeeder::Open(const QString& path)
{
    player_.Stop();
    file_.CloseFile();
    file_.SetUseWMA(true);
    file_.OpenFile(path, 0, 1);
    startFrame_ = 0;
    if (file_.SampleCount() == 0) {
        Close();
        return false;
    }
    player_.SetFormat(file_.FileSampleRate(), file_.FileChannels());
    blockFrames_ = player_.MillisecondsToSamples(blockMs_);
    return true;
}

bool PreviewFeeder::PlayFrom(qint64 frame)
{
    startFrame_ = file_.Seek(frame, 3);
    player_.Play();
    if (player_.ErrorCode() == 0) return true;
    file_.CloseFile();
    return false;
}

void PreviewFeeder::Feed()
{
    player_.LoadArray(file_.ReadSamples(blockFrames_));
}

void PreviewFeeder::Request()
{
    if (feeding_ == Feeding::WhileOpen && !file_.IsReading()) return;
    Feed();
}

void PreviewFeeder::Close()
{
    player_.Stop();
    file_.CloseFile();
}
