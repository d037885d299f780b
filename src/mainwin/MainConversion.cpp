// Conversion of single play-list files, as a conversion job.

#include "mainwin/MainWindow.h"

#include "jobs/ConversionJob.h"
#include "platform/SleepInhibitor.h"
#include "settings/PublishedSettings.h"
#include "shell/WindowContext.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTreeWidget>

void TfrmMain::muConvertClick(const QString& format)
{
    QTreeWidgetItem* row = SelectedRow();
    if (!row || ConversionRuns() || row->text(kColumnFormat) == format) return;
    selectedFilePath_ = RowPath(row);
    convertingItem_ = row;
    convertingName_ = row->text(kColumnFileName);
    StartPlayListConversion(format);
}

void TfrmMain::StartPlayListConversion(const QString& format)
{
    const QString source = selectedFilePath_;
    // The play list's conversion copies no tags, deletes no source and runs at normal priority.
    ConversionRequest request{source, format};
    auto job = std::make_unique<ConversionJob>(std::move(request), context_.Settings());
    if (!job->Start()) {
        convertingItem_ = nullptr;
        convertingName_.clear();
        ShowResult(QStringLiteral("Cannot convert %1: %2")
                       .arg(QFileInfo(source).fileName(), job->ErrorText()));
        return;
    }
    connect(job.get(), &ConversionJob::Progress, this, &TfrmMain::ConversionProgress);
    connect(job.get(), &ConversionJob::Finished, this, &TfrmMain::FinishPlayListConversion);
    job_ = std::move(job);
    sleepLock_ =
        std::make_unique<platform::SleepInhibitor>(QStringLiteral("Converting an audio file"));
    UpdateRowState(convertingItem_);
    ShowStatus(QStringLiteral("Converting %1 to %2")
                   .arg(QFileInfo(source).fileName(), QFileInfo(job_->Target()).fileName()));
}

void TfrmMain::ConversionProgress(int percent)
{
    if (!convertingItem_) return;
    UpdateRowState(convertingItem_);
    convertingItem_->setText(kColumnStatus, ConvertingStatusText(percent));
}

void TfrmMain::FinishPlayListConversion()
{
    // Deleted later: this runs inside the job's own signal.
    ConversionJob* job = job_.release();
    job->deleteLater();
    sleepLock_.reset();
    if (QTreeWidgetItem* row = convertingItem_) {
        convertingItem_ = nullptr;
        row->setText(kColumnStatus, QString());
        UpdateRowState(row);
    }
    convertingName_.clear();
    const QString target = job->Target();
    const QString targetName = QFileInfo(target).fileName();
    switch (job->Outcome()) {
    case JobOutcome::Canceled:
        ShowResult(QStringLiteral("Conversion canceled"));
        break;
    case JobOutcome::Failed:
        ShowResult(QStringLiteral("Conversion to %1 failed: %2").arg(targetName, job->ErrorText()));
        break;
    case JobOutcome::Done: {
        ShowResult(QStringLiteral("Converted to %1").arg(targetName));
        const QString targetFolder = QDir::cleanPath(QFileInfo(target).absolutePath());
        if (!currentFolder_.isEmpty() && targetFolder == QDir::cleanPath(currentFolder_))
            AddConvertedFile(target);
        break;
    }
    }
    emit ConversionFinished();
}

void TfrmMain::muCancelClick()
{
    if (job_) job_->Cancel();
}

bool TfrmMain::FormCloseQuery()
{
    if (!job_) return true;
    if (!context_.AskYesNo(QStringLiteral("Converting in progress, do you want to cancel ?")))
        return false;
    // The job's end runs in this loop and removes the partial target.
    QEventLoop wait;
    connect(this, &TfrmMain::ConversionFinished, &wait, &QEventLoop::quit);
    muCancelClick();
    if (job_) wait.exec();
    return true;
}
