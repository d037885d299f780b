// What the main window does as a desktop program: files handed to it from outside, the play
// list's keys, and what it remembers between runs.

#include "mainwin/MainWindow.h"

#include "platform/IniFile.h"
#include "widgets/icons/Glyph.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QShortcut>
#include <QSlider>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>

namespace {

const QString kSection = QStringLiteral("MainWindow");
const QString kFolderKey = QStringLiteral("Folder");
const QString kWidthKey = QStringLiteral("Width");
const QString kHeightKey = QStringLiteral("Height");
const QString kDividerKey = QStringLiteral("Divider");
const QString kPresetKey = QStringLiteral("Preset");
const QString kBandsKey = QStringLiteral("Bands");
const QString kCustomKey = QStringLiteral("Custom");
const QString kVolumeKey = QStringLiteral("Volume");
const QString kMuteKey = QStringLiteral("Mute");

QString FolderOf(const QFileInfo& entry)
{
    const QString folder = entry.isDir() ? entry.absoluteFilePath() : entry.absolutePath();
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

void TfrmMain::OpenFiles(const QStringList& paths)
{
    QFileInfo first;
    for (const QString& path : paths) {
        const QFileInfo entry(path);
        if (entry.exists()) {
            first = entry;
            break;
        }
    }
    if (first.filePath().isEmpty()) return;
    const QString folder = FolderOf(first);
    pendingSelection_ = first.isDir() ? QString() : first.fileName();
    if (!shownOnce_) {
        startFolder_ = folder;
        return;
    }
    if (RowPlaysOrConverts() && folder != currentFolder_) {
        pendingSelection_.clear();
        FolderChangeRefused();
        return;
    }
    ShowFolder(folder);
    // A folder being listed selects the file when its last row is in.
    if (!listing_.Busy()) SelectPendingFile();
}

void TfrmMain::SelectPendingFile()
{
    if (pendingSelection_.isEmpty() || listing_.Busy()) return;
    QTreeWidgetItem* row = FindRow(pendingSelection_);
    pendingSelection_.clear();
    if (!row) return;
    lvPlayList_->setCurrentItem(row);
    row->setSelected(true);
    lvPlayList_->scrollToItem(row);
}

void TfrmMain::AddPlayListKeys()
{
    const struct
    {
        QKeySequence keys;
        void (TfrmMain::*action)();
    } kKeys[] = {
        {QKeySequence(Qt::Key_Return), &TfrmMain::btnPlayClick},
        {QKeySequence(Qt::Key_Enter), &TfrmMain::btnPlayClick},
        {QKeySequence(Qt::Key_Space), &TfrmMain::btnPauseClick},
        {QKeySequence(QKeySequence::Delete), &TfrmMain::muDeleteClick},
        {QKeySequence(Qt::Key_F2), &TfrmMain::muRenameClick},
    };
    for (const auto& key : kKeys) {
        auto* shortcut = new QShortcut(key.keys, lvPlayList_);
        shortcut->setContext(Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, key.action);
    }
}

void TfrmMain::RestoreHabits(const platform::IniFile& ini)
{
    const int width = ini.ReadInteger(kSection, kWidthKey, 0);
    const int height = ini.ReadInteger(kSection, kHeightKey, 0);
    if (width > 0 && height > 0) resize(width, height);
    const int divider = ini.ReadInteger(kSection, kDividerKey, 0);
    if (divider > 0) {
        const QList<int> sizes = spFileArea_->sizes();
        const int total = sizes.value(0) + sizes.value(1);
        spFileArea_->setSizes({divider, std::max(1, total - divider)});
    }
    const QString folder = ini.ReadString(kSection, kFolderKey, QString());
    if (!folder.isEmpty() && QFileInfo(folder).isDir() && startFolder_.isEmpty()) {
        if (shownOnce_)
            ShowFolder(folder);
        else
            startFolder_ = folder;
    }

    if (const auto custom = ParsePositions(ini.ReadString(kSection, kCustomKey, QString())))
        customPositions_ = *custom;
    const int preset = ini.ReadInteger(kSection, kPresetKey, -1);
    if (preset >= 0 && preset < kPresetCount) {
        const auto bands = ParsePositions(ini.ReadString(kSection, kBandsKey, QString()));
        {
            // Restored as they were, not as a new choice of preset.
            const QSignalBlocker quiet(cboxPreset_);
            cboxPreset_->setCurrentIndex(preset);
        }
        SetSliderPositions(bands ? *bands : PresetPositions(preset, customPositions_));
        ApplyEqualizer();
    }

    const int volume = ini.ReadInteger(kSection, kVolumeKey, -1);
    if (volume >= 0 && volume <= kVolumeMax) rememberedVolume_ = volume;
    muteOn_ = ini.ReadBool(kSection, kMuteKey, muteOn_);
    btnMute_->setIcon(GlyphIcon(muteOn_ ? Glyph::SpeakerMuted : Glyph::Speaker));
    if (volumeReady_) ApplyRememberedPlayer();
}

void TfrmMain::ApplyRememberedPlayer()
{
    if (rememberedVolume_) tbVolume_->setValue(*std::exchange(rememberedVolume_, std::nullopt));
    player_.SetMute(muteOn_);
}

void TfrmMain::RecordHabits(platform::IniFile& ini) const
{
    ini.WriteInteger(kSection, kWidthKey, width());
    ini.WriteInteger(kSection, kHeightKey, height());
    ini.WriteInteger(kSection, kDividerKey, spFileArea_->sizes().value(0));
    if (!currentFolder_.isEmpty()) ini.WriteString(kSection, kFolderKey, currentFolder_);
    ini.WriteInteger(kSection, kPresetKey, cboxPreset_->currentIndex());
    ini.WriteString(kSection, kBandsKey, PositionsText(SliderPositions()));
    ini.WriteString(kSection, kCustomKey, PositionsText(customPositions_));
    ini.WriteInteger(kSection, kVolumeKey, tbVolume_->value());
    ini.WriteBool(kSection, kMuteKey, muteOn_);
}
