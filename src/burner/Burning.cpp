#include "burner/Burning.h"

#include "burner/BurnerState.h"
#include "core/Helpers.h"
#include "jobs/BurnJob.h"
#include "jobs/BurnerDrives.h"
#include "shell/WindowContext.h"
#include "widgets/RunNotice.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

namespace {

constexpr int kWidth = 430;

} // namespace

TfrmBurningProgress::TfrmBurningProgress(WindowContext& context, QWidget* parent)
    : QDialog(parent), context_(context)
{
    setObjectName(QStringLiteral("frmBurningProgress"));
    setModal(true);
    BuildControls();
    SetLayout(Layout::Full);
    ResetProgress();
}

TfrmBurningProgress::~TfrmBurningProgress() = default;

void TfrmBurningProgress::BuildControls()
{
    auto named = [](QWidget* widget, const char* name) {
        widget->setObjectName(QLatin1String(name));
        return widget;
    };
    lbTitle_ = new QLabel(this);
    named(lbTitle_, "lbTitle");
    QFont titleFont = lbTitle_->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    lbTitle_->setFont(titleFont);
    lbTitle_->setGeometry(10, 8, kWidth - 20, 30);

    grpSettings_ = new QGroupBox(QStringLiteral(" Burn Settings "), this);
    named(grpSettings_, "grpBurnSettings");
    grpSettings_->setGeometry(10, 40, kWidth - 20, 92);
    lbVolumeLabel_ = new QLabel(QStringLiteral("Volume Label:"), grpSettings_);
    lbVolumeLabel_->setGeometry(12, 22, 90, 22);
    edVolumeLabel_ = new QLineEdit(QStringLiteral("My collection"), grpSettings_);
    named(edVolumeLabel_, "edVolumeLabel");
    edVolumeLabel_->setGeometry(104, 22, 180, 22);
    chkTestOnly_ = new QCheckBox(QStringLiteral("Test Only"), grpSettings_);
    named(chkTestOnly_, "chkTestOnly");
    chkTestOnly_->setGeometry(12, 54, 90, 22);
    chkEjectAfterBurn_ = new QCheckBox(QStringLiteral("Eject After Burn"), grpSettings_);
    named(chkEjectAfterBurn_, "chkEjectAfterBurn");
    chkEjectAfterBurn_->setGeometry(104, 54, 130, 22);
    chkEjectAfterBurn_->setChecked(true);
    chkFinalize_ = new QCheckBox(QStringLiteral("Finalize Disc"), grpSettings_);
    named(chkFinalize_, "chkFinalizeDisc");
    chkFinalize_->setGeometry(294, 22, 120, 22);
    chkJoliet_ = new QCheckBox(QStringLiteral("Joliet File System"), grpSettings_);
    named(chkJoliet_, "chkJolietFileSystem");
    chkJoliet_->setGeometry(240, 54, 160, 22);
    chkJoliet_->setChecked(true);

    grpProgress_ = new QGroupBox(QStringLiteral(" Burn Progress "), this);
    named(grpProgress_, "grpBurnProgress");
    auto* activityCaption = new QLabel(QStringLiteral("Activity:"), grpProgress_);
    activityCaption->setGeometry(12, 20, 90, 18);
    lbActivity_ = new QLabel(grpProgress_);
    named(lbActivity_, "lbActivity");
    lbActivity_->setGeometry(104, 20, kWidth - 130, 18);
    auto* timeCaption = new QLabel(QStringLiteral("Elapsed Time:"), grpProgress_);
    timeCaption->setGeometry(12, 40, 90, 18);
    lbTime_ = new QLabel(grpProgress_);
    named(lbTime_, "lbElapsedTime");
    lbTime_->setGeometry(104, 40, 80, 18);
    auto* bufferCaption = new QLabel(QStringLiteral("Drive buffer:"), grpProgress_);
    bufferCaption->setGeometry(200, 40, 84, 18);
    pbBuffer_ = new QProgressBar(grpProgress_);
    named(pbBuffer_, "pbDriveBuffer");
    pbBuffer_->setRange(0, 100);
    pbBuffer_->setGeometry(286, 41, kWidth - 20 - 298, 16);
    lbProgressCaption_ = new QLabel(grpProgress_);
    named(lbProgressCaption_, "lbBurnProgress");
    lbProgressCaption_->setGeometry(12, 62, 90, 20);
    pbProgress_ = new QProgressBar(grpProgress_);
    named(pbProgress_, "pbBurnProgress");
    pbProgress_->setRange(0, 100);
    pbProgress_->setTextVisible(true);
    pbProgress_->setGeometry(104, 62, kWidth - 20 - 116, 20);
    chkEjectAfterBurn2_ = new QCheckBox(QStringLiteral("Eject After Burn"), grpProgress_);
    named(chkEjectAfterBurn2_, "chkEjectAfterBurn2");
    chkEjectAfterBurn2_->setChecked(true);
    chkEjectAfterBurn2_->setGeometry(104, 84, 140, 20);
    chkPadShortTracks_ =
        new QCheckBox(QStringLiteral("Pad short tracks with silence"), grpProgress_);
    named(chkPadShortTracks_, "chkPadShortTracks");
    chkPadShortTracks_->setToolTip(
        QStringLiteral("An audio CD track lasts at least 4 seconds: a shorter one gets silence "
                       "after it instead of stopping the burn."));
    chkPadShortTracks_->setGeometry(250, 84, kWidth - 20 - 262, 20);

    buttonRow_ = new QWidget(this);
    buttonRow_->setGeometry(0, 0, kWidth, 36);
    auto makeButton = [this](const char* name, const QString& text, int left) {
        auto* button = new QPushButton(text, buttonRow_);
        button->setObjectName(QLatin1String(name));
        button->setGeometry(left, 4, 90, 28);
        return button;
    };
    btnStart_ = makeButton("btnStart", QStringLiteral("Start"), kWidth - 3 * 96 - 10);
    btnAbort_ = makeButton("btnAbort", QStringLiteral("Abort"), kWidth - 2 * 96 - 10);
    btnClose_ = makeButton("btnClose", QStringLiteral("Close"), kWidth - 96 - 10);
    connect(btnStart_, &QPushButton::clicked, this, &TfrmBurningProgress::btnStartClick);
    connect(btnAbort_, &QPushButton::clicked, this, &TfrmBurningProgress::btnAbortClick);
    connect(btnClose_, &QPushButton::clicked, this, &TfrmBurningProgress::btnCloseClick);
}

