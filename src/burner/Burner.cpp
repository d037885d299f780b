#include "burner/Burner.h"

#include "audio/AudioInformation2.h"
#include "burner/Burning.h"
#include "burner/CapacityBar.h"
#include "burner/Device.h"
#include "core/Helpers.h"
#include "jobs/BurnJob.h"
#include "jobs/BurnProjectFile.h"
#include "jobs/BurnerDrives.h"
#include "jobs/DiscType.h"
#include "platform/Desktop.h"
#include "platform/DeviceMonitor.h"
#include "platform/ProgramFolder.h"
#include "shell/WindowContext.h"
#include "widgets/FolderListing.h"
#include "widgets/ReportList.h"
#include "widgets/SourcePanel.h"
#include "widgets/ToolWindowControls.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kSaveQuestion =
    QStringLiteral("Current project has not been saved. Would you like to save it?");
const QString kProjectFilter = QStringLiteral("Audio files list (*.vpl)");

} // namespace

QString BurnerState::SelectedDeviceName() const
{
    if (BurnDevices.isEmpty()) return QString();
    const int position =
        SelectedDevice >= 0 && SelectedDevice < BurnDevices.size() ? SelectedDevice : 0;
    return BurnDevices[position];
}

uint8_t BurnerState::SelectedLetter() const
{
    return BurnDevices.isEmpty() ? 0 : DeviceLetter(SelectedDeviceName());
}

TfrmBurner::TfrmBurner(WindowContext& context, QWidget* parent) : QDialog(parent), context_(context)
{
    setObjectName(QStringLiteral("frmBurner"));
    setWindowTitle(QStringLiteral("Vireo Audio Converter: CD Burner"));
    setModal(true);
    state_.MFox.setObjectName(QStringLiteral("MFox"));
    state_.MFox.SetUseInternalAspiOnInit(true);
    TBurningOptions& options = state_.MFox.Options();
    options.SetSwitches(SwitchBit(osFinalize) | SwitchBit(osUnderrunProtection) |
                        SwitchBit(osEjectAfterBurn));
    BuildControls();
    deviceMonitor_ = std::make_unique<platform::DeviceMonitor>();
    connect(deviceMonitor_.get(), &platform::DeviceMonitor::MediaChanged, this,
            &TfrmBurner::DrivesChanged);
    connect(deviceMonitor_.get(), &platform::DeviceMonitor::DevicesChanged, this,
            &TfrmBurner::DrivesChanged);
}

TfrmBurner::~TfrmBurner() = default;

