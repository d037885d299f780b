#include "ripper/Ripper.h"

#include "audio/cd/CddbLookup.h"
#include "core/Helpers.h"
#include "jobs/DiscListing.h"
#include "jobs/EffectsPass.h"
#include "jobs/NormalizeRules.h"
#include "jobs/RipJob.h"
#include "jobs/RipRules.h"
#include "jobs/RunRules.h"
#include "platform/Desktop.h"
#include "platform/Help.h"
#include "platform/ProgramFolder.h"
#include "platform/SleepInhibitor.h"
#include "player/DiscTrackPlayer.h"
#include "ripper/RipProgress.h"
#include "ripper/RipperRules.h"
#include "settings/PublishedSettings.h"
#include "settings/SettingsLists.h"
#include "shell/WindowContext.h"
#include "widgets/RowRoom.h"
#include "widgets/RunNotice.h"
#include "widgets/WindowHabits.h"
#include "widgets/icons/Glyph.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QSlider>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

enum Column
{
    kNumber,
    kArtist,
    kTitle,
    kType,
    kLength,
    kPercent
};
enum Role
{
    kAlbumRole = Qt::UserRole,
    kArtistRole,
    kTitleRole
};

} // namespace

TfrmRipper::TfrmRipper(WindowContext& context, QWidget* parent,
                       audio::TAudioCDGrabber2::DriveLister drives)
    : QDialog(parent), context_(context),
      grabber_(std::make_unique<audio::TAudioCDGrabber2>(std::move(drives))),
      discPlayer_(std::make_unique<audio::DiscTrackPlayer>(*grabber_))
{
    setObjectName(QStringLiteral("frmRipper"));
    setWindowTitle(QStringLiteral("Vireo Audio Converter: CD Ripper"));
    progress_ = new TfrmRProgress(this);
    BuildControls();
    resize(760, 560);
    habits::RememberWindow(this, QStringLiteral("Ripper"));

    connect(grabber_.get(), &audio::TAudioCDGrabber2::OnFreeDBQueryStatus, this,
            &TfrmRipper::FreeDBStatus);
    connect(grabber_.get(), &audio::TAudioCDGrabber2::OnMediaChange, this,
            &TfrmRipper::MediaChange);
    connect(discPlayer_.get(), &audio::DiscTrackPlayer::Started, this, [this] {
        btnPlay_->setEnabled(false);
        btnStop_->setEnabled(true);
    });
    connect(discPlayer_.get(), &audio::DiscTrackPlayer::Stopped, this, &TfrmRipper::PlayStopped);
    connect(discPlayer_.get(), &audio::DiscTrackPlayer::PositionChanged, tbPosition_,
            &QSlider::setValue);
    connect(discPlayer_.get(), &audio::DiscTrackPlayer::Failed, this,
            [this](const QString& text) { context_.ShowMessage(text); });
    connect(progress_, &TfrmRProgress::CancelClicked, this, &TfrmRipper::CancelRip);
}

TfrmRipper::~TfrmRipper()
{
    job_.reset();
    discPlayer_->StopSilently();
}

