#include "convert/Converter.h"

#include "dialogs/DrawnIcon.h"

#include "app/WindowSet.h"
#include "convert/ConversionRules.h"
#include "core/Helpers.h"
#include "convert/ConvertorThread.h"
#include "convert/PAVO.h"
#include "convert/PAVOI.h"
#include "widgets/PanelIcons.h"
#include "convert/RunRules.h"
#include "widgets/SourcePanel.h"
#include "mainwin/Main.h"
#include "platform/Desktop.h"
#include "platform/MessageEvent.h"
#include "platform/ProgramFolder.h"
#include "settings/Options.h"
#include "settings/PublishedSettings.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <atomic>
#include <cstdio>
#include <mutex>

// Carries the control's reports from its conversion thread to the window's queue.
struct PavoRelay
{
    std::mutex mutex;
    QObject* window = nullptr; // cleared when the window goes
    std::atomic<int> serial{0};

    void Post(int kind, int percent)
    {
        std::lock_guard lock(mutex);
        if (window)
            platform::PostMessage(window, kMessage, qint64(serial.load()) * 4 + kind, percent);
    }

    static constexpr int kMessage = platform::kWmUser + 101;
    static constexpr int kProgress = 0;
    static constexpr int kEnd = 1;
    static constexpr int kFailed = 2;
};

namespace {

constexpr int kProgressMessage = TConvertor::kProgressMessage;
constexpr int kDoneNotifyMs = 100;

const QString kDone = QStringLiteral("Done");
const QString kCanceled = QStringLiteral("Canceled");
const QString kFailed = QStringLiteral("Failed");

// The control's last report of a conversion carries (100, 100); an earlier report whose bytes
// reach the file size is not the end yet.
bool IsFinalReport(double current, double total)
{
    return current == 100.0 && total == 100.0;
}

bool ReplaceFile(const QString& from, const QString& to)
{
    // rename() puts the new file in place in one step, so the old one is never lost halfway.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

TfrmConverter::TfrmConverter(QWidget* parent)
    : QDialog(parent), PAVO_(std::make_unique<TPAVO>()), PAVOI_(std::make_unique<TPAVOI>()),
      relay_(std::make_shared<PavoRelay>())
{
    setObjectName(QStringLiteral("frmConverter"));
    setWindowTitle(QStringLiteral("Vireo Audio Converter: Converter"));
    setModal(true);
    BuildControls();

    AF_IN_.SetUseWMA(true);
    AF_OUT_.SetUseWMA(true);
    AI_.SetUseWMA(true);

    relay_->window = this;
    PAVO_->OnProcess = [relay = relay_](double current, double total) {
        if (current >= total && IsFinalReport(current, total))
            relay->Post(PavoRelay::kEnd, 100);
        else
            relay->Post(PavoRelay::kProgress, ControlPercent(current, total));
    };
    PAVO_->OnError = [relay = relay_](const QString&) { relay->Post(PavoRelay::kFailed, 0); };

    tmPAVODoneNitify_.setObjectName(QStringLiteral("tmPAVODoneNitify"));
    tmPAVODoneNitify_.setInterval(kDoneNotifyMs);
    connect(&tmPAVODoneNitify_, &QTimer::timeout, this, &TfrmConverter::tmPAVODoneNitifyTimer);

    if (TfrmOptions* options = Windows().Options)
        options->Store().SetConversionPriorityHook(
            [this](platform::ThreadPriority) { SetWorkerPriority(); });
}

TfrmConverter::~TfrmConverter()
{
    {
        std::lock_guard lock(relay_->mutex);
        relay_->window = nullptr;
    }
    if (TfrmOptions* options = Windows().Options) options->Store().SetConversionPriorityHook({});
    if (worker_) {
        worker_->SetOnTerminate({});
        worker_->Terminate();
        worker_->wait();
    }
    if (controlJobActive_) PAVO_->AbortConvert();
}

QString TfrmConverter::HomePage()
{
    return QStringLiteral("https://www.example.org/vireo-audio-converter/");
}

QToolButton* TfrmConverter::MakeToolButton(const char* name, const QString& hint, int glyph)
{
    return MakeIconButton(this, name, hint, PanelIcon(PanelGlyph(glyph)), QSize(34, 32));
}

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

    btnOutputFormat_ = MakeToolButton("btnOutputFormat", QStringLiteral("Select output format"),
                                      int(PanelGlyph::DropDown));
    btnOutputFormat_->setFixedSize(26, 28);
    connect(btnOutputFormat_, &QToolButton::clicked, this, &TfrmConverter::btnOutputFormatClick);

    btnStartConvert_ = new QPushButton(PanelIcon(PanelGlyph::Start), QStringLiteral("Start"), this);
    btnStartConvert_->setObjectName(QStringLiteral("btnStartConvert"));
    btnStartConvert_->setToolTip(QStringLiteral("Start converting the files in the list"));
    btnCancelConvert_ =
        new QPushButton(PanelIcon(PanelGlyph::Cancel), QStringLiteral("Cancel"), this);
    btnCancelConvert_->setObjectName(QStringLiteral("btnCancelConvert"));
    btnCancelConvert_->setToolTip(QStringLiteral("Cancel converting"));
    for (QPushButton* button : {btnStartConvert_, btnCancelConvert_}) {
        button->setIconSize(QSize(18, 18));
        button->setMinimumSize(100, 32);
        button->setAutoDefault(false);
    }
    btnCancelConvert_->hide();
    connect(btnStartConvert_, &QPushButton::clicked, this, &TfrmConverter::btnStartConvertClick);
    connect(btnCancelConvert_, &QPushButton::clicked, this, &TfrmConverter::btnCancelConvertClick);

    QToolButton* btnFolder = MakeToolButton("btnFolder", QStringLiteral("Open the output folder"),
                                            int(PanelGlyph::Folder));
    QToolButton* btnOptions =
        MakeToolButton("btnOptions", QStringLiteral("Options"), int(PanelGlyph::Options));
    QToolButton* btnHelp = MakeToolButton("btnHelp", QStringLiteral("Help"), int(PanelGlyph::Help));
    QToolButton* btnHome =
        MakeToolButton("btnHome", QStringLiteral("Home page"), int(PanelGlyph::Home));
    QToolButton* btnClose =
        MakeToolButton("btnConverterClose", QStringLiteral("Close"), int(PanelGlyph::Close));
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
    controlRow->addSpacing(16);
    controlRow->addWidget(btnStartConvert_);
    controlRow->addWidget(btnCancelConvert_);
    controlRow->addStretch(1);
    for (QToolButton* button : {btnFolder, btnOptions, btnHelp, btnHome, btnClose})
        controlRow->addWidget(button);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);
    layout->addWidget(panel_, 1);
    layout->addLayout(controlRow);
    resize(820, 640);
    setMinimumSize(700, 520);
}

