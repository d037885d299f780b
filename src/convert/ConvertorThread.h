#pragma once

#include "platform/WorkerThread.h"

#include <QPointer>
#include <QString>
#include <atomic>

namespace audio {
class TAudioFile2;
}

// Pumps one open source file into one created target file and posts WM_USER + 1 (wParam 1,
// lParam the percentage; 100 also at the end of the data) to the window that started it.
// Threads: the window creates the object and hands over both file objects, which only this
// thread touches until the completion routine runs on the user-interface thread; the results
// below are written before the thread ends and read in that routine, so no lock is needed.
// On cancel the partial target stays for the window to delete (its write path, see
// ConversionWritePath); a temporary target standing in for the source is handled here.
class TConvertor : public platform::WorkerThread
{
    Q_OBJECT
public:
    static constexpr int kProgressMessage = 1025;

    TConvertor(audio::TAudioFile2* source, QObject* window, audio::TAudioFile2* target);

    // The target is written under temporaryPath because it replaces the source; after a
    // complete conversion it gets the source's tags when asked (they are gone once it has
    // replaced the source) and is renamed to finalPath, otherwise removed.
    void SetTemporaryTarget(const QString& temporaryPath, const QString& finalPath, bool copyTags);

    // Results, valid in the completion routine.
    bool Succeeded() const { return succeeded_.load(); }
    QString ErrorText() const { return errorText_; }

protected:
    void Execute() override;

private:
    audio::TAudioFile2* source_;
    QPointer<QObject> window_;
    audio::TAudioFile2* target_;
    QString temporaryPath_;
    QString finalPath_;
    bool copyTags_ = false;
    std::atomic<bool> succeeded_{false};
    QString errorText_;
};
