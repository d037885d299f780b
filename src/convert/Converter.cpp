#include "convert/Converter.h"

#include "jobs/ConversionJob.h"
#include "jobs/NormalizeRules.h"
#include "jobs/OutputFormats.h"
#include "jobs/RunRules.h"
#include "platform/Desktop.h"
#include "platform/Help.h"
#include "platform/ProgramFolder.h"
#include "platform/SleepInhibitor.h"
#include "settings/PublishedSettings.h"
#include "settings/SettingsLists.h"
#include "settings/SettingsStore.h"
#include "shell/WindowContext.h"
#include "widgets/RunNotice.h"
#include "widgets/SourcePanel.h"
#include "widgets/ToolWindowControls.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

TfrmConverter::TfrmConverter(WindowContext& context, QWidget* parent)
    : QDialog(parent), context_(context)
{
    setObjectName(QStringLiteral("frmConverter"));
    setWindowTitle(QStringLiteral("Vireo Audio Converter: Converter"));
    setModal(true);
    BuildControls();

    connect(&run_, &BatchRun::JobStarted, this, &TfrmConverter::JobStarted);
    connect(&run_, &BatchRun::JobStatusChanged, this, &TfrmConverter::ShowJobStatus);
    connect(&run_, &BatchRun::OverallProgress, this, &TfrmConverter::ShowOverall);
    connect(&run_, &BatchRun::JobFinished, this,
            [this](int row, JobOutcome outcome, const QString& target) {
                if (outcome == JobOutcome::Done) written_ << target;
                emit JobFinished(row, outcome);
            });
    connect(&run_, &BatchRun::Finished, this, &TfrmConverter::RunFinished);
    // The priority is the one setting that reaches a run under way.
    connect(&context_.Store(), &SettingsStore::ConversionPriorityChanged, &run_,
            &BatchRun::SetPriority);
}

TfrmConverter::~TfrmConverter() = default;

void TfrmConverter::BuildControls()
{
    panel_ = new TSourcePanel(SourcePanelConfig{}, this);

    auto* formatLabel = new QLabel(QStringLiteral("Output format:"), this);
    comboxConvertOutputFormat_ = new QComboBox(this);
    comboxConvertOutputFormat_->setObjectName(QStringLiteral("comboxConvertOutputFormat"));
    comboxConvertOutputFormat_->setEditable(false);
    comboxConvertOutputFormat_->addItems(OutputFormatNames());
    comboxConvertOutputFormat_->setCurrentText(QStringLiteral("AAC"));
    comboxConvertOutputFormat_->setMinimumWidth(90);
    formatLabel->setBuddy(comboxConvertOutputFormat_);

    btnOutputFormat_ = MakeWindowButton(this, "btnOutputFormat",
                                        QStringLiteral("Select output format"), Glyph::DropDown);
    btnOutputFormat_->setFixedSize(26, 28);
    connect(btnOutputFormat_, &QToolButton::clicked, this, &TfrmConverter::btnOutputFormatClick);

    // The loudness target of the next run, from the options; a choice here is not stored.
    auto* normalizeLabel = new QLabel(QStringLiteral("Normalize to:"), this);
    cboxNormalize_ = new QComboBox(this);
    cboxNormalize_->setObjectName(QStringLiteral("cboxNormalize"));
    cboxNormalize_->setEditable(false);
    cboxNormalize_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cboxNormalize_->addItems(settings_lists::NormalizeTargets());
    cboxNormalize_->setToolTip(QStringLiteral(
        "Bring every file to this loudness with one gain, kept 1 dB below full scale"));
    normalizeLabel->setBuddy(cboxNormalize_);

    std::tie(btnStartConvert_, btnCancelConvert_) =
        MakeRunButtons(this, {"btnStartConvert", "Start converting the files in the list"},
                       {"btnCancelConvert", "Cancel converting"});
    connect(btnStartConvert_, &QPushButton::clicked, this, &TfrmConverter::btnStartConvertClick);
    connect(btnCancelConvert_, &QPushButton::clicked, this, &TfrmConverter::btnCancelConvertClick);

    QToolButton* btnFolder = MakeWindowButton(
        this, "btnFolder", QStringLiteral("Open the output folder"), Glyph::Folder);
    QToolButton* btnOptions =
        MakeWindowButton(this, "btnOptions", QStringLiteral("Options"), Glyph::Options);
    QToolButton* btnHelp = MakeWindowButton(this, "btnHelp", QStringLiteral("Help"), Glyph::Help);
    QToolButton* btnHome =
        MakeWindowButton(this, "btnHome", QStringLiteral("Home page"), Glyph::Home);
    QToolButton* btnClose =
        MakeWindowButton(this, "btnConverterClose", QStringLiteral("Close"), Glyph::Close);
    connect(btnFolder, &QToolButton::clicked, this, &TfrmConverter::btnFolderClick);
    connect(btnOptions, &QToolButton::clicked, this, &TfrmConverter::btnOptionsClick);
    connect(btnHelp, &QToolButton::clicked, this, &TfrmConverter::btnHelpClick);
    connect(btnHome, &QToolButton::clicked, this, &TfrmConverter::btnHomeClick);
    connect(btnClose, &QToolButton::clicked, this, &TfrmConverter::reject);

    auto* controlRow = new QHBoxLayout;
    controlRow->setSpacing(6);
    controlRow->addWidget(formatLabel);
    controlRow->addWidget(comboxConvertOutputFormat_);
    controlRow->addWidget(btnOutputFormat_);
    controlRow->addSpacing(12);
    controlRow->addWidget(normalizeLabel);
    controlRow->addWidget(cboxNormalize_);
    controlRow->addSpacing(12);
    controlRow->addWidget(btnStartConvert_);
    controlRow->addWidget(btnCancelConvert_);
    controlRow->addStretch(1);
    for (QToolButton* button : {btnFolder, btnOptions, btnHelp, btnHome, btnClose})
        controlRow->addWidget(button);

    LayOutToolWindow(this, panel_, controlRow);
    RememberPanelWindow(this, QStringLiteral("Converter"), panel_);
}

