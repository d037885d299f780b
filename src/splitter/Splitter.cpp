#include "splitter/Splitter.h"

#include "audio/AudioInformation2.h"
#include "core/Helpers.h"
#include "jobs/RunRules.h"
#include "jobs/SplitJob.h"
#include "jobs/SplitRules.h"
#include "platform/Desktop.h"
#include "platform/ProgramFolder.h"
#include "settings/PublishedSettings.h"
#include "shell/WindowContext.h"
#include "splitter/TrackBar.h"
#include "splitter/WaveOverview.h"
#include "widgets/FileDrops.h"
#include "widgets/IconButton.h"
#include "widgets/RunNotice.h"
#include "widgets/WindowHabits.h"
#include "widgets/icons/Glyph.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

enum Column
{
    kUse,
    kStart,
    kEnd,
    kDuration,
    kStatus
};

QToolButton* Button(QWidget* parent, const char* name, const QString& hint, Glyph glyph,
                    const QString& caption = {})
{
    QToolButton* button = MakeIconButton(parent, name, hint, GlyphIcon(glyph), QSize(34, 30));
    if (!caption.isEmpty()) {
        button->setText(caption);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setMinimumSize(QSize(0, 30));
        button->setMaximumSize(QSize(QWIDGETSIZE_MAX, 30));
    }
    return button;
}

QLineEdit* NumberBox(QWidget* parent, const char* name, const QString& mask, const QString& text,
                     int width)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setInputMask(mask);
    box->setText(text);
    box->setFixedWidth(width);
    box->setAlignment(Qt::AlignCenter);
    return box;
}

qint64 BoxValue(const QLineEdit* box)
{
    return box->text().trimmed().toLongLong();
}

} // namespace

