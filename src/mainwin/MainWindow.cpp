#include "mainwin/MainWindow.h"

#include "jobs/ConversionJob.h"
#include "mainwin/SeekBar.h"
#include "mainwin/TitleBar.h"
#include "platform/Desktop.h"
#include "platform/MessageEvent.h"
#include "platform/ProgramFolder.h"
#include "platform/SleepInhibitor.h"
#include "settings/PublishedSettings.h"
#include "shell/WindowContext.h"
#include "widgets/AudioDisplay.h"
#include "widgets/FileDrops.h"
#include "widgets/FolderTree.h"
#include "widgets/RowRoom.h"
#include "widgets/WindowHabits.h"
#include "widgets/icons/Glyph.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSizeGrip>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// A play time of 99 : 59 : 59, the widest the status shows.
constexpr qint64 kLongestPlayTimeMs = (99 * 3600 + 59 * 60 + 59) * qint64(1000);
// Room beside a cell's text for its padding and grid line.
constexpr int kCellMargins = 16;

struct ToolbarEntry
{
    const char* objectName;
    const char* text;
    const char* hint;
    const char* keys;
    Glyph glyph;
    void (TfrmMain::*action)();
};

// Left to right as they stand on the toolbar.
const ToolbarEntry kToolbar[] = {
    {"btnBurner", "CD Burner", "", "Ctrl+Shift+B", Glyph::Burner, &TfrmMain::btnBurnerClick},
    {"btnConverter", "Converter", "Edit selected audio file", "Ctrl+Shift+C", Glyph::Converter,
     &TfrmMain::btnConverterClick},
    {"btnSplitter", "Splitter", "Split selected audio file", "Ctrl+Shift+S", Glyph::Splitter,
     &TfrmMain::btnSplitterClick},
    {"btnJoiner", "Joiner", "Merge selected audio files", "Ctrl+Shift+J", Glyph::Joiner,
     &TfrmMain::btnJoinerClick},
    {"btnRipper", "CD Ripper", "", "Ctrl+Shift+R", Glyph::Ripper, &TfrmMain::btnRipperClick},
    {"btnOptions", "Options", "Options", "Ctrl+,", Glyph::ToolbarOptions,
     &TfrmMain::btnOptionsClick},
    {"btnHelp", "Help", "Help", "F1", Glyph::ToolbarHelp, &TfrmMain::btnHelpClick},
    {"btnPlayerClose", "Exit", "", "Ctrl+Q", Glyph::ToolbarClose, &TfrmMain::btnPlayerCloseClick},
};

constexpr int kFileAreaMargin = 7;
constexpr int kFolderTreeWidth = 193;
constexpr int kDisplayWidth = 252;
constexpr int kDisplayHeight = 111;
// The display fills its panel 4 pixels from the left and top edges, 5 from the right and bottom.
constexpr int kDisplayInsetLeftTop = 4;
constexpr int kDisplayInsetRightBottom = 5;

// Draws the list's grid lines under each cell.
class GridLines : public RoomyRowDelegate
{
public:
    using RoomyRowDelegate::RoomyRowDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        painter->save();
        painter->setPen(QColor(0xdc, 0xe2, 0xea));
        const QRect r = option.rect;
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        painter->drawLine(r.topRight(), r.bottomRight());
        painter->restore();
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // The blanks that carry the row state would only push the time out of its cell.
        if (index.column() == kColumnDuration) option->text = option->text.trimmed();
    }
};

QString BandLabel(double hz)
{
    if (hz < 1000) return QString::number(qRound(hz));
    const double k = hz / 1000;
    return (k < 10 ? QString::number(k, 'f', 1) : QString::number(qRound(k))) + QLatin1Char('k');
}