void TfrmConverter::SetBrowserFolder(const QString& folder)
{
    panel_->SetBrowserFolder(folder);
}

void TfrmConverter::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!Running()) cboxNormalize_->setCurrentIndex(NormalizePosition(context_.Settings()));
    panel_->WindowShown();
}

void TfrmConverter::reject()
{
    if (Running()) {
        if (!context_.AskYesNo(QStringLiteral("Converting in progress, do you want to cancel ?")))
            return;
        closeWhenDone_ = true;
        btnCancelConvertClick();
    }
    panel_->PreviewStop();
    QDialog::reject();
}

void TfrmConverter::btnOutputFormatClick()
{
    comboxConvertOutputFormat_->showPopup();
}

void TfrmConverter::btnFolderClick()
{
    platform::ShellOpen(context_.Settings().ConvertOutputPath);
}

void TfrmConverter::btnOptionsClick()
{
    context_.OpenOptions();
}

void TfrmConverter::btnHelpClick()
{
    platform::ShellOpen(platform::ProgramFolder() + QStringLiteral("ZULHelp.chm"));
}

void TfrmConverter::btnHomeClick()
{
    platform::OpenHelp(QStringLiteral("about.html"));
}

void TfrmConverter::SetRunningLook(bool running)
{
    btnStartConvert_->setVisible(!running);
    btnCancelConvert_->setVisible(running);
    panel_->SetListsEnabled(!running);
    comboxConvertOutputFormat_->setEnabled(!running);
    cboxNormalize_->setEnabled(!running);
    btnOutputFormat_->setEnabled(!running);
    panel_->SetSecondLine(panel_->SummaryText());
}

void TfrmConverter::btnStartConvertClick()
{
    if (Running() || panel_->JobCount() == 0) return;
    QStringList sources;
    for (int row = 0; row < panel_->JobCount(); ++row) {
        sources << panel_->JobCaption(row);
        // A new run starts clean: no row keeps what the last run said of it.
        panel_->SetJobStatus(row, QStringLiteral(" "));
    }
    SetRunningLook(true);
    written_.clear();
    // The machine stays awake for the run; the lock goes when the run ends.
    sleepLock_ =
        std::make_unique<platform::SleepInhibitor>(QStringLiteral("Converting audio files"));
    // The run keeps this copy: options confirmed meanwhile apply from the next run on.
    run_.Start(sources, comboxConvertOutputFormat_->currentText(),
               WithNormalizePosition(context_.Settings(), cboxNormalize_->currentIndex()),
               context_.Settings().ConversionsAtOnce);
}

void TfrmConverter::btnCancelConvertClick()
{
    run_.Cancel();
}

void TfrmConverter::ShowJobStatus(int row, const QString& text)
{
    panel_->SetJobStatus(row, text);
}

void TfrmConverter::ShowOverall(int percent)
{
    panel_->SetSecondLine(ConvertingText(percent));
}

void TfrmConverter::RunFinished(bool cancelled)
{
    sleepLock_.reset();
    SetRunningLook(false);
    emit FilesWritten();
    emit RunEnded();
    // The listing shows what the run wrote into the folder it lists.
    const QString listed = QDir::cleanPath(panel_->CurrentFolder());
    if (!listed.isEmpty() &&
        std::any_of(written_.begin(), written_.end(), [&](const QString& file) {
            return QDir::cleanPath(QFileInfo(file).absolutePath()) == listed;
        })) {
        panel_->ForgetFolder();
        panel_->ListFolder();
    }
    if (cancelled) {
        closeWhenDone_ = false;
        return;
    }
    const WrittenPlace place = WrittenPlaceOf(written_);
    NotifyRunEnded(this, context_.Notifier(), QStringLiteral("Conversion finished"), run_.EndMessage());
    if (run_.Settings().ShutDown)
        platform::PowerOff();
    else if (written_.isEmpty())
        context_.ShowMessage(run_.EndMessage());
    else
        context_.ShowFinished(run_.EndMessage() + QStringLiteral("\n") + place.Text, place.Folder);
    if (closeWhenDone_) {
        closeWhenDone_ = false;
        QDialog::reject();
    }
}