void TfrmRipper::BuildControls()
{
    const auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        // Enter in a text field must not drop a list down or start a rip.
        b->setAutoDefault(false);
        return b;
    };
    const auto combo = [this](const char* name, const QStringList& items) {
        auto* c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        c->addItems(items);
        return c;
    };
    const auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    const auto check = [this](const char* name, const QString& text) {
        auto* c = new QCheckBox(text, this);
        c->setObjectName(QLatin1String(name));
        return c;
    };

    cboxDrive_ = combo("cboxDrive", {});
    auto* btnDevice = button("btnDevice", QStringLiteral("..."));
    auto* btnRefresh = button("btnRefresh", QStringLiteral("Refresh"));
    auto* btnGetInfo = button("btnGetInfo", QStringLiteral("Get CDDB Information"));

    lvTrackList_ = new QTreeWidget(this);
    lvTrackList_->setObjectName(QStringLiteral("lvTrackList"));
    GiveRowsRoom(lvTrackList_);
    lvTrackList_->setRootIsDecorated(false);
    lvTrackList_->setSelectionMode(QAbstractItemView::SingleSelection);
    lvTrackList_->setHeaderLabels({"Track No.", "Artist", "Title", "Type", "Length", "Percent"});
    const int widths[] = {70, 170, 250, 60, 80, 70};
    for (int c = 0; c < 6; ++c)
        lvTrackList_->setColumnWidth(c, widths[c]);

    edAlbum_ = edit("edAlbum");
    edArtist_ = edit("edArtist");
    edTitle_ = edit("edTitle");
    edYear_ = edit("edYear");
    edYear_->setReadOnly(true);
    cboxGenre_ = combo("cboxGenre", GenreListTexts());
    cboxGenre_->setEditable(true);
    cboxGenre_->lineEdit()->setReadOnly(true);
    auto* btnGenre = button("btnGenre", QStringLiteral("..."));

    cboxOutputFormat_ = combo("cboxOutputFormat", RipFormatNames());
    auto* btnOutput = button("btnOutput", QStringLiteral("..."));
    cboxGrabMode_ = combo("cboxGrabMode", GrabModeNames());
    auto* btnGrabMode = button("btnGrabMode", QStringLiteral("..."));
    chkMute_ = check("chkMute", QStringLiteral("Mute"));
    chkLockTray_ = check("chkLockTray", QStringLiteral("Lock tray"));
    chkAutoEject_ = check("chkAutoEject", QStringLiteral("Auto eject"));
    tbVolume_ = new QSlider(Qt::Horizontal, this);
    tbVolume_->setObjectName(QStringLiteral("tbVolume"));
    tbVolume_->setRange(0, 65535);
    tbPosition_ = new QSlider(Qt::Horizontal, this);
    tbPosition_->setObjectName(QStringLiteral("tbPosition"));
    tbPosition_->setRange(0, audio::DiscTrackPlayer::kPositionSteps);

    auto* btnSelectAll = button("btnSelectAll", QStringLiteral("Select all tracks"));
    auto* btnSelectNone = button("btnSelectNone", QStringLiteral("Select none"));
    auto* btnInvert = button("btnInvert", QStringLiteral("Invert selection"));
    btnPlay_ = button("btnPlay", QStringLiteral("Play the selected track"));
    btnStop_ = button("btnStop", QStringLiteral("Stop playing"));
    btnStop_->setEnabled(false);
    btnExtract_ = button("btnExtract", QStringLiteral("Start extracting"));
    auto* btnAdvance = button("btnAdvance", QStringLiteral("Advance Settings"));
    auto* normalizeLabel = new QLabel(QStringLiteral("Normalize to:"), this);
    cboxNormalize_ = combo("cboxNormalize", settings_lists::NormalizeTargets());
    cboxNormalize_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cboxNormalize_->setToolTip(QStringLiteral(
        "Brings each track, or the whole album, to this loudness, keeping peaks below -1 dBTP"));
    normalizeLabel->setBuddy(cboxNormalize_);
    auto* btnFolder = button("btnFolder", QStringLiteral("Open the output folder"));
    auto* btnOptions = button("btnOptions", QStringLiteral("Options"));
    auto* btnHelp = button("btnHelp", QStringLiteral("Help"));
    auto* btnHome = button("btnHome", QStringLiteral("Home"));
    auto* btnClose = button("btnClose", QStringLiteral("Close"));
    for (QPushButton* b : {btnDevice, btnGenre, btnOutput, btnGrabMode})
        b->setFixedWidth(28);
    for (const auto& [b, glyph] :
         {std::pair{btnPlay_, Glyph::Play}, std::pair{btnStop_, Glyph::Stop},
          std::pair{btnExtract_, Glyph::Start}, std::pair{btnFolder, Glyph::Folder},
          std::pair{btnOptions, Glyph::Options}, std::pair{btnHelp, Glyph::Help},
          std::pair{btnHome, Glyph::Home}, std::pair{btnClose, Glyph::Close}})
        b->setIcon(GlyphIcon(glyph));

    lbDiscState_ = new QLabel(this);
    lbDiscState_->setObjectName(QStringLiteral("lbDiscState"));
    lbDiscState_->setMinimumWidth(120);
    auto* strip = new QWidget(this);
    strip->setMinimumHeight(22);
    lbOperation_ = new QLabel(strip);
    lbOperation_->setObjectName(QStringLiteral("lbOperation"));
    lbOperation_->move(354, 2);
    lbOperation_->resize(360, 18);
    lbLog_ = new QListWidget(this);
    lbLog_->setObjectName(QStringLiteral("lbLog"));
    lbLog_->hide();
    tmSlide_ = new QTimer(this);
    tmSlide_->setObjectName(QStringLiteral("tmSlide"));
    tmSlide_->setInterval(30);

    auto* layout = new QVBoxLayout(this);
    auto* driveRow = new QHBoxLayout;
    driveRow->addWidget(new QLabel(QStringLiteral("Drive:"), this));
    driveRow->addWidget(cboxDrive_, 1);
    driveRow->addWidget(btnDevice);
    driveRow->addWidget(btnRefresh);
    driveRow->addWidget(btnGetInfo);
    layout->addLayout(driveRow);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Album:"), this), 0, 0);
    fields->addWidget(edAlbum_, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Artist:"), this), 0, 2);
    fields->addWidget(edArtist_, 0, 3);
    fields->addWidget(new QLabel(QStringLiteral("Title:"), this), 1, 0);
    fields->addWidget(edTitle_, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("Year:"), this), 1, 2);
    auto* yearGenre = new QHBoxLayout;
    yearGenre->addWidget(edYear_);
    yearGenre->addWidget(new QLabel(QStringLiteral("Genre:"), this));
    yearGenre->addWidget(cboxGenre_, 1);
    yearGenre->addWidget(btnGenre);
    fields->addLayout(yearGenre, 1, 3);
    layout->addLayout(fields);
    layout->addWidget(lvTrackList_, 1);

    auto* selectRow = new QHBoxLayout;
    for (QPushButton* b : {btnSelectAll, btnSelectNone, btnInvert})
        selectRow->addWidget(b);
    selectRow->addStretch();
    selectRow->addWidget(btnPlay_);
    selectRow->addWidget(btnStop_);
    layout->addLayout(selectRow);

    auto* playRow = new QHBoxLayout;
    playRow->addWidget(new QLabel(QStringLiteral("Position:"), this));
    playRow->addWidget(tbPosition_, 2);
    playRow->addWidget(new QLabel(QStringLiteral("Volume:"), this));
    playRow->addWidget(tbVolume_, 1);
    playRow->addWidget(chkMute_);
    layout->addLayout(playRow);

    auto* optionRow = new QHBoxLayout;
    optionRow->addWidget(new QLabel(QStringLiteral("Output:"), this));
    optionRow->addWidget(cboxOutputFormat_);
    optionRow->addWidget(btnOutput);
    optionRow->addWidget(new QLabel(QStringLiteral("Grab mode:"), this));
    optionRow->addWidget(cboxGrabMode_);
    optionRow->addWidget(btnGrabMode);
    optionRow->addWidget(chkLockTray_);
    optionRow->addWidget(chkAutoEject_);
    optionRow->addStretch();
    layout->addLayout(optionRow);

    auto* actionRow = new QHBoxLayout;
    actionRow->addWidget(btnExtract_);
    actionRow->addWidget(btnAdvance);
    actionRow->addWidget(normalizeLabel);
    actionRow->addWidget(cboxNormalize_);
    actionRow->addStretch();
    for (QPushButton* b : {btnFolder, btnOptions, btnHelp, btnHome, btnClose})
        actionRow->addWidget(b);
    layout->addLayout(actionRow);

    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(lbDiscState_);
    statusRow->addWidget(strip, 1);
    layout->addLayout(statusRow);
    layout->addWidget(lbLog_);

    controls_ = {cboxDrive_,   btnDevice,     btnRefresh,    btnGetInfo,
                 lvTrackList_, btnSelectAll,  btnSelectNone, btnInvert,
                 btnPlay_,     btnExtract_,   btnAdvance,    cboxOutputFormat_,
                 btnOutput,    cboxGrabMode_, btnGrabMode,   cboxNormalize_};

    connect(cboxDrive_, &QComboBox::activated, this, &TfrmRipper::cboxDriveChange);
    connect(btnRefresh, &QPushButton::clicked, this, &TfrmRipper::btnRefreshClick);
    connect(btnGetInfo, &QPushButton::clicked, this, &TfrmRipper::btnGetInfoClick);
    connect(btnSelectAll, &QPushButton::clicked, this, &TfrmRipper::btnSelectAllClick);
    connect(btnSelectNone, &QPushButton::clicked, this, &TfrmRipper::btnSelectNoneClick);
    connect(btnInvert, &QPushButton::clicked, this, &TfrmRipper::btnInvertClick);
    connect(btnPlay_, &QPushButton::clicked, this, &TfrmRipper::btnPlayClick);
    connect(btnStop_, &QPushButton::clicked, this, &TfrmRipper::btnStopClick);
    connect(btnExtract_, &QPushButton::clicked, this, &TfrmRipper::btnExtractClick);
    connect(btnAdvance, &QPushButton::clicked, this, &TfrmRipper::btnAdvanceClick);
    connect(btnFolder, &QPushButton::clicked, this, &TfrmRipper::btnFolderClick);
    connect(btnOptions, &QPushButton::clicked, this, &TfrmRipper::btnOptionsClick);
    connect(btnHelp, &QPushButton::clicked, this, &TfrmRipper::btnHelpClick);
    connect(btnHome, &QPushButton::clicked, this, &TfrmRipper::btnHomeClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmRipper::reject);
    connect(btnDevice, &QPushButton::clicked, cboxDrive_, &QComboBox::showPopup);
    connect(btnGenre, &QPushButton::clicked, cboxGenre_, &QComboBox::showPopup);
    connect(btnOutput, &QPushButton::clicked, cboxOutputFormat_, &QComboBox::showPopup);
    connect(btnGrabMode, &QPushButton::clicked, cboxGrabMode_, &QComboBox::showPopup);
    connect(cboxOutputFormat_, &QComboBox::currentIndexChanged, this,
            [this](int position) { format_ = RipFormatAt(position); });
    connect(cboxGrabMode_, &QComboBox::currentIndexChanged, this,
            [this](int position) { grabber_->SetGrabMode(GrabModeAt(position)); });
    connect(chkMute_, &QCheckBox::toggled, this,
            [this](bool on) { discPlayer_->Output().SetMute(on); });
    connect(chkLockTray_, &QCheckBox::toggled, this, &TfrmRipper::ApplyTrayLock);
    connect(tbVolume_, &QSlider::valueChanged, this, [this](int value) {
        if (extractionIndex_ == -1) discPlayer_->Output().SetVolume(value);
    });
    connect(tbPosition_, &QSlider::sliderPressed, discPlayer_.get(),
            &audio::DiscTrackPlayer::HoldForSeek);
    connect(tbPosition_, &QSlider::sliderReleased, this,
            [this] { discPlayer_->SeekTo(tbPosition_->value()); });
    connect(lvTrackList_, &QTreeWidget::itemSelectionChanged, this, &TfrmRipper::RowSelected);
    connect(edAlbum_, &QLineEdit::textEdited, this, &TfrmRipper::AlbumEdited);
    connect(edArtist_, &QLineEdit::textEdited, this, &TfrmRipper::ArtistEdited);
    connect(edTitle_, &QLineEdit::textEdited, this, &TfrmRipper::TitleEdited);
    connect(tmSlide_, &QTimer::timeout, this, &TfrmRipper::SlideTimer);
}

