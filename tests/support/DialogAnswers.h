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
    DialogAnswers(WindowContext& context, int answer) : context_(context), answer_(answer)
    {
        context_.SetAnswerHook([this](const TfrmConfirm& dialog) {
            Texts << dialog.Text();
            (dialog.MessageMode() ? Messages : Questions) << dialog.Text();
            if (!dialog.FolderToOpen().isEmpty()) Folders << dialog.FolderToOpen();
            return answer_;
        });
    }
    ~DialogAnswers() { context_.SetAnswerHook({}); }
    DialogAnswers(const DialogAnswers&) = delete;
    DialogAnswers& operator=(const DialogAnswers&) = delete;

    // The answer to every dialog from now on.
    void SetAnswer(int answer) { answer_ = answer; }

    void Clear()
    {
        Texts.clear();
        Messages.clear();
        Questions.clear();
        Folders.clear();
    }

    // The messages but those that begin with `prefix` (say, the box at the end of a run).
    QStringList MessagesWithout(const QString& prefix) const
    {
        QStringList kept;
        for (const QString& text : Messages)
            if (!text.startsWith(prefix)) kept << text;
        return kept;
    }

    QStringList Texts; // every text, in order
    QStringList Messages;
    QStringList Questions;
    QStringList Folders; // of the messages that offered "Open folder", in order

private:
    WindowContext& context_;
    int answer_;
};

} // namespace testsupport
