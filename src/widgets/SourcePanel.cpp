#include "widgets/SourcePanel.h"

#include "widgets/IconButton.h"

#include "core/Helpers.h"
#include "platform/TickCount.h"
#include "widgets/FileDrops.h"
#include "widgets/FolderTree.h"
#include "widgets/InfoStrip.h"
#include "widgets/ReportList.h"
#include "widgets/icons/Glyph.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kCheckRole = Qt::UserRole + 1;
// A job row shows its file's name, which a long folder would push out of sight; the full path is
// kept under this role and shown as the row's tool tip.
constexpr int kPathRole = Qt::UserRole + 2;

void SetJobPath(QTreeWidgetItem* item, const QString& path)
{
    item->setText(0, QFileInfo(path).fileName());
    item->setData(0, kPathRole, path);
    item->setToolTip(0, path);
}

constexpr int kStatusColumn = 4;

QString WithSeparator(QString path)
{
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    return path;
}

} // namespace

TSourcePanel::TSourcePanel(SourcePanelConfig config, QWidget* parent)
    : QWidget(parent), config_(std::move(config))
{
    setObjectName(QStringLiteral("SourcePanel"));
    BuildControls();

    tmShowInfo_.setObjectName(QStringLiteral("tmShowInfo"));
    tmShowInfo_.setInterval(kInfoTickMs);
    connect(&tmShowInfo_, &QTimer::timeout, this, &TSourcePanel::tmShowInfoTimer);

    AI_.SetUseWMA(true);
    connect(&listing_, &FolderListing::RowsRead, this, &TSourcePanel::AppendFolderRows);
    connect(&listing_, &FolderListing::Finished, this, &TSourcePanel::ListingFinished);
    connect(&AP_, &audio::TAudioPlayer2::OnEndPlay, this, &TSourcePanel::PreviewStop);
}

TSourcePanel::~TSourcePanel()
{
    preview_.Close();
}

QToolButton* TSourcePanel::MakeButton(const char* name, const QString& hint, Glyph glyph)
{
    return MakeIconButton(this, name, hint, GlyphIcon(glyph), QSize(32, 30));
}

