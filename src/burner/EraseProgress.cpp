#include "burner/EraseProgress.h"

#include "core/Helpers.h"
#include "jobs/BurnRules.h"
#include "jobs/EraseJob.h"
#include "jobs/FoxBurnerSDK.h"
#include "platform/TickCount.h"
#include "shell/WindowContext.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>

TfrmEraseProgress::TfrmEraseProgress(WindowContext& context, QWidget* parent)
    : QDialog(parent), context_(context), random_(std::random_device{}())
{
    setObjectName(QStringLiteral("frmEraseProgress"));
    setWindowTitle(QStringLiteral("Erasing"));
    setModal(true);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(14, 14, 14, 14);
    grid->setHorizontalSpacing(10);
    lbActivity_ = new QLabel(this);
    lbActivity_->setObjectName(QStringLiteral("lbActivity"));
    lbTime_ = new QLabel(this);
    lbTime_->setObjectName(QStringLiteral("lbElapsedTime"));
    pbErase_ = new QProgressBar(this);
    pbErase_->setObjectName(QStringLiteral("pbErase"));
    pbErase_->setRange(0, 100);
    pbErase_->setTextVisible(false);
    grid->addWidget(new QLabel(QStringLiteral("Activity: "), this), 0, 0);
    grid->addWidget(lbActivity_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Elapsed time:"), this), 1, 0);
    grid->addWidget(lbTime_, 1, 1);
    grid->addWidget(pbErase_, 2, 0, 1, 2);
    setFixedSize(380, 120);
    tmErase_.setInterval(kTickMs);
    connect(&tmErase_, &QTimer::timeout, this, &TfrmEraseProgress::tmEraseTimer);
}

void TfrmEraseProgress::Follow(TFoxBurnerSDK* sdk, EraseJob* job)
{
    sdk_ = sdk;
    job_ = job;
    full_ = !job->Quick();
    lbActivity_->setText(full_ ? QStringLiteral("Full-erase rewritable disc")
                               : QStringLiteral("Quick-erase rewritable disc"));
    failure_.clear();
    done_ = false;
    connect(job, &EraseJob::Finished, this, &TfrmEraseProgress::EraseFinished,
            Qt::UniqueConnection);
}

int TfrmEraseProgress::Progress() const
{
    return pbErase_->value();
}

QString TfrmEraseProgress::ActivityText() const
{
    return lbActivity_->text();
}

void TfrmEraseProgress::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    pbErase_->setValue(0);
    target_ = 70 + std::uniform_int_distribution<int>(0, 19)(random_);
    startTick_ = platform::TickCount();
    lbTime_->setText(FormatMinutesSeconds(0));
    // The erase may have ended before the window came up.
    done_ = job_ && !job_->Running();
    tmErase_.start();
}

void TfrmEraseProgress::EraseFinished(JobOutcome outcome)
{
    if (outcome == JobOutcome::Failed) failure_ = job_->ErrorText();
    done_ = true;
}

void TfrmEraseProgress::tmEraseTimer()
{
    const qint64 elapsed = platform::TickCount() - startTick_;
    int progress = pbErase_->value();
    if (done_)
        progress += 2;
    else if (progress < target_)
        progress = std::min(EraseProgressAt(elapsed, full_), target_);
    lbTime_->setText(FormatMinutesSeconds(elapsed));
    pbErase_->setValue(std::min(progress, 100));
    if (progress >= 100) {
        done_ = true;
        tmErase_.stop();
        accept();
    }
}

void TfrmEraseProgress::reject()
{
    if (!done_) return;
    QDialog::reject();
}

void TfrmEraseProgress::done(int result)
{
    if (!done_) return;
    tmErase_.stop();
    QDialog::done(result);
    if (sdk_ && sdk_->Active()) sdk_->EjectDisc();
    if (job_) disconnect(job_, nullptr, this, nullptr);
    job_ = nullptr;
    // The engine said the erase failed: say so rather than let the full bar suggest otherwise.
    if (!failure_.isEmpty()) context_.ShowMessage(QStringLiteral("Erase failed: ") + failure_);
}