const char* const kStyle =
    "TfrmMain { background: #eef2f7; }"
    "QWidget#plToolbar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
    " stop:0 #fdfdfe, stop:1 #dfe6ef); border-bottom: 1px solid #b8c4d3; }"
    "QWidget#plToolbar QToolButton { border: 1px solid transparent; border-radius: 4px;"
    " padding: 3px; color: #24364f; }"
    "QWidget#plToolbar QToolButton:hover { background: #d4e3f5; border-color: #9fbbe0; }"
    "QWidget#plToolbar QToolButton:pressed { background: #bcd3ef; }"
    "QFrame#plPlayer { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
    " stop:0 #f8fafc, stop:1 #e4eaf2); border: 1px solid #c3cdda; border-radius: 6px; }"
    "QFrame#plDisplay { background: #1b222b; border: 1px solid #0d1116; border-radius: 4px; }"
    "QLabel#lbBand { color: #4a5b72; font-size: 8pt; }"
    "QLabel#lbEqualizer, QLabel#lbVolume { color: #24364f; font-weight: bold; }"
    "QToolButton#btnPlay, QToolButton#btnStop, QToolButton#btnPause, QToolButton#btnMail,"
    " QToolButton#btnMute, QToolButton#btnEQ, QToolButton#btnPreset {"
    " border: 1px solid #b8c4d3; border-radius: 4px; background: qlineargradient(x1:0, y1:0,"
    " x2:0, y2:1, stop:0 #ffffff, stop:1 #e3e9f1); }"
    "QToolButton:hover { background: #d4e3f5; border-color: #9fbbe0; }"
    "QToolButton:pressed { background: #bcd3ef; }"
    "QLabel#lbInfo { color: #24364f; padding-left: 6px; }"
    "QTreeView { background: #ffffff; border: 1px solid #b8c4d3; }"
    "QHeaderView::section { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
    " stop:0 #fbfcfd, stop:1 #e6ebf2); border: none; border-right: 1px solid #c9d2de;"
    " border-bottom: 1px solid #b8c4d3; padding: 3px 3px; color: #24364f; }"
    "QSplitter::handle { background: #d3dbe6; }";

} // namespace

TfrmMain::TfrmMain(WindowContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), context_(context)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Vireo Audio Converter 3.1"));
    // No wider than a small screen; a size the user left the window at comes later.
    QSize startSize(kClientWidth, kClientHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        startSize = startSize.boundedTo(screen->availableGeometry().size());
    resize(startSize);
    setMinimumSize(200, 50);
    setMaximumSize(1024, 738);

    info_.SetUseWMA(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    titleBar_ = new TitleBar(QStringLiteral("Vireo Audio Converter"), this);
    connect(titleBar_, &TitleBar::CloseRequested, this, &QWidget::close);
    layout->addWidget(titleBar_);
    layout->addWidget(CreateToolbar());

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("plClient"));
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(kFileAreaMargin, 6, kFileAreaMargin, 0);
    column->setSpacing(6);
    column->addWidget(CreatePlayerArea());
    column->addWidget(CreateFileArea(), 1);
    tbProgress_ = new SeekBar(client);
    tbProgress_->setObjectName(QStringLiteral("tbProgress"));
    tbProgress_->setRange(0, kProgressMax);
    tbProgress_->setFocusPolicy(Qt::NoFocus);
    tbProgress_->setEnabled(false);
    connect(tbProgress_, &SeekBar::Released, this, &TfrmMain::tbProgressRelease);
    column->addWidget(tbProgress_);
    column->addWidget(CreateBottomRow());
    layout->addWidget(client, 1);

    // Placed outside the client area: it holds the keyboard so that no slider ever does.
    btnFocusSink_ = new QPushButton(this);
    btnFocusSink_->setObjectName(QStringLiteral("btnFocusSink"));
    btnFocusSink_->setGeometry(-20, -20, 1, 1);

    connect(&player_, &audio::TAudioPlayer2::OnEndPlay, this, &TfrmMain::StopPlayback);
    connect(&player_, &audio::TAudioPlayer2::OnTimer, this, &TfrmMain::AudioPlayer2Timer);

    setStyleSheet(QString::fromLatin1(kStyle));
    habits::Remember(
        this, [this](const platform::IniFile& ini) { RestoreHabits(ini); },
        [this](platform::IniFile& ini) { RecordHabits(ini); });
}

TfrmMain::~TfrmMain()
{
    // The play list goes only after this window's members: an editor still open commits then,
    // and its handlers must not reach the members that are gone.
    disconnect(lvPlayList_, nullptr, this, nullptr);
    // A conversion still running (the program torn down without the close guard) is stopped by
    // its job, which removes its partial target.
}

