#include "options/Options.h"

#include "jobs/OffsetFindJob.h"
#include "options/OptionsPages.h"
#include "options/OptionsRules.h"
#include "options/PathSelect.h"
#include "settings/CustomPattern.h"
#include "shell/WindowContext.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

TfrmOptions::TfrmOptions(WindowContext& context, QWidget* parent)
    : QDialog(parent), context_(context), store_(context.Store()), drives_(&audio::cd::SystemDrives)
{
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Options"));
    setModal(true);

    OptionsPageActions actions;
    actions.chooseFolder = [this](QLineEdit* field) { ChooseOutputFolder(field); };
    actions.setCustomPattern = [this](QLineEdit* field) { SetCustomPattern(field); };
    actions.listDrives = [this] { return drives_(); };
    actions.findOffset = [this](const audio::cd::CdDrive& drive, QSpinBox* box,
                                QPushButton* button) { FindReadOffset(drive, box, button); };
    pages_ = MakeOptionsPages(bindings_, actions, this);

    auto* btnDefault = new QPushButton(QStringLiteral("&Default"), this);
    btnDefault->setObjectName(QStringLiteral("btnDefault"));
    btnDefault->setToolTip(QStringLiteral("Set all setting to default"));
    auto* btnOk = new QPushButton(QStringLiteral("&Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    auto* btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnDefault, &QPushButton::clicked, this, &TfrmOptions::btnDefaultClick);
    connect(btnOk, &QPushButton::clicked, this, &TfrmOptions::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmOptions::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnDefault);
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_, 1);
    layout->addLayout(buttons);

    bindings_.Show(store_.Values());
    snapshot_ = store_.Values();
    resize(680, 400);
}

TfrmOptions::~TfrmOptions() = default;

void TfrmOptions::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous()) return; // shown again by the window system, not opened
    // The store is the truth: start from what it holds now.
    snapshot_ = store_.Values();
    bindings_.Show(snapshot_);
    confirmed_ = false;
    publishedUnsaved_ = false;
}

void TfrmOptions::done(int result)
{
    if (offsetJob_) offsetJob_->Cancel();
    if (!confirmed_) {
        store_.Values() = snapshot_;
        bindings_.Show(snapshot_);
        if (publishedUnsaved_) store_.Publish();
        publishedUnsaved_ = false;
    }
    QDialog::done(result);
}

void TfrmOptions::btnOkClick()
{
    StoredSettings values = store_.Values();
    bindings_.Take(values);
    store_.Values() = values;
    const StoreResult result = store_.Confirm();
    if (!result) {
        // A failed write comes after the publishing; a text that is not a number before it.
        if (result.kind == StoreResult::WriteFailed) publishedUnsaved_ = true;
        context_.ShowMessage(result.message);
        return;
    }
    confirmed_ = true;
    publishedUnsaved_ = false;
    accept();
}

void TfrmOptions::btnDefaultClick()
{
    // The store's reset also makes the output folders it names; its values stay as they were
    // until "&Ok".
    const StoredSettings current = store_.Values();
    store_.ResetToFactory();
    const StoredSettings factory = store_.Values();
    store_.Values() = current;
    bindings_.Show(factory);
}

void TfrmOptions::ChooseOutputFolder(QLineEdit* pathField)
{
    const QString folder = context_.PathSelectWindow().Choose(pathField->text().trimmed());
    if (folder.isEmpty()) return;
    if (!FolderTakesFiles(folder)) {
        context_.ShowMessage(QStringLiteral("The path can't set as output path"));
        return;
    }
    pathField->setText(folder);
}

void TfrmOptions::SetCustomPattern(QLineEdit* customField)
{
    context_.OpenCustomFileName();
    customField->setText(context_.CustomPattern().DisplayText());
}

bool TfrmOptions::SaveAtExit()
{
    const StoreResult result = store_.Save();
    if (!result) context_.ShowMessage(result.message);
    return bool(result);
}

void TfrmOptions::ShowMessage(const QString& text)
{
    context_.ShowMessage(text);
}

void TfrmOptions::FindReadOffset(const audio::cd::CdDrive& drive, QSpinBox* offsetBox,
                                 QPushButton* button)
{
    if (offsetJob_) {
        context_.ShowMessage(QStringLiteral("A read offset is being searched already."));
        return;
    }
    OffsetFindRequest request;
    request.Drive = drive;
    request.AccurateRipUrl = context_.Settings().AccurateRipUrl;
    request.LookupTimeoutSeconds = std::max(1, (context_.Settings().TimeOut + 999) / 1000);
    offsetJob_ = std::make_unique<OffsetFindJob>(std::move(request));
    // The row may be listed anew during the search.
    const QPointer<QSpinBox> box(offsetBox);
    const QPointer<QPushButton> row(button);
    const QString caption = button->text();
    const QString model = DriveOffsetKey(drive.Vendor, drive.Product);
    connect(offsetJob_.get(), &Job::Progress, this, [row](int percent) {
        if (row) row->setText(QStringLiteral("%1%").arg(percent));
    });
    connect(offsetJob_.get(), &Job::Finished, this, [this, box, row, caption, model] {
        if (row) {
            row->setText(caption);
            row->setEnabled(true);
        }
        ReadOffsetFound(model, box);
    });
    if (!offsetJob_->Start()) {
        context_.ShowMessage(QStringLiteral("The read offset cannot be searched: ") +
                             offsetJob_->ErrorText());
        offsetJob_.reset();
        return;
    }
    button->setEnabled(false);
}

void TfrmOptions::ReadOffsetFound(const QString& model, QPointer<QSpinBox> offsetBox)
{
    // Taken out first: the job is deleted after the signal that called here has returned.
    OffsetFindJob* job = offsetJob_.release();
    job->deleteLater();
    if (job->Outcome() == JobOutcome::Canceled) return;
    if (job->Outcome() != JobOutcome::Done) {
        context_.ShowMessage(QStringLiteral("The read offset was not found: ") + job->ErrorText());
        return;
    }
    const int searched = int(job->SearchedTracks().size());
    QStringList lines;
    for (const audio::cd::OffsetFinding& finding : job->Findings())
        lines << OffsetFindingText(finding, searched);
    const std::optional<int> agreed = AgreedOffset(job->Findings(), searched);
    if (!agreed || !offsetBox) {
        lines << (job->Findings().empty()
                      ? QStringLiteral("No read offset within %1 samples either way makes the "
                                       "tracks match the AccurateRip database.")
                            .arg(audio::cd::kOffsetSearchFrames)
                      : QStringLiteral("The tracks agree on no single offset."));
        context_.ShowMessage(lines.join(QLatin1Char('\n')));
        return;
    }
    lines << QString()
          << QStringLiteral("Use %1 samples as the read offset correction of %2?")
                 .arg(ReadOffsetText(*agreed), model);
    if (context_.AskYesNo(lines.join(QLatin1Char('\n')), QStringLiteral("Read offset")))
        offsetBox->setValue(*agreed);
}