void TSourcePanel::BuildControls()
{
    tree_ = new FolderTree(this);
    tree_->setObjectName(QStringLiteral("STV"));
    tree_->SetFollowChanges(true);
    tree_->setMinimumWidth(190);
    // The tree opens on the user's home until a window names a folder.
    SetTreeFolder(QDir::homePath());
    connect(tree_, &QTreeView::clicked, this, [this] { ListFolder(); });
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (!settingTree_) ListFolder();
    });

    folderList_ = new TReportList(this);
    folderList_->setObjectName(QStringLiteral("lvFolderList"));
    folderList_->SetColumns({{QStringLiteral("File name"), 200},
                             {QStringLiteral("Format"), 48},
                             {QStringLiteral("Duration"), 86, Qt::AlignRight},
                             {QStringLiteral("Size"), 70, Qt::AlignRight}});
    folderList_->header()->setSectionsClickable(true);
    folderList_->header()->setSortIndicatorShown(false);
    connect(folderList_->header(), &QHeaderView::sectionClicked, this,
            &TSourcePanel::SortFolderList);
    connect(folderList_, &QTreeWidget::itemClicked, this, [this] { FolderListClick(); });
    connect(folderList_, &QTreeWidget::itemDoubleClicked, this, [this] { btnAddClick(); });

    jobList_ = new TReportList(this);
    jobList_->setObjectName(config_.jobListName);
    std::vector<TReportList::Column> columns = {{QStringLiteral("File name"), 270},
                                                {QStringLiteral("Format"), 48},
                                                {QStringLiteral("Duration"), 86, Qt::AlignRight},
                                                {QStringLiteral("Size"), 70, Qt::AlignRight}};
    if (config_.statusColumn) columns.push_back({QStringLiteral("Status"), 150, Qt::AlignHCenter});
    jobList_->SetColumns(columns);
    jobList_->header()->setSectionsClickable(false);
    connect(jobList_, &TReportList::Pressed, this, &TSourcePanel::JobListPress);
    AcceptFileDrops(
        jobList_->viewport(), [this](const QStringList& paths) { AddFiles(paths); },
        [this] { return !jobList_->Locked(); });

    struct ButtonSpec
    {
        const char* name;
        const char* hint;
        Glyph glyph;
        void (TSourcePanel::*click)();
    };
    static const ButtonSpec kListButtons[] = {
        {"btnAdd", "Add selected audio files", Glyph::AddFile, &TSourcePanel::btnAddClick},
        {"btnAddAll", "Add all audio files in the folder", Glyph::AddFiles,
         &TSourcePanel::btnAddAllClick},
        {"btnRemove", "Remove selected from list", Glyph::RemoveFile,
         &TSourcePanel::btnRemoveClick},
        {"btnRemoveAll", "Remove all from list", Glyph::RemoveFiles,
         &TSourcePanel::btnRemoveAllClick},
        {"btnFirst", "Move to first", Glyph::MoveFirst, &TSourcePanel::btnFirstClick},
        {"btnUp", "Move up", Glyph::MoveUp, &TSourcePanel::btnUpClick},
        {"btnDown", "Move down", Glyph::MoveDown, &TSourcePanel::btnDownClick},
        {"btnLast", "Move to last", Glyph::MoveLast, &TSourcePanel::btnLastClick},
    };
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(2);
    for (const ButtonSpec& spec : kListButtons) {
        QToolButton* button = MakeButton(spec.name, QString::fromLatin1(spec.hint), spec.glyph);
        connect(button, &QToolButton::clicked, this, spec.click);
        listButtons_.push_back(button);
        buttonRow->addWidget(button);
        if (spec.glyph == Glyph::RemoveFiles) buttonRow->addSpacing(14);
    }
    buttonRow->addStretch(1);

    btnPlay_ = MakeButton("btnPlay", QStringLiteral("Play the selected file"), Glyph::Play);
    btnStop_ = MakeButton("btnStop", QStringLiteral("Stop playing"), Glyph::Stop);
    connect(btnPlay_, &QToolButton::clicked, this, &TSourcePanel::btnPlayClick);
    connect(btnStop_, &QToolButton::clicked, this, &TSourcePanel::btnStopClick);

    label1_ = new QLabel(this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label2_ = new QLabel(this);
    label2_->setObjectName(QStringLiteral("Label2"));
    for (QLabel* label : {label1_, label2_}) {
        label->setFixedHeight(kInfoLabelHeight);
        label->hide();
    }
    pbInfo_ = new TInfoStrip(label1_, label2_, this);
    pbInfo_->setObjectName(QStringLiteral("pbInfo"));

    auto* previewRow = new QHBoxLayout;
    previewRow->setSpacing(2);
    previewRow->addWidget(btnPlay_);
    previewRow->addWidget(btnStop_);
    previewRow->addSpacing(10);
    previewRow->addWidget(pbInfo_, 1);

    auto* browser = new QSplitter(Qt::Horizontal, this);
    browser->addWidget(tree_);
    browser->addWidget(folderList_);
    browser->setStretchFactor(0, 2);
    browser->setStretchFactor(1, 3);
    browser->setChildrenCollapsible(false);

    auto* jobs = new QWidget(this);
    auto* jobsLayout = new QVBoxLayout(jobs);
    jobsLayout->setContentsMargins(0, 0, 0, 0);
    jobsLayout->setSpacing(4);
    jobsLayout->addLayout(buttonRow);
    jobsLayout->addWidget(jobList_, 1);

    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(browser);
    split->addWidget(jobs);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    split->setChildrenCollapsible(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(split, 1);
    layout->addLayout(previewRow);
}

void TSourcePanel::SetTreeFolder(const QString& folder)
{
    settingTree_ = true;
    const bool selected = tree_->SelectFolder(folder);
    settingTree_ = false;
    // The panel opens the chosen folder itself too, to show what lies below it.
    if (selected) tree_->expand(tree_->currentIndex());
}

QString TSourcePanel::TreeFolder() const
{
    return tree_->SelectedFolder();
}

void TSourcePanel::ListFolder()
{
    if (listing_.Busy()) {
        listing_.Cancel();
        // A listing cut short is not the folder's list: choosing it again reads it anew.
        currentFolder_.clear();
    }
    sortColumn_ = 0;
    const QString chosen = WithSeparator(TreeFolder());
    if (chosen == currentFolder_) return;
    currentFolder_ = chosen;
    folderList_->clear();
    if (!chosen.isEmpty()) listing_.Start({chosen, config_.acceptFormat});
}

void TSourcePanel::AppendFolderRows(const std::vector<FolderRow>& rows)
{
    for (const FolderRow& row : rows)
        folderList_->AppendRow({row.fileName, row.format, row.duration, row.size});
}

void TSourcePanel::SortFolderList(int column)
{
    sortColumn_ = column;
    std::vector<QTreeWidgetItem*> items;
    while (folderList_->topLevelItemCount() > 0)
        items.push_back(folderList_->takeTopLevelItem(0));
    std::stable_sort(items.begin(), items.end(), [column](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        return QString::compare(FolderSortKey(column, a->text(column)),
                                FolderSortKey(column, b->text(column)), Qt::CaseInsensitive) < 0;
    });
    for (QTreeWidgetItem* item : items)
        folderList_->addTopLevelItem(item);
}

QString TSourcePanel::SummaryText() const
{
    qint64 seconds = 0;
    int checked = 0;
    const int count = JobCount();
    for (int row = 0; row < count; ++row) {
        const QTreeWidgetItem* item = jobList_->topLevelItem(row);
        if (!IsChecked(item)) continue;
        ++checked;
        seconds += DurationSecondsOfText(item->text(2));
    }
    return config_.summary == SourcePanelConfig::Summary::Converter
               ? ConverterSummary(count, seconds)
               : JoinerSummary(count, checked, seconds);
}

void TSourcePanel::ShowSummary()
{
    label2_->setText(SummaryText());
    pbInfo_->SetOffset(InfoCentreOffset() - kInfoLineDistance);
    RepaintStrip();
}

void TSourcePanel::SetSecondLine(const QString& text)
{
    label2_->setText(text);
    RepaintStrip();
}

void TSourcePanel::RepaintStrip()
{
    pbInfo_->update();
}

void TSourcePanel::SetBrowserFolder(const QString& folder)
{
    // No folder to hand over (the main window has listed none yet): the tree stays where it is,
    // or goes to the folder remembered from the last run.
    if (folder.isEmpty() || folder == browserFolder_) return;
    browserFolder_ = folder;
    browserFolderPending_ = !folder.isEmpty();
}

void TSourcePanel::WindowShown()
{
    ResetClickedJob();
    if (browserFolderPending_) {
        SetTreeFolder(browserFolder_);
        browserFolderPending_ = false;
    }
    // After the window is on screen, so that its first rows appear in a window already drawn.
    QTimer::singleShot(0, this, &TSourcePanel::ListFolder);
}

void TSourcePanel::SetListsEnabled(bool enabled)
{
    for (QToolButton* button : listButtons_)
        button->setEnabled(enabled);
    for (QWidget* widget : {static_cast<QWidget*>(btnPlay_), static_cast<QWidget*>(btnStop_),
                            static_cast<QWidget*>(folderList_), static_cast<QWidget*>(tree_)})
        widget->setEnabled(enabled);
    // The job list shows the run, so it stays readable; it only stops taking input.
    jobList_->SetLocked(!enabled);
}

int TSourcePanel::JobCount() const
{
    return jobList_->topLevelItemCount();
}

QString TSourcePanel::JobCaption(int row) const
{
    const QTreeWidgetItem* item = jobList_->topLevelItem(row);
    return item ? item->data(0, kPathRole).toString() : QString();
}

bool TSourcePanel::JobChecked(int row) const
{
    const QTreeWidgetItem* item = jobList_->topLevelItem(row);
    return item && IsChecked(item);
}

QString TSourcePanel::JobStatus(int row) const
{
    const QTreeWidgetItem* item = jobList_->topLevelItem(row);
    return item && config_.statusColumn ? item->text(kStatusColumn) : QString();
}

void TSourcePanel::SetJobStatus(int row, const QString& status)
{
    QTreeWidgetItem* item = jobList_->topLevelItem(row);
    if (item && config_.statusColumn) item->setText(kStatusColumn, status);
}

void TSourcePanel::SetChecked(QTreeWidgetItem* item, bool checked) const
{
    if (config_.checkBoxes)
        item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    else
        item->setData(0, kCheckRole, checked);
}

bool TSourcePanel::IsChecked(const QTreeWidgetItem* item) const
{
    return config_.checkBoxes ? item->checkState(0) == Qt::Checked
                              : item->data(0, kCheckRole).toBool();
}

void TSourcePanel::AppendJob(const QString& path, const QString& format, const QString& duration,
                             const QString& size)
{
    QStringList texts{path, format, duration, size};
    if (config_.statusColumn) texts << QStringLiteral(" ");
    QTreeWidgetItem* item = jobList_->AppendRow(texts);
    SetJobPath(item, path);
    SetChecked(item, true);
}

bool TSourcePanel::HasJob(const QString& path) const
{
    for (int job = 0; job < JobCount(); ++job)
        if (JobCaption(job) == path) return true;
    return false;
}

int TSourcePanel::AddFiles(const QStringList& paths)
{
    int added = 0;
    for (const QString& path : ExpandFolders(paths)) {
        const QFileInfo file(path);
        if (!file.isFile()) continue;
        const FolderRow row = ReadFolderRow(AI_, file);
        if (!ListsFormat(config_.acceptFormat, row.format)) continue;
        const QString fullPath = file.absoluteFilePath();
        if (HasJob(fullPath)) continue;
        AppendJob(fullPath, row.format, row.duration, row.size);
        ++added;
    }
    if (added == 0) return 0;
    AfterListChange();
    emit ListChanged(PanelListChange::Add, added);
    return added;
}

void TSourcePanel::AddRows(bool selectedOnly, PanelListChange change)
{
    if (selectedOnly && folderList_->selectedItems().isEmpty()) return;
    int added = 0;
    for (int row = 0; row < folderList_->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* source = folderList_->topLevelItem(row);
        if (selectedOnly && !source->isSelected()) continue;
        const QString path = currentFolder_ + source->text(0);
        if (HasJob(path)) continue;
        AppendJob(path, source->text(1), source->text(2), source->text(3));
        ++added;
    }
    AfterListChange();
    emit ListChanged(change, added);
}

void TSourcePanel::btnAddClick()
{
    AddRows(true, PanelListChange::Add);
}

void TSourcePanel::btnAddAllClick()
{
    AddRows(false, PanelListChange::AddAll);
}

void TSourcePanel::btnRemoveClick()
{
    const QList<QTreeWidgetItem*> selected = jobList_->selectedItems();
    if (selected.isEmpty()) return;
    qDeleteAll(selected);
    clickedJob_ = -1;
    AfterListChange();
    emit ListChanged(PanelListChange::Remove, int(selected.size()));
}

void TSourcePanel::btnRemoveAllClick()
{
    const int count = JobCount();
    jobList_->clear();
    clickedJob_ = -1;
    AfterListChange();
    emit ListChanged(PanelListChange::RemoveAll, count);
}

void TSourcePanel::AfterListChange()
{
    ShowSummary();
}

std::vector<PanelRow> TSourcePanel::ReadJobRows() const
{
    std::vector<PanelRow> rows;
    for (int row = 0; row < JobCount(); ++row) {
        const QTreeWidgetItem* item = jobList_->topLevelItem(row);
        rows.push_back({item->data(0, kPathRole).toString(), item->text(1), item->text(2),
                        item->text(3), config_.statusColumn ? item->text(kStatusColumn) : QString(),
                        IsChecked(item), item->isSelected()});
    }
    return rows;
}

void TSourcePanel::WriteJobRows(const std::vector<PanelRow>& rows)
{
    for (int row = 0; row < int(rows.size()) && row < JobCount(); ++row) {
        QTreeWidgetItem* item = jobList_->topLevelItem(row);
        const PanelRow& from = rows[size_t(row)];
        SetJobPath(item, from.caption);
        item->setText(1, from.format);
        item->setText(2, from.duration);
        item->setText(3, from.size);
        if (config_.statusColumn) item->setText(kStatusColumn, from.status);
        SetChecked(item, from.checked);
        item->setSelected(from.selected);
    }
}

void TSourcePanel::Reorder(void (*move)(std::vector<PanelRow>&))
{
    std::vector<PanelRow> rows = ReadJobRows();
    const auto selected =
        std::count_if(rows.begin(), rows.end(), [](const PanelRow& row) { return row.selected; });
    move(rows);
    WriteJobRows(rows);
    emit ListChanged(PanelListChange::Move, int(selected));
}

void TSourcePanel::btnFirstClick()
{
    Reorder(&MoveRowsToFirst);
}

void TSourcePanel::btnUpClick()
{
    Reorder(&MoveRowsUp);
}

void TSourcePanel::btnDownClick()
{
    Reorder(&MoveRowsDown);
}

void TSourcePanel::btnLastClick()
{
    Reorder(&MoveRowsToLast);
}

void TSourcePanel::FolderListClick()
{
    const QList<QTreeWidgetItem*> selected = folderList_->selectedItems();
    if (selected.size() != 1) return;
    previewFile_ = currentFolder_ + selected.front()->text(0);
    ShowDescription(previewFile_);
}

void TSourcePanel::JobListPress()
{
    label2_->setText(SummaryText());
    RepaintStrip();
    const QTreeWidgetItem* clicked = jobList_->topLevelItem(clickedJob_);
    const QList<QTreeWidgetItem*> selected = jobList_->selectedItems();
    if ((clickedJob_ == -1 || !clicked || !clicked->isSelected()) && selected.size() == 1) {
        clickedJob_ = jobList_->indexOfTopLevelItem(selected.front());
        previewFile_ = selected.front()->data(0, kPathRole).toString();
        ShowDescription(previewFile_);
    }
}

void TSourcePanel::ShowDescription(const QString& file)
{
    AI_.OpenFile(file);
    label1_->setText(AI_.Description());
    infoStart_ = platform::TickCount();
    pbInfo_->SetOffset(InfoCentreOffset());
    if (config_.scrollStrip) tmShowInfo_.start();
    RepaintStrip();
}

void TSourcePanel::tmShowInfoTimer()
{
    const InfoTick tick = NextInfoTick(platform::TickCount() - infoStart_, pbInfo_->Offset());
    pbInfo_->SetOffset(tick.offset);
    if (tick.stopTimer) tmShowInfo_.stop();
    RepaintStrip();
}

void TSourcePanel::btnPlayClick()
{
    if (previewFile_.isEmpty() || !QFileInfo::exists(previewFile_)) return;
    const bool opened = preview_.Open(previewFile_);
    AI_.OpenFile(previewFile_);
    if (opened) preview_.PlayFrom(0);
}

void TSourcePanel::btnStopClick()
{
    PreviewStop();
}

void TSourcePanel::PreviewStop()
{
    preview_.Close();
}
