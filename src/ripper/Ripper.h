#pragma once

#include "audio/cd/AudioCDGrabber2.h"
#include "jobs/DiscListing.h"
#include "jobs/DiscTexts.h"
#include "jobs/JobOutcome.h"
#include "jobs/RipperThread.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class RipJob;
class TfrmRProgress;

namespace audio {
class DiscTrackPlayer;
}
namespace platform {
class SleepInhibitor;
}

// The CD ripper: drives and disc images, the disc's audio tracks with their texts from FreeDB or
// CD-TEXT, playback of a track from the disc, and the rip of the ticked tracks by a rip job shown
// in the progress window.
// Threads: the window, its grabber, player and job live on the user-interface thread; the job's
// worker reads through a grabber of the job's own, so the window's grabber stays the window's.
class WindowContext;
class TfrmRipper : public QDialog
{
    Q_OBJECT
public:
    // `drives` lists the drives (the system's when empty); tests pass one that lists none.
    explicit TfrmRipper(WindowContext& context, QWidget* parent = nullptr,
                        audio::TAudioCDGrabber2::DriveLister drives = {});
    ~TfrmRipper() override;

    // Adds a ".cue"/".toc" image as a drive and reads it; false when it is no readable image.
    bool OpenImage(const QString& path);
    audio::TAudioCDGrabber2& Grabber() { return *grabber_; }
    TfrmRProgress* ProgressWindow() const { return progress_; }
    bool Extracting() const { return job_ != nullptr; }
    bool FreeDBLoaded() const { return freeDbLoaded_; }
    QStringList LogLines() const;
    RipFormat Format() const { return format_; }

    // Test hooks. The job hook sees each rip job before it starts; the effects hook stands for
    // the effects window's ticks and pass.
    void SetJobHook(std::function<void(RipJob&)> hook) { jobHook_ = std::move(hook); }
    // The CDDB server of the lookups in place of the one the settings choose.
    void SetFreeDBServer(const QString& host, int port)
    {
        serverHost_ = host;
        serverPort_ = port;
    }
    void SetEffectsHook(std::function<bool()> hasAnyEffect, EffectsPassFunction pass)
    {
        hasAnyEffect_ = std::move(hasAnyEffect);
        effectsPass_ = std::move(pass);
    }

    void cboxDriveChange(int position);
    void btnRefreshClick();
    void btnGetInfoClick();
    void btnSelectAllClick();
    void btnSelectNoneClick();
    void btnInvertClick();
    void btnPlayClick();
    void btnStopClick();
    void btnExtractClick();
    void btnAdvanceClick();
    void btnFolderClick();
    void btnOptionsClick();
    void btnHelpClick();
    void btnHomeClick();

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    WindowContext& context_;
    void BuildControls();
    void ListDrives();
    void ReadDisc();
    void ListTracks();
    void EnableControls(bool enabled);
    void SetStatus(const QString& text);
    void Log(const QString& line);
    void FreeDBStatus(int status);
    DiscTexts LookedTexts();
    void SlideTimer();
    void RowSelected();
    void EnableFields();
    void AlbumEdited();
    void ArtistEdited();
    void SpreadEdit(int role, int column, const QString& text, QString* disc);
    void TitleEdited();
    void MediaChange();
    void PlayStopped();
    void ApplyTrayLock();
    void CancelRip();
    void RipProgress(int job, int row, int track, int total);
    void RipFinished(JobOutcome outcome);
    QTreeWidgetItem* Row(int row) const;

    std::unique_ptr<audio::TAudioCDGrabber2> grabber_;
    std::unique_ptr<audio::DiscTrackPlayer> discPlayer_;
    TfrmRProgress* progress_ = nullptr;
    std::unique_ptr<RipJob> job_;
    std::unique_ptr<platform::SleepInhibitor> sleepLock_; // while a rip goes on

    QComboBox* cboxDrive_ = nullptr;
    QComboBox* cboxOutputFormat_ = nullptr;
    QComboBox* cboxGrabMode_ = nullptr;
    QComboBox* cboxGenre_ = nullptr;
    QComboBox* cboxNormalize_ = nullptr;
    QTreeWidget* lvTrackList_ = nullptr;
    QLineEdit* edAlbum_ = nullptr;
    QLineEdit* edArtist_ = nullptr;
    QLineEdit* edTitle_ = nullptr;
    QLineEdit* edYear_ = nullptr;
    QCheckBox* chkMute_ = nullptr;
    QCheckBox* chkLockTray_ = nullptr;
    QCheckBox* chkAutoEject_ = nullptr;
    QSlider* tbVolume_ = nullptr;
    QSlider* tbPosition_ = nullptr;
    QPushButton* btnPlay_ = nullptr;
    QPushButton* btnStop_ = nullptr;
    QPushButton* btnExtract_ = nullptr;
    QLabel* lbDiscState_ = nullptr;
    QLabel* lbOperation_ = nullptr;
    QListWidget* lbLog_ = nullptr;
    QTimer* tmSlide_ = nullptr;
    QList<QWidget*> controls_; // enabled and disabled together

    QString discAlbum_, discArtist_; // the disc's own texts, as listed and as edits spread them
    int driveCount_ = 0;
    RipFormat format_ = RipFormat::Wav;
    bool freeDbLoaded_ = false;
    std::optional<DiscTexts> looked_; // what the last lookup that named the disc found
    DiscListing disc_;                // the listed tracks, row by row
    bool lookupRequested_ = false;
    bool slideRight_ = true;
    int playSession_ = -1;
    int playTrack_ = -1;
    int extractionIndex_ = -1;
    bool scratchedShown_ = false;
    bool listing_ = false;
    std::function<void(RipJob&)> jobHook_;
    QString serverHost_;
    QString imageFolder_; // of the last disc image opened
    int serverPort_ = 0;
    std::function<bool()> hasAnyEffect_;
    EffectsPassFunction effectsPass_;
};
