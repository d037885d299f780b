#pragma once

#include "audio/AudioFile2.h"
#include "audio/AudioTransform2.h"
#include "jobs/JobOutcome.h"
#include "player/AudioPlayer2.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class SplitJob;
class TMyTrackBar;
class TWaveOverview;

// The splitter: plays one file, marks split points on the range track bar, previews a section
// at three speeds and starts the split run, whose job does the work.
// Threads: user-interface thread only. The player raises its events here; the split job and the
// waveform worker report through their completion routines and signals on this thread.
class WindowContext;
class TfrmSplitter : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kBlockMs = 166;
    static constexpr int kDefaultPlayMs = 2000;

    explicit TfrmSplitter(WindowContext& context, QWidget* parent = nullptr);
    ~TfrmSplitter() override;

    // The file the splitter works on, as the main window hands it over.
    void SetFileName(const QString& path) { fileName_ = path; }
    const QString& FileName() const { return fileName_; }

    TMyTrackBar* Bar() const { return bar_; }
    bool Splitting() const { return job_ != nullptr; }
    const SplitJob* Job() const { return job_.get(); }
    audio::TAudioPlayer2& Player() { return player_; }
    // The row text of the split list's "Status" column.
    QString RowStatus(int row) const;

    // What a goto box holds once edited: seconds of 60 or more become "59", a text that is not a
    // number "00".
    static QString SecondsBoxText(const QString& text);

signals:
    // The split run ended, after the window showed its end.
    void SplitEnded(JobOutcome outcome);
    // Pieces may have been written (the shell lists the main window's folder again).
    void FilesWritten();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    WindowContext& context_;
    void OpenSource();
    // The first audio file of a drop becomes the splitter's file.
    void DropFile(const QStringList& paths);
    bool CloseQuery();
    void Closed();

    void btnPlayClick();
    void btnStopClick();
    void btnPauseClick();
    void btnPlayForwardClick();
    void btnPlayBackwardClick();
    void btnAddTimeClick();
    void btnRemoveClick();
    void btnRemoveAllClick();
    void btnGotoClick();
    void btnPreviewClick();
    void btnPreviewStopClick();
    void btnSplitClick();
    void btnCancelSplitClick();
    void btnFolderClick();
    void SpeedClick();
    void lvSplitListClick();
    void lvSplitListDblClick();
    void lvSplitListChanged(QTreeWidgetItem* item, int column);
    void edGotoSecChange();
    void tbSplitChange();
    void tbSplitPointsChange();

    void PlayFrom(qint64 startMs);
    void Feed();
    void PlayerTimer(qint64 current, qint64 left, qint64 right);
    void PlayerEnd();
    void StopPlayback();
    void EndPreview();
    void SetPreviewing(bool previewing);
    void SetSplitting(bool splitting);
    void SplitFinished(JobOutcome outcome);
    void SetRowStatus(int row, const QString& text);
    void ScanWaveform();
    qint64 PlayBoxMs() const;

    QString fileName_;
    TMyTrackBar* bar_;
    QTreeWidget* lvSplitList_;
    QLabel* lbDuration_;
    QLabel* lbLength_;
    QLabel* lbFormat_;
    QLineEdit* edPlayTime_;
    QLineEdit* edGotoMin_;
    QLineEdit* edGotoSec_;
    QLineEdit* edGotoMs_;
    QCheckBox* chkBackToStart_;
    QRadioButton* rb05x_;
    QRadioButton* rb1x_;
    QRadioButton* rb15x_;
    QToolButton* btnPreview_;
    QToolButton* btnPreviewStop_;
    QToolButton* btnSplit_;
    QToolButton* btnCancelSplit_;
    QList<QWidget*> editing_;     // disabled while previewing
    QList<QWidget*> lockedByRun_; // disabled while splitting

    audio::TAudioPlayer2 player_;
    audio::TAudioFile2 file_;
    audio::TAudioTransform2 transform_;
    qint64 startMs_ = 0;
    qint64 stopMs_ = 0;
    qint64 startFrame_ = 0;
    qint64 fed_ = 0;
    qint64 blockFrames_ = 0;
    bool playForward_ = false;
    bool playBackward_ = false;
    bool previewing_ = false;
    bool paused_ = false;
    int previewRow_ = -1;
    qint64 previewEndFrame_ = 0;
    bool rebuilding_ = false;

    std::unique_ptr<SplitJob> job_;
    bool closeRequested_ = false;
    TWaveOverview* overview_ = nullptr; // from its start to its completion routine
};