void TfrmRipper::Log(const QString& line)
{
    lbLog_->addItem(line);
}

QStringList TfrmRipper::LogLines() const
{
    QStringList lines;
    for (int i = 0; i < lbLog_->count(); ++i)
        lines << lbLog_->item(i)->text();
    return lines;
}

void TfrmRipper::SetStatus(const QString& text)
{
    lbOperation_->setText(text);
}

void TfrmRipper::EnableControls(bool enabled)
{
    for (QWidget* control : controls_)
        control->setEnabled(enabled);
}

QTreeWidgetItem* TfrmRipper::Row(int row) const
{
    return lvTrackList_->topLevelItem(row);
}

void TfrmRipper::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    extractionIndex_ = -1;
    format_ = RipFormat::Wav;
    cboxOutputFormat_->setCurrentIndex(0);
    if (!job_) cboxNormalize_->setCurrentIndex(NormalizePosition(context_.Settings()));
    freeDbLoaded_ = false;
    scratchedShown_ = false;
    Log(QStringLiteral("Accessing CD\\DVD-drive(s)"));
    grabber_->Initialize();
    grabber_->SetGrabMode(GrabModeAt(cboxGrabMode_->currentIndex()));
    grabber_->SetGrabOptionC(audio::cd::GrabUse::Extraction);
    ListDrives();
    if (driveCount_ > 0) {
        cboxDrive_->setCurrentIndex(0);
        grabber_->SetCurrentDrive(1);
        ApplyTrayLock();
    }
    ReadDisc();
    audio::TAudioPlayer2& output = discPlayer_->Output();
    output.SetMixerLine(0);
    tbVolume_->setValue(output.Volume());
    output.SetMute(false);
    chkMute_->setChecked(false);
}