void TfrmBurningProgress::SetLayout(Layout layout)
{
    layout_ = layout;
    const bool audio = layout == Layout::Audio;
    grpSettings_->setVisible(!audio);
    chkEjectAfterBurn2_->setVisible(audio);
    chkPadShortTracks_->setVisible(audio);
    const int progressTop = audio ? 48 : 138;
    const int buttonsTop = audio ? 162 : 251;
    const int height = audio ? kAudioHeight : kFullHeight;
    grpProgress_->setGeometry(10, progressTop, kWidth - 20, buttonsTop - progressTop - 4);
    buttonRow_->move(0, buttonsTop - 4);
    setFixedSize(kWidth, height);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move((area.width() - kWidth) / 2, (area.height() - height) / 2);
    }
}

void TfrmBurningProgress::Prepare(BurnerState* state, const QStringList& burnList,
                                  qint64 projectBytes)
{
    state_ = state;
    burnList_ = burnList;
    projectBytes_ = projectBytes;
    const int type = state_->BurnType;
    SetLayout(type == kBurnAudioCd ? Layout::Audio : Layout::Full);
    ResetProgress();
    setWindowTitle(BurnTitle(type));
    lbTitle_->setText(BurnTitle(type).trimmed());
    const bool data = type != kBurnAudioCd;
    lbVolumeLabel_->setEnabled(data);
    edVolumeLabel_->setEnabled(data);
    chkTestOnly_->setEnabled(data);
    chkFinalize_->setEnabled(data);
    chkJoliet_->setEnabled(data);
    chkEjectAfterBurn_->setEnabled(true);
    chkEjectAfterBurn2_->setEnabled(true);
}

QString TfrmBurningProgress::ActivityText() const
{
    return lbActivity_->text();
}

QString TfrmBurningProgress::TimeText() const
{
    return lbTime_->text();
}

