#include "joiner/Joiner.h"

#include "jobs/JoinJob.h"
#include "jobs/JoinRules.h"
#include "jobs/OutputFormats.h"
#include "jobs/RunRules.h"
#include "platform/Desktop.h"
#include "platform/ProgramFolder.h"
#include "settings/PublishedSettings.h"
#include "shell/WindowContext.h"
#include "widgets/RunNotice.h"
#include "widgets/SourcePanel.h"
#include "widgets/ToolWindowControls.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

TfrmJoiner::TfrmJoiner(WindowContext& context, QWidget* parent) : QDialog(parent), context_(context)
{
    setObjectName(QStringLiteral("frmJoiner"));
    setWindowTitle(QStringLiteral("Vireo Audio Converter: Joiner"));
    setModal(true);
    BuildControls();
}

TfrmJoiner::~TfrmJoiner() = default;

void TfrmJoiner::BuildControls()
{
    SourcePanelConfig config;
    config.jobListName = QStringLiteral("lvJoinList");
    config.checkBoxes = true;
    config.summary = SourcePanelConfig::Summary::Joiner;
    panel_ = new TSourcePanel(config, this);

    auto* formatLabel = new QLabel(QStringLiteral("Output format:"), this);
    comboxJoinOutputFormat_ = new QComboBox(this);
    comboxJoinOutputFormat_->setObjectName(QStringLiteral("comboxJoinOutputFormat"));
    comboxJoinOutputFormat_->setEditable(false);
    for (const OutputFormat& format : OutputFormats())
        if (format.Engine == ConversionEngine::Components)
            comboxJoinOutputFormat_->addItem(QString(format.Name));
    comboxJoinOutputFormat_->setCurrentText(QStringLiteral("MP3"));
    comboxJoinOutputFormat_->setMinimumWidth(90);
    formatLabel->setBuddy(comboxJoinOutputFormat_);

    btnOutputFormat_ = MakeWindowButton(this, "btnOutputFormat",
                                        QStringLiteral("Select output format"), Glyph::DropDown);
    btnOutputFormat_->setFixedSize(26, 28);
    connect(btnOutputFormat_, &QToolButton::clicked, this, &TfrmJoiner::btnOutputFormatClick);

    std::tie(btnStartMerge_, btnCancelMerge_) =
        MakeRunButtons(this, {"btnStartMerge", "Start merge"}, {"btnCancelMerge", "Cancel merge"});
    connect(btnStartMerge_, &QPushButton::clicked, this, &TfrmJoiner::btnStartMergeClick);
    connect(btnCancelMerge_, &QPushButton::clicked, this, &TfrmJoiner::btnCancelMergeClick);

    QToolButton* btnFolder = MakeWindowButton(
        this, "btnFolder", QStringLiteral("Open the output folder of merging"), Glyph::Folder);
    QToolButton* btnOptions =
        MakeWindowButton(this, "btnOptions", QStringLiteral("Options"), Glyph::Options);
    QToolButton* btnHelp = MakeWindowButton(this, "btnHelp", QStringLiteral("Help"), Glyph::Help);
    QToolButton* btnClose =
        MakeWindowButton(this, "btnJoinerClose", QStringLiteral("Close"), Glyph::Close);
    connect(btnFolder, &QToolButton::clicked, this, &TfrmJoiner::btnFolderClick);
    connect(btnOptions, &QToolButton::clicked, this, &TfrmJoiner::btnOptionsClick);
    connect(btnHelp, &QToolButton::clicked, this, &TfrmJoiner::btnHelpClick);
    connect(btnClose, &QToolButton::clicked, this, &TfrmJoiner::reject);

    auto* controlRow = new QHBoxLayout;
    controlRow->setSpacing(6);
    controlRow->addWidget(formatLabel);
    controlRow->addWidget(comboxJoinOutputFormat_);
    controlRow->addWidget(btnOutputFormat_);
    controlRow->addSpacing(16);
    controlRow->addWidget(btnStartMerge_);
    controlRow->addWidget(btnCancelMerge_);
    controlRow->addStretch(1);
    for (QToolButton* button : {btnFolder, btnOptions, btnHelp, btnClose})
        controlRow->addWidget(button);

    LayOutToolWindow(this, panel_, controlRow);
    RememberPanelWindow(this, QStringLiteral("Joiner"), panel_);
}