void TfrmRipper::ListDrives()
{
    cboxDrive_->clear();
    driveCount_ = grabber_->DriveCount();
    const int current = grabber_->CurrentDrive();
    for (int d = 1; d <= driveCount_; ++d) {
        grabber_->SetCurrentDrive(d);
        cboxDrive_->addItem(DriveListText(grabber_->DriveLetter(), grabber_->DriveVendor(),
                                          grabber_->DriveProduct(), grabber_->DriveRevision()));
    }
    grabber_->SetCurrentDrive(current);
    if (driveCount_ == 0) cboxDrive_->addItem(kNoDriveText);
    cboxDrive_->addItem(kOpenImageText);
}

// The lock goes with the drive chosen, and stays from one rip to the next.
void TfrmRipper::ApplyTrayLock()
{
    grabber_->UnlockTray();
    if (chkLockTray_->isChecked()) grabber_->LockTray();
}

void TfrmRipper::cboxDriveChange(int position)
{
    if (cboxDrive_->itemText(position) == kOpenImageText) {
        const QString path =
            context_.FileChoice()
                ? context_.FileChoice()(false)
                : QFileDialog::getOpenFileName(this, QStringLiteral("Open disc image"),
                                               imageFolder_.isEmpty() ? platform::MusicFolder()
                                                                      : imageFolder_,
                                               QStringLiteral("Disc images (*.cue *.toc)"));
        if (!path.isEmpty()) imageFolder_ = QFileInfo(path).absolutePath();
        if (path.isEmpty() || !OpenImage(path)) {
            if (!path.isEmpty())
                context_.ShowMessage(QStringLiteral("%1 is not a disc image that can be read:\n%2")
                                         .arg(path, grabber_->ImageError()));
            cboxDrive_->setCurrentIndex(std::max(0, grabber_->CurrentDrive() - 1));
        }
        return;
    }
    if (position >= driveCount_) return;
    grabber_->SetCurrentDrive(position + 1);
    ApplyTrayLock();
    freeDbLoaded_ = false;
    ReadDisc();
}