TfrmSplitter::TfrmSplitter(WindowContext& context, QWidget* parent)
    : QDialog(parent), context_(context)
{
    setObjectName(QStringLiteral("frmSplitter"));
    setWindowTitle(QStringLiteral("Vireo Audio Converter: Splitter"));
    player_.SetTuning(10);
    file_.SetUseWMA(true);

    lbDuration_ = new QLabel(QStringLiteral("000 : 00 : 000"), this);
    lbDuration_->setObjectName(QStringLiteral("lbDuration"));
    QFont big = lbDuration_->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    lbDuration_->setFont(big);
    lbDuration_->setStyleSheet(QStringLiteral("color: #2d4b73;"));
    lbLength_ = new QLabel(this);
    lbLength_->setObjectName(QStringLiteral("lbLength"));
    lbFormat_ = new QLabel(this);
    lbFormat_->setObjectName(QStringLiteral("lbFormat"));
    lbFormat_->setStyleSheet(QStringLiteral("color: #5a6b80;"));

    bar_ = new TMyTrackBar(this);

    auto* btnPlay = Button(this, "btnPlay",
                           QStringLiteral("Play from the current position before adding time into "
                                          "the list"),
                           Glyph::SplitterPlay);
    auto* btnPause = Button(this, "btnPause", QStringLiteral("Pause"), Glyph::SplitterPause);
    auto* btnStop = Button(this, "btnStop", QStringLiteral("Stop"), Glyph::SplitterStop);
    auto* btnPlayBackward =
        Button(this, "btnPlayBackward",
               QStringLiteral("Play the time(ms) in the box before the current position"),
               Glyph::PlayBackward);
    auto* btnPlayForward =
        Button(this, "btnPlayForward",
               QStringLiteral("Play the time(ms) in the box after the current position"),
               Glyph::PlayForward);
    edPlayTime_ =
        NumberBox(this, "edPlayTime", QStringLiteral("0000"), QString::number(kDefaultPlayMs), 48);
    auto* btnBackward =
        Button(this, "btnBackward", QStringLiteral("Step backward"), Glyph::StepBack);
    auto* btnForward =
        Button(this, "btnForward", QStringLiteral("Step forward"), Glyph::StepForward);
    chkBackToStart_ = new QCheckBox(QStringLiteral("Back to start"), this);
    // The row is as wide as the bar: its caption must not be the one that gives way.
    chkBackToStart_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    chkBackToStart_->setObjectName(QStringLiteral("chkBackToStart"));
    rb05x_ = new QRadioButton(QStringLiteral("0.5 x"), this);
    rb05x_->setObjectName(QStringLiteral("rb05x"));
    rb1x_ = new QRadioButton(QStringLiteral("1 x"), this);
    rb1x_->setObjectName(QStringLiteral("rb1x"));
    rb1x_->setChecked(true);
    rb15x_ = new QRadioButton(QStringLiteral("1.5 x"), this);
    rb15x_->setObjectName(QStringLiteral("rb15x"));

    auto* btnAddTime = Button(this, "btnAddTime",
                              QStringLiteral("Add the current playback time as the split point "
                                             "into the splitting list"),
                              Glyph::AddPoint, QStringLiteral("Add"));
    auto* btnRemove =
        Button(this, "btnRemove", QStringLiteral("Remove the selected section from the list"),
               Glyph::RemovePoint, QStringLiteral("Remove"));
    auto* btnRemoveAll =
        Button(this, "btnRemoveAll", QStringLiteral("Remove all sections from the list"),
               Glyph::RemovePoints, QStringLiteral("Remove all"));
    edGotoMin_ = NumberBox(this, "edGotoMin", QStringLiteral("000"), QStringLiteral("000"), 40);
    edGotoSec_ = NumberBox(this, "edGotoSec", QStringLiteral("00"), QStringLiteral("00"), 32);
    edGotoMs_ = NumberBox(this, "edGotoMs", QStringLiteral("000"), QStringLiteral("000"), 40);
    auto* btnGoto = Button(this, "btnGoto", QStringLiteral("Goto the time in the box"), Glyph::Goto,
                           QStringLiteral("Goto"));
    btnPreview_ =
        Button(this, "btnPreview", QStringLiteral("Preview selected section before generating"),
               Glyph::Preview, QStringLiteral("Preview"));
    btnPreviewStop_ = Button(this, "btnPreviewStop", QStringLiteral("Stop preview"),
                             Glyph::PreviewStop, QStringLiteral("Stop preview"));
    btnPreviewStop_->hide();

    lvSplitList_ = new QTreeWidget(this);
    lvSplitList_->setObjectName(QStringLiteral("lvSplitList"));
    lvSplitList_->setRootIsDecorated(false);
    lvSplitList_->setAllColumnsShowFocus(true);
    lvSplitList_->setHeaderLabels({"Use", "Start", "End", "Duration", "Status"});
    lvSplitList_->header()->setStretchLastSection(true);
    lvSplitList_->setColumnWidth(kUse, 44);
    for (int c : {kStart, kEnd, kDuration})
        lvSplitList_->setColumnWidth(c, 112);

    auto* btnFolder =
        Button(this, "btnFolder", QStringLiteral("Open the output folder of splitting"),
               Glyph::SplitterFolder);
    auto* btnOptions =
        Button(this, "btnOptions", QStringLiteral("Options"), Glyph::SplitterOptions);
    auto* btnHelp = Button(this, "btnHelp", QStringLiteral("Help"), Glyph::SplitterHelp);
    btnSplit_ = Button(this, "btnSplit", QStringLiteral("Start to split the file(s)"), Glyph::Split,
                       QStringLiteral("Split"));
    btnCancelSplit_ = Button(this, "btnCancelSplit", QStringLiteral("Cancel split"),
                             Glyph::SplitterCancel, QStringLiteral("Cancel"));
    btnCancelSplit_->hide();

    auto* top = new QHBoxLayout;
    auto* facts = new QVBoxLayout;
    facts->setSpacing(0);
    facts->addWidget(lbFormat_);
    facts->addWidget(lbLength_);
    top->addWidget(lbDuration_);
    top->addStretch();
    top->addLayout(facts);

    auto* playRow = new QHBoxLayout;
    playRow->setSpacing(2);
    for (QWidget* w :
         std::initializer_list<QWidget*>{btnPlay, btnPause, btnStop, btnBackward, btnForward,
                                         btnPlayBackward, edPlayTime_, btnPlayForward})
        playRow->addWidget(w);
    playRow->addSpacing(4);
    playRow->addWidget(chkBackToStart_);
    playRow->addStretch();
    for (QRadioButton* rb : {rb05x_, rb1x_, rb15x_})
        playRow->addWidget(rb);

    auto* editRow = new QHBoxLayout;
    editRow->setSpacing(4);
    for (QWidget* w : std::initializer_list<QWidget*>{btnAddTime, btnRemove, btnRemoveAll})
        editRow->addWidget(w);
    editRow->addStretch();
    editRow->addWidget(edGotoMin_);
    editRow->addWidget(new QLabel(QStringLiteral(":"), this));
    editRow->addWidget(edGotoSec_);
    editRow->addWidget(new QLabel(QStringLiteral(":"), this));
    editRow->addWidget(edGotoMs_);
    editRow->addWidget(btnGoto);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(4);
    bottom->addWidget(btnPreview_);
    bottom->addWidget(btnPreviewStop_);
    bottom->addStretch();
    for (QWidget* w : std::initializer_list<QWidget*>{btnFolder, btnOptions, btnHelp, btnSplit_,
                                                      btnCancelSplit_})
        bottom->addWidget(w);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(7, 7, 7, 7);
    layout->setSpacing(6);
    layout->addLayout(top);
    layout->addWidget(bar_);
    layout->addLayout(playRow);
    layout->addLayout(editRow);
    layout->addWidget(lvSplitList_, 1);
    layout->addLayout(bottom);
    setFixedWidth(TMyTrackBar::kWidth + 14);
    resize(width(), 500);

    editing_ = {btnAddTime, btnRemove, btnRemoveAll, btnGoto, edGotoMin_, edGotoSec_, edGotoMs_};
    lockedByRun_ = {btnAddTime, btnPreview_,  btnPreviewStop_, btnPlay,
                    btnStop,    btnPause,     btnPlayBackward, btnPlayForward,
                    btnRemove,  btnRemoveAll, btnGoto,         edGotoMin_,
                    edGotoSec_, edGotoMs_,    chkBackToStart_, lvSplitList_};

    connect(btnPlay, &QToolButton::clicked, this, &TfrmSplitter::btnPlayClick);
    connect(btnStop, &QToolButton::clicked, this, &TfrmSplitter::btnStopClick);
    connect(btnPause, &QToolButton::clicked, this, &TfrmSplitter::btnPauseClick);
    connect(btnPlayForward, &QToolButton::clicked, this, &TfrmSplitter::btnPlayForwardClick);
    connect(btnPlayBackward, &QToolButton::clicked, this, &TfrmSplitter::btnPlayBackwardClick);
    connect(btnAddTime, &QToolButton::clicked, this, &TfrmSplitter::btnAddTimeClick);
    connect(btnRemove, &QToolButton::clicked, this, &TfrmSplitter::btnRemoveClick);
    connect(btnRemoveAll, &QToolButton::clicked, this, &TfrmSplitter::btnRemoveAllClick);
    connect(btnGoto, &QToolButton::clicked, this, &TfrmSplitter::btnGotoClick);
    connect(btnBackward, &QToolButton::clicked, bar_, &TMyTrackBar::StepBackward);
    connect(btnForward, &QToolButton::clicked, bar_, &TMyTrackBar::StepForward);
    connect(btnPreview_, &QToolButton::clicked, this, &TfrmSplitter::btnPreviewClick);
    connect(btnPreviewStop_, &QToolButton::clicked, this, &TfrmSplitter::btnPreviewStopClick);
    connect(btnSplit_, &QToolButton::clicked, this, &TfrmSplitter::btnSplitClick);
    connect(btnCancelSplit_, &QToolButton::clicked, this, &TfrmSplitter::btnCancelSplitClick);
    connect(btnFolder, &QToolButton::clicked, this, &TfrmSplitter::btnFolderClick);
    connect(btnOptions, &QToolButton::clicked, this, [this] { context_.OpenOptions(); });
    connect(btnHelp, &QToolButton::clicked, this,
            [] { platform::ShellOpen(platform::ProgramFolder() + QStringLiteral("ZULHelp.chm")); });
    for (QRadioButton* rb : {rb05x_, rb1x_, rb15x_})
        connect(rb, &QRadioButton::clicked, this, &TfrmSplitter::SpeedClick);
    connect(lvSplitList_, &QTreeWidget::itemClicked, this, &TfrmSplitter::lvSplitListClick);
    connect(lvSplitList_, &QTreeWidget::itemDoubleClicked, this,
            &TfrmSplitter::lvSplitListDblClick);
    connect(lvSplitList_, &QTreeWidget::itemChanged, this, &TfrmSplitter::lvSplitListChanged);
    connect(edGotoSec_, &QLineEdit::editingFinished, this, &TfrmSplitter::edGotoSecChange);
    connect(bar_, &TMyTrackBar::OnChange, this, &TfrmSplitter::tbSplitChange);
    connect(bar_, &TMyTrackBar::OnPointsChange, this, &TfrmSplitter::tbSplitPointsChange);

    connect(&player_, &audio::TAudioPlayer2::OnRequestOnLoadArray, this, &TfrmSplitter::Feed);
    connect(&player_, &audio::TAudioPlayer2::OnEndArrayPlay, this, &TfrmSplitter::Feed);
    connect(&player_, &audio::TAudioPlayer2::OnTimer, this, &TfrmSplitter::PlayerTimer);
    connect(&player_, &audio::TAudioPlayer2::OnEndPlay, this, &TfrmSplitter::PlayerEnd);

    habits::RememberWindow(this, QStringLiteral("Splitter"));
    // A file dropped from a file manager takes the place of the one the splitter works on.
    AcceptFileDrops(
        this, [this](const QStringList& paths) { DropFile(paths); },
        [this] { return !Splitting() && !previewing_; });
}

