#pragma once

#include "audio/AudioInformation2.h"
#include "player/AudioPlayer2.h"
#include "widgets/FolderListing.h"
#include "widgets/PanelRules.h"
#include "widgets/PreviewFeeder.h"
#include "widgets/icons/Glyph.h"

#include <QTimer>
#include <QWidget>
#include <functional>

class FolderTree;
class QLabel;
class QToolButton;
class TInfoStrip;
class TReportList;
class QTreeWidgetItem;

// What the windows that share the panel set differently.
struct SourcePanelConfig
{
    enum class Summary
    {
        Converter, // "N files in list, duration is approximately: ..."
        Joiner     // "N files in list, M files selected, selected duration ..."
    };

    QString jobListName = QStringLiteral("lvConvertList");
    bool statusColumn = true;
    bool checkBoxes = false; // the check marks shown and changeable
    Summary summary = Summary::Converter;
    bool scrollStrip = true; // a description scrolls away to the summary after a while
    // Which of the source formats (core/SourceFormats.h) the folder list shows, an empty format
    // being a file that is not audio; no rule: every audio format.
    std::function<bool(const QString& format)> acceptFormat;
};

// The list operations a window may want to follow (the burner marks its project changed).
enum class PanelListChange
{
    Add,
    AddAll,
    Remove,
    RemoveAll,
    Move
};

// Folder tree, the audio files of the chosen folder, the job list with its eight buttons, a
// preview player and the information strip. Everything runs on the user-interface thread; the
// folder's files are read on the listing's worker, which hands rows back as values.
class TSourcePanel : public QWidget
{
    Q_OBJECT
public:
    explicit TSourcePanel(SourcePanelConfig config, QWidget* parent = nullptr);
    ~TSourcePanel() override;

    // Lists the tree's folder (on the window's show and on every folder click) on a worker; the
    // rows come in batches and ListingFinished follows the last. A call during a listing stops
    // it and starts over with the tree's folder.
    void ListFolder();
    // Selects the folder in the tree (no listing).
    void SetTreeFolder(const QString& folder);
    QString TreeFolder() const;
    // The listed folder, with a trailing '/'.
    const QString& CurrentFolder() const { return currentFolder_; }
    // Makes the next ListFolder read the folder again even when it is the same.
    void ForgetFolder() { currentFolder_.clear(); }
    bool Listing() const { return listing_.Busy(); }

    QString SummaryText() const;
    // Puts the summary on the strip's second line and shows that line.
    void ShowSummary();
    // Sets the strip's second line as it stands and repaints.
    void SetSecondLine(const QString& text);
    void RepaintStrip();

    // The folder the tree shows when its window opens next (a tool window opens on the main
    // window's folder); an empty one changes nothing.
    void SetBrowserFolder(const QString& folder);
    // Its window has been shown: no job is the clicked one, the tree takes the folder it was
    // given, and the folder is listed once the window is on screen.
    void WindowShown();

    void PreviewStop();
    void ResetClickedJob() { clickedJob_ = -1; }
    // Disables or enables the list buttons, the folder list, the tree and the preview buttons, and
    // locks or unlocks the job list (which stays readable).
    void SetListsEnabled(bool enabled);

    // The job list.
    TReportList* JobList() const { return jobList_; }
    int JobCount() const;
    QString JobCaption(int row) const;
    bool JobChecked(int row) const;
    QString JobStatus(int row) const;
    void SetJobStatus(int row, const QString& status);
    // Appends a job row as Add does (check mark set), without the duplicate test.
    void AppendJob(const QString& path, const QString& format, const QString& duration,
                   const QString& size);
    // Adds files and the files of folders (a drop from a file manager) as Add does: audio files
    // the panel lists only, none twice. Returns how many rows were added.
    int AddFiles(const QStringList& paths);
    TReportList* FolderList() const { return folderList_; }
    FolderTree* Tree() const { return tree_; }

    void btnAddClick();
    void btnAddAllClick();
    void btnRemoveClick();
    void btnRemoveAllClick();
    void btnFirstClick();
    void btnUpClick();
    void btnDownClick();
    void btnLastClick();
    void btnPlayClick();
    void btnStopClick();
    void SortFolderList(int column);

signals:
    // After a list button acted; `count` is what it touched (rows added, selected, removed).
    void ListChanged(PanelListChange change, int count);
    // Every audio file of the folder ListFolder started on is in the folder list (not raised for
    // a listing cut short, nor when there was nothing to read).
    void ListingFinished();

private:
    static constexpr int kPreviewBlockMs = 166;

    void BuildControls();
    QToolButton* MakeButton(const char* name, const QString& hint, Glyph glyph);
    void AppendFolderRows(const std::vector<FolderRow>& rows);
    void AddRows(bool selectedOnly, PanelListChange change);
    bool HasJob(const QString& path) const;
    void Reorder(void (*move)(std::vector<PanelRow>&));
    std::vector<PanelRow> ReadJobRows() const;
    void WriteJobRows(const std::vector<PanelRow>& rows);
    void SetChecked(QTreeWidgetItem* item, bool checked) const;
    bool IsChecked(const QTreeWidgetItem* item) const;
    void ShowDescription(const QString& file);
    void AfterListChange();
    void FolderListClick();
    void JobListPress();
    void tmShowInfoTimer();

    SourcePanelConfig config_;
    FolderTree* tree_ = nullptr;
    TReportList* folderList_ = nullptr;
    TReportList* jobList_ = nullptr;
    std::vector<QToolButton*> listButtons_;
    QToolButton* btnPlay_ = nullptr;
    QToolButton* btnStop_ = nullptr;
    QLabel* label1_ = nullptr;
    QLabel* label2_ = nullptr;
    TInfoStrip* pbInfo_ = nullptr;
    QTimer tmShowInfo_;

    audio::TAudioPlayer2 AP_;
    PreviewFeeder preview_{AP_, kPreviewBlockMs, PreviewFeeder::Feeding::WhileOpen};
    audio::TAudioInformation2 AI_;

    FolderListing listing_;
    QString currentFolder_;
    bool settingTree_ = false; // a folder set by the window, not clicked by the user
    int sortColumn_ = 0;
    int clickedJob_ = -1;
    QString browserFolder_;
    bool browserFolderPending_ = false;
    QString previewFile_;
    qint64 infoStart_ = 0;
};
