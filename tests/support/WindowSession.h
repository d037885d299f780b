#pragma once
// For the window tests: a window set on a settings store of its own, with its dialogs answered.

#include "dialogs/Confirm.h"
#include "settings/SettingsStore.h"
#include "shell/WindowSet.h"
#include "support/DialogAnswers.h"

#include <QDir>
#include <QTemporaryDir>
#include <memory>
#include <optional>

namespace testsupport {

// A settings store in a temporary folder of its own (with the program folder `program/` in
// there), the window set on it, and the answers to its dialogs; they go in the reverse order.
class WindowSession
{
public:
    explicit WindowSession(int answer = TfrmConfirm::kYes) : answer_(answer)
    {
        QDir().mkpath(ProgramFolder());
        Start();
    }
    ~WindowSession() { Quit(); }
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    // As when the program ends: the answers, the windows and the store go; the folders stay.
    void Quit()
    {
        answers_.reset();
        windows_.reset();
        store_.reset();
    }
    // As when the program starts: a store on `settingsFolder` (the session's folder when none is
    // given), the windows on it and fresh answers, giving the session's answer to every dialog.
    // The session must have quit first.
    void Start(const QString& settingsFolder = {})
    {
        store_ = std::make_unique<SettingsStore>(
            settingsFolder.isEmpty() ? Folder() : settingsFolder, ProgramFolder());
        startUp_ = store_->StartUp();
        windows_ = std::make_unique<WindowSet>(*store_);
        answers_.emplace(*windows_, answer_);
    }

    // What the store's start-up step gave: false when its first save failed or its file was
    // refused.
    const StoreResult& StartUp() const { return startUp_; }
    WindowSet& Windows() { return *windows_; }
    SettingsStore& Store() { return *store_; }
    DialogAnswers& Answers() { return *answers_; }
    // From now on every dialog is answered `answer` (also after a new start) and recorded afresh.
    DialogAnswers& AnswerFromNow(int answer)
    {
        answer_ = answer;
        answers_->SetAnswer(answer);
        answers_->Clear();
        return *answers_;
    }
    // The session's temporary folder (its settings file's when no other was given), with '/'.
    QString Folder() const { return dir_.path() + QLatin1Char('/'); }
    // What every output-folder default means in the session's store, with '/'.
    QString ProgramFolder() const { return Folder() + QStringLiteral("program/"); }

private:
    QTemporaryDir dir_;
    int answer_;
    std::unique_ptr<SettingsStore> store_;
    StoreResult startUp_;
    std::unique_ptr<WindowSet> windows_;
    std::optional<DialogAnswers> answers_;
};

} // namespace testsupport