void TfrmSplitter::DropFile(const QStringList& paths)
{
    for (const QString& path : paths) {
        if (!QFileInfo(path).isFile() || FormatOfFile(path).isEmpty()) continue;
        StopPlayback();
        fileName_ = path;
        OpenSource();
        return;
    }
}

TfrmSplitter::~TfrmSplitter()
{
    player_.Stop();
    if (TWaveOverview* overview = overview_) {
        overview->Abandon();
        delete overview;
    }
}

QString TfrmSplitter::SecondsBoxText(const QString& text)
{
    bool number = false;
    const int seconds = text.trimmed().toInt(&number);
    if (!number) return QStringLiteral("00");
    return seconds >= 60 ? QStringLiteral("59") : text;
}

QString TfrmSplitter::RowStatus(int row) const
{
    const QTreeWidgetItem* item = lvSplitList_->topLevelItem(row);
    return item ? item->text(kStatus) : QString();
}

void TfrmSplitter::SetRowStatus(int row, const QString& text)
{
    if (QTreeWidgetItem* item = lvSplitList_->topLevelItem(row)) item->setText(kStatus, text);
}

void TfrmSplitter::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) OpenSource();
}

void TfrmSplitter::OpenSource()
{
    audio::TAudioInformation2 information;
    information.SetUseWMA(true);
    information.OpenFile(fileName_);
    const qint64 duration = information.Duration();
    // The window is opened from a selection: its title says which file it cuts.
    setWindowTitle(QStringLiteral("Vireo Audio Converter: Splitter - ") +
                   QFileInfo(fileName_).fileName());
    lbLength_->setText(QStringLiteral("Length: ") + FormatSplitTime(duration));
    lbFormat_->setText(information.Description());
    player_.SetFormat(information.SampleRate(), information.Channels());
    bar_->SetMin(0);
    bar_->SetMax(duration);
    bar_->SetPosition(0);
    bar_->ResetPoints();
    bar_->SetSelectedSection(-1);
    ScanWaveform();
}