void TfrmBurner::BuildControls()
{
    SourcePanelConfig config;
    config.jobListName = QStringLiteral("lvAudioCDList");
    config.statusColumn = false;
    config.checkBoxes = false;
    config.summary = SourcePanelConfig::Summary::Joiner;
    config.scrollStrip = false;
    config.acceptFormat = [this](const QString& format) {
        return BurnTypeAccepts(listedPosition_ + 1, format);
    };
    panel_ = new TSourcePanel(config, this);
    connect(panel_, &TSourcePanel::ListChanged, this,
            [this](PanelListChange change, int count) { ListChanged(int(change), count); });

    capBar_ = new TMyCapBar(this);
    capBar_->SetBackground(TMyCapBar::MakeBackground());
    const QImage body = TMyCapBar::MakePicture(QColor(120, 190, 240), QColor(40, 120, 200));
    QImage left = TMyCapBar::MakePicture(QColor(120, 190, 240), QColor(40, 120, 200), 42);
    capBar_->SetNeedImages(left, body);
    capBar_->SetEdgeImage(TMyCapBar::MakePicture(QColor(255, 210, 120), QColor(235, 150, 30)));
    capBar_->SetOverImages(TMyCapBar::MakePicture(QColor(250, 130, 120), QColor(200, 40, 30)),
                           TMyCapBar::MakePicture(QColor(250, 130, 120), QColor(200, 40, 30)));
    capBar_->SetCapacityMB(700);
    capBar_->SetNeedMB(0);

    auto* typeLabel = new QLabel(QStringLiteral("Burn type:"), this);
    cboxBurnType_ = new QComboBox(this);
    cboxBurnType_->setObjectName(QStringLiteral("cboxBurnType"));
    cboxBurnType_->addItems(BurnTypeNames());
    cboxBurnType_->setToolTip(QStringLiteral("Select Output format"));
    cboxBurnType_->setMinimumWidth(100);
    connect(cboxBurnType_, &QComboBox::activated, this, &TfrmBurner::cboxBurnTypeChange);
    QToolButton* btnBurnType = MakeWindowButton(
        this, "btnBurnType", QStringLiteral("Select output format"), Glyph::DropDown);
    btnBurnType->setFixedSize(26, 28);
    connect(btnBurnType, &QToolButton::clicked, cboxBurnType_, &QComboBox::showPopup);

    auto makeButton = [this](const char* name, const QString& text) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(QLatin1String(name));
        return button;
    };
    btnStartBurn_ = makeButton("btnStartBurn", QStringLiteral("Start burn"));
    QPushButton* btnSelectDevice =
        makeButton("btnSelectDevice", QStringLiteral("Select Burning Device"));
    QPushButton* btnLoad = makeButton("btnLoadBurnList", QStringLiteral("Load Burning List"));
    QPushButton* btnSave = makeButton("btnSaveBurnList", QStringLiteral("Save Burning List"));
    QToolButton* btnHelp = MakeWindowButton(this, "btnHelp", QStringLiteral("Help"), Glyph::Help);
    QToolButton* btnClose =
        MakeWindowButton(this, "btnBurnerClose", QStringLiteral("Close"), Glyph::Close);
    connect(btnStartBurn_, &QPushButton::clicked, this, &TfrmBurner::btnStartBurnClick);
    connect(btnSelectDevice, &QPushButton::clicked, this, &TfrmBurner::btnSelectDeviceClick);
    connect(btnLoad, &QPushButton::clicked, this, &TfrmBurner::btnLoadBurnListClick);
    connect(btnSave, &QPushButton::clicked, this, &TfrmBurner::btnSaveBurnListClick);
    connect(btnHelp, &QToolButton::clicked, this, &TfrmBurner::btnHelpClick);
    connect(btnClose, &QToolButton::clicked, this, &TfrmBurner::reject);

    auto* controlRow = new QHBoxLayout;
    controlRow->setSpacing(6);
    controlRow->addWidget(typeLabel);
    controlRow->addWidget(cboxBurnType_);
    controlRow->addWidget(btnBurnType);
    controlRow->addSpacing(12);
    controlRow->addWidget(btnStartBurn_);
    controlRow->addWidget(btnSelectDevice);
    controlRow->addWidget(btnLoad);
    controlRow->addWidget(btnSave);
    controlRow->addStretch(1);
    controlRow->addWidget(btnHelp);
    controlRow->addWidget(btnClose);

    auto* column = new QWidget(this);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(6);
    columnLayout->addWidget(panel_, 1);
    auto* barRow = new QHBoxLayout;
    barRow->addStretch(1);
    barRow->addWidget(capBar_);
    columnLayout->addLayout(barRow);
    LayOutToolWindow(this, column, controlRow);
    RememberPanelWindow(this, QStringLiteral("Burner"), panel_);
}

int TfrmBurner::ListedBurnType() const
{
    return cboxBurnType_->currentIndex() + 1;
}

QStringList TfrmBurner::ProjectCaptions() const
{
    QStringList captions;
    for (int row = 0; row < panel_->JobCount(); ++row)
        captions << panel_->JobCaption(row);
    return captions;
}

ProjectSizeResult TfrmBurner::CurrentProjectSize() const
{
    const int listed = ListedBurnType();
    return MeasureProject(ProjectCaptions(), listed == kBurnAudioCd, listed == kBurnDataDisc);
}

