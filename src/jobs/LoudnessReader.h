#pragma once

#include "audio/LoudnessMeter.h"
#include "platform/MessageEvent.h"
#include "platform/WorkerThread.h"

#include <QPointer>
#include <QString>
#include <atomic>
#include <optional>

// Decodes one file to its end and measures it, posting kProgressMessage (wParam `tag`, lParam
// the percentage) to the object that started it.
// Threads: the owner creates the object and starts it; Execute alone opens the file, feeds the
// meter and writes the results, which the owner reads in the completion routine (after the
// thread has ended), so no lock is needed.
class TLoudnessReader : public platform::WorkerThread
{
    Q_OBJECT
public:
    static constexpr int kProgressMessage = platform::kWmUser + 40;

    // `measureChannels` (0: the file's own): the file is measured as a target of that many
    // channels would hear it.
    TLoudnessReader(QString path, QObject* receiver, qint64 tag = 0, int measureChannels = 0);

    // Valid in the completion routine: the file was read to its end; otherwise why not (empty
    // when stopped by Terminate).
    bool Succeeded() const { return succeeded_.load(); }
    const QString& ErrorText() const { return errorText_; }
    // The meter, fed with every frame; empty unless the file could be opened.
    std::optional<audio::LoudnessMeter>& Meter() { return meter_; }

protected:
    void Execute() override;

private:
    QString path_;
    QPointer<QObject> receiver_;
    qint64 tag_;
    int measureChannels_;
    std::atomic<bool> succeeded_{false};
    QString errorText_;
    std::optional<audio::LoudnessMeter> meter_;
};