QWidget* TfrmMain::CreateToolbar()
{
    auto* toolbar = new QWidget(this);
    toolbar->setObjectName(QStringLiteral("plToolbar"));
    auto* row = new QHBoxLayout(toolbar);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(4);
    for (const ToolbarEntry& entry : kToolbar) {
        auto* button = new QToolButton(toolbar);
        button->setObjectName(QString::fromLatin1(entry.objectName));
        button->setText(QString::fromLatin1(entry.text));
        const QKeySequence keys(QString::fromLatin1(entry.keys));
        button->setToolTip(HintWithShortcut(QString::fromLatin1(entry.hint),
                                            QString::fromLatin1(entry.text),
                                            keys.toString(QKeySequence::NativeText)));
        // A shortcut of the window, so it works wherever the keyboard is in it.
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, button, &QToolButton::click);
        button->setIcon(GlyphIcon(entry.glyph));
        button->setIconSize(QSize(32, 32));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setMinimumWidth(72);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, entry.action);
        if (entry.glyph == Glyph::ToolbarClose) row->addStretch();
        row->addWidget(button);
    }
    return toolbar;
}

QToolButton* TfrmMain::CreatePlayerButton(const char* objectName, const QString& hint,
                                          const QIcon& icon, void (TfrmMain::*action)())
{
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setToolTip(hint);
    button->setIcon(icon);
    button->setIconSize(QSize(20, 20));
    button->setFixedSize(34, 28);
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QToolButton::clicked, this, action);
    return button;
}

QWidget* TfrmMain::CreatePlayerArea()
{
    auto* area = new QFrame(this);
    area->setObjectName(QStringLiteral("plPlayer"));
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(6, 6, 6, 6);
    row->setSpacing(8);

    plDisplay_ = new QFrame(area);
    plDisplay_->setObjectName(QStringLiteral("plDisplay"));
    plDisplay_->setFixedSize(kDisplayWidth, kDisplayHeight);
    display_ = new audio::TAudioDisplay2(plDisplay_);
    display_->setObjectName(QStringLiteral("AudioDisplay"));
    plDisplay_->installEventFilter(this);
    row->addWidget(plDisplay_, 0, Qt::AlignTop);

    auto* volume = new QVBoxLayout;
    volume->setSpacing(3);
    auto* volumeLabel = new QLabel(QStringLiteral("Vol"), area);
    volumeLabel->setObjectName(QStringLiteral("lbVolume"));
    volumeLabel->setAlignment(Qt::AlignCenter);
    volume->addWidget(volumeLabel);
    tbVolume_ = new QSlider(Qt::Vertical, area);
    tbVolume_->setObjectName(QStringLiteral("tbVolume"));
    tbVolume_->setToolTip(QStringLiteral("Adjust playback volume"));
    tbVolume_->setRange(0, kVolumeMax);
    tbVolume_->setPageStep(kVolumeMax / 16);
    tbVolume_->setInvertedAppearance(true); // position 0, the loudest, at the top
    tbVolume_->setFocusPolicy(Qt::NoFocus);
    tbVolume_->installEventFilter(this);
    connect(tbVolume_, &QSlider::valueChanged, this, &TfrmMain::tbVolumeChange);
    volume->addWidget(tbVolume_, 1, Qt::AlignHCenter);
    btnMute_ = CreatePlayerButton("btnMute", QStringLiteral("Mute playback volume"),
                                  GlyphIcon(Glyph::Speaker), &TfrmMain::btnMuteClick);
    volume->addWidget(btnMute_, 0, Qt::AlignHCenter);
    row->addLayout(volume);

    auto* divider = new QFrame(area);
    divider->setFrameShape(QFrame::VLine);
    divider->setStyleSheet(QStringLiteral("color: #c3cdda;"));
    row->addWidget(divider);
    row->addWidget(CreateEqualizer(), 1);
    return area;
}