bool TfrmRipper::OpenImage(const QString& path)
{
    const int drive = grabber_->AddImage(path);
    if (drive == 0) return false;
    ListDrives();
    grabber_->SetCurrentDrive(drive);
    cboxDrive_->setCurrentIndex(drive - 1);
    ApplyTrayLock();
    freeDbLoaded_ = false;
    ReadDisc();
    return true;
}

void TfrmRipper::btnRefreshClick()
{
    if (driveCount_ == 0) return;
    grabber_->SetCurrentDrive(cboxDrive_->currentIndex() + 1);
    freeDbLoaded_ = false;
    ReadDisc();
}

void TfrmRipper::btnGetInfoClick()
{
    if (discPlayer_->Playing() || grabber_->QueryRunning() || lookupRequested_) return;
    lookupRequested_ = true;
    freeDbLoaded_ = false;
    tmSlide_->start();
    ReadDisc();
    lookupRequested_ = false;
}

void TfrmRipper::ReadDisc()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SetStatus(QStringLiteral("Refresh CD"));
    Log(QStringLiteral("Refresh CD"));
    lvTrackList_->clear();
    EnableControls(false);
    edAlbum_->clear();
    edArtist_->clear();
    cboxGenre_->setCurrentIndex(-1);
    cboxGenre_->setEditText(QString());
    edYear_->setText(QString::number(QDate::currentDate().year()));
    grabber_->RefreshDisc();
    bool listed = false;
    if (grabber_->DiscState() == audio::cd::DiscState::None) {
        lbDiscState_->setText(QStringLiteral("No disc"));
    } else if (grabber_->SessionCount() <= 0) {
        lbDiscState_->setText(QStringLiteral("Empty disc"));
        context_.ShowMessage(QStringLiteral("Disc is empty or drive not support this disc type!"));
    } else if (grabber_->DiscState() == audio::cd::DiscState::Unrecognised) {
        lbDiscState_->setText(QStringLiteral("Unrecognized"));
    } else {
        Log(QStringLiteral("CDDB ID: ") + QString::number(grabber_->CDDBID()));
        lbDiscState_->setText(MediaName(grabber_->MediaType()));
        if (lookupRequested_) {
            SetStatus(QStringLiteral("Query for FreeDB information"));
            Log(QStringLiteral("Query for FreeDB information"));
            const PublishedSettings& settings = context_.Settings();
            const settings_lists::ServerAddress address = settings_lists::ConfiguredFreeDbServer(
                settings.Server, settings.ServerHost, settings.Port);
            audio::TFreeDBInformation2 information;
            information.Server = serverHost_.isEmpty() ? address.Host : serverHost_;
            information.UseHttp = true;
            information.HttpPort = serverHost_.isEmpty() ? address.Port : serverPort_;
            information.TimeoutSeconds = std::max(1, (settings.TimeOut + 999) / 1000);
            information.UserEmail = settings.CddbEmail;
            information.UseMusicBrainz = settings.UseMusicBrainz;
            information.MusicBrainzUrl = settings.MusicBrainzUrl;
            grabber_->QueryFreeDB(information, 1);
        } else {
            ListTracks();
            SetStatus(QString());
            listed = true;
        }
    }
    if (!listed && !grabber_->QueryRunning()) tmSlide_->stop();
    EnableControls(true);
    QApplication::restoreOverrideCursor();
}

void TfrmRipper::FreeDBStatus(int status)
{
    using audio::cd::CddbAnswer;
    switch (status) {
    case CddbAnswer::kConnecting:
        EnableControls(false);
        SetStatus(QStringLiteral("Connecting to FreeDB server, please wait..."));
        break;
    case CddbAnswer::kQuerying:
        EnableControls(false);
        SetStatus(QStringLiteral("Quering for album entry..."));
        break;
    case CddbAnswer::kLoaded:
        EnableControls(true);
        SetStatus(grabber_->QuerySource() + QStringLiteral(" information loaded"));
        Log(grabber_->QuerySource() + QStringLiteral(" information loaded"));
        looked_ = LookedTexts();
        freeDbLoaded_ = true;
        ListTracks();
        SetStatus(QString());
        tmSlide_->stop();
        break;
    case CddbAnswer::kConnectionFailed:
    case CddbAnswer::kNoEntry:
    case CddbAnswer::kRefused:
        EnableControls(true);
        freeDbLoaded_ = false;
        ListTracks();
        SetStatus(QString());
        tmSlide_->stop();
        context_.ShowMessage(status == CddbAnswer::kNoEntry
                                 ? QStringLiteral("No FreeDB information available for this CD!")
                                 : grabber_->QueryFailure());
        break;
    default:
        break;
    }
}