void TfrmSplitter::ScanWaveform()
{
    bar_->ClearPeaks();
    if (TWaveOverview* old = overview_) {
        old->SetOnTerminate({});
        old->SetFreeOnTerminate(true);
        old->Terminate();
    }
    auto* overview = new TWaveOverview(fileName_, bar_->width() - trackbar::kThumbWidth + 1);
    overview->SetFreeOnTerminate(true);
    overview->SetOnTerminate([this, overview] {
        overview_ = nullptr;
        bar_->SetPeaks(overview->Peaks());
    });
    overview_ = overview;
    overview->Start();
}

void TfrmSplitter::tbSplitChange()
{
    lbDuration_->setText(FormatSplitTime(bar_->Position()));
}

void TfrmSplitter::tbSplitPointsChange()
{
    rebuilding_ = true;
    lvSplitList_->clear();
    const TPosArray& points = bar_->Points();
    for (int i = 0; i < points.LastIndex(); ++i) {
        auto* item = new QTreeWidgetItem;
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(kUse, points[i].Use ? Qt::Checked : Qt::Unchecked);
        item->setText(kStart, FormatSplitTime(points[i].Time));
        item->setText(kEnd, FormatSplitTime(points[i + 1].Time));
        item->setText(kDuration, FormatSplitTime(points[i + 1].Time - points[i].Time));
        lvSplitList_->addTopLevelItem(item);
    }
    rebuilding_ = false;
}