QWidget* TfrmMain::CreateEqualizer()
{
    auto* equalizer = new QWidget(this);
    auto* grid = new QGridLayout(equalizer);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(2);

    auto* header = new QHBoxLayout;
    header->setSpacing(4);
    btnEQ_ = CreatePlayerButton("btnEQ", QStringLiteral("Use EQ"), GlyphIcon(Glyph::EqualizerOn),
                                &TfrmMain::btnEQClick);
    header->addWidget(btnEQ_);
    auto* title = new QLabel(QStringLiteral("Equalizer"), equalizer);
    title->setObjectName(QStringLiteral("lbEqualizer"));
    header->addWidget(title);
    header->addStretch();
    cboxPreset_ = new QComboBox(equalizer);
    cboxPreset_->setObjectName(QStringLiteral("cboxPreset"));
    cboxPreset_->setToolTip(QStringLiteral("Select EQ mode"));
    cboxPreset_->addItems(EqualizerPresetNames());
    cboxPreset_->setCurrentIndex(kPresetFlat);
    cboxPreset_->setFocusPolicy(Qt::NoFocus);
    cboxPreset_->setMinimumWidth(104);
    connect(cboxPreset_, &QComboBox::currentIndexChanged, this, &TfrmMain::cboxPresetChange);
    header->addWidget(cboxPreset_);
    header->addWidget(CreatePlayerButton("btnPreset", QStringLiteral("Select EQ mode"),
                                         GlyphIcon(Glyph::PlayerDropDown),
                                         &TfrmMain::btnPresetClick));
    grid->addLayout(header, 0, 0, 1, audio::kBands);

    for (int band = 0; band < audio::kBands; ++band) {
        auto* slider = new QSlider(Qt::Vertical, equalizer);
        slider->setObjectName(QStringLiteral("tbEQ%1").arg(band + 1));
        slider->setRange(kEqualizerSliderMin, kEqualizerSliderMax);
        slider->setPageStep(1000);
        slider->setValue(0);
        // The lowest position, the largest gain, at the top.
        slider->setInvertedAppearance(true);
        slider->setFocusPolicy(Qt::NoFocus);
        slider->setToolTip(QStringLiteral("%1 Hz").arg(audio::Equalizer::kCentres[band]));
        slider->installEventFilter(this);
        connect(slider, &QSlider::valueChanged, this, &TfrmMain::tbEqualizerChange);
        tbEqualizer_[band] = slider;
        grid->addWidget(slider, 1, band, Qt::AlignHCenter);
        auto* label = new QLabel(BandLabel(audio::Equalizer::kCentres[band]), equalizer);
        label->setObjectName(QStringLiteral("lbBand"));
        label->setAlignment(Qt::AlignCenter);
        grid->addWidget(label, 2, band);
    }
    grid->setRowStretch(1, 1);
    return equalizer;
}

