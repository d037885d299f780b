// The main window's player, equalizer and display.

#include "mainwin/MainWindow.h"

#include "audio/ReplayGain.h"
#include "core/Helpers.h"
#include "mainwin/SeekBar.h"
#include "settings/PublishedSettings.h"
#include "shell/WindowContext.h"
#include "widgets/AudioDisplay.h"
#include "widgets/icons/Glyph.h"

#include <QComboBox>
#include <QFileInfo>
#include <QSlider>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>

void TfrmMain::btnPlayClick()
{
    paused_ = false;
    QTreeWidgetItem* row = SelectedRow();
    if (!row) return;
    StartAction();
    if (QTreeWidgetItem* previous = playingItem_) {
        playingItem_ = nullptr;
        previous->setText(kColumnStatus, QString());
        UpdateRowState(previous);
    }
    playingItem_ = row;
    playingName_ = row->text(kColumnFileName);
    UpdateRowState(row);
    PlayFile(RowPath(row));
}

void TfrmMain::PlayFile(const QString& path)
{
    tbProgress_->setValue(0);
    tbProgress_->setEnabled(true);
    info_.OpenFile(path);
    totalFrames_ = info_.SampleCount();
    startFrame_ = 0;
    if (!playFeeder_.Open(path)) {
        ShowStatus(QStringLiteral("Cannot play %1").arg(QFileInfo(path).fileName()));
        return;
    }
    const PlaybackGainMode gainMode = context_.Settings().PlaybackGain;
    player_.SetReplayGain(gainMode == PlaybackGainMode::Off
                              ? 1.0f
                              : audio::PlaybackGainFactor(audio::ReadReplayGainTags(path),
                                                          gainMode == PlaybackGainMode::Album));
    const audio::TAudioFile2& file = playFeeder_.File();
    display_->SetArrayFreqyency(file.FileSampleRate());
    const bool started =
        playFeeder_.PlayFrom(ProgressFrame(tbProgress_->value(), file.SampleCount()));
    startFrame_ = playFeeder_.StartFrame();
    if (!started) ShowStatus(QStringLiteral("The sound output did not start"));
}

void TfrmMain::FeedBlock()
{
    playFeeder_.Feed();
}

void TfrmMain::AudioPlayer2Timer(qint64 currentSamples, qint64 levelLeft, qint64 levelRight)
{
    display_->DrawSamples(player_.GetPlayingSamples(display_->FFTWindowsSize()));
    const qint64 played = std::max({currentSamples, levelLeft, levelRight});
    if (!tbProgress_->HeldByUser())
        tbProgress_->setValue(ProgressPosition(played, startFrame_, totalFrames_));
    if (playingItem_)
        playingItem_->setText(kColumnStatus,
                              PlayingStatusText(player_.SamplesToMilliseconds(played)));
}

void TfrmMain::btnPauseClick()
{
    const bool resuming = paused_;
    paused_ = !paused_;
    if (playingName_.isEmpty()) return;
    if (resuming) {
        playFeeder_.PlayFrom(startFrame_ + 1);
    } else {
        startFrame_ += player_.PlayedSamples();
        player_.Stop();
    }
}

void TfrmMain::btnStopClick()
{
    paused_ = false;
    StopPlayback();
}

void TfrmMain::StopPlayback()
{
    playFeeder_.Close();
    display_->DrawSamples(audio::SampleArray());
    tbProgress_->setEnabled(false);
    tbProgress_->setValue(0);
    if (QTreeWidgetItem* row = playingItem_) {
        playingItem_ = nullptr;
        row->setText(kColumnStatus, QString());
        UpdateRowState(row);
    }
    playingName_.clear();
}

void TfrmMain::tbProgressRelease()
{
    if (playingName_.isEmpty()) return;
    player_.Stop();
    audio::TAudioFile2& file = playFeeder_.File();
    startFrame_ = file.Seek(ProgressFrame(tbProgress_->value(), file.SampleCount()), 3);
    // Playback runs again from here, so a later press of Pause pauses it.
    paused_ = false;
    player_.Play();
    FeedBlock();
}

void TfrmMain::InitialiseVolume()
{
    const int count = player_.MixerLineCount();
    if (count < 1) return;
    int chosen = 0;
    for (int line = 0; line <= count; ++line) {
        player_.SetMixerLine(line);
        if (player_.MixerLineIsWave()) {
            chosen = line;
            break;
        }
    }
    player_.SetMixerLine(chosen);
    tbVolume_->setValue(SliderForVolume(player_.Volume()));
    player_.SetMute(false);
}

void TfrmMain::tbVolumeChange(int position)
{
    if (volumeReady_) player_.SetVolume(VolumeForSlider(position));
}

void TfrmMain::btnMuteClick()
{
    muteOn_ = !muteOn_;
    btnMute_->setIcon(GlyphIcon(muteOn_ ? Glyph::SpeakerMuted : Glyph::Speaker));
    player_.SetMute(muteOn_);
}

void TfrmMain::btnEQClick()
{
    equalizerOn_ = !equalizerOn_;
    btnEQ_->setIcon(GlyphIcon(equalizerOn_ ? Glyph::EqualizerOn : Glyph::EqualizerOff));
    player_.SetEqualizerEnabled(equalizerOn_);
}

void TfrmMain::btnPresetClick()
{
    cboxPreset_->showPopup();
}

EqualizerPositions TfrmMain::SliderPositions() const
{
    EqualizerPositions positions{};
    for (int band = 0; band < audio::kBands; ++band)
        positions[size_t(band)] = tbEqualizer_[size_t(band)]->value();
    return positions;
}

void TfrmMain::SetSliderPositions(const EqualizerPositions& positions)
{
    for (int band = 0; band < audio::kBands; ++band)
        tbEqualizer_[size_t(band)]->setValue(positions[size_t(band)]);
}

void TfrmMain::ApplyEqualizer()
{
    const std::array<float, audio::kBands> gains = EqualizerGains(SliderPositions());
    player_.SetEqualizer(gains);
}

void TfrmMain::cboxPresetChange(int index)
{
    if (sliderDragged_ || index < 0) return;
    SetSliderPositions(PresetPositions(index, customPositions_));
    ApplyEqualizer();
}

void TfrmMain::tbEqualizerChange()
{
    if (!sliderDragged_) return;
    customPositions_ = SliderPositions();
    ApplyEqualizer();
    cboxPreset_->setCurrentIndex(kPresetCustom);
}