void TfrmSplitter::lvSplitListChanged(QTreeWidgetItem*, int column)
{
    if (rebuilding_ || column != kUse) return;
    for (int i = 0; i < lvSplitList_->topLevelItemCount(); ++i)
        bar_->SetUse(i, lvSplitList_->topLevelItem(i)->checkState(kUse) == Qt::Checked);
}

void TfrmSplitter::lvSplitListClick()
{
    bar_->SetSelectedSection(lvSplitList_->indexOfTopLevelItem(lvSplitList_->currentItem()));
}

void TfrmSplitter::lvSplitListDblClick()
{
    bar_->GotoPoint(lvSplitList_->indexOfTopLevelItem(lvSplitList_->currentItem()));
}

void TfrmSplitter::edGotoSecChange()
{
    const QString text = SecondsBoxText(edGotoSec_->text());
    if (text != edGotoSec_->text()) edGotoSec_->setText(text);
}

qint64 TfrmSplitter::PlayBoxMs() const
{
    // An empty box plays nothing rather than a surprise length.
    return BoxValue(edPlayTime_);
}

void TfrmSplitter::PlayFrom(qint64 startMs)
{
    const qint64 startFrame = player_.MillisecondsToSamples(std::max<qint64>(0, startMs));
    player_.Stop();
    file_.CloseFile();
    file_.SetUseWMA(true);
    file_.OpenFile(fileName_, 0, 1);
    if (file_.SampleCount() == 0) {
        player_.Stop();
        file_.CloseFile();
        return;
    }
    player_.SetFormat(file_.FileSampleRate(), file_.FileChannels());
    blockFrames_ = player_.MillisecondsToSamples(kBlockMs);
    fed_ = 0;
    startFrame_ = startFrame;
    transform_.SetSampleRate(file_.FileSampleRate());
    transform_.ResetTempo();
    file_.Seek(startFrame_, 3);
    player_.Play();
    if (player_.ErrorCode() != 0) file_.CloseFile();
}

void TfrmSplitter::Feed()
{
    audio::SampleArray block =
        file_.IsReading() ? file_.ReadSamples(blockFrames_) : audio::SampleArray();
    fed_ += qint64(block.FrameCount());
    if (!block.IsEmpty()) {
        // The tempo stream carries over from block to block, so the blocks join without clicks.
        if (rb05x_->isChecked())
            transform_.ChangeTempo(block, 50);
        else if (rb15x_->isChecked())
            transform_.ChangeTempo(block, 150);
    }
    player_.LoadArray(block);
}