QWidget* TfrmMain::CreateFileArea()
{
    spFileArea_ = new QSplitter(Qt::Horizontal, this);
    spFileArea_->setObjectName(QStringLiteral("spFileArea"));
    spFileArea_->setChildrenCollapsible(false);
    spFileArea_->setHandleWidth(5);

    tvFolders_ = new FolderTree(spFileArea_);
    tvFolders_->setObjectName(QStringLiteral("tvFolders"));
    tvFolders_->SetChangeGuard([this] { return !RowPlaysOrConverts(); });
    connect(tvFolders_, &FolderTree::ChangeRefused, this, &TfrmMain::FolderChangeRefused);
    connect(tvFolders_, &QTreeView::clicked, this, &TfrmMain::tvFoldersClick);
    connect(&listing_, &FolderListing::RowsRead, this, &TfrmMain::PlayListRowsRead);
    connect(&listing_, &FolderListing::Finished, this, &TfrmMain::PlayListListed);
    spFileArea_->addWidget(tvFolders_);

    lvPlayList_ = new QTreeWidget(spFileArea_);
    lvPlayList_->setObjectName(QStringLiteral("lvPlayList"));
    lvPlayList_->setColumnCount(kColumnCount);
    lvPlayList_->setRootIsDecorated(false);
    lvPlayList_->setSelectionMode(QAbstractItemView::SingleSelection);
    lvPlayList_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvPlayList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvPlayList_->setUniformRowHeights(true);
    lvPlayList_->setAllColumnsShowFocus(true);
    lvPlayList_->setContextMenuPolicy(Qt::CustomContextMenu);
    lvPlayList_->setItemDelegate(new GridLines(lvPlayList_));
    QStringList headers;
    // A header keeps its whole caption when the font is drawn larger than the widths assumed
    // (a scaled screen hints its glyphs wider).
    const QFontMetrics headerMetrics(lvPlayList_->header()->font());
    for (int column = 0; column < kColumnCount; ++column) {
        const PlayListColumnSpec& spec = PlayListColumns()[size_t(column)];
        headers << QString::fromLatin1(spec.Header);
        lvPlayList_->setColumnWidth(
            column,
            std::max(spec.Width, headerMetrics.horizontalAdvance(headers.last()) + kCellMargins));
        lvPlayList_->headerItem()->setTextAlignment(column, spec.Alignment);
    }
    lvPlayList_->setHeaderLabels(headers);
    lvPlayList_->header()->setSectionsClickable(true);
    lvPlayList_->header()->setStretchLastSection(false);
    // The name takes the width the window gains; the status fits its longest text.
    lvPlayList_->header()->setSectionResizeMode(kColumnFileName, QHeaderView::Stretch);
    const QFontMetrics metrics(lvPlayList_->font());
    int statusWidth = PlayListColumns()[kColumnStatus].Width;
    for (const QString& text : {PlayingStatusText(kLongestPlayTimeMs), ConvertingStatusText(100)})
        statusWidth = std::max(statusWidth, metrics.horizontalAdvance(text) + kCellMargins);
    lvPlayList_->setColumnWidth(kColumnStatus, statusWidth);
    lvPlayList_->header()->setSortIndicatorShown(false);
    // The selected row stays marked when another control has the keyboard.
    QPalette palette = lvPlayList_->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    lvPlayList_->setPalette(palette);
    connect(lvPlayList_->header(), &QHeaderView::sectionClicked, this,
            &TfrmMain::lvPlayListColumnClick);
    connect(lvPlayList_, &QTreeWidget::itemSelectionChanged, this, &TfrmMain::lvPlayListSelect);
    connect(lvPlayList_, &QTreeWidget::itemChanged, this, &TfrmMain::lvPlayListEdited);
    connect(lvPlayList_, &QTreeWidget::itemDoubleClicked, this, &TfrmMain::btnPlayClick);
    AddPlayListKeys();
    AcceptFileDrops(lvPlayList_->viewport(),
                    [this](const QStringList& paths) { OpenFiles(paths); });
    spFileArea_->addWidget(lvPlayList_);
    spFileArea_->setStretchFactor(1, 1);
    spFileArea_->setSizes(
        {kFolderTreeWidth, kClientWidth - 2 * kFileAreaMargin - kFolderTreeWidth});

    popPlayList_ = new QMenu(this);
    popPlayList_->setObjectName(QStringLiteral("popPlayList"));
    static const char* const names[kMenuItemCount] = {
        "muConvertWAV", "muConvertMP3", "muConvertOGG", "muConvertWMA", "muConvertOPUS",
        "muCancel",     "muEmail",      "muRename",     "muDelete"};
    static const char* const texts[kMenuItemCount] = {
        "Convert to WAV", "Convert to MP3", "Convert to OGG", "Convert to WMA", "Convert to Opus",
        "Cancel",         "Email",          "Rename",         "Delete"};
    for (int item = 0; item < kMenuItemCount; ++item) {
        if (item == kMenuEmail) popPlayList_->addSeparator();
        QAction* action = popPlayList_->addAction(QString::fromLatin1(texts[item]));
        action->setObjectName(QString::fromLatin1(names[item]));
        menuItems_[size_t(item)] = action;
        const QString format = ConvertItemFormat(item);
        if (!format.isEmpty())
            connect(action, &QAction::triggered, this, [this, format] { muConvertClick(format); });
    }
    connect(menuItems_[kMenuCancel], &QAction::triggered, this, &TfrmMain::muCancelClick);
    connect(menuItems_[kMenuEmail], &QAction::triggered, this, &TfrmMain::muEmailClick);
    connect(menuItems_[kMenuRename], &QAction::triggered, this, &TfrmMain::muRenameClick);
    connect(menuItems_[kMenuDelete], &QAction::triggered, this, &TfrmMain::muDeleteClick);
    connect(lvPlayList_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        popPlayListPopup();
        popPlayList_->popup(lvPlayList_->viewport()->mapToGlobal(at));
    });
    return spFileArea_;
}