void TfrmBurner::UpdateProjectInfo()
{
    const ProjectSizeResult size = CurrentProjectSize();
    capBar_->SetNeedMB(int(SizeInMB(size.Bytes)));
    capBar_->SetDuration(size.DurationMs);
}

void TfrmBurner::ListChanged(int change, int count)
{
    switch (PanelListChange(change)) {
    case PanelListChange::Add:
    case PanelListChange::AddAll:
    case PanelListChange::Remove:
    case PanelListChange::Move:
        if (count > 0) projectModified_ = true;
        break;
    case PanelListChange::RemoveAll:
        projectModified_ = false;
        break;
    }
    if (PanelListChange(change) != PanelListChange::Move) UpdateProjectInfo();
}

void TfrmBurner::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    InitEngine();
    panel_->WindowShown();
    // The burn type follows the list, so the folder filter, the size and the burn agree.
    state_.BurnType = ListedBurnType();
    RefreshMedium();
}

void TfrmBurner::InitEngine()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const EngineSetup setup = ::InitEngine(state_.MFox, state_.ImageFolder);
    state_.BurnDevices = setup.BurnDevices;
    QApplication::restoreOverrideCursor();
    for (const QString& message : setup.Messages)
        context_.ShowMessage(message);
}

void TfrmBurner::RefreshMedium()
{
    try {
        const MediumCheck check = ::RefreshMedium(state_.MFox, state_.BurnType);
        state_.DiscCode = check.DiscCode;
        if (!check.Message.isEmpty()) context_.ShowMessage(check.Message);
    } catch (const EFoxBurnerSDK& error) {
        state_.DiscCode = 0;
        context_.ShowMessage(error.Message());
    }
}

void TfrmBurner::DrivesChanged()
{
    if (!isVisible() || context_.BurningProgressWindow().Burning()) return;
    RefreshMedium();
}

void TfrmBurner::btnStartBurnClick()
{
    if (panel_->JobCount() == 0) {
        context_.ShowMessage(QStringLiteral("Please add files to project"));
        return;
    }
    RefreshMedium();
    if (DiscTypeForMedium(state_.DiscCode, state_.BurnType) != state_.BurnType) {
        const bool imageDrive = FindImageDevice(state_.BurnDevices) == state_.SelectedDevice;
        if (imageDrive && state_.ImageFolder.isEmpty()) {
            context_.ShowMessage(kNoImageFolder);
            return;
        }
        const bool closedImage = imageDrive && state_.MFox.Medium().Status == kMediumClosed;
        context_.ShowMessage(InsertDiscMessage(state_.BurnType, closedImage));
        return;
    }
    TfrmBurningProgress* progress = &context_.BurningProgressWindow();
    progress->Prepare(&state_, ProjectCaptions(), CurrentProjectSize().Bytes);
    progress->exec();
}

void TfrmBurner::btnSelectDeviceClick()
{
    TfrmDevice* device = &context_.DeviceWindow();
    device->Attach(&state_);
    if (device->exec() == QDialog::Accepted && device->DrivesRediscovered()) RefreshMedium();
}

