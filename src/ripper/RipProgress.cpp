#include "ripper/RipProgress.h"

#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QProgressBar* GroupBar(QWidget* parent, QVBoxLayout* layout, const QString& title, const char* name)
{
    auto* group = new QGroupBox(title, parent);
    auto* bar = new QProgressBar(group);
    bar->setObjectName(QLatin1String(name));
    bar->setRange(0, 100);
    bar->setTextVisible(true);
    auto* inner = new QVBoxLayout(group);
    inner->addWidget(bar);
    layout->addWidget(group);
    return bar;
}
} // namespace

TfrmRProgress::TfrmRProgress(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRProgress"));
    setWindowTitle(QStringLiteral("   Extracting..."));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    pbCurrent_ = GroupBar(this, layout, QStringLiteral("Current"), "pbCurrent");
    pbTotal_ = GroupBar(this, layout, QStringLiteral("Total"), "pbTotal");
    lbEffect_ = new QLabel(this);
    lbEffect_->setObjectName(QStringLiteral("lbEffect"));
    layout->addWidget(lbEffect_);
    btnCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));
    layout->addWidget(btnCancel_, 0, Qt::AlignHCenter);
    connect(btnCancel_, &QPushButton::clicked, this, &TfrmRProgress::CancelClicked);
    resize(420, 220);
}

void TfrmRProgress::SetCurrent(int percent)
{
    pbCurrent_->setValue(std::clamp(percent, 0, 100));
}

void TfrmRProgress::SetTotal(int percent)
{
    pbTotal_->setValue(std::clamp(percent, 0, 100));
}

int TfrmRProgress::Current() const
{
    return pbCurrent_->value();
}

int TfrmRProgress::Total() const
{
    return pbTotal_->value();
}

void TfrmRProgress::SetEffectName(const QString& name)
{
    lbEffect_->setText(name);
    lbEffect_->repaint();
}

void TfrmRProgress::SetCancelEnabled(bool enabled)
{
    btnCancel_->setEnabled(enabled);
}

void TfrmRProgress::showEvent(QShowEvent* event)
{
    SetCurrent(0);
    SetTotal(0);
    lbEffect_->clear();
    btnCancel_->setText(QStringLiteral("Cancel"));
    btnCancel_->setEnabled(true);
    QDialog::showEvent(event);
}

void TfrmRProgress::reject()
{
    emit CancelClicked();
}