QWidget* TfrmMain::CreateBottomRow()
{
    auto* bottom = new QWidget(this);
    auto* row = new QHBoxLayout(bottom);
    row->setContentsMargins(0, 0, 0, 2);
    row->setSpacing(4);
    row->addWidget(CreatePlayerButton("btnPlay", QStringLiteral("Play the selected file"),
                                      GlyphIcon(Glyph::PlayerPlay), &TfrmMain::btnPlayClick));
    row->addWidget(CreatePlayerButton("btnStop", QStringLiteral("Stop playing"),
                                      GlyphIcon(Glyph::PlayerStop), &TfrmMain::btnStopClick));
    row->addWidget(CreatePlayerButton("btnPause", QStringLiteral("Pause playing"),
                                      GlyphIcon(Glyph::PlayerPause), &TfrmMain::btnPauseClick));
    row->addSpacing(8);
    row->addWidget(CreatePlayerButton("btnMail", QStringLiteral("Share selected file by email"),
                                      GlyphIcon(Glyph::Mail), &TfrmMain::btnMailClick));
    lbInfo_ = new QLabel(bottom);
    lbInfo_->setObjectName(QStringLiteral("lbInfo"));
    lbInfo_->setMinimumWidth(10);
    lbInfo_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(lbInfo_, 1);
    row->addWidget(new QSizeGrip(bottom), 0, Qt::AlignRight | Qt::AlignBottom);
    return bottom;
}

void TfrmMain::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (shownOnce_) return;
    shownOnce_ = true;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
    FirstShowing();
}

void TfrmMain::FirstShowing()
{
    btnFocusSink_->setFocus();
    PublishedSettings& published = context_.Settings();
    if (!QFileInfo(published.RipOutputPath).isDir())
        published.RipOutputPath = platform::MusicFolder();
    tvFolders_->SelectFolder(startFolder_.isEmpty() ? published.ConvertOutputPath : startFolder_);
    tbProgress_->setValue(0);
    tbProgress_->setEnabled(false);
    InitialiseVolume();
    volumeReady_ = true;
    ApplyRememberedPlayer();
    tvFoldersClick();
    SelectPendingFile();
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == plDisplay_ && event->type() == QEvent::Resize) {
        const QSize size = plDisplay_->size();
        display_->setGeometry(kDisplayInsetLeftTop, kDisplayInsetLeftTop,
                              size.width() - kDisplayInsetLeftTop - kDisplayInsetRightBottom,
                              size.height() - kDisplayInsetLeftTop - kDisplayInsetRightBottom);
        return false;
    }
    const bool equalizerSlider =
        std::find(tbEqualizer_.begin(), tbEqualizer_.end(), watched) != tbEqualizer_.end();
    if (equalizerSlider && event->type() == QEvent::MouseButtonPress) sliderDragged_ = true;
    if (equalizerSlider && event->type() == QEvent::MouseButtonRelease) sliderDragged_ = false;
    if ((equalizerSlider || watched == tbVolume_) && event->type() == QEvent::Enter)
        btnFocusSink_->setFocus();
    return QWidget::eventFilter(watched, event);
}

QString TfrmMain::SelectedFilePath() const
{
    const QTreeWidgetItem* row = SelectedRow();
    return row ? RowPath(row) : QString();
}

void TfrmMain::btnBurnerClick()
{
    context_.OpenBurner();
}

void TfrmMain::btnConverterClick()
{
    context_.OpenConverter(currentFolder_);
}

void TfrmMain::btnSplitterClick()
{
    const QString path = SelectedFilePath();
    if (path.isEmpty()) {
        context_.ShowMessage(QStringLiteral("Please select an audio file"));
        return;
    }
    context_.OpenSplitter(path);
}

void TfrmMain::btnJoinerClick()
{
    context_.OpenJoiner(currentFolder_);
}

void TfrmMain::btnRipperClick()
{
    context_.OpenRipper();
}

void TfrmMain::btnOptionsClick()
{
    context_.OpenOptions();
}

void TfrmMain::btnHelpClick()
{
    platform::ShellOpen(platform::ProgramFolder() + QStringLiteral("ZULHelp.chm"));
}

void TfrmMain::btnPlayerCloseClick()
{
    close();
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    event->accept();
    StopPlayback();
    emit Closed();
}
