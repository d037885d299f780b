#include "options/PathSelect.h"

#include "options/OptionsRules.h"
#include "widgets/FolderTree.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TfrmPathSelect::TfrmPathSelect(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPathSelect"));
    setWindowTitle(QStringLiteral("Path Select"));
    setModal(true);

    tvFolders_ = new FolderTree(this);
    tvFolders_->setObjectName(QStringLiteral("tvFolders"));
    auto* btnOk = new QPushButton(QStringLiteral("Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    auto* btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnOk, &QPushButton::clicked, this, &TfrmPathSelect::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmPathSelect::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tvFolders_, 1);
    layout->addLayout(buttons);
    resize(360, 420);
}

QString TfrmPathSelect::Choose(const QString& startFolder)
{
    if (!startFolder.isEmpty()) tvFolders_->SelectFolder(startFolder);
    exec();
    return result_;
}

void TfrmPathSelect::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A choice of an earlier showing is never the answer of this one.
    if (!event->spontaneous()) result_.clear();
}

void TfrmPathSelect::btnOkClick()
{
    result_ = WithOneTrailingSeparator(tvFolders_->SelectedFolder());
    accept();
}

void TfrmPathSelect::done(int result)
{
    if (result != Accepted) result_.clear();
    QDialog::done(result);
}
