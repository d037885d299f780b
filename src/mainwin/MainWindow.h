#pragma once

#include "audio/AudioFile2.h"
#include "audio/AudioInformation2.h"
#include "audio/WMAFile2.h"
#include "mainwin/PlayListRules.h"
#include "mainwin/PlayerRules.h"
#include "player/AudioPlayer2.h"
#include "widgets/FolderListing.h"
#include "widgets/PreviewFeeder.h"

#include <QWidget>
#include <array>
#include <memory>
#include <optional>

class FolderTree;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QSlider;
class QSplitter;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class SeekBar;
class ConversionJob;
class TitleBar;

namespace platform {
class IniFile;
class SleepInhibitor;
} // namespace platform

namespace audio {
class TAudioDisplay2;
}

// The main window: folder browser and play list, the player with its equalizer and display, and
// conversion of single play-list files, under its own title bar and the toolbar that opens the
// tool windows.
//
// Threads: everything here runs on the user-interface thread, the player's events and the
// play-list conversion's signals included; the conversion job keeps its files to itself. The play
// list's folder is read on the listing's own worker, which hands rows back as values (see
// FolderListing).
class WindowContext;
class TfrmMain : public QWidget
{
    Q_OBJECT
public:
    // Wider than the 717 of the old layout: the play list's name column then shows a usual
    // "01 - Artist - Title.flac" whole beside the other columns at their full width.
    static constexpr int kClientWidth = 960;
    static constexpr int kClientHeight = 550;