QString TfrmBurner::ChooseFile(bool save)
{
    if (context_.FileChoice()) return context_.FileChoice()(save);
    QFileDialog dialog(this, save ? QStringLiteral("Save Burning List")
                                  : QStringLiteral("Load Burning List"));
    dialog.setNameFilter(kProjectFilter);
    dialog.setDefaultSuffix(QStringLiteral("vpl"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().first();
}

bool TfrmBurner::SaveProject(const QString& fileName, int position)
{
    const QString path = ProjectFileName(fileName);
    if (SaveBurnProject(path, position, ProjectCaptions())) return true;
    context_.ShowMessage(QStringLiteral("The burning list cannot be saved to %1").arg(path));
    return false;
}

void TfrmBurner::OfferToSave(int position)
{
    if (panel_->JobCount() == 0 || !projectModified_) return;
    if (!context_.AskYesNo(kSaveQuestion)) return;
    const QString name = ChooseFile(true);
    if (!name.isEmpty() && SaveProject(name, position)) projectModified_ = false;
}

void TfrmBurner::btnSaveBurnListClick()
{
    if (panel_->JobCount() == 0) return;
    const QString name = ChooseFile(true);
    if (!name.isEmpty() && SaveProject(name, cboxBurnType_->currentIndex()))
        projectModified_ = false;
}

void TfrmBurner::btnLoadBurnListClick()
{
    OfferToSave(cboxBurnType_->currentIndex());
    const QString name = ChooseFile(false);
    if (name.isEmpty()) return;
    LoadProject(name);
}

void TfrmBurner::LoadProject(const QString& fileName)
{
    const BurnProjectFile project = LoadBurnProject(fileName);
    if (!project.Error.isEmpty()) {
        context_.ShowMessage(project.Error);
        return;
    }
    panel_->JobList()->clear();
    panel_->ResetClickedJob();
    // A position the list does not have is taken as Audio CD, the list's first entry.
    const int position =
        project.Position >= 0 && project.Position < cboxBurnType_->count() ? project.Position : 0;
    cboxBurnType_->setCurrentIndex(position);
    listedPosition_ = position;
    audio::TAudioInformation2 information;
    information.SetUseWMA(true);
    for (const QString& path : project.Items) {
        const QFileInfo file(path);
        if (path.isEmpty() || !file.isFile()) continue;
        const FolderRow row = ReadFolderRow(information, file);
        if (row.format.isEmpty() && position + 1 != kBurnDataDisc) continue;
        panel_->AppendJob(path, row.format, row.duration, row.size);
    }
    panel_->ShowSummary();
    UpdateProjectInfo();
    state_.BurnType = position + 1;
}

void TfrmBurner::cboxBurnTypeChange(int position)
{
    const int oldBurnType = state_.BurnType;
    const int oldPosition = listedPosition_;
    listedPosition_ = position;
    panel_->ForgetFolder();
    panel_->ListFolder();
    if (position + 1 != oldBurnType) {
        state_.BurnType = position + 1;
        if (TypeChangeKeepsEntries(oldBurnType, state_.BurnType)) {
            KeepEntriesTheTypeTakes(oldPosition);
        } else {
            // Saved under the type the entries were gathered for.
            OfferToSave(oldPosition);
            projectModified_ = false;
            panel_->JobList()->clear();
            panel_->ResetClickedJob();
            panel_->ShowSummary();
        }
    }
    UpdateProjectInfo();
}

void TfrmBurner::KeepEntriesTheTypeTakes(int oldPosition)
{
    QStringList dropped;
    for (int row = 0; row < panel_->JobCount(); ++row)
        if (!BurnTypeAccepts(state_.BurnType, FormatOfFile(panel_->JobCaption(row))))
            dropped << panel_->JobCaption(row);
    if (dropped.isEmpty()) return;
    OfferToSave(oldPosition);
    for (int row = panel_->JobCount() - 1; row >= 0; --row)
        if (dropped.contains(panel_->JobCaption(row))) delete panel_->JobList()->topLevelItem(row);
    panel_->ResetClickedJob();
    panel_->ShowSummary();
    // What is left is no longer the project any file holds.
    projectModified_ = panel_->JobCount() > 0;
    UpdateProjectInfo();
    context_.ShowMessage(DroppedEntriesText(state_.BurnType, dropped));
}

void TfrmBurner::btnHelpClick()
{
    platform::ShellOpen(platform::ProgramFolder() + QStringLiteral("ZULHelp.chm"));
}

void TfrmBurner::reject()
{
    if (context_.BurningProgressWindow().Burning()) return;
    OfferToSave(cboxBurnType_->currentIndex());
    panel_->PreviewStop();
    state_.MFox.SetActive(false);
    state_.BurnDevices.clear();
    QDialog::reject();
}
