#include "burner/Device.h"

#include "burner/BurnerState.h"
#include "burner/EraseProgress.h"
#include "jobs/BurnerDrives.h"
#include "jobs/EraseJob.h"
#include "shell/WindowContext.h"
#include "widgets/ToolWindowControls.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

const QString TfrmDevice::kNoDrives = QStringLiteral("-- No burning drives available --");

TfrmDevice::TfrmDevice(WindowContext& context, QWidget* parent) : QDialog(parent), context_(context)
{
    setObjectName(QStringLiteral("frmDevice"));
    setWindowTitle(QStringLiteral("Vireo Audio Converter: Device"));
    setModal(true);

    auto* target = new QGroupBox(QStringLiteral("Target:"), this);
    auto* grid = new QGridLayout(target);
    cboxDevices_ = new QComboBox(target);
    cboxDevices_->setObjectName(QStringLiteral("cboxDevices"));
    cboxDevices_->setMinimumWidth(280);
    auto* btnEject =
        MakeWindowButton(target, "btnEject", QStringLiteral("Eject Device"), Glyph::Eject);
    auto* btnCloseTray =
        MakeWindowButton(target, "btnCloseTray", QStringLiteral("Close Device"), Glyph::CloseTray);
    edImageFolder_ = new QLineEdit(target);
    edImageFolder_->setObjectName(QStringLiteral("edImageFolder"));
    edImageFolder_->setPlaceholderText(QStringLiteral("a folder for disc images"));
    auto* btnImageFolder = MakeWindowButton(
        target, "btnImageFolder", QStringLiteral("Choose the disc image folder"), Glyph::Folder);
    grid->addWidget(new QLabel(QStringLiteral("Burner:"), target), 0, 0);
    grid->addWidget(cboxDevices_, 0, 1);
    grid->addWidget(btnEject, 0, 2);
    grid->addWidget(btnCloseTray, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Image folder:"), target), 1, 0);
    grid->addWidget(edImageFolder_, 1, 1);
    grid->addWidget(btnImageFolder, 1, 2);
    connect(btnEject, &QToolButton::clicked, this, &TfrmDevice::btnEjectClick);
    connect(btnCloseTray, &QToolButton::clicked, this, &TfrmDevice::btnCloseTrayClick);
    connect(btnImageFolder, &QToolButton::clicked, this, &TfrmDevice::btnImageFolderClick);

    auto makeButton = [this](const char* name, const QString& text) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(QLatin1String(name));
        return button;
    };
    QPushButton* btnEraseFull = makeButton("btnEraseFull", QStringLiteral("Erase (Full)"));
    QPushButton* btnEraseQuick = makeButton("btnEraseQuick", QStringLiteral("Erase (Quick)"));
    QPushButton* btnOk = makeButton("btnOk", QStringLiteral("Ok"));
    QPushButton* btnCancel = makeButton("btnCancel", QStringLiteral("Cancel"));
    // Enter and the first focus go to Ok: erasing takes a deliberate click.
    for (QPushButton* erase : {btnEraseFull, btnEraseQuick})
        erase->setAutoDefault(false);
    btnOk->setDefault(true);
    connect(btnEraseFull, &QPushButton::clicked, this, [this] { btnEraseClick(false); });
    connect(btnEraseQuick, &QPushButton::clicked, this, [this] { btnEraseClick(true); });
    connect(btnOk, &QPushButton::clicked, this, &TfrmDevice::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmDevice::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnEraseFull);
    buttons->addWidget(btnEraseQuick);
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(target);
    layout->addLayout(buttons);
}

void TfrmDevice::Attach(BurnerState* state)
{
    state_ = state;
}

void TfrmDevice::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    rediscovered_ = false;
    findChild<QPushButton*>(QStringLiteral("btnOk"))->setFocus();
    if (state_) edImageFolder_->setText(state_->ImageFolder);
    FillDrives();
}

void TfrmDevice::FillDrives()
{
    cboxDevices_->clear();
    if (!state_ || state_->BurnDevices.isEmpty()) {
        cboxDevices_->addItem(kNoDrives);
        return;
    }
    cboxDevices_->addItems(state_->BurnDevices);
    const int selected = state_->SelectedDevice;
    cboxDevices_->setCurrentIndex(selected >= 0 && selected < cboxDevices_->count() ? selected : 0);
}

void TfrmDevice::btnOkClick()
{
    if (!state_) return;
    try {
        const QString folder = edImageFolder_->text().trimmed();
        if (folder != state_->ImageFolder) {
            // Another image folder is another drive: find the writers again and take the image
            // recorder, which is what the user just pointed at.
            state_->ImageFolder = folder;
            const EngineSetup setup = InitEngine(state_->MFox, folder);
            for (const QString& message : setup.Messages)
                context_.ShowMessage(message);
            state_->BurnDevices = setup.BurnDevices;
            const int image = FindImageDevice(state_->BurnDevices);
            FillDrives();
            if (image >= 0) cboxDevices_->setCurrentIndex(image);
            rediscovered_ = true;
        }
        if (!state_->BurnDevices.isEmpty()) {
            state_->SelectedDevice = cboxDevices_->currentIndex();
            state_->MFox.SelectDevice(state_->SelectedLetter());
        }
    } catch (const EFoxBurnerSDK& error) {
        context_.ShowMessage(error.Message());
    }
    accept();
}

bool TfrmDevice::SelectListedDrive()
{
    if (!state_ || state_->BurnDevices.isEmpty()) return false;
    return state_->MFox.SelectDevice(DeviceLetter(cboxDevices_->currentText()));
}

void TfrmDevice::btnEjectClick()
{
    try {
        if (SelectListedDrive()) state_->MFox.EjectDisc();
    } catch (const EFoxBurnerSDK& error) {
        context_.ShowMessage(error.Message());
    }
}

void TfrmDevice::btnCloseTrayClick()
{
    try {
        if (SelectListedDrive()) state_->MFox.CloseTray();
    } catch (const EFoxBurnerSDK& error) {
        context_.ShowMessage(error.Message());
    }
}

void TfrmDevice::btnEraseClick(bool quick)
{
    if (!state_) return;
    EraseJob job(state_->MFox, quick);
    if (!job.Start()) {
        context_.ShowMessage(job.ErrorText());
        return;
    }
    TfrmEraseProgress* progress = &context_.EraseProgressWindow();
    progress->Follow(&state_->MFox, &job);
    progress->exec();
}

void TfrmDevice::btnImageFolderClick()
{
    const QString folder = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Disc image folder"), edImageFolder_->text());
    if (!folder.isEmpty()) edImageFolder_->setText(folder);
}