// The texts the lookup found; of several MusicBrainz releases the one the user takes, the first
// when none is taken.
DiscTexts TfrmRipper::LookedTexts()
{
    const std::vector<audio::cd::MusicBrainzRelease>& releases = grabber_->MusicBrainzReleases();
    if (releases.empty()) return DiscTextsFromCddb(grabber_->FreeDbEntry());
    int chosen = 0;
    if (releases.size() > 1)
        chosen = context_.ChooseRow(QStringLiteral("Releases of this disc"), ReleaseChoiceHeaders(),
                                    ReleaseChoiceRows(releases));
    if (chosen < 0 || size_t(chosen) >= releases.size()) chosen = 0;
    const audio::cd::MusicBrainzRelease& release = releases[size_t(chosen)];
    Log(QStringLiteral("MusicBrainz release: %1 (%2)").arg(release.Title, release.Id));
    return DiscTextsFromMusicBrainz(release, grabber_->MusicBrainzDiscId(), grabber_->Toc());
}

void TfrmRipper::SlideTimer()
{
    lbOperation_->move(SlideStep(lbOperation_->x(), &slideRight_), lbOperation_->y());
}

void TfrmRipper::ListTracks()
{
    EnableControls(false);
    Log(QStringLiteral("Refreshing track list view..."));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    listing_ = true;
    const bool looked = freeDbLoaded_ && looked_;
    disc_ = ListDisc(*grabber_, looked ? &*looked_ : nullptr);
    edAlbum_->setText(disc_.Album);
    edArtist_->setText(disc_.Artist);
    cboxGenre_->setEditText(disc_.Genre);
    edYear_->setText(QString::number(looked ? disc_.Year : QDate::currentDate().year()));
    discAlbum_ = edAlbum_->text();
    discArtist_ = edArtist_->text();
    lvTrackList_->clear();
    for (const ListedTrack& track : disc_.Tracks) {
        const RipTrack& rip = track.Rip;
        grabber_->SetCurrentSession(rip.Session);
        grabber_->SetCurrentTrack(rip.Track);
        // The first session shows the disc's own numbers (an image may start at track 4, or
        // with a hidden track 00); a later session counts again from 01.
        const int number = rip.Session == 0 ? track.Number : rip.Track + 1;
        auto* item =
            new QTreeWidgetItem({TwoDigits(number), rip.Artist, rip.Title, QStringLiteral("AUDIO"),
                                 TrackLengthText(grabber_->TrackMinutes(), grabber_->TrackSeconds(),
                                                 grabber_->TrackFrames()),
                                 QStringLiteral("0%")});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(kNumber, Qt::Checked);
        item->setData(kNumber, kAlbumRole, rip.Album);
        item->setData(kNumber, kArtistRole, rip.Artist);
        item->setData(kNumber, kTitleRole, rip.Title);
        lvTrackList_->addTopLevelItem(item);
    }
    listing_ = false;
    if (lvTrackList_->topLevelItemCount() > 0)
        lvTrackList_->setCurrentItem(lvTrackList_->topLevelItem(0));
    else
        RowSelected();
    EnableControls(true);
    SetStatus(QString());
    QApplication::restoreOverrideCursor();
}

void TfrmRipper::EnableFields()
{
    tbVolume_->setEnabled(true);
    tbPosition_->setEnabled(true);
    RowSelected();
}

void TfrmRipper::RowSelected()
{
    if (listing_ || job_) return;
    QTreeWidgetItem* item = lvTrackList_->currentItem();
    const bool selected = item && item->isSelected();
    for (QWidget* field : {static_cast<QWidget*>(edAlbum_), static_cast<QWidget*>(edArtist_),
                           static_cast<QWidget*>(edTitle_), static_cast<QWidget*>(edYear_),
                           static_cast<QWidget*>(cboxGenre_)})
        field->setEnabled(selected);
    if (!selected) {
        playSession_ = playTrack_ = -1;
        return;
    }
    const RipTrack& listed = disc_.Tracks[size_t(lvTrackList_->indexOfTopLevelItem(item))].Rip;
    playSession_ = listed.Session;
    playTrack_ = listed.Track;
    edAlbum_->setText(item->data(kNumber, kAlbumRole).toString());
    edArtist_->setText(item->data(kNumber, kArtistRole).toString());
    edTitle_->setText(item->data(kNumber, kTitleRole).toString());
}

void TfrmRipper::AlbumEdited()
{
    SpreadEdit(kAlbumRole, -1, edAlbum_->text(), &discAlbum_);
}

void TfrmRipper::ArtistEdited()
{
    SpreadEdit(kArtistRole, kArtist, edArtist_->text(), &discArtist_);
}