void TfrmSplitter::PlayerTimer(qint64 current, qint64 left, qint64 right)
{
    if (previewing_) {
        SetRowStatus(previewRow_,
                     QStringLiteral("Previewing: ") +
                         FormatSplitTime(player_.SamplesToMilliseconds(startFrame_ + fed_)));
        if (startFrame_ + std::max({current, left, right}) >= previewEndFrame_) EndPreview();
        return;
    }
    bar_->SetPosition(player_.SamplesToMilliseconds(startFrame_ + fed_));
    if (bar_->Position() >= stopMs_) StopPlayback();
}

void TfrmSplitter::PlayerEnd()
{
    if (previewing_) return EndPreview();
    bar_->SetPosition(chkBackToStart_->isChecked() ? startMs_ : bar_->Max());
    StopPlayback();
}

void TfrmSplitter::StopPlayback()
{
    player_.Stop();
    file_.CloseFile();
    if (playForward_) bar_->SetPosition(startMs_);
    if (playBackward_) bar_->SetPosition(stopMs_);
    playForward_ = false;
    playBackward_ = false;
}

void TfrmSplitter::btnPlayClick()
{
    if (previewing_) EndPreview();
    playForward_ = playBackward_ = paused_ = false;
    startMs_ = bar_->Position();
    stopMs_ = bar_->Max();
    PlayFrom(startMs_);
}

void TfrmSplitter::btnStopClick()
{
    if (previewing_) EndPreview();
    paused_ = false;
    StopPlayback();
    if (chkBackToStart_->isChecked()) bar_->SetPosition(startMs_);
}

void TfrmSplitter::btnPauseClick()
{
    if (previewing_) EndPreview();
    paused_ = !paused_;
    if (!paused_) return btnPlayClick();
    startFrame_ += player_.PlayedSamples();
    player_.Stop();
}

void TfrmSplitter::btnPlayForwardClick()
{
    if (previewing_) EndPreview();
    playBackward_ = paused_ = false;
    playForward_ = true;
    startMs_ = bar_->Position();
    stopMs_ = bar_->Position() + PlayBoxMs();
    PlayFrom(startMs_);
}

void TfrmSplitter::btnPlayBackwardClick()
{
    if (previewing_) EndPreview();
    playForward_ = paused_ = false;
    playBackward_ = true;
    // A start before the beginning would be no frame at all.
    startMs_ = std::max<qint64>(0, bar_->Position() - PlayBoxMs());
    stopMs_ = bar_->Position();
    PlayFrom(startMs_);
}

void TfrmSplitter::SpeedClick()
{
    if (!player_.Playing() || previewing_) return;
    const qint64 position = bar_->Position();
    StopPlayback();
    bar_->SetPosition(position);
    startMs_ = position;
    PlayFrom(startMs_);
}

void TfrmSplitter::btnAddTimeClick()
{
    bar_->AddCurrentPoint();
    bar_->SetSelectedSection(-1);
}

void TfrmSplitter::btnRemoveClick()
{
    const int row = lvSplitList_->indexOfTopLevelItem(lvSplitList_->currentItem());
    if (row < 0) return;
    bar_->DeletePoint(row, true);
    bar_->SetSelectedSection(-1);
}

void TfrmSplitter::btnRemoveAllClick()
{
    bar_->ClearPoints();
}

void TfrmSplitter::btnGotoClick()
{
    bar_->SetPosition(BoxValue(edGotoMin_) * 60000 + BoxValue(edGotoSec_) * 1000 +
                      BoxValue(edGotoMs_));
}

void TfrmSplitter::btnPreviewClick()
{
    const int row = lvSplitList_->indexOfTopLevelItem(lvSplitList_->currentItem());
    const TPosArray& points = bar_->Points();
    if (row < 0 || row >= points.LastIndex()) return;
    if (previewRow_ >= 0) SetRowStatus(previewRow_, QString());
    playForward_ = playBackward_ = paused_ = false;
    SetPreviewing(true);
    startMs_ = points[row].Time;
    stopMs_ = points[row + 1].Time - 1;
    previewEndFrame_ = player_.MillisecondsToSamples(stopMs_);
    previewRow_ = row;
    PlayFrom(startMs_);
}