void TfrmConverter::SetBrowserFolder(const QString& folder)
{
    if (folder == browserFolder_) return;
    browserFolder_ = folder;
    browserFolderPending_ = !folder.isEmpty();
}

void TfrmConverter::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    panel_->ResetClickedJob();
    if (browserFolderPending_) {
        panel_->SetTreeFolder(browserFolder_);
        browserFolderPending_ = false;
    }
    // After the window is on screen: the listing opens every file and lets events through.
    QTimer::singleShot(0, panel_, &TSourcePanel::ListFolder);
}

void TfrmConverter::reject()
{
    if (running_) {
        if (!AskYesNo(QStringLiteral("Converting in progress, do you want to cancel ?"))) return;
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
    platform::ShellOpen(Published().ConvertOutputPath);
}

void TfrmConverter::btnOptionsClick()
{
    Windows().Options->exec();
}

void TfrmConverter::btnHelpClick()
{
    platform::ShellOpen(platform::ProgramFolder() + QStringLiteral("ZULHelp.chm"));
}

void TfrmConverter::btnHomeClick()
{
    platform::ShellOpen(HomePage());
}

void TfrmConverter::SetWorkerPriority()
{
    if (worker_) worker_->SetPriority(Published().ConvertPriority);
}

void TfrmConverter::SetRunningLook(bool running)
{
    btnStartConvert_->setVisible(!running);
    btnCancelConvert_->setVisible(running);
    panel_->SetListsEnabled(!running);
    comboxConvertOutputFormat_->setEnabled(!running);
    btnOutputFormat_->setEnabled(!running);
    panel_->SetSecondLine(panel_->SummaryText());
}

void TfrmConverter::btnStartConvertClick()
{
    if (running_ || panel_->JobCount() == 0) return;
    cancelRequested_ = false;
    runFormat_ = comboxConvertOutputFormat_->currentText();
    componentRun_ = IsComponentFormat(runFormat_);
    failedCount_ = 0;
    lastFailure_.clear();
    SetRunningLook(true);
    jobCount_ = panel_->JobCount();
    currentJob_ = 0;
    running_ = true;
    StartJob();
}

void TfrmConverter::btnCancelConvertClick()
{
    if (!running_) return;
    cancelRequested_ = true;
    if (worker_)
        worker_->Terminate();
    else if (controlJobActive_)
        PAVO_->AbortConvert();
}

void TfrmConverter::StartJob()
{
    source_ = panel_->JobCaption(currentJob_);
    target_ = ConversionTargetName(source_, runFormat_, Published());
    targetIsSource_ = IsSameFile(source_, target_);
    // An existing target is replaced only by a complete conversion, never lost to a failed one.
    writePath_ = ConversionWritePath(target_);
    writesScratch_ = writePath_ != target_;
    if (componentRun_)
        StartComponentJob();
    else
        StartControlJob();
}

void TfrmConverter::StartComponentJob()
{
    AF_IN_.SetUseWMA(true);
    AF_OUT_.SetUseWMA(true);
    AF_IN_.CloseFile();
    AF_OUT_.CloseFile();
    SetUpWriter(runFormat_, Published(), AF_OUT_, AudioFile2LameEnc1_);
    AF_IN_.OpenFile(source_, 0, 1);
    if (AF_IN_.ErrorCode() != audio::TAudioFile2::kNoError) {
        const QString reason = AF_IN_.ErrorText();
        AF_IN_.CloseFile();
        FailToStart(reason);
        return;
    }
    AF_OUT_.CreateFile(writePath_, 0);
    if (AF_OUT_.ErrorCode() != audio::TAudioFile2::kNoError) {
        const QString reason = AF_OUT_.ErrorText();
        AF_IN_.CloseFile();
        FailToStart(reason);
        return;
    }
    AF_OUT_.SetInputFormat(AF_IN_.FileSampleRate(), AF_IN_.FileChannels());
    AI_.OpenFile(source_);

    worker_ = new TConvertor(&AF_IN_, this, &AF_OUT_);
    // Writing over the source itself: the worker copies the tags before the source is replaced.
    if (writesScratch_)
        worker_->SetTemporaryTarget(writePath_, target_, targetIsSource_ && Published().PreserveID);
    worker_->SetPriority(Published().ConvertPriority);
    TConvertor* worker = worker_;
    worker_->SetOnTerminate([this, worker] { ConvertorDone(worker); });
    worker_->Start();
    emit JobStarted(currentJob_);
}

void TfrmConverter::StartControlJob()
{
    const std::optional<ControlParameters> parameters =
        ControlParametersFor(runFormat_, Published());
    if (!parameters) {
        FailToStart(QStringLiteral("%1 is not an output format").arg(runFormat_));
        return;
    }
    if (!PAVO_->IsAvailable()) {
        FailToStart(PAVO_->ErrorText());
        return;
    }
    PAVO_->SetFormat(parameters->FormatString, parameters->FormatID, parameters->BitRate,
                     parameters->SampleRate, int16_t(parameters->Channels));
    // The control appends the format string, which is the extension of the file to write.
    PAVO_->SetFileName(source_, WithoutExtension(writePath_));
    PAVO_->SetPriority(ControlPriorityFor(Published().ConvertPriority));
    controlSerial_ = relay_->serial.fetch_add(1) + 1;
    controlFailed_ = false;
    controlJobActive_ = true;
    if (!PAVO_->StartConvert()) {
        controlJobActive_ = false;
        FailToStart(QStringLiteral("The conversion could not be started"));
        return;
    }
    emit JobStarted(currentJob_);
}

void TfrmConverter::FailToStart(const QString& reason)
{
    lastFailure_ = reason;
    panel_->SetJobStatus(currentJob_, kFailed);
    // Through the queue, so that a list of failing jobs neither nests nor freezes the window.
    QTimer::singleShot(0, this, [this] { CompleteJob(JobOutcome::Failed); });
}

void TfrmConverter::customEvent(QEvent* event)
{
    if (event->type() != platform::MessageEvent::Type()) {
        QDialog::customEvent(event);
        return;
    }
    const auto* message = static_cast<platform::MessageEvent*>(event);
    if (message->Message() == kProgressMessage && message->WParam() == 1)
        ComponentProgress(int(message->LParam()));
    else if (message->Message() == PavoRelay::kMessage)
        ControlReport(message->WParam(), int(message->LParam()));
}

void TfrmConverter::ShowOverall(int percent)
{
    const int overall = OverallPercent(currentJob_, jobCount_, percent);
    panel_->SetJobStatus(currentJob_, ConvertingText(percent));
    panel_->SetSecondLine(ConvertingText(overall));
}

void TfrmConverter::ComponentProgress(int percent)
{
    if (!running_ || currentJob_ < 0) return;
    if (percent >= 100)
        panel_->SetJobStatus(currentJob_, kDone);
    else
        ShowOverall(percent);
}

void TfrmConverter::ControlReport(qint64 word, int percent)
{
    if (!controlJobActive_ || word / 4 != controlSerial_) return;
    switch (int(word % 4)) {
    case PavoRelay::kProgress:
        ShowOverall(percent);
        break;
    case PavoRelay::kEnd:
        panel_->SetJobStatus(currentJob_, cancelRequested_ ? kCanceled : kDone);
        tmPAVODoneNitify_.start();
        break;
    case PavoRelay::kFailed:
        controlFailed_ = true;
        panel_->SetJobStatus(currentJob_, kFailed);
        tmPAVODoneNitify_.start();
        break;
    }
}

void TfrmConverter::tmPAVODoneNitifyTimer()
{
    tmPAVODoneNitify_.stop();
    if (!controlJobActive_) return;
    controlJobActive_ = false;
    JobOutcome outcome = JobOutcome::Done;
    if (cancelRequested_)
        outcome = JobOutcome::Canceled;
    else if (controlFailed_ || PAVO_->Return() != 1)
        outcome = JobOutcome::Failed;
    if (outcome == JobOutcome::Failed && lastFailure_.isEmpty())
        lastFailure_ = QStringLiteral("The conversion of %1 failed").arg(source_);
    CompleteJob(outcome);
}

void TfrmConverter::ConvertorDone(TConvertor* worker)
{
    worker_ = nullptr;
    AF_IN_.CloseFile();
    AF_OUT_.CloseFile();
    JobOutcome outcome = JobOutcome::Done;
    if (cancelRequested_) {
        outcome = JobOutcome::Canceled;
    } else if (!worker->Succeeded()) {
        outcome = JobOutcome::Failed;
        lastFailure_ = worker->ErrorText();
    }
    CompleteJob(outcome);
}

void TfrmConverter::CompleteJob(JobOutcome outcome)
{
    const int row = currentJob_;
    if (cancelRequested_) {
        panel_->SetJobStatus(row, kCanceled);
        QFile::remove(writePath_);
        running_ = false;
        cancelRequested_ = false;
        closeWhenDone_ = false;
        currentJob_ = -1;
        SetRunningLook(false);
        AskMainWindowToRelist();
        emit JobFinished(row, JobOutcome::Canceled);
        emit RunEnded();
        return;
    }
    // The worker has already put a scratch target in place; the control leaves that to us.
    if (outcome == JobOutcome::Done && writesScratch_ && !componentRun_ &&
        !ReplaceFile(writePath_, target_)) {
        outcome = JobOutcome::Failed;
        lastFailure_ = QStringLiteral("%1 could not be replaced").arg(target_);
    }
    if (outcome == JobOutcome::Done) {
        panel_->SetJobStatus(row, kDone);
        if (componentRun_ && Published().PreserveID && !targetIsSource_) AI_.WriteTags(target_);
        if (Published().DeleteSource && MayDeleteSource(source_, target_)) QFile::remove(source_);
    } else {
        panel_->SetJobStatus(row, kFailed);
        ++failedCount_;
        QFile::remove(writePath_);
    }
    emit JobFinished(row, outcome);
    ++currentJob_;
    if (currentJob_ < jobCount_)
        StartJob();
    else
        FinishRun();
}

void TfrmConverter::FinishRun()
{
    running_ = false;
    currentJob_ = -1;
    SetRunningLook(false);
    AskMainWindowToRelist();
    emit RunEnded();
    if (Published().ShutDown) {
        platform::PowerOff();
    } else {
        QString text = FinishedMessage(failedCount_, jobCount_);
        if (failedCount_ > 0 && !lastFailure_.isEmpty())
            text += QStringLiteral("\n") + lastFailure_;
        ShowMessage(text);
    }
    if (closeWhenDone_) {
        closeWhenDone_ = false;
        QDialog::reject();
    }
}

void TfrmConverter::AskMainWindowToRelist()
{
    // New files may have appeared in the folder the main window shows.
    if (TfrmMain* main = Windows().Main) main->RefreshPlayList();
}
