#pragma once

// Fixtures of the main window's tests: a ramp whose samples name their frames, and a window set
// showing a temporary folder. Tones and junk files come from tests/support.

#include "shell/WindowSet.h"
#include "support/DialogAnswers.h"
#include "support/WindowSession.h"

#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class QTreeWidget;
class QTreeWidgetItem;
class TfrmMain;

namespace mainwintest {

// A 16-bit WAV file of a rising ramp whose value names its frame, the same in every channel.
bool WriteRampWav(const QString& path, int rate, int channels, qint64 frames);

// The frame a ramp sample names, or -1 for a sample that is no ramp value.
qint64 RampFrame(float sample);

// A window session whose main window is shown on a fresh temporary folder; its dialogs are
// answered "Yes" until a test says otherwise.
class Session
{
public:
    Session();
    ~Session();

    QString Folder() const { return dir_.path() + QLatin1Char('/'); }
    QString Path(const QString& name) const { return dir_.filePath(name); }
    TfrmMain* Main() const;
    // The record the session's settings store publishes.
    PublishedSettings& Settings() const { return session_->Windows().Settings(); }
    // From now on every dialog is answered `answer` and recorded afresh.
    testsupport::DialogAnswers& AnswerFromNow(int answer) const
    {
        return session_->AnswerFromNow(answer);
    }
    QTreeWidget* List() const;
    // Shows the temporary folder in the play list (after the files are made) and waits until it
    // is listed.
    void Show();
    // Waits for the play list's listing in progress, if any, to end; false when it did not.
    bool WaitForListing() const;
    QStringList Captions() const;
    QTreeWidgetItem* Row(const QString& caption) const;
    bool Select(const QString& caption) const;

private:
    QTemporaryDir dir_;
    std::unique_ptr<testsupport::WindowSession> session_;
};

using testsupport::DialogAnswers;

} // namespace mainwintest