void TfrmBurningProgress::ResetProgress()
{
    lbActivity_->clear();
    lbTime_->clear();
    lbProgressCaption_->setText(QStringLiteral("Burn Progress:"));
    pbProgress_->setValue(0);
    pbBuffer_->setValue(0);
    burning_ = false;
    btnStart_->setEnabled(true);
    btnAbort_->setEnabled(false);
    btnClose_->setEnabled(true);
}

void TfrmBurningProgress::btnStartClick()
{
    if (burning_ || !state_) return;
    const int type = state_->BurnType;
    BurnRequest request;
    request.BurnType = type;
    request.Files = burnList_;
    request.Device = state_->SelectedLetter();
    request.ProjectBytes = projectBytes_;
    request.TestOnly = chkTestOnly_->isChecked();
    request.Finalize = chkFinalize_->isChecked();
    request.Joliet = chkJoliet_->isChecked();
    request.Eject =
        type == kBurnAudioCd ? chkEjectAfterBurn2_->isChecked() : chkEjectAfterBurn_->isChecked();
    request.SetVolumeLabel = edVolumeLabel_->isEnabled();
    request.VolumeLabel = edVolumeLabel_->text();
    request.PadShortTracks = type == kBurnAudioCd && chkPadShortTracks_->isChecked();

    auto job = std::make_unique<BurnJob>(state_->MFox, request);
    connect(job.get(), &BurnJob::StatusText, lbActivity_, &QLabel::setText);
    connect(job.get(), &BurnJob::ProgressCaptionChanged, lbProgressCaption_, &QLabel::setText);
    connect(job.get(), &BurnJob::Notice, this,
            [this](const QString& text) { context_.ShowMessage(text); });
    connect(job.get(), &BurnJob::BurnProgress, this,
            [this](int percent, int buffer, qint64 elapsed) {
                pbProgress_->setValue(percent);
                pbBuffer_->setValue(buffer);
                lbTime_->setText(FormatMinutesSeconds(elapsed));
            });
    connect(job.get(), &BurnJob::Finished, this, &TfrmBurningProgress::BurnFinished);
    burning_ = true;
    btnStart_->setEnabled(false);
    btnClose_->setEnabled(false);
    job_ = std::move(job);
    if (!job_->Start()) {
        const QString reason = job_->ErrorText();
        job_.reset();
        ResetProgress();
        context_.ShowMessage(reason);
        emit BurnEnded(JobOutcome::Failed, reason);
        return;
    }
    btnAbort_->setEnabled(true);
    btnStart_->setEnabled(false);
    btnClose_->setEnabled(true);
}

void TfrmBurningProgress::BurnFinished(JobOutcome outcome)
{
    // Deleted later: this runs inside the job's own signal.
    BurnJob* job = job_.release();
    job->deleteLater();
    QString text = job->ResultText();
    WrittenPlace place;
    if (outcome == JobOutcome::Done) {
        lbTime_->setText(FormatMinutesSeconds(job->ElapsedMs()));
        place =
            BurnWrittenPlace(state_->BurnType, state_->SelectedDeviceName(), state_->ImageFolder);
        text += QStringLiteral("\n") + place.Text;
    }
    // An abort was the user's own doing, watched as it happened.
    if (outcome != JobOutcome::Canceled)
        NotifyRunEnded(this, context_.Notifier(),
                       outcome == JobOutcome::Done ? QStringLiteral("Burning finished")
                                                   : QStringLiteral("Burning failed"),
                       text);
    context_.ShowFinished(text, place.Folder);
    ResetProgress();
    emit BurnEnded(outcome, text);
}

void TfrmBurningProgress::btnAbortClick()
{
    if (!burning_ || !job_) return;
    if (!context_.AskYesNo(QStringLiteral("Do you want to abort?"),
                           QStringLiteral("  DVD burning Abort ?")))
        return;
    job_->Cancel();
}

void TfrmBurningProgress::btnCloseClick()
{
    reject();
}

void TfrmBurningProgress::reject()
{
    if (burning_) {
        context_.ShowMessage(QStringLiteral("Please abort burning!"));
        return;
    }
    QDialog::reject();
}