// The rows that shared the edited row's text, and the disc's, follow the edit; `column` shows it.
void TfrmRipper::SpreadEdit(int role, int column, const QString& text, QString* disc)
{
    QTreeWidgetItem* item = lvTrackList_->currentItem();
    if (!item || !item->isSelected()) return;
    const QString before = item->data(kNumber, role).toString();
    QStringList texts;
    for (int r = 0; r < lvTrackList_->topLevelItemCount(); ++r)
        texts << Row(r)->data(kNumber, role).toString();
    texts << *disc;
    SpreadDiscText(texts, before, text);
    for (int r = 0; r < lvTrackList_->topLevelItemCount(); ++r) {
        Row(r)->setData(kNumber, role, texts[r]);
        if (column >= 0) Row(r)->setText(column, texts[r]);
    }
    *disc = texts.back();
}

void TfrmRipper::TitleEdited()
{
    if (QTreeWidgetItem* item = lvTrackList_->currentItem(); item && item->isSelected()) {
        item->setText(kTitle, edTitle_->text());
        item->setData(kNumber, kTitleRole, edTitle_->text());
    }
}

void TfrmRipper::btnSelectAllClick()
{
    for (int r = 0; r < lvTrackList_->topLevelItemCount(); ++r)
        Row(r)->setCheckState(kNumber, Qt::Checked);
}

void TfrmRipper::btnSelectNoneClick()
{
    for (int r = 0; r < lvTrackList_->topLevelItemCount(); ++r)
        Row(r)->setCheckState(kNumber, Qt::Unchecked);
}

void TfrmRipper::btnInvertClick()
{
    for (int r = 0; r < lvTrackList_->topLevelItemCount(); ++r)
        Row(r)->setCheckState(kNumber, Row(r)->checkState(kNumber) == Qt::Checked ? Qt::Unchecked
                                                                                  : Qt::Checked);
}

void TfrmRipper::MediaChange()
{
    Log(grabber_->DiscState() != audio::cd::DiscState::None ? QStringLiteral("Insert disc")
                                                            : QStringLiteral("Eject disc"));
    freeDbLoaded_ = false;
    ReadDisc();
}

void TfrmRipper::btnPlayClick()
{
    if (extractionIndex_ != -1 || playSession_ < 0) return;
    discPlayer_->Play(playSession_, playTrack_);
}

void TfrmRipper::btnStopClick()
{
    discPlayer_->Stop();
}

void TfrmRipper::PlayStopped()
{
    btnPlay_->setEnabled(true);
    btnStop_->setEnabled(false);
    tbPosition_->setValue(0);
    grabber_->SetGrabMode(GrabModeAt(cboxGrabMode_->currentIndex()));
}

void TfrmRipper::btnExtractClick()
{
    if (job_) return;
    discPlayer_->StopSilently();
    RipRequest request;
    for (int r = 0; r < lvTrackList_->topLevelItemCount(); ++r) {
        QTreeWidgetItem* item = Row(r);
        if (item->checkState(kNumber) != Qt::Checked) continue;
        // The listing's tags go with the texts as the rows now show them.
        RipTrack track = disc_.Tracks[size_t(r)].Rip;
        track.Album = item->data(kNumber, kAlbumRole).toString();
        track.Artist = item->data(kNumber, kArtistRole).toString();
        track.Title = item->data(kNumber, kTitleRole).toString();
        request.Tracks.push_back(std::move(track));
    }
    if (request.Tracks.empty()) {
        context_.ShowMessage(QStringLiteral("Please select track(s) first."));
        return;
    }
    request.Device = grabber_->DriveDevice();
    request.Format = format_;
    request.GrabMode = GrabModeAt(cboxGrabMode_->currentIndex());
    request.ReadOffset = ReadOffsetOf(context_.Settings().ReadOffsets, grabber_->DriveVendor(),
                                      grabber_->DriveProduct(), grabber_->DriveIsImage());
    request.Effects = hasAnyEffect_ ? hasAnyEffect_() : context_.HasAnyEffect();
    request.EffectChain = context_.Effects();
    request.Pattern = context_.CustomPattern();
    request.Year = edYear_->text().toInt();
    request.Genre = cboxGenre_->currentText().trimmed();
    request.DiscAlbum = discAlbum_;
    request.DiscArtist = discArtist_;
    // The window holds the tray lock and ejects itself, past its own lock.
    request.AccurateRipUrl = context_.Settings().AccurateRipUrl;
    request.ReleaseId = disc_.ReleaseId;
    request.LookupTimeoutSeconds = std::max(1, (context_.Settings().TimeOut + 999) / 1000);
    for (int r = 0; r < lvTrackList_->topLevelItemCount(); ++r)
        Row(r)->setText(kPercent, QStringLiteral("0%"));

    // The run keeps this copy: options confirmed meanwhile apply from the next run on.
    job_ = std::make_unique<RipJob>(
        std::move(request),
        WithNormalizePosition(context_.Settings(), cboxNormalize_->currentIndex()));
    if (effectsPass_) job_->SetEffectsPass(effectsPass_);
    if (jobHook_) jobHook_(*job_);
    connect(job_.get(), &RipJob::Log, this, &TfrmRipper::Log);
    connect(job_.get(), &RipJob::TrackProgress, this, &TfrmRipper::RipProgress);
    connect(job_.get(), &RipJob::EffectRunning, progress_, &TfrmRProgress::SetEffectName);
    connect(job_.get(), &RipJob::StatusChanged, this,
            [this](int row, const QString& text) { Row(row)->setText(kPercent, text); });
    connect(job_.get(), &RipJob::GrabRetry, this, [this] {
        if (scratchedShown_) return;
        scratchedShown_ = true;
        context_.ShowMessage(
            QStringLiteral("AudioCDGrabber detects that this CD may be scratched. Please set "
                           "the options for grabbing old or scratched CDs."));
    });
    connect(job_.get(), &RipJob::Finished, this, &TfrmRipper::RipFinished);
    EnableControls(false);
    // The texts of a run are taken; edits during it would reach no file.
    for (QWidget* field : {static_cast<QWidget*>(edAlbum_), static_cast<QWidget*>(edArtist_),
                           static_cast<QWidget*>(edTitle_), static_cast<QWidget*>(cboxGenre_),
                           static_cast<QWidget*>(edYear_), static_cast<QWidget*>(tbVolume_),
                           static_cast<QWidget*>(tbPosition_)})
        field->setEnabled(false);
    extractionIndex_ = 0;
    if (!job_->Start()) {
        const QString reason = job_->ErrorText();
        job_.reset();
        extractionIndex_ = -1;
        EnableControls(true);
        EnableFields();
        context_.ShowMessage(QStringLiteral("The tracks cannot be extracted: %1.").arg(reason));
        return;
    }
    // The machine stays awake while the disc is read; the lock goes when the rip ends.
    sleepLock_ = std::make_unique<platform::SleepInhibitor>(QStringLiteral("Ripping an audio CD"));
    if (job_) progress_->exec();
}

