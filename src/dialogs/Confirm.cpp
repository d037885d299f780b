#include "dialogs/Confirm.h"

#include "platform/Desktop.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <utility>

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
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    // A text wider than the screen allows wraps, long paths after their slashes too.
    lbMessage_->setWordWrap(false);
    lbMessage_->setMinimumSize(0, 0);
    lbMessage_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    lbMessage_->setText(text_);
    lbMessage_->adjustSize();
    const int widest = ConfirmLabelLimit(area.width());
    if (lbMessage_->width() > widest) {
        lbMessage_->setText(QString(text_).replace('/', QStringLiteral("/\u200B")));
        lbMessage_->setWordWrap(true);
        lbMessage_->setFixedWidth(widest);
        lbMessage_->setFixedHeight(lbMessage_->heightForWidth(widest));
    }
    layout_ = ComputeConfirmLayout(lbMessage_->width(), lbMessage_->height(), messageMode_,
                                   area.width(), !folder_.isEmpty());

    // Placed centred at the design size first; only the horizontal position follows the resize.
    const int top = (area.height() - kConfirmDesignHeight) / 2;
    setWindowTitle(title_.isEmpty() ? layout_.Title : title_);
    setGeometry(layout_.WindowLeft, top, layout_.WindowWidth, layout_.WindowHeight);
    // The label sits in the upper part of the area above the buttons.
    lbMessage_->move(layout_.LabelLeft, (layout_.ButtonTop - lbMessage_->height()) / 2);
    btnYes_->setVisible(layout_.FirstVisible);
    btnYes_->setText(layout_.FirstCaption);
    btnYes_->move(layout_.FirstLeft, layout_.ButtonTop);
    btnNo_->setText(layout_.SecondCaption);
    btnNo_->move(layout_.SecondLeft, layout_.ButtonTop);
    // A message's default is its "Ok"; a question's its "Yes".
    (layout_.FirstVisible && !messageMode_ ? btnYes_ : btnNo_)->setDefault(true);
}

int TfrmConfirm::ShowModal()
{
    ApplyLayout();
    int result = answerHook_ ? answerHook_(*this) : exec();
    const QString folder = std::exchange(folder_, QString());
    if (result != kYes && result != kNo) result = kCancel;
    if (result == kYes && messageMode_ && !folder.isEmpty()) platform::ShellOpen(folder);
    return result;
}
