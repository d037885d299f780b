#pragma once

#include "dialogs/ConfirmLayout.h"

#include <QDialog>
#include <functional>
#include <utility>

class QLabel;
class QPushButton;

// The one message and yes/no dialog of the program. Callers set the text and the mode before
// every showing (both keep their last values) and act only on kYes.
class TfrmConfirm : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kYes = 6;
    static constexpr int kNo = 7;
    static constexpr int kCancel = 2; // closed by the title bar

    explicit TfrmConfirm(QWidget* parent = nullptr);

    void SetConfirmMessage(const QString& text) { text_ = text; }
    void SetMessageMode(bool messageMode) { messageMode_ = messageMode; }
    // A message that names where a run wrote: "Open folder" beside "Ok" opens `folder`. Empty
    // (as after every showing) gives the plain message.
    void SetFolderToOpen(const QString& folder) { folder_ = folder; }
    const QString& FolderToOpen() const { return folder_; }
    // A title of the question's own instead of "Message" / "Confirm"; empty gives those back.
    void SetTitle(const QString& title) { title_ = title; }
    bool MessageMode() const { return messageMode_; }
    const QString& Text() const { return text_; }

    // Lays the window out for the current text and mode and shows it modally.
    int ShowModal();
    const ConfirmLayout& Layout() const { return layout_; }

    // Tests answer the dialog through this hook instead of a person: when set, ShowModal lays the
    // window out, calls the hook and returns its result without waiting for input.
    using AnswerHook = std::function<int(const TfrmConfirm&)>;
    void SetAnswerHook(AnswerHook hook) { answerHook_ = std::move(hook); }

private:
    void ApplyLayout();

    QLabel* lbMessage_;
    QPushButton* btnYes_;
    QPushButton* btnNo_;
    QString text_;
    QString title_;
    QString folder_;
    bool messageMode_ = true;
    ConfirmLayout layout_;
    AnswerHook answerHook_;
};