void TfrmSplitter::btnPreviewStopClick()
{
    EndPreview();
}

void TfrmSplitter::EndPreview()
{
    playForward_ = playBackward_ = paused_ = false;
    SetPreviewing(false);
    StopPlayback();
    SetRowStatus(previewRow_, QString());
}

void TfrmSplitter::SetPreviewing(bool previewing)
{
    previewing_ = previewing;
    btnPreview_->setVisible(!previewing);
    btnPreviewStop_->setVisible(previewing);
    for (QWidget* w : editing_)
        w->setEnabled(!previewing);
}

void TfrmSplitter::btnSplitClick()
{
    if (job_ || bar_->Points().Count() <= 2) return;
    if (previewing_) EndPreview();
    // The piece being written when the run is cancelled stays as far as it got.
    auto job = std::make_unique<SplitJob>(SplitRequest{fileName_, bar_->Points().Entries(), true},
                                          context_.Settings());
    connect(job.get(), &SplitJob::StatusChanged, this, &TfrmSplitter::SetRowStatus);
    connect(job.get(), &SplitJob::Finished, this, &TfrmSplitter::SplitFinished);
    if (!job->Start()) {
        // Nothing was written: say why rather than let the button seem dead.
        context_.ShowMessage(QStringLiteral("%1 cannot be split: %2")
                                 .arg(QFileInfo(fileName_).fileName(), job->ErrorText()));
        return;
    }
    job_ = std::move(job);
    closeRequested_ = false;
    SetSplitting(true);
}

void TfrmSplitter::btnCancelSplitClick()
{
    if (job_) job_->Cancel();
}

void TfrmSplitter::SetSplitting(bool splitting)
{
    btnSplit_->setVisible(!splitting);
    btnCancelSplit_->setVisible(splitting);
    for (QWidget* w : lockedByRun_)
        w->setEnabled(!splitting);
    if (!splitting) SetPreviewing(false);
}

void TfrmSplitter::SplitFinished(JobOutcome outcome)
{
    // The job is deleted once its signal has returned.
    const QString error = job_->ErrorText();
    const WrittenPlace place = WrittenPlaceOf(job_->Written());
    job_.release()->deleteLater();
    SetSplitting(false);
    emit FilesWritten();
    if (outcome == JobOutcome::Done)
        NotifyRunEnded(this, context_.Notifier(), QStringLiteral("Split finished"), QFileInfo(fileName_).fileName());
    else if (outcome == JobOutcome::Failed)
        NotifyRunEnded(this, context_.Notifier(), QStringLiteral("Split failed"), error);
    if (outcome == JobOutcome::Done && !closeRequested_)
        context_.ShowFinished(QStringLiteral("Split finished\n") + place.Text, place.Folder);
    else if (outcome == JobOutcome::Failed && !closeRequested_)
        context_.ShowMessage(QStringLiteral("Split failed: ") + error);
    emit SplitEnded(outcome);
    if (closeRequested_) {
        closeRequested_ = false;
        if (isVisible()) done(QDialog::Rejected);
    }
}

void TfrmSplitter::btnFolderClick()
{
    platform::ShellOpen(SplitOutputFolder(fileName_, context_.Settings()));
}

bool TfrmSplitter::CloseQuery()
{
    if (!job_) return true;
    if (!context_.AskYesNo(QStringLiteral("Splitting in progress, do you want to cancel ?")))
        return false;
    closeRequested_ = true;
    job_->Cancel();
    return true;
}

void TfrmSplitter::Closed()
{
    if (previewing_) EndPreview();
    StopPlayback();
    bar_->ClearPoints();
    bar_->SetPosition(0);
}

void TfrmSplitter::closeEvent(QCloseEvent* event)
{
    // The title bar's close goes the way of Escape, so the question is asked once.
    reject();
    event->setAccepted(!isVisible());
}

void TfrmSplitter::reject()
{
    if (!CloseQuery()) return;
    Closed();
    QDialog::reject();
}
