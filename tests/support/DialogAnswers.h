#pragma once
// For the window tests: answers the confirmation dialog for as long as it lives.

#include "dialogs/Confirm.h"

#include <QStringList>

namespace testsupport {

// Answers every message and question of the confirmation dialog with `answer` and records their
// texts, until it goes.
class DialogAnswers
{
public:
    explicit DialogAnswers(int answer)
    {
        TfrmConfirm::SetAnswerHook([this, answer](const TfrmConfirm& dialog) {
            Texts << dialog.Text();
            (dialog.MessageMode() ? Messages : Questions) << dialog.Text();
            if (!dialog.FolderToOpen().isEmpty()) Folders << dialog.FolderToOpen();
            return answer;
        });
    }
    ~DialogAnswers() { TfrmConfirm::SetAnswerHook({}); }
    DialogAnswers(const DialogAnswers&) = delete;
    DialogAnswers& operator=(const DialogAnswers&) = delete;

    void Clear()
    {
        Texts.clear();
        Messages.clear();
        Questions.clear();
        Folders.clear();
    }

    QStringList Texts; // every text, in order
    QStringList Messages;
    QStringList Questions;
    QStringList Folders; // of the messages that offered "Open folder", in order
};

} // namespace testsupport