void TfrmRipper::RipProgress(int job, int row, int track, int total)
{
    extractionIndex_ = job;
    progress_->SetCurrent(track);
    progress_->SetTotal(total);
    if (QTreeWidgetItem* item = Row(row))
        item->setText(kPercent, QString::number(progress_->Current()) + QLatin1Char('%'));
}

void TfrmRipper::CancelRip()
{
    if (job_) job_->Cancel();
    progress_->done(QDialog::Rejected);
}

void TfrmRipper::RipFinished(JobOutcome outcome)
{
    const QString reason = job_ ? job_->ErrorText() : QString();
    const int ripped = job_ ? int(job_->Results().size()) : 0;
    QStringList written;
    if (job_)
        for (const RipResult& result : job_->Results())
            written << result.Path;
    job_.release()->deleteLater();
    sleepLock_.reset();
    extractionIndex_ = -1;
    if (chkAutoEject_->isChecked()) {
        grabber_->UnlockTray();
        grabber_->EjectTray();
        ApplyTrayLock();
    }
    if (outcome != JobOutcome::Done) {
        progress_->SetCurrent(0);
        progress_->SetTotal(0);
    }
    if (progress_->isVisible()) progress_->done(QDialog::Accepted);
    lvTrackList_->viewport()->update();
    EnableControls(true);
    EnableFields();
    if (outcome == JobOutcome::Done) {
        NotifyRunEnded(this, context_.Notifier(), QStringLiteral("Extraction finished"),
                       RipEndedText(ripped, context_.Settings().RipOutputPath));
        const WrittenPlace place = WrittenPlaceOf(written);
        context_.ShowFinished(QStringLiteral("Extraction finished\n") + place.Text, place.Folder);
    }
    if (outcome == JobOutcome::Failed) {
        NotifyRunEnded(this, context_.Notifier(), QStringLiteral("Extraction failed"), reason);
        context_.ShowMessage(QStringLiteral("Extraction failed: %1").arg(reason));
    }
}

void TfrmRipper::btnAdvanceClick()
{
    context_.OpenEffects();
}

void TfrmRipper::btnFolderClick()
{
    platform::ShellOpen(context_.Settings().RipOutputPath);
}

void TfrmRipper::btnOptionsClick()
{
    context_.OpenOptions();
}

void TfrmRipper::btnHelpClick()
{
    platform::ShellOpen(platform::ProgramFolder() + QStringLiteral("ZULHelp.chm"));
}

void TfrmRipper::btnHomeClick()
{
    platform::OpenHelp(QStringLiteral("about.html"));
}

void TfrmRipper::reject()
{
    if (job_) {
        CancelRip();
        return;
    }
    discPlayer_->StopSilently();
    grabber_->Finalize();
    QDialog::reject();
}
