// The main window's folder browser and play list.

#include "mainwin/MainWindow.h"

#include "core/Helpers.h"
#include "platform/Desktop.h"
#include "shell/WindowContext.h"
#include "widgets/FolderTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QTreeWidget>
#include <algorithm>

namespace {

const QString kFolderMessage =
    QStringLiteral("You will not be able to change folder while playing or converting.");

QStringList Cells(const QTreeWidgetItem* row)
{
    QStringList cells;
    for (int column = 0; column < kColumnCount; ++column)
        cells << row->text(column);
    return cells;
}

QString WithTrailingSeparator(QString folder)
{
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

} // namespace

QTreeWidgetItem* TfrmMain::SelectedRow() const
{
    const QList<QTreeWidgetItem*> selected = lvPlayList_->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

QString TfrmMain::RowPath(const QTreeWidgetItem* row) const
{
    return currentFolder_ + row->text(kColumnFileName);
}

int TfrmMain::PlayingRow() const
{
    return playingItem_ ? lvPlayList_->indexOfTopLevelItem(playingItem_) : -1;
}

int TfrmMain::ConvertingRow() const
{
    return convertingItem_ ? lvPlayList_->indexOfTopLevelItem(convertingItem_) : -1;
}

bool TfrmMain::RowPlaysOrConverts() const
{
    return !playingName_.isEmpty() || ConversionRuns();
}

void TfrmMain::ShowStatus(const QString& text)
{
    lbInfo_->setText(text);
    lbInfo_->setToolTip(text);
    resultShown_ = false;
}

void TfrmMain::ShowResult(const QString& text)
{
    ShowStatus(text);
    resultShown_ = true;
}

void TfrmMain::StartAction()
{
    if (resultShown_) ShowStatus(QString());
}

void TfrmMain::ShowFolder(const QString& folder)
{
    if (RowPlaysOrConverts()) {
        if (WithTrailingSeparator(QDir::cleanPath(folder)) != currentFolder_) FolderChangeRefused();
        return;
    }
    tvFolders_->SelectFolder(folder);
    tvFoldersClick();
}

void TfrmMain::FolderChangeRefused()
{
    if (folderMessageOn_) context_.ShowMessage(kFolderMessage);
}

void TfrmMain::tvFoldersClick()
{
    StartAction();
    if (listing_.Busy()) CutListingShort();
    if (!RowPlaysOrConverts()) {
        ListFolder();
        return;
    }
    if (WithTrailingSeparator(tvFolders_->SelectedFolder()) != currentFolder_)
        context_.ShowMessage(kFolderMessage);
}

void TfrmMain::ListFolder()
{
    if (listing_.Busy()) CutListingShort();
    sortColumn_ = 0;
    const QString folder = WithTrailingSeparator(tvFolders_->SelectedFolder());
    if (folder == currentFolder_) return;
    currentFolder_ = folder;
    if (playingItem_) playingName_ = playingItem_->text(kColumnFileName);
    if (convertingItem_) convertingName_ = convertingItem_->text(kColumnFileName);
    playingItem_ = convertingItem_ = renamingItem_ = nullptr;
    lvPlayList_->clear();
    // A node without a folder lists nothing (rather than the working folder).
    if (folder.isEmpty()) {
        FindBusyRows();
        return;
    }
    listing_.Start({folder, {}});
}

void TfrmMain::CutListingShort()
{
    listing_.Cancel();
    FindBusyRows();
    // The list is partial: the restart must list this folder again even if it is picked.
    currentFolder_.clear();
}

void TfrmMain::PlayListRowsRead(const std::vector<FolderRow>& rows)
{
    for (const FolderRow& row : rows)
        AppendRow(row, QStringLiteral(" "));
}

void TfrmMain::PlayListListed()
{
    FindBusyRows();
    SortPlayList();
    SelectPendingFile();
    emit FolderListed();
}

void TfrmMain::FindBusyRows()
{
    playingItem_ = FindRow(playingName_);
    convertingItem_ = ConversionRuns() ? FindRow(convertingName_) : nullptr;
    UpdateRowState(playingItem_);
    UpdateRowState(convertingItem_);
}

void TfrmMain::RefreshPlayList()
{
    currentFolder_.clear();
    ListFolder();
}

QTreeWidgetItem* TfrmMain::AppendRow(const FolderRow& texts, const QString& status)
{
    auto* row = new QTreeWidgetItem(
        QStringList{texts.fileName, texts.format, texts.duration, texts.size, status});
    for (int column = 0; column < kColumnCount; ++column)
        row->setTextAlignment(column, PlayListColumns()[size_t(column)].Alignment);
    row->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable);
    lvPlayList_->addTopLevelItem(row);
    return row;
}

void TfrmMain::AddConvertedFile(const QString& path)
{
    // The listing in progress may or may not hold the file already: read the folder anew.
    if (listing_.Busy()) {
        RefreshPlayList();
        return;
    }
    const FolderRow texts = ReadFolderRow(info_, QFileInfo(path));
    // A target that replaced a listed file takes over its row rather than doubling it.
    if (QTreeWidgetItem* existing = FindRow(texts.fileName)) {
        existing->setText(
            kColumnDuration,
            WithRowState(texts.duration, RowStateOf(existing->text(kColumnDuration))));
        existing->setText(kColumnSize, texts.size);
    } else {
        AppendRow(texts, QString());
    }
    SortPlayList();
}

QTreeWidgetItem* TfrmMain::FindRow(const QString& caption) const
{
    if (caption.isEmpty()) return nullptr;
    for (int i = 0; i < lvPlayList_->topLevelItemCount(); ++i)
        if (lvPlayList_->topLevelItem(i)->text(kColumnFileName) == caption)
            return lvPlayList_->topLevelItem(i);
    return nullptr;
}

void TfrmMain::SortPlayList()
{
    QTreeWidgetItem* selected = SelectedRow();
    QList<QTreeWidgetItem*> rows = lvPlayList_->invisibleRootItem()->takeChildren();
    std::stable_sort(rows.begin(), rows.end(),
                     [this](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
                         return PlayListLess(sortColumn_, Cells(a), Cells(b));
                     });
    lvPlayList_->addTopLevelItems(rows);
    if (selected) {
        const QSignalBlocker quiet(lvPlayList_);
        selected->setSelected(true);
        lvPlayList_->setCurrentItem(selected);
    }
}

void TfrmMain::lvPlayListColumnClick(int column)
{
    sortColumn_ = column;
    SortPlayList();
}

void TfrmMain::UpdateRowState(QTreeWidgetItem* row)
{
    if (!row) return;
    const RowState state = CombinedRowState(row == playingItem_, row == convertingItem_);
    row->setText(kColumnDuration, WithRowState(row->text(kColumnDuration), state));
    const std::optional<QColor> colour = RowBackground(state, row->columnCount() - 1);
    for (int column = 0; column < kColumnCount; ++column)
        row->setBackground(column, colour ? QBrush(*colour) : QBrush());
}

void TfrmMain::lvPlayListSelect()
{
    const QTreeWidgetItem* row = SelectedRow();
    if (!row) return;
    info_.OpenFile(RowPath(row));
    ShowStatus(info_.Description());
}

void TfrmMain::popPlayListPopup()
{
    const QTreeWidgetItem* row = SelectedRow();
    if (row) selectedFilePath_ = RowPath(row);
    const MenuEnabling enabled = PlayListMenuEnabling(
        row != nullptr, row ? RowStateOf(row->text(kColumnDuration)) : RowState::Idle,
        ConversionRuns(), row ? row->text(kColumnFormat) : QString());
    for (int item = 0; item < kMenuItemCount; ++item)
        menuItems_[size_t(item)]->setEnabled(enabled[size_t(item)]);
}

void TfrmMain::muEmailClick()
{
    SendSelectedFile();
}

void TfrmMain::btnMailClick()
{
    SendSelectedFile();
}

void TfrmMain::SendSelectedFile()
{
    const QTreeWidgetItem* row = SelectedRow();
    if (!row) return;
    StartAction();
    platform::SendMail({QStringLiteral("to="), QStringLiteral("subject=") + platform::kMailSubject,
                        QStringLiteral("body=") + platform::kMailBody,
                        QStringLiteral("attachment0=") + RowPath(row)});
}

void TfrmMain::muRenameClick()
{
    QTreeWidgetItem* row = SelectedRow();
    if (!row || RowStateOf(row->text(kColumnDuration)) != RowState::Idle) return;
    StartAction();
    renamingItem_ = row;
    renameOldCaption_ = row->text(kColumnFileName);
    lvPlayList_->editItem(row, kColumnFileName);
}

void TfrmMain::lvPlayListEdited(QTreeWidgetItem* row, int column)
{
    if (applyingRename_ || row != renamingItem_ || column != kColumnFileName) return;
    renamingItem_ = nullptr;
    applyingRename_ = true;
    const QString oldCaption = renameOldCaption_;
    const QString caption = RenamedCaption(row->text(kColumnFileName), oldCaption);
    const bool busy = RowStateOf(row->text(kColumnDuration)) != RowState::Idle;
    if (busy || caption.isEmpty() || caption == oldCaption) {
        row->setText(kColumnFileName, oldCaption);
    } else if (QFileInfo::exists(currentFolder_ + caption) ||
               !QFile::rename(currentFolder_ + oldCaption, currentFolder_ + caption)) {
        row->setText(kColumnFileName, oldCaption);
        ShowStatus(QStringLiteral("Cannot rename %1 to %2").arg(oldCaption, caption));
    } else {
        row->setText(kColumnFileName, caption);
    }
    applyingRename_ = false;
}

void TfrmMain::muDeleteClick()
{
    QTreeWidgetItem* row = SelectedRow();
    if (!row || RowStateOf(row->text(kColumnDuration)) != RowState::Idle) return;
    StartAction();
    const QString path = RowPath(row);
    // The desktop's trash keeps the file for the user to take back; without one it goes.
    const bool trashed = platform::MoveToTrash(path);
    if (!trashed && !QFile::remove(path) && QFileInfo::exists(path)) {
        ShowStatus(QStringLiteral("Cannot delete %1").arg(row->text(kColumnFileName)));
        return;
    }
    const QString result = trashed ? QStringLiteral("Moved to the trash")
                                   : QStringLiteral("Deleted %1").arg(row->text(kColumnFileName));
    if (row == renamingItem_) renamingItem_ = nullptr;
    delete row;
    // After the row has gone, so that the row selected in its place does not hide the result.
    ShowResult(result);
}
