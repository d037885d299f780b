// Conversion of single play-list files on a TConvertor worker.

#include "mainwin/Main.h"

#include "core/Helpers.h"
#include "app/WindowSet.h"
#include "convert/ConversionRules.h"
#include "convert/ConvertorThread.h"
#include "settings/PublishedSettings.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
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
    reader_.SetUseWMA(true);
    writer_.SetUseWMA(true);
    reader_.CloseFile();
    writer_.CloseFile();
    const PublishedSettings& settings = Published();
    targetPath_ = ConversionTargetName(source, format, settings);
    // An existing file (the source itself, or one being overwritten) is replaced only once the
    // new one is complete.
    writePath_ = ConversionWritePath(targetPath_);
    const auto abandon = [this](const QString& status) {
        reader_.CloseFile();
        convertingItem_ = nullptr;
        convertingName_.clear();
        ShowStatus(status);
    };
    if (!SetUpWriter(format, settings, writer_, lameEnc_))
        return abandon(QStringLiteral("Cannot convert to %1").arg(format));
    reader_.OpenFile(source, 0, 1);
    if (reader_.ErrorCode() != 0)
        return abandon(QStringLiteral("Cannot read %1").arg(QFileInfo(source).fileName()));
    writer_.CreateFile(writePath_, 0);
    if (writer_.ErrorCode() != 0)
        return abandon(QStringLiteral("Cannot create %1").arg(targetPath_));
    writer_.SetInputFormat(reader_.FileSampleRate(), reader_.FileChannels());

    auto* worker = new TConvertor(&reader_, this, &writer_);
    if (writePath_ != targetPath_) worker->SetTemporaryTarget(writePath_, targetPath_, false);
    worker->SetPriority(platform::ThreadPriority::Normal);
    worker->SetOnTerminate([this] { FinishPlayListConversion(); });
    worker_ = worker;
    UpdateRowState(convertingItem_);
    ShowStatus(QStringLiteral("Converting %1 to %2")
                   .arg(QFileInfo(source).fileName(), QFileInfo(targetPath_).fileName()));
    worker->Start();
}

void TfrmMain::ConversionProgress(int percent)
{
    if (!convertingItem_) return;
    UpdateRowState(convertingItem_);
    convertingItem_->setText(kColumnStatus, ConvertingStatusText(percent));
}

void TfrmMain::FinishPlayListConversion()
{
    const bool succeeded = worker_ && worker_->Succeeded();
    const QString error = worker_ ? worker_->ErrorText() : QString();
    worker_ = nullptr;
    if (QTreeWidgetItem* row = convertingItem_) {
        convertingItem_ = nullptr;
        row->setText(kColumnStatus, QString());
        UpdateRowState(row);
    }
    convertingName_.clear();
    const QString targetName = QFileInfo(targetPath_).fileName();
    if (cancelled_ || !succeeded) {
        // The worker has closed the target; what it wrote is incomplete.
        QFile::remove(writePath_);
        ShowStatus(cancelled_
                       ? QStringLiteral("Conversion canceled")
                       : QStringLiteral("Conversion to %1 failed: %2").arg(targetName, error));
    } else {
        ShowStatus(QStringLiteral("Converted to %1").arg(targetName));
        const QString targetFolder = QDir::cleanPath(QFileInfo(targetPath_).absolutePath());
        if (!currentFolder_.isEmpty() && targetFolder == QDir::cleanPath(currentFolder_))
            AddConvertedFile(targetPath_);
    }
    cancelled_ = false;
    reader_.CloseFile();
    writer_.CloseFile();
    emit ConversionFinished();
}

void TfrmMain::muCancelClick()
{
    if (!worker_) return;
    cancelled_ = true;
    worker_->Terminate();
}

bool TfrmMain::FormCloseQuery()
{
    if (!worker_) return true;
    if (!AskYesNo(QStringLiteral("Converting in progress, do you want to cancel ?"))) return false;
    muCancelClick();
    // The completion routine runs in this loop and removes the partial target.
    QEventLoop wait;
    connect(this, &TfrmMain::ConversionFinished, &wait, &QEventLoop::quit);
    if (worker_) wait.exec();
    return true;
}