    explicit TfrmMain(WindowContext& context, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // The folder the play list shows, with a trailing '/'; empty before the first listing.
    const QString& CurrentFolder() const { return currentFolder_; }
    // Full path of the first selected play-list row, or empty when no row is selected.
    QString SelectedFilePath() const;

    // Play list. The folder's files are read on a worker and come in batches; FolderListed
    // follows the last. A listing in progress is cut short by a new one.
    void ListFolder();
    // Lists the current folder again; tool windows call it after writing files.
    void RefreshPlayList();
    bool Listing() const { return listing_.Busy(); }
    void AddConvertedFile(const QString& path);
    // Selects the folder in the folder tree and acts as a click on it.
    void ShowFolder(const QString& folder);
    int PlayingRow() const;
    int ConvertingRow() const;
    int SortColumn() const { return sortColumn_; }
    // Files or folders handed from outside (the command line, a later start, a drop on the play
    // list): the play list shows the folder of the first and selects it (a folder is shown as it
    // is). Before the first showing they replace the folder it would have started on.
    void OpenFiles(const QStringList& paths);

    // Player.
    void PlayFile(const QString& path);
    void StopPlayback();
    void FeedBlock();
    void ApplyEqualizer();
    qint64 StartFrame() const { return startFrame_; }
    bool Paused() const { return paused_; }
    const audio::TAudioPlayer2& Player() const { return player_; }

    // Play-list conversion.
    void StartPlayListConversion(const QString& format);
    void FinishPlayListConversion();
    bool ConversionRuns() const { return job_ != nullptr; }

    void btnBurnerClick();
    void btnConverterClick();
    void btnSplitterClick();
    void btnJoinerClick();
    void btnRipperClick();
    void btnOptionsClick();
    void btnHelpClick();
    void btnPlayerCloseClick();

    void tvFoldersClick();
    void lvPlayListColumnClick(int column);
    // Sets the context menu's entries for the selected row, as when the menu opens.
    void popPlayListPopup();
    void muConvertClick(const QString& format);
    void muCancelClick();
    void muEmailClick();
    void muRenameClick();
    void muDeleteClick();

    void btnPlayClick();
    void btnStopClick();
    void btnPauseClick();
    void btnMailClick();
    void btnMuteClick();
    void btnEQClick();
    void btnPresetClick();
    void cboxPresetChange(int index);
    void tbVolumeChange(int position);
    void tbEqualizerChange();
    void tbProgressRelease();
    void AudioPlayer2Timer(qint64 currentSamples, qint64 levelLeft, qint64 levelRight);

signals:
    // The window has closed for good: the program ends.
    void Closed();
    // Every audio file of the folder being listed is in the play list.
    void FolderListed();
    // A play-list conversion has ended and its completion routine has run.
    void ConversionFinished();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WindowContext& context_;
    QWidget* CreateToolbar();
    QWidget* CreatePlayerArea();
    QWidget* CreateEqualizer();
    QWidget* CreateFileArea();
    QWidget* CreateBottomRow();
    QToolButton* CreatePlayerButton(const char* objectName, const QString& hint, const QIcon& icon,
                                    void (TfrmMain::*action)());
    void FirstShowing();
    void InitialiseVolume();
    // Whether the window may close now.
    bool FormCloseQuery();
    // The play list's keys: Enter plays, Space pauses, Delete deletes, F2 renames. They act
    // only while the list has the keyboard, so an open rename editor keeps its own keys.
    void AddPlayListKeys();
    void SelectPendingFile();
    // What the window remembers from one run to the next (see widgets/WindowHabits).
    void RestoreHabits(const platform::IniFile& ini);
    void RecordHabits(platform::IniFile& ini) const;
    void ApplyRememberedPlayer();

    // Play list.
    QTreeWidgetItem* SelectedRow() const;
    QString RowPath(const QTreeWidgetItem* row) const;
    QTreeWidgetItem* AppendRow(const FolderRow& texts, const QString& status);
    void CutListingShort();
    void PlayListRowsRead(const std::vector<FolderRow>& rows);
    void PlayListListed();
    // Finds the playing and the converting row again in a rebuilt list.
    void FindBusyRows();
    void SortPlayList();
    void UpdateRowState(QTreeWidgetItem* row);
    QTreeWidgetItem* FindRow(const QString& caption) const;
    bool RowPlaysOrConverts() const;
    void FolderChangeRefused();
    void lvPlayListSelect();
    void lvPlayListEdited(QTreeWidgetItem* row, int column);
    void SendSelectedFile();
    void ShowStatus(const QString& text);
    // The line that says how something ended; it goes when the user starts the next action.
    void ShowResult(const QString& text);
    void StartAction();

    // Player.
    EqualizerPositions SliderPositions() const;
    void SetSliderPositions(const EqualizerPositions& positions);

    // Play-list conversion.
    void ConversionProgress(int percent);

    TitleBar* titleBar_;
    QPushButton* btnFocusSink_;
    FolderTree* tvFolders_;
    QTreeWidget* lvPlayList_;
    QSplitter* spFileArea_;
    QMenu* popPlayList_;
    std::array<QAction*, kMenuItemCount> menuItems_{};
    SeekBar* tbProgress_;
    QSlider* tbVolume_;
    std::array<QSlider*, audio::kBands> tbEqualizer_{};
    QComboBox* cboxPreset_;
    QToolButton* btnMute_;
    QToolButton* btnEQ_;
    QFrame* plDisplay_;
    audio::TAudioDisplay2* display_;
    QLabel* lbInfo_;

    // Play list.
    QString currentFolder_;
    QString selectedFilePath_;
    int sortColumn_ = 0;
    FolderListing listing_;
    bool folderMessageOn_ = true;
    bool shownOnce_ = false;
    bool resultShown_ = false;
    // The rows of the file that plays and of the file that converts, and their names, by which
    // they are found again when the list is rebuilt under them.
    QTreeWidgetItem* playingItem_ = nullptr;
    QTreeWidgetItem* convertingItem_ = nullptr;
    QString playingName_;
    QString convertingName_;
    // The folder the first showing lists when it is not the default one, and the file selected
    // once its folder is listed.
    QString startFolder_;
    QString pendingSelection_;
    QTreeWidgetItem* renamingItem_ = nullptr;
    QString renameOldCaption_;
    bool applyingRename_ = false;

    // Player.
    audio::TAudioInformation2 info_;
    audio::TAudioPlayer2 player_;
    PreviewFeeder playFeeder_{player_, kPlayBlockMs, PreviewFeeder::Feeding::Always};
    bool paused_ = false;
    qint64 startFrame_ = 0;
    qint64 totalFrames_ = 0;
    bool volumeReady_ = false;
    bool equalizerOn_ = true;
    bool muteOn_ = false;
    bool sliderDragged_ = false;
    EqualizerPositions customPositions_{};
    // A remembered volume slider position, passed on once the volume is ready.
    std::optional<int> rememberedVolume_;

    // Play-list conversion, from its start to the end of its completion routine.
    std::unique_ptr<ConversionJob> job_;
    std::unique_ptr<platform::SleepInhibitor> sleepLock_; // for as long as job_
};
