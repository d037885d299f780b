#pragma once
// For the window tests: answers the confirmation dialog for as long as it lives.

#include "dialogs/Confirm.h"
#include "shell/WindowContext.h"

#include <QStringList>

namespace testsupport {

// Answers every message and question of the context's dialog service with `answer` and records
// their texts, until it goes (before the context).
class DialogAnswers
{
public:
    DialogAnswers(WindowContext& context, int answer) : context_(context)
    {
        context_.SetAnswerHook([this, answer](const TfrmConfirm& dialog) {
            Texts << dialog.Text();
            (dialog.MessageMode() ? Messages : Questions) << dialog.Text();
            if (!dialog.FolderToOpen().isEmpty()) Folders << dialog.FolderToOpen();
            return answer;
        });
    }
    ~DialogAnswers() { context_.SetAnswerHook({}); }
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

private:
    WindowContext& context_;
};

} // namespace testsupport