void TfrmJoiner::SetBrowserFolder(const QString& folder)
{
    panel_->SetBrowserFolder(folder);
}

void TfrmJoiner::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    panel_->WindowShown();
}

void TfrmJoiner::reject()
{
    if (Running()) {
        if (!context_.AskYesNo(QStringLiteral("Merging in progress, do you want to cancel ?")))
            return;
        closeWhenDone_ = true;
        btnCancelMergeClick();
    }
    panel_->PreviewStop();
    QDialog::reject();
}

void TfrmJoiner::SetRunningLook(bool running)
{
    btnStartMerge_->setVisible(!running);
    btnCancelMerge_->setVisible(running);
    panel_->SetListsEnabled(!running);
    comboxJoinOutputFormat_->setEnabled(!running);
    btnOutputFormat_->setEnabled(!running);
    panel_->SetSecondLine(panel_->SummaryText());
}

void TfrmJoiner::btnStartMergeClick()
{
    if (Running() || panel_->JobCount() == 0) return;
    QVector<int> rows;
    QStringList sources;
    for (int row = 0; row < panel_->JobCount(); ++row) {
        const QString path = panel_->JobCaption(row);
        if (!panel_->JobChecked(row) || !QFileInfo::exists(path)) continue;
        rows << row;
        sources << path;
    }
    if (rows.size() < 2) return;
    auto job = std::make_unique<JoinJob>(sources, comboxJoinOutputFormat_->currentText(),
                                         context_.Settings());
    if (!job->Start()) {
        // Nothing was written: say why instead of reporting a merge that did not happen.
        context_.ShowMessage(
            QStringLiteral("The files cannot be merged: %1").arg(job->ErrorText()));
        return;
    }
    joinedRows_ = rows;
    connect(job.get(), &JoinJob::SourceStatusChanged, this,
            [this](int position, const QString& text) {
                panel_->SetJobStatus(joinedRows_.value(position, -1), text);
            });
    connect(job.get(), &JoinJob::Progress, this,
            [this](int percent) { panel_->SetSecondLine(MergingText(percent)); });
    connect(job.get(), &JoinJob::Finished, this, &TfrmJoiner::MergeFinished);
    job_ = std::move(job);
    SetRunningLook(true);
    emit MergeStarted(rows);
}

void TfrmJoiner::btnCancelMergeClick()
{
    if (job_) job_->Cancel();
}

void TfrmJoiner::MergeFinished(JobOutcome outcome)
{
    // Deleted later: this runs inside the job's own signal.
    JoinJob* job = job_.release();
    job->deleteLater();
    SetRunningLook(false);
    emit FilesWritten();
    if (outcome == JobOutcome::Done)
        NotifyRunEnded(this, context_.Notifier(), QStringLiteral("Merge finished"), QFileInfo(job->Target()).fileName());
    else if (outcome == JobOutcome::Failed)
        NotifyRunEnded(this, context_.Notifier(), QStringLiteral("Merge failed"), job->ErrorText());
    if (outcome == JobOutcome::Done) {
        const WrittenPlace place = WrittenPlaceOf({job->Target()});
        context_.ShowFinished(QStringLiteral("Merge finished\n") + place.Text, place.Folder);
    } else if (outcome == JobOutcome::Failed)
        context_.ShowMessage(QStringLiteral("The merge failed: %1").arg(job->ErrorText()));
    emit MergeEnded(outcome, outcome == JobOutcome::Failed ? QString() : job->Target());
    if (closeWhenDone_) {
        closeWhenDone_ = false;
        QDialog::reject();
    }
}

void TfrmJoiner::btnOutputFormatClick()
{
    comboxJoinOutputFormat_->showPopup();
}

void TfrmJoiner::btnFolderClick()
{
    platform::ShellOpen(context_.Settings().JoinOutputPath);
}

void TfrmJoiner::btnOptionsClick()
{
    context_.OpenOptions();
}

void TfrmJoiner::btnHelpClick()
{
    platform::ShellOpen(platform::ProgramFolder() + QStringLiteral("ZULHelp.chm"));
}
