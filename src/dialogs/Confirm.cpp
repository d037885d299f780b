#include "dialogs/Confirm.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {
TfrmConfirm::AnswerHook& Hook()
{
    static TfrmConfirm::AnswerHook hook;
    return hook;
}
} // namespace

void TfrmConfirm::SetAnswerHook(AnswerHook hook)
{
    Hook() = std::move(hook);
}

TfrmConfirm::TfrmConfirm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmConfirm"));
    setModal(true);
    lbMessage_ = new QLabel(this);
    lbMessage_->setObjectName(QStringLiteral("lbMessage"));
    btnYes_ = new QPushButton(QStringLiteral("&Yes"), this);
    btnYes_->setObjectName(QStringLiteral("btnYes"));
    btnNo_ = new QPushButton(QStringLiteral("&No"), this);
    btnNo_->setObjectName(QStringLiteral("btnNo"));
    for (QPushButton* button : {btnYes_, btnNo_})
        button->setFixedSize(kConfirmButtonWidth, kConfirmButtonHeight);
    connect(btnYes_, &QPushButton::clicked, this, [this] { done(kYes); });
    connect(btnNo_, &QPushButton::clicked, this, [this] { done(kNo); });
    resize(kConfirmDesignWidth, kConfirmDesignHeight);
}

void TfrmConfirm::ApplyLayout()
{
    lbMessage_->setText(text_);
    lbMessage_->adjustSize();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    layout_ =
        ComputeConfirmLayout(lbMessage_->width(), lbMessage_->height(), messageMode_, area.width());

    // Placed centred at the design size first; only the horizontal position follows the resize.
    const int top = (area.height() - kConfirmDesignHeight) / 2;
    setWindowTitle(layout_.Title);
    setGeometry(layout_.WindowLeft, top, layout_.WindowWidth, layout_.WindowHeight);
    // The label sits in the upper part of the area above the buttons.
    lbMessage_->move(layout_.LabelLeft, (layout_.ButtonTop - lbMessage_->height()) / 2);
    btnYes_->setVisible(layout_.FirstVisible);
    btnYes_->move(layout_.FirstLeft, layout_.ButtonTop);
    btnNo_->setText(layout_.SecondCaption);
    btnNo_->move(layout_.SecondLeft, layout_.ButtonTop);
    (layout_.FirstVisible ? btnYes_ : btnNo_)->setDefault(true);
}

int TfrmConfirm::ShowModal()
{
    ApplyLayout();
    if (Hook()) return Hook()(*this);
    const int result = exec();
    return result == kYes || result == kNo ? result : kCancel;
}
