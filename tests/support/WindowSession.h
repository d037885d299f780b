#pragma once
// For the window tests: a window set on a settings store of its own, with its dialogs answered.

#include "settings/SettingsStore.h"
#include "shell/WindowSet.h"
#include "support/DialogAnswers.h"

#include <QDir>
#include <QTemporaryDir>
#include <memory>
#include <optional>

namespace testsupport {

// A settings store in a temporary folder of its own (its program folder in there too), the
// window set on it, and the answers to its dialogs; they go in the reverse order.
class WindowSession
{
public:
    explicit WindowSession(int answer)
    {
        const QString program = storeDir_.filePath(QStringLiteral("program/"));
        QDir().mkpath(program);
        store_ = std::make_unique<SettingsStore>(storeDir_.path(), program);
        store_->StartUp();
        windows_ = std::make_unique<WindowSet>(*store_);
        answers_.emplace(*windows_, answer);
    }
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    WindowSet& Windows() { return *windows_; }
    DialogAnswers& Answers() { return *answers_; }

private:
    QTemporaryDir storeDir_;
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<WindowSet> windows_;
    std::optional<DialogAnswers> answers_;
};

} // namespace testsupport
